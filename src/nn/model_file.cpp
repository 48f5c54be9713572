/*
 * Turns a model file on disk into a checked ModelDesc. The whole file is read into memory and its
 * digest compared first; then the ending of the name decides whether the bytes are inflated and
 * whether the weights are parsed as text or as binary. The helpers report failure by throwing
 * StringError, which loadModelFile catches at the outer edge to put the file name in front. No
 * state is kept between calls.
 */
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "core/digest.h"
#include "core/errors.h"
#include "core/global.h"
#include "nn/model_desc.h"

namespace {

constexpr uInt INFLATE_PIECE_BYTES = 256 * 1024;
// 15 is zlib's largest window, and adding 32 lets it detect a gzip or zlib header by itself.
constexpr int WINDOW_BITS_GZIP_OR_ZLIB = 15 + 32;
// Weights hardly compress, even written as text, so a file that inflates far beyond its size is not a model but a way
// to exhaust memory: a few megabytes of zeros would take gigabytes.
constexpr size_t MAX_INFLATION_RATIO = 64;
// Up to 1 MiB of compressed input this floor of 64 MiB applies; beyond that the ratio does, so 2
// MiB may inflate to 128 MiB.
constexpr size_t MIN_INFLATED_LIMIT = size_t{64} << 20;

std::string readWholeFileCheckingSha256(const std::string& fileName, const std::string& expectedSha256) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  // Some systems open a directory and then report an absurd size.
  std::error_code ignored;
  if (!in || std::filesystem::is_directory(fileName, ignored)) {
    throw StringError("Could not open file - does not exist or invalid permissions?");
  }
  // The stream was opened at its end, so the position is the file's size.
  const std::streamoff size = in.tellg();
  if (size < 0) throw StringError("tellg failed to determine size");

  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.seekg(0).read(bytes.data(), size)) throw StringError("Could not read the whole file");

  if (!expectedSha256.empty()) {
    const std::string digest = Sha2::sha256Hex(bytes);
    if (Global::toLower(expectedSha256) != digest) {
      throw StringError("Model file " + fileName + " sha256 was " + digest +
                        " which does not match the expected sha256 " + expectedSha256);
    }
  }
  return bytes;
}

// Lets Z_BUF_ERROR pass, since with Z_FINISH zlib also reports a merely full output piece that
// way. The loop in gunzip tells that case from input that ran out.
void checkInflateResult(int result) {
  if (result == Z_MEM_ERROR) throw StringError("Error while ungzipping file, Z_MEM_ERROR. Invalid model file?");
  if (result == Z_DATA_ERROR) throw StringError("Error while ungzipping file, Z_DATA_ERROR. Invalid model file?");
  if (result == Z_NEED_DICT) throw StringError("Error while ungzipping file, Z_NEED_DICT. Invalid model file?");
}

std::string gunzip(std::string compressed) {
  z_stream stream{};
  if (inflateInit2(&stream, WINDOW_BITS_GZIP_OR_ZLIB) != Z_OK) {
    throw StringError("Error while ungzipping file. Invalid model file?");
  }
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> endOnExit(&stream, &inflateEnd);
  stream.next_in = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(std::min<size_t>(compressed.size(), std::numeric_limits<uInt>::max()));

  const size_t limit = std::max(MIN_INFLATED_LIMIT, compressed.size() * MAX_INFLATION_RATIO);
  std::string content;
  // Binary weights hardly compress, so this usually spares every reallocation.
  content.reserve(compressed.size() + compressed.size() / 4 + INFLATE_PIECE_BYTES);
  int result = Z_OK;
  // Each round adds one piece and sets next_out anew, because resize may move the buffer. A full
  // piece means more output may follow; space left over means the stream or the input has ended.
  // 600 KiB of content takes three rounds, the last leaving 168 KiB unused, which the final resize
  // cuts off.
  do {
    const size_t pieceStart = content.size();
    content.resize(pieceStart + INFLATE_PIECE_BYTES);
    stream.next_out = reinterpret_cast<Bytef*>(content.data() + pieceStart);
    stream.avail_out = INFLATE_PIECE_BYTES;
    result = inflate(&stream, Z_FINISH);
    checkInflateResult(result);
    // Tested after every piece, so the content passes the limit by at most one piece before this
    // throws.
    if (content.size() - stream.avail_out > limit) {
      throw StringError("Error while ungzipping file, it inflates to more than " + std::to_string(MAX_INFLATION_RATIO) +
                        " times its size. Invalid model file?");
    }
  } while (result != Z_STREAM_END && stream.avail_out == 0);

  if (result != Z_STREAM_END) throw StringError("Error while ungzipping file, reached unexpected end of input");
  content.resize(content.size() - stream.avail_out);
  return content;
}

ModelDesc parseEitherEncoding(const std::string& content) {
  try {
    return ModelDesc::parse(content, FloatEncoding::BINARY);
  } catch (const StringError& binaryError) {
    try {
      return ModelDesc::parse(content, FloatEncoding::TEXT);
    } catch (const StringError& textError) {
      throw StringError(
          std::string("Could neither parse .gz model as .txt.gz model nor as .bin.gz model, errors were:\n") +
          textError.what() + "\n" + binaryError.what());
    }
  }
}

ModelDesc loadByEnding(const std::string& fileName, const std::string& expectedSha256) {
  const std::string lower = Global::toLower(fileName);
  // Reading is put off until an ending has matched, so a wrong ending is reported without opening
  // the file.
  const auto read = [&] { return readWholeFileCheckingSha256(fileName, expectedSha256); };
  if (lower.ends_with(".txt")) return ModelDesc::parse(read(), FloatEncoding::TEXT);
  if (lower.ends_with(".bin")) return ModelDesc::parse(read(), FloatEncoding::BINARY);
  if (!lower.ends_with(".gz")) {
    throw StringError(
        "Model file should end with .txt, .bin, .txt.gz, .bin.gz, or possibly just .gz. (If it doesn't have one of "
        "these extensions already, it's probably the wrong file, renaming will probably NOT help).");
  }

  // The digest is checked on the compressed bytes, before any of them are inflated.
  const std::string content = gunzip(read());
  if (lower.ends_with(".txt.gz")) return ModelDesc::parse(content, FloatEncoding::TEXT);
  if (lower.ends_with(".bin.gz")) return ModelDesc::parse(content, FloatEncoding::BINARY);
  return parseEitherEncoding(content);
}

}  // namespace

ModelDesc ModelDesc::loadModelFile(const std::string& fileName, const std::string& expectedSha256) {
  try {
    return loadByEnding(fileName, expectedSha256);
  } catch (const StringError& error) {
    throw StringError("Error loading or parsing model file " + fileName + ": " + error.what());
  }
}
