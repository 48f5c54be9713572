#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

struct zip;

// A zip archive being written. Nothing reaches the disk until close(), and an archive that is destroyed before then
// leaves no file. Errors are StringErrors.
class ZipFile {
 public:
  // Replaces any file of that name.
  explicit ZipFile(std::string fileName);

  // Adds a member. The bytes are not copied: they must stay unchanged until close().
  void writeBuffer(const std::string& memberName, std::span<const std::byte> bytes);

  // After a successful close the object may only be destroyed.
  void close();

 private:
  std::string fileName_;
  std::unique_ptr<zip, void (*)(zip*)> archive_;
};
