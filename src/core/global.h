#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"

// Stateless helpers for text, numbers and whole files.
namespace Global {

std::string boolToString(bool value);
std::string intToString(int value);
std::string int64ToString(int64_t value);
std::string uint64ToString(uint64_t value);
// At most six significant digits, as a stream writes them by default.
std::string floatToString(float value);
std::string doubleToString(double value);
// Upper case and zero-padded.
std::string uint32ToHexString(uint32_t value);
std::string uint64ToHexString(uint64_t value);
[[gnu::format(printf, 1, 2)]] std::string strprintf(const char* format, ...);

// The trimmed text must be one decimal number within the type's range ("inf" and "nan" are not numbers), or "true" or
// "false" in any case. These throw IOError otherwise.
int stringToInt(std::string_view text);
int64_t stringToInt64(std::string_view text);
double stringToDouble(std::string_view text);
bool stringToBool(std::string_view text);
// These return false instead, and leave `out` untouched.
bool tryStringToInt(std::string_view text, int& out);
bool tryStringToInt64(std::string_view text, int64_t& out);
bool tryStringToFloat(std::string_view text, float& out);
bool tryStringToDouble(std::string_view text, double& out);
bool tryStringToBool(std::string_view text, bool& out);
// The one to nine digits at [start, end), or 0 if there is another character among them. Throws IOError for a range
// of any other length.
int parseDigits(std::string_view text, size_t start, size_t end);

constexpr bool isAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(std::string_view text);
// The same as a view into the text, which copies nothing.
std::string_view trimmed(std::string_view text);
// Only ASCII letters have a case.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
bool isEqualCaseInsensitive(std::string_view a, std::string_view b);
bool isPrefix(std::string_view text, std::string_view prefix);
bool isSuffix(std::string_view text, std::string_view suffix);
// These throw StringError if the text does not begin or end that way.
std::string chopPrefix(std::string_view text, std::string_view prefix);
std::string chopSuffix(std::string_view text, std::string_view suffix);
// Keeps empty pieces, except after a final delimiter.
std::vector<std::string> split(std::string_view text, char delimiter);
std::string concat(const std::vector<std::string>& pieces, std::string_view separator);
std::string concat(const std::vector<std::string>& pieces, std::string_view separator, size_t start, size_t end);
std::string concat(const std::set<std::string>& pieces, std::string_view separator);
bool contains(std::string_view text, char c);
bool contains(const std::vector<std::string>& texts, std::string_view text);
// Cuts every line at its first '#'.
std::string stripComments(std::string_view text);
// An input as a message quotes it: whole up to QUOTED_INPUT_MAX_BYTES, else its start, cut before a UTF-8 sequence that
// would not fit, and the length of the whole, as in "abc… (50000000 bytes)". A reply, a log or a console must not
// fill up with what a peer sent.
constexpr size_t QUOTED_INPUT_MAX_BYTES = 100;
std::string quoteInput(std::string_view text);
// The same for an input of wholeSize bytes of which only the start is at hand, at least QUOTED_INPUT_MAX_BYTES + 1
// bytes of it unless that is all.
std::string quoteInput(std::string_view start, size_t wholeSize);

// The file's raw bytes; nothing if it cannot be opened or read to its end.
std::optional<std::string> tryReadFile(const std::string& path);
// These throw IOError instead.
std::string readFile(const std::string& path);
std::vector<std::string> readFileLines(const std::string& path, char delimiter);
// Also throws IOError for a file of more than maxBytes, which is checked while reading, so that a file without end
// ends too.
std::string readFileUpTo(const std::string& path, size_t maxBytes);
// Appends, sorted, the paths of the files below the directory whose names the filter accepts. A file-system error is
// reported on standard error and ends the walk.
void collectFiles(const std::string& dirName, const std::function<bool(const std::string&)>& fileFilter,
                  std::vector<std::string>& collected);

// Prints the message on standard output and ends the process with status 1.
[[noreturn]] void fatalError(std::string_view message);

}  // namespace Global

// Lookups of a key that must be present: a missing one is a fatal error.
const std::vector<std::string>& map_get(const std::map<std::string, std::vector<std::string>>& map,
                                        const std::string& key);
int map_get(const std::map<std::string, int>& map, const std::string& key);
