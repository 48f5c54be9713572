/*
 * Converts between text and numbers, edits and joins strings, and reads files. The throwing
 * parsers pass their non-throwing twins to parseOrThrow, so both accept the same text. The file
 * readers share readAll and differ in their size limit and in how they report its result. Messages
 * that quote input shorten it with quoteInput, while fatalError, which the map_get lookups use,
 * ends the process instead of throwing.
 */
#include "core/global.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "core/platform.h"

namespace {

template <typename Number>
bool tryParseNumber(std::string_view text, Number& out) {
  // Trimming matters for the end test below: with a trailing space left in, the extraction would
  // stop before the end of the text.
  std::istringstream in(Global::trim(text));
  Number value;
  // An extraction that stops early has not reached the end, so "12x" and, for an integer, "1.5"
  // are refused. A value out of range fails the extraction itself.
  if (!(in >> value) || !in.eof()) return false;
  out = value;
  return true;
}

template <typename T>
T parseOrThrow(std::string_view text, bool (*tryParse)(std::string_view, T&), const std::string& typeName) {
  // The initial value is never returned unparsed, because a failed parse throws.
  T value{};
  if (!tryParse(text, value)) throw IOError("could not parse " + typeName + ": " + Global::quoteInput(text));
  return value;
}

template <typename Iterator>
std::string join(Iterator begin, Iterator end, std::string_view separator) {
  std::string joined;
  for (Iterator piece = begin; piece != end; ++piece) {
    // The separator goes before each piece but the first, so an empty range gives an empty string
    // and a single piece stands alone.
    if (piece != begin) joined += separator;
    joined += *piece;
  }
  return joined;
}

std::string shiftAlphabet(std::string_view text, char fromA, char toA) {
  std::string shifted(text);
  for (char& c : shifted) {
    // Only the 26 letters from fromA on move; for 'C' that is 67 - 65 + 97 = 99, which is 'c'.
    // Other bytes, including those of multi-byte UTF-8 characters, stay as they are.
    if (c >= fromA && c <= fromA + ('z' - 'a')) c = static_cast<char>(c - fromA + toA);
  }
  return shifted;
}

}  // namespace

