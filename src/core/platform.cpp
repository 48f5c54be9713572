#include "core/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/errors.h"

std::string Platform::executableDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error == std::errc::filename_too_long) {
    throw StringError("Could not get containing directory of Quorin executable, path is too long");
  }
  if (error) throw StringError("Could not find containing directory of Quorin executable");
  const std::string path = executable.string();
  return path.substr(0, path.rfind('/'));
}

std::string Platform::hostName() {
  std::array<char, 1024> name{};
  return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

int Platform::processId() {
  return getpid();
}

uint32_t Platform::threadId() {
  return static_cast<uint32_t>(gettid());
}

void Platform::holdStandardStreams() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Open takes the lowest free descriptor, which is this one.
    if (fcntl(stream, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

void Platform::exitAtOnce(int status) {
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

void MakeDir::make(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directory(path, error);
  // Another process may have made it first.
  std::error_code ignored;
  if (!std::filesystem::is_directory(path, ignored)) {
    throw StringError("Could not create directory " + path + ": " + error.message());
  }
}
