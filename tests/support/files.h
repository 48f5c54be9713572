#pragma once

#include <string>
#include <string_view>

// The path of a file of this repository, such as "configs/gtp_example.cfg".
std::string sourcePath(const std::string& relativePath);

// A fresh directory that is removed, with everything in it, by its destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string path(const std::string& name) const { return path_ + "/" + name; }
  // Creates the file and any directories above it, and returns its path.
  std::string write(const std::string& name, std::string_view contents) const;

 private:
  std::string path_;
};