namespace Global {

std::string boolToString(bool value) {
  return value ? "true" : "false";
}

std::string intToString(int value) {
  return std::to_string(value);
}

std::string int64ToString(int64_t value) {
  return std::to_string(value);
}

std::string uint64ToString(uint64_t value) {
  return std::to_string(value);
}

std::string floatToString(float value) {
  return doubleToString(value);
}

std::string doubleToString(double value) {
  return strprintf("%g", value);
}

std::string uint32ToHexString(uint32_t value) {
  return strprintf("%08" PRIX32, value);
}

std::string uint64ToHexString(uint64_t value) {
  return strprintf("%016" PRIX64, value);
}

std::string strprintf(const char* format, ...) {
  std::array<char, 4096> buffer;
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf returns the length of the full text without its terminator, even when the buffer is
  // too small. A negative result, an error, becomes an empty string.
  const size_t length = std::max(0, std::vsnprintf(buffer.data(), buffer.size(), format, arguments));
  va_end(arguments);
  // The comparison is strict because the terminator needs a byte too: a text of 4096 bytes has
  // already lost its last one here.
  if (length < buffer.size()) return std::string(buffer.data(), length);

  std::string text(length, '\0');
  // The first pass used up the argument list, so it must be started again. The size of length + 1
  // lets the terminator land on the string's own final zero.
  va_start(arguments, format);
  std::vsnprintf(text.data(), length + 1, format, arguments);
  va_end(arguments);
  return text;
}

int stringToInt(std::string_view text) {
  return parseOrThrow(text, tryStringToInt, "int");
}

int64_t stringToInt64(std::string_view text) {
  return parseOrThrow(text, tryStringToInt64, "int");
}

double stringToDouble(std::string_view text) {
  return parseOrThrow(text, tryStringToDouble, "double");
}

bool stringToBool(std::string_view text) {
  return parseOrThrow(text, tryStringToBool, "bool");
}

bool tryStringToInt(std::string_view text, int& out) {
  return tryParseNumber(text, out);
}

bool tryStringToInt64(std::string_view text, int64_t& out) {
  return tryParseNumber(text, out);
}

bool tryStringToFloat(std::string_view text, float& out) {
  return tryParseNumber(text, out);
}

bool tryStringToDouble(std::string_view text, double& out) {
  return tryParseNumber(text, out);
}

bool tryStringToBool(std::string_view text, bool& out) {
  const std::string word = toLower(trim(text));
  if (word != "true" && word != "false") return false;
  out = word == "true";
  return true;
}

int parseDigits(std::string_view text, size_t start, size_t end) {
  // Nine digits reach at most 999999999, which fits in a 32-bit int; ten might not.
  constexpr size_t MAX_DIGITS = 9;
  if (end <= start) throw IOError("Could not parse digits, end <= start, or empty string");
  // substr throws for a start beyond the text, hence the clamp. An end beyond the text merely
  // shortens the digits.
  const std::string_view digits = text.substr(std::min(start, text.size()), end - start);
  if (end - start > MAX_DIGITS) throw IOError("Could not parse digits, overflow: " + quoteInput(digits));

  int value = 0;
  for (char c : digits) {
    if (!isDigit(c)) return 0;
    // For "2024-05" and the range [5, 7), the value goes from 0 to 0 to 5.
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string trim(std::string_view text) {
  return std::string(trimmed(text));
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

std::string toLower(std::string_view text) {
  return shiftAlphabet(text, 'A', 'a');
}

std::string toUpper(std::string_view text) {
  return shiftAlphabet(text, 'a', 'A');
}

bool isEqualCaseInsensitive(std::string_view a, std::string_view b) {
  return toLower(a) == toLower(b);
}

bool isPrefix(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

bool isSuffix(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

std::string quoteInput(std::string_view text) {
  return quoteInput(text, text.size());
}

// The length test uses wholeSize, not the size of the view, so a caller that holds only the start
// of an input still gets the mark and the full byte count.
std::string quoteInput(std::string_view start, size_t wholeSize) {
  if (wholeSize <= QUOTED_INPUT_MAX_BYTES) return std::string(start);
  const auto isContinuationByte = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  // Steps back until the first dropped byte begins a character. With a three-byte character at
  // bytes 99 to 101, byte 100 is a continuation, so the cut moves to 99 and the character is left
  // out whole.
  size_t cut = QUOTED_INPUT_MAX_BYTES;
  while (cut > 0 && isContinuationByte(start[cut])) cut--;
  return std::string(start.substr(0, cut)) + "\u2026 (" + std::to_string(wholeSize) + " bytes)";
}

std::string chopPrefix(std::string_view text, std::string_view prefix) {
  if (!isPrefix(text, prefix)) {
    throw StringError("Global::chopPrefix: \n" + std::string(prefix) + "\nis not a prefix of\n" + std::string(text));
  }
  return std::string(text.substr(prefix.size()));
}

std::string chopSuffix(std::string_view text, std::string_view suffix) {
  if (!isSuffix(text, suffix)) {
    throw StringError("Global::chopSuffix: \n" + std::string(suffix) + "\nis not a suffix of\n" + std::string(text));
  }
  return std::string(text.substr(0, text.size() - suffix.size()));
}

// "a,,b," gives "a", "" and "b"; an empty text gives no pieces at all.
std::vector<std::string> split(std::string_view text, char delimiter) {
  std::vector<std::string> pieces;
  for (size_t start = 0; start < text.size();) {
    // Without another delimiter, find returns npos and the clamp makes the rest of the text the
    // last piece. The start then passes the end and the loop stops.
    const size_t end = std::min(text.find(delimiter, start), text.size());
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string concat(const std::vector<std::string>& pieces, std::string_view separator) {
  return join(pieces.begin(), pieces.end(), separator);
}

std::string concat(const std::vector<std::string>& pieces, std::string_view separator, size_t start, size_t end) {
  // The end is clamped first and the start then to the end, so a reversed range or one outside the
  // pieces gives an empty string.
  end = std::min(end, pieces.size());
  return join(pieces.begin() + std::min(start, end), pieces.begin() + end, separator);
}

std::string concat(const std::set<std::string>& pieces, std::string_view separator) {
  return join(pieces.begin(), pieces.end(), separator);
}

bool contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

bool contains(const std::vector<std::string>& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string stripComments(std::string_view text) {
  // A text without '#' comes back unchanged. Otherwise each line gets a newline, even a last one
  // that had none: "a#b" becomes "a\n".
  if (!contains(text, '#')) return std::string(text);
  std::string stripped;
  for (const std::string& line : split(text, '\n')) stripped += line.substr(0, line.find('#')) + "\n";
  return stripped;
}

namespace {

enum class ReadEnd { WHOLE, UNREADABLE, TOO_LARGE };

// Expects contents to be empty on entry. They never grow beyond maxBytes, which keeps the
// subtraction in the size check from wrapping around. On any result but WHOLE they may hold the
// part read so far.
ReadEnd readAll(const std::string& path, size_t maxBytes, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 1 << 16> chunk;
  while (in) {
    // The last read usually comes up short and sets the fail state along with end-of-file, so
    // gcount tells how much of the chunk is valid.
    in.read(chunk.data(), chunk.size());
    const size_t numRead = in.gcount();
    // Before appending, so that an endless file costs no more than the limit.
    if (numRead > maxBytes - contents.size()) return ReadEnd::TOO_LARGE;
    contents.append(chunk.data(), numRead);
  }
  // A directory opens, and only the first read fails.
  return in.bad() || !in.eof() ? ReadEnd::UNREADABLE : ReadEnd::WHOLE;
}

}  // namespace

std::optional<std::string> tryReadFile(const std::string& path) {
  std::string contents;
  // The largest size_t amounts to no limit, so TOO_LARGE does not arise in practice.
  if (readAll(path, std::numeric_limits<size_t>::max(), contents) != ReadEnd::WHOLE) return std::nullopt;
  return contents;
}

std::string readFile(const std::string& path) {
  std::optional<std::string> contents = tryReadFile(path);
  if (!contents) throw IOError("File not found: " + quoteInput(path));
  return std::move(*contents);
}

std::string readFileUpTo(const std::string& path, size_t maxBytes) {
  std::string contents;
  const ReadEnd end = readAll(path, maxBytes, contents);
  if (end == ReadEnd::TOO_LARGE)
    throw IOError("File is larger than " + std::to_string(maxBytes) + " bytes: " + quoteInput(path));
  if (end == ReadEnd::UNREADABLE) throw IOError("File not found: " + quoteInput(path));
  return contents;
}

std::vector<std::string> readFileLines(const std::string& path, char delimiter) {
  return split(readFile(path), delimiter);
}

void collectFiles(const std::string& dirName, const std::function<bool(const std::string&)>& fileFilter,
                  std::vector<std::string>& collected) {
  // Only the paths added by this call are sorted; earlier entries keep their places.
  const size_t numBefore = collected.size();
  try {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dirName)) {
      // The filter sees the bare file name, while the stored path begins with dirName as given.
      if (!entry.is_directory() && fileFilter(entry.path().filename().string())) {
        collected.push_back(entry.path().string());
      }
    }
  } catch (const std::filesystem::filesystem_error& error) {
    // Paths found before the error stay in the list and are still sorted below.
    std::cerr << "Error recursively collectng files: " << error.what() << std::endl;
  }
  std::sort(collected.begin() + numBefore, collected.end());
}

void fatalError(std::string_view message) {
  // std::endl flushes the message before the process is told to exit.
  std::cout << "\nFATAL ERROR:\n" << message << std::endl;
  Platform::exitAtOnce(1);
}

}  // namespace Global

// The reference points into the map, so it lasts only as long as that entry does. fatalError does
// not return, so the dereference below is reached only with a found key.
const std::vector<std::string>& map_get(const std::map<std::string, std::vector<std::string>>& map,
                                        const std::string& key) {
  const auto found = map.find(key);
  if (found == map.end()) Global::fatalError("map_get: key \"" + key + "\" not found");
  return found->second;
}

int map_get(const std::map<std::string, int>& map, const std::string& key) {
  const auto found = map.find(key);
  if (found == map.end()) Global::fatalError("map_get: key not found");
  return found->second;
}
