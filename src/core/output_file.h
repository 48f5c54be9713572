#pragma once

#include <fstream>
#include <string>
#include <string_view>

// A file whose every failure is an IOError naming its path. Not safe for concurrent use.
class OutputFile {
 public:
  enum class Mode { Truncate, Append };

  explicit OutputFile(std::string path, Mode mode = Mode::Truncate);

  // The text has reached the operating system when this returns.
  void write(std::string_view text);
  // The destructor closes too, but cannot report a failure.
  void close();

  const std::string& path() const { return path_; }

 private:
  void check(const std::string& action) const;

  std::string path_;
  std::ofstream stream_;
};

// Moves a file or directory. Throws IOError naming both paths.
void renameOrThrow(const std::string& from, const std::string& to);

// Writes a whole file by way of a temporary one beside it, so that a failure (IOError) leaves an old file intact.
void replaceFile(const std::string& path, std::string_view contents);
