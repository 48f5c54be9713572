/*
 * Checks the stream after each operation and turns a bad state into an IOError. Replacing a file
 * builds on this: the contents go to a temporary file, which takes the target's name only once it
 * has been written and closed without error.
 */
#include "core/output_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/global.h"
#include "core/rand.h"

namespace {

void writeWhole(const std::string& path, std::string_view contents) {
  OutputFile file(path);
  file.write(contents);
  file.close();
}

}  // namespace

OutputFile::OutputFile(std::string path, Mode mode)
    : path_(std::move(path)),
      stream_(path_, std::ios::binary | (mode == Mode::Append ? std::ios::app : std::ios::trunc)) {
  check("open");
}

void OutputFile::write(std::string_view text) {
  // The flush makes a full disk show up in this call rather than in a later one.
  stream_ << text << std::flush;
  check("write");
}

void OutputFile::close() {
  // Closing a stream that is not open would set its fail bit, so a second close returns early
  // instead of throwing.
  if (!stream_.is_open()) return;
  stream_.close();
  check("write");
}

void OutputFile::check(const std::string& action) const {
  if (stream_) return;
  const std::string reason = std::generic_category().message(errno);
  // The path may be a peer's word, as printsgf's is.
  throw IOError("Could not " + action + " file " + Global::quoteInput(path_) + ": " + reason);
}

void renameOrThrow(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error) throw IOError("Could not rename " + from + " to " + to + ": " + error.message());
}

void replaceFile(const std::string& path, std::string_view contents) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status old = fs::status(path, error);
  // A device or a pipe is written to, not replaced.
  if (fs::exists(old) && !fs::is_regular_file(old)) return writeWhole(path, contents);

  // A link keeps pointing at the file, and the file keeps its permissions.
  const std::string target = fs::exists(old) ? fs::canonical(path).string() : path;
  // The random part keeps two writers of one file from sharing a temporary. It lies beside the
  // target because a rename cannot cross file systems.
  const std::string temporary = target + "." + Global::uint64ToHexString(Rand().nextUInt64()) + ".tmp";
  try {
    writeWhole(temporary, contents);
    if (fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
    renameOrThrow(temporary, target);
  } catch (const IOError&) {
    // Given an error code, the removal does not throw a filesystem error in place of the one being
    // reported.
    fs::remove(temporary, error);
    throw;
  }
}
