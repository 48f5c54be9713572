/*
 * Finds files of the source tree and keeps scratch files in a directory that lives as long as its
 * TempDir.
 */
#include "support/files.h"

#include <cstdlib>
#include <filesystem>

#include "core/errors.h"
#include "core/output_file.h"

std::string sourcePath(const std::string& relativePath) {
  return SOURCE_DIR "/" + relativePath;
}

TempDir::TempDir() : path_(std::filesystem::temp_directory_path() / "quorin-XXXXXX") {
  // mkdtemp replaces the six X's in place, so path_ holds the real name afterwards.
  if (mkdtemp(path_.data()) == nullptr) throw IOError("Could not create " + path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // With an error code, a failed removal does not throw out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view contents) const {
  std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
  OutputFile(path(name)).write(contents);
  return path(name);
}
