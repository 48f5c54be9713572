#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "game/types.h"

// Thrown for a fault in one field of a request. The message may quote any bytes, zero included.
struct FieldError {
  std::string field;
  std::string message;
};

struct BoardSize {
  int x;
  int y;
};

// One member of a request. Every reader throws FieldError, naming the key, for a value that it cannot accept.
struct QueryField {
  // Wide enough for any JSON number, so that nothing wraps before its range is checked.
  using WideInteger = long double;

  // A member that must be present.
  static QueryField of(const nlohmann::json& object, const char* key, const std::string& messageIfAbsent);

  [[noreturn]] void fail(const std::string& message) const;

  // A string as it stands, and anything else as compact JSON.
  std::string asText() const;
  bool parseBooleanField() const;
  double parseDoubleField(double min, double max, const std::string& message) const;
  int64_t parseIntegerField(int64_t min, int64_t max, const std::string& message) const;
  // An array of numbers, with their fractions cut off. Booleans count as 0 and 1.
  std::vector<WideInteger> parseIntegerListField(const std::string& message) const;
  Player parsePlayerField() const;
  std::vector<Move> parseMovesField(BoardSize size, bool allowPass) const;
  std::vector<Loc> parseBoardLocsField(BoardSize size) const;

  const char* key;
  const nlohmann::json& value;
};

// Compact, with members in the order of their keys. Bytes that are not valid UTF-8 are replaced.
std::string toJsonLine(const nlohmann::json& value);
// toJsonLine as a message quotes it (Global::quoteInput), without ever holding the whole of a large value's text.
std::string quoteJsonLine(const nlohmann::json& value);
