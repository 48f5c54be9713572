#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the program needs of the operating system beyond the standard library.
namespace Platform {

// The directory of the running executable, without a trailing separator. Throws StringError if it cannot be found.
std::string executableDirectory();
// Empty if it cannot be read.
std::string hostName();
int processId();
// The size of the main memory; the largest value if it cannot be read.
uint64_t physicalMemoryBytes();
// The fewest threads that the system's limits let this process run at once, counting all of them; the largest value
// if none can be read.
uint64_t maxThreads();
// The operating system's number for the calling thread.
uint32_t threadId();
// Gives each closed standard stream a descriptor that reads nothing and refuses writes, before any file is opened,
// so that no file takes a standard stream's place and a write to a closed standard output fails as it should.
void holdStandardStreams();
// From now on a write to a pipe or socket whose reader has gone fails as a write, with EPIPE, instead of ending the
// process at once with no word.
void ignoreLostReaders();
// Asks that the memory be backed by pages larger than the usual ones where the system has them, which saves the
// processor's address translations on large arrays read from end to end. Only advice: nothing changes if refused.
void adviseLargePages(void* start, size_t bytes);
// The size of those pages, to which such memory should be aligned.
constexpr size_t LARGE_PAGE_BYTES = size_t{2} << 20;
// Flushes standard output and ends the process without running destructors, which other threads may still depend on.
[[noreturn]] void exitAtOnce(int status);

}  // namespace Platform

namespace MakeDir {

// Creates one directory, whose parent must exist. Throws StringError unless the directory exists afterwards.
void make(const std::string& path);

}  // namespace MakeDir
