/*
 * Writes a zip archive through libzip and turns its failures into StringErrors. The constructor
 * opens the archive, writeBuffer queues members that still point into the caller's memory, and
 * close makes libzip read, compress and write them. Until then the unique_ptr holds the archive
 * with zip_discard as its deleter, so destruction drops whatever was queued.
 */
#include "fileio/zip_file.h"

#include <zip.h>

#include <tuple>
#include <utility>

#include "core/errors.h"

namespace {

// On rows that are mostly zeros, libzip's default of 9 takes many times as long and saves less than a tenth.
constexpr zip_uint32_t COMPRESSION_LEVEL = 6;

zip_t* openArchive(const std::string& fileName) {
  zip_error_t error;
  zip_error_init(&error);
  // The text from zip_error_strerror belongs to the error, so the guard frees it only after the
  // exception has copied the message.
  const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> errorGuard(&error, zip_error_fini);

  zip_source_t* source = zip_source_file_create(fileName.c_str(), 0, -1, &error);
  if (source != nullptr) {
    if (zip_t* archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error)) return archive;
    // A failed open leaves the source with the caller; a successful one hands it to the archive.
    zip_source_free(source);
  }
  throw StringError("Could not open zip file " + fileName + " due to error " + zip_error_strerror(&error));
}

[[noreturn]] void throwArchiveError(const std::string& message, zip_t* archive) {
  throw StringError(message + " due to error " + zip_strerror(archive));
}

}  // namespace

ZipFile::ZipFile(std::string fileName)
    : fileName_(std::move(fileName)), archive_(openArchive(fileName_), zip_discard) {}

void ZipFile::writeBuffer(const std::string& memberName, std::span<const std::byte> bytes) {
  zip_source_t* source = zip_source_buffer(archive_.get(), bytes.data(), bytes.size(), /*freep=*/0);
  if (source == nullptr) {
    throwArchiveError("Could not initialize zip write data buffer for " + memberName + " within " + fileName_,
                      archive_.get());
  }
  const zip_int64_t index = zip_file_add(archive_.get(), memberName.c_str(), source, ZIP_FL_OVERWRITE);
  // The archive takes over the source only when the add succeeds.
  if (index < 0) zip_source_free(source);
  if (index < 0 || zip_set_file_compression(archive_.get(), index, ZIP_CM_DEFLATE, COMPRESSION_LEVEL) < 0) {
    throwArchiveError("Could not write to " + memberName + " within zip file " + fileName_, archive_.get());
  }
}

void ZipFile::close() {
  // After a failed zip_close the archive still exists, and archive_ keeps it for the destructor to
  // discard.
  if (zip_close(archive_.get()) < 0) throwArchiveError("Could not close zip file " + fileName_, archive_.get());
  // zip_close has freed the archive.
  std::ignore = archive_.release();
}
