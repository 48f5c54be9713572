/*
 * Turns single members of a JSON request into checked numbers, players, moves and board points. A
 * caller binds a key to its value with `QueryField::of`, then calls the reader for the type it
 * expects. Readers test the JSON type before they convert, and report a fault through `fail`,
 * which throws with the key. A `QueryField` only refers to the key and the JSON value, so both
 * must outlive it. The functions at the end write JSON back as text for output and messages.
 */
#include "commands/analysis/query_field.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/global.h"
#include "game/board.h"

using nlohmann::json;

namespace {

// A pass is a readable location, so where it is not allowed it has to be refused separately; it
// then gets the same message as unreadable text.
Loc parseVertex(const QueryField& field, const std::string& text, BoardSize size, bool allowPass) {
  Loc loc = Board::NULL_LOC;
  if (!Location::tryOfString(text, size.x, size.y, loc) || (loc == Board::PASS_LOC && !allowPass)) {
    field.fail("Could not parse board location: " + Global::quoteInput(text));
  }
  return loc;
}

}  // namespace

QueryField QueryField::of(const json& object, const char* key, const std::string& messageIfAbsent) {
  // `contains` is also false when `object` is not a JSON object. The check must come first,
  // because `[]` on a const object requires the key to exist.
  if (!object.contains(key)) throw FieldError{key, messageIfAbsent};
  return {key, object[key]};
}

void QueryField::fail(const std::string& message) const {
  throw FieldError{key, message};
}

std::string QueryField::asText() const {
  return value.is_string() ? value.get<std::string>() : toJsonLine(value);
}

bool QueryField::parseBooleanField() const {
  if (!value.is_boolean()) fail("Must be a boolean");
  return value.get<bool>();
}

double QueryField::parseDoubleField(double min, double max, const std::string& message) const {
  // The range is tested as a negated "inside", so NaN, which fails every comparison, is refused
  // too. Both bounds are allowed.
  if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max)) fail(message);
  return value.get<double>();
}

int64_t QueryField::parseIntegerField(int64_t min, int64_t max, const std::string& message) const {
  // A number written as 3.0 is a float in JSON terms and is refused. The comparison is made in
  // `WideInteger` because 18446744073709551615 read as `int64_t` would wrap to -1 and could pass.
  if (!value.is_number_integer() || value.get<WideInteger>() < min || value.get<WideInteger>() > max) fail(message);
  return value.get<int64_t>();
}

std::vector<QueryField::WideInteger> QueryField::parseIntegerListField(const std::string& message) const {
  if (!value.is_array()) fail(message);
  std::vector<WideInteger> numbers;
  for (const json& element : value) {
    if (!element.is_number() && !element.is_boolean()) fail(message);
    // 2.9 becomes 2 and -2.9 becomes -2. No range is checked here, so a caller must do that before
    // narrowing.
    numbers.push_back(std::trunc(element.get<WideInteger>()));
  }
  return numbers;
}

Player QueryField::parsePlayerField() const {
  Player pla = C_EMPTY;
  if (!value.is_string() || !PlayerIO::tryParsePlayer(value.get<std::string>(), pla)) fail(R"(Must be "b" or "w")");
  return pla;
}

std::vector<Move> QueryField::parseMovesField(BoardSize size, bool allowPass) const {
  constexpr char MALFORMED[] = R"(Must be an array of pairs of the form: ["b" or "w", GTP board vertex])";
  if (!value.is_array()) fail(MALFORMED);
  std::vector<Move> moves;
  for (const json& pair : value) {
    // The order matters: indexing or converting a value of the wrong type would throw the
    // library's own exception instead of `FieldError`.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) fail(MALFORMED);
    const auto player = pair[0].get<std::string>();
    Move& move = moves.emplace_back();
    if (!PlayerIO::tryParsePlayer(player, move.pla)) fail("Could not parse player: " + Global::quoteInput(player));
    move.loc = parseVertex(*this, pair[1].get<std::string>(), size, allowPass);
  }
  return moves;
}

std::vector<Loc> QueryField::parseBoardLocsField(BoardSize size) const {
  constexpr char MALFORMED[] = "Must be an array of GTP board vertices";
  if (!value.is_array()) fail(MALFORMED);
  std::vector<Loc> locs;
  for (const json& vertex : value) {
    if (!vertex.is_string()) fail(MALFORMED);
    locs.push_back(parseVertex(*this, vertex.get<std::string>(), size, /*allowPass=*/true));
  }
  return locs;
}

std::string toJsonLine(const json& value) {
  // Without the `replace` handler, `dump` throws on a string that is not valid UTF-8.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// Keeps the start of what is written, and counts the rest.
class StartOfOutput : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  void write_character(char c) override { write_characters(&c, 1); }
  void write_characters(const char* text, size_t length) override {
    // With 3 bytes of room left, a piece of 10 adds 3 to `start_` but 10 to `size_`. The inner
    // `min` keeps the unsigned subtraction from going below zero.
    start_.append(text, std::min(length, KEPT_BYTES - std::min(KEPT_BYTES, start_.size())));
    size_ += length;
  }
  std::string quoted() const { return Global::quoteInput(start_, size_); }

 private:
  static constexpr size_t KEPT_BYTES = Global::QUOTED_INPUT_MAX_BYTES + 1;
  std::string start_;
  size_t size_ = 0;
};

}  // namespace

std::string quoteJsonLine(const json& value) {
  const auto output = std::make_shared<StartOfOutput>();
  // The settings must match those of `toJsonLine`, so that a quote shows the same text.
  nlohmann::detail::serializer<json>(output, ' ', json::error_handler_t::replace).dump(value, false, false, 0);
  return output->quoted();
}
