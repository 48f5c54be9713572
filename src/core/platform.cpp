/*
 * Answers questions about the process and the machine through Linux calls and /proc, and changes a
 * few process-wide behaviours. A memory or thread limit that cannot be read comes back as the
 * largest value, so a check against it passes.
 */
#include "core/platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "core/errors.h"

std::string Platform::executableDirectory() {
  std::error_code error;
  // This link names the running executable, whatever the working directory or the command that
  // started it.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error == std::errc::filename_too_long) {
    throw StringError("Could not get containing directory of Quorin executable, path is too long");
  }
  if (error) throw StringError("Could not find containing directory of Quorin executable");
  const std::string path = executable.string();
  return path.substr(0, path.rfind('/'));
}

std::string Platform::hostName() {
  // Zeroed, and passed as one byte shorter than it is, so a name that was cut off still ends in a
  // zero byte.
  std::array<char, 1024> name{};
  return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

int Platform::processId() {
  return getpid();
}

uint64_t Platform::physicalMemoryBytes() {
  const long numPages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // A failed sysconf gives -1, which the casts below would turn into a huge count. Normally
  // 4194304 pages of 4096 bytes make 16 GiB.
  if (numPages <= 0 || pageSize <= 0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(numPages) * static_cast<uint64_t>(pageSize);
}

uint64_t Platform::maxThreads() {
  uint64_t limit = std::numeric_limits<uint64_t>::max();
  // Threads take process identifiers, so the largest identifier bounds them as well.
  for (const char* file : {"/proc/sys/kernel/threads-max", "/proc/sys/kernel/pid_max"}) {
    uint64_t value = 0;
    // An unreadable file leaves the limit alone. With 127000 and 32768 in the files and a process
    // limit of 63000, the result is 32768.
    if (std::ifstream(file) >> value) limit = std::min(limit, value);
  }
  rlimit processes{};
  if (getrlimit(RLIMIT_NPROC, &processes) == 0 && processes.rlim_cur != RLIM_INFINITY) {
    limit = std::min<uint64_t>(limit, processes.rlim_cur);
  }
  return limit;
}

uint32_t Platform::threadId() {
  return static_cast<uint32_t>(gettid());
}

void Platform::holdStandardStreams() {
  // The ascending order matters: with 0 and 2 closed, 0 is filled first, so the next open gets 2.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Open takes the lowest free descriptor, which is this one.
    if (fcntl(stream, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

void Platform::adviseLargePages(void* start, size_t bytes) {
  madvise(start, bytes, MADV_HUGEPAGE);
}

void Platform::ignoreLostReaders() {
  std::signal(SIGPIPE, SIG_IGN);
}

void Platform::exitAtOnce(int status) {
  std::cout.flush();
  // _Exit writes out no buffers, so the C streams are flushed here as well.
  std::fflush(nullptr);
  std::_Exit(status);
}

void MakeDir::make(const std::string& path) {
  std::error_code error;
  // The error only serves the message. What decides is whether a directory is there afterwards, so
  // an existing one passes and a plain file of that name does not.
  std::filesystem::create_directory(path, error);
  // Another process may have made it first.
  std::error_code ignored;
  if (!std::filesystem::is_directory(path, ignored)) {
    throw StringError("Could not create directory " + path + ": " + error.message());
  }
}
