/*
 * Turns the text of a node's properties into points, moves, setup stones, players and rules. A
 * move is read in two stages: parseLocationForParse makes coordinates of the letters without
 * knowing the board, and locOfMove later fits them to a size, which decides whether (19, 19) is a
 * point or a pass. SgfNode's methods pass point values through Sgf::parsePointValue, which trims
 * whitespace before one of the parsers here runs. Properties meant to have one value go through
 * getSingleProperty, so a repeated one throws instead of being picked from.
 */
#include "fileio/sgf_node.h"

#include <algorithm>
#include <utility>

#include "core/errors.h"
#include "core/global.h"
#include "fileio/sgf.h"
#include "game/board.h"
#include "game/location.h"

namespace {

// The coordinate of the letter "t". Older records write a pass as "tt", which is off any board up to 19 wide.
constexpr int LEGACY_PASS_COORD = 19;
// Being negative, it fails the board test for rectangles without a check of its own.
constexpr int BAD_COORD = -1;
// A rectangle takes seven bytes for thousands of stones, so a small file could otherwise fill the memory.
constexpr size_t MAX_PLACEMENTS = 1'000'000;

// The order matters, because accumPlacements appends in it: when the stones are set in turn, a
// point in both AB and AE ends up empty.
constexpr std::pair<std::string_view, Color> PLACEMENT_PROPERTIES[] = {
    {"AB", P_BLACK}, {"AW", P_WHITE}, {"AE", C_EMPTY}};

int coordOfLetter(char letter) {
  // The index in the string is the coordinate: "a" is 0, "t" is 19, "A" is 26.
  const size_t coord = Sgf::COORD_LETTERS.find(letter);
  return coord == std::string_view::npos ? BAD_COORD : static_cast<int>(coord);
}

// Nothing when the move is off the board.
std::optional<Loc> locOfMove(const SgfMove& move, int xSize, int ySize) {
  if (move.x == SgfMove::PASS_COORD) return Board::PASS_LOC;
  // Must come before the legacy pass: (19, 19) is a point on a 21 x 21 board, but a pass on 19 x
  // 19 and on 21 x 19.
  if (move.x < xSize && move.y < ySize) return Location::getLoc(move.x, move.y, xSize);
  if (move.x == LEGACY_PASS_COORD && move.y == LEGACY_PASS_COORD) return Board::PASS_LOC;
  return std::nullopt;
}

// In quotes, with whitespace, quotes and backslashes in C's escapes, so that a message shows what the value holds.
std::string quoted(std::string_view value) {
  constexpr std::pair<char, std::string_view> ESCAPES[] = {{'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"},
                                                           {'\0', "\\0"}, {'"', "\\\""}, {'\\', "\\\\"}};
  std::string text = "\"";
  for (const char c : value) {
    const auto* escape = std::ranges::find(ESCAPES, c, &std::pair<char, std::string_view>::first);
    if (escape != std::end(ESCAPES)) {
      text += escape->second;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

}  // namespace

std::string Sgf::trimWhitespace(std::string_view value) {
  const size_t first = value.find_first_not_of(WHITESPACE);
  // A value of nothing but whitespace becomes empty, which the move parsers read as a pass.
  if (first == std::string_view::npos) return "";
  // The last position is inclusive, hence the 1: for " dd\n" it is 2 and the first is 1, which
  // gives a length of 2.
  return std::string(value.substr(first, value.find_last_not_of(WHITESPACE) + 1 - first));
}

void Sgf::throwInvalidPointValue(std::string_view property, std::string_view value) {
  throw IOError("Invalid location in property " + std::string(property) + ": " + quoted(Global::quoteInput(value)));
}

SgfMove Sgf::parseLocationForParse(const std::string& value, Player pla) {
  if (value.empty()) return {.x = SgfMove::PASS_COORD, .y = SgfMove::PASS_COORD, .pla = pla};
  const int x = coordOfLetter(value.front());
  const int y = coordOfLetter(value.back());
  // The size has to be tested too, since front and back also find letters in "d" and in "dxd".
  if (value.size() != 2 || x == BAD_COORD || y == BAD_COORD)
    throw IOError("Invalid location: " + Global::quoteInput(value));
  // Coordinates end at 51, so they fit the byte and cannot be mistaken for PASS_COORD.
  return {.x = static_cast<uint8_t>(x), .y = static_cast<uint8_t>(y), .pla = pla};
}

Loc Sgf::parseLocation(const std::string& value, int xSize, int ySize) {
  // The player is only a filler, as the point alone is used.
  const std::optional<Loc> loc = locOfMove(parseLocationForParse(value, C_EMPTY), xSize, ySize);
  if (!loc) throw IOError("Invalid location: " + Global::quoteInput(value));
  return *loc;
}

Sgf::Rect Sgf::parseLocationOrRect(const std::string& value, int xSize, int ySize) {
  if (value.find(':') != std::string::npos) {
    if (value.size() != 5 || value[2] != ':') throw IOError("Invalid location rect: " + Global::quoteInput(value));
  } else if (value.size() != 2) {
    throw IOError("Invalid location: " + Global::quoteInput(value));
  }
  // The second corner is read from the end, so "dd" gives the same corner twice, a single point,
  // and "aa:cc" gives 0, 0, 2, 2, which is nine points. The length checks above keep the indexes
  // in range.
  const Rect rect{.x1 = coordOfLetter(value[0]),
                  .y1 = coordOfLetter(value[1]),
                  .x2 = coordOfLetter(value[value.size() - 2]),
                  .y2 = coordOfLetter(value.back())};
  // Also refuses corners in the wrong order, such as "cc:aa", and "tt" on a 19 x 19 board, since a
  // setup stone cannot be a pass.
  const auto isSpanOnBoard = [](int first, int last, int size) { return 0 <= first && first <= last && last < size; };
  if (!isSpanOnBoard(rect.x1, rect.x2, xSize) || !isSpanOnBoard(rect.y1, rect.y2, ySize)) {
    throw IOError("Invalid location or location rect: " + Global::quoteInput(value));
  }
  return rect;
}

// Looks in `props` alone. The parser keeps a node's first move in `move`, so a node with a single
// B has no "B" here.
bool SgfNode::hasProperty(std::string_view name) const {
  return props.contains(name);
}

const std::vector<std::string>& SgfNode::getValues(std::string_view name) const {
  // Static because a reference to it is returned and must outlive the call.
  static const std::vector<std::string> NO_VALUES;
  const auto found = props.find(name);
  return found == props.end() ? NO_VALUES : found->second;
}

const std::string& SgfNode::getSingleProperty(std::string_view name) const {
  const std::vector<std::string>& values = getValues(name);
  if (values.empty()) throw IOError("SGF does not contain property: " + std::string(name));
  if (values.size() > 1) throw IOError("SGF property is not a singleton: " + std::string(name));
  return values.front();
}

const std::string& SgfNode::getSinglePropertyOrEmpty(std::string_view name) const {
  static const std::string NO_TEXT;
  // Only absence is forgiven: a repeated property still throws.
  return hasProperty(name) ? getSingleProperty(name) : NO_TEXT;
}

bool SgfNode::hasPlacements() const {
  return std::ranges::any_of(PLACEMENT_PROPERTIES, [this](const auto& entry) { return hasProperty(entry.first); });
}

void SgfNode::accumPlacements(std::vector<Move>& out, int xSize, int ySize) const {
  for (const auto& [name, color] : PLACEMENT_PROPERTIES) {
    for (const std::string& value : getValues(name)) {
      const Sgf::Rect rect = Sgf::parsePointValue(
          name, value, [&](const std::string& point) { return Sgf::parseLocationOrRect(point, xSize, ySize); });
      for (int x = rect.x1; x <= rect.x2; x++) {
        for (int y = rect.y1; y <= rect.y2; y++) out.push_back({Location::getLoc(x, y, xSize), color});
      }
      // Checked after each value, so `out` can pass the limit by at most one rectangle. Entries
      // that the caller already had in `out` count too.
      if (out.size() > MAX_PLACEMENTS) throw IOError("Too many stone placements in sgf");
    }
  }
}

void SgfNode::accumMoves(std::vector<Move>& out, int xSize, int ySize) const {
  // Black's moves come first whatever the property order; stored position samples rely on it.
  for (const Player pla : {P_BLACK, P_WHITE}) {
    // `move` was the first value in the text, so it goes ahead of the others of its color.
    // W[aa]B[bb]B[cc] keeps aa in `move` and gives bb, cc, aa.
    if (move && move->pla == pla) {
      const std::optional<Loc> loc = locOfMove(*move, xSize, ySize);
      // The board size was unknown when `move` was parsed, so this is where a point off the board
      // is found.
      if (!loc) throw IOError("Move out of bounds: " + std::to_string(move->x) + "," + std::to_string(move->y));
      out.push_back({*loc, pla});
    }
    const std::string_view property = pla == P_BLACK ? "B" : "W";
    for (const std::string& value : getValues(property)) {
      const Loc loc = Sgf::parsePointValue(
          property, value, [&](const std::string& point) { return Sgf::parseLocation(point, xSize, ySize); });
      out.push_back({loc, pla});
    }
  }
}

Player SgfNode::getPLSpecifiedColor() const {
  Player pla = C_EMPTY;
  return PlayerIO::tryParsePlayer(getSinglePropertyOrEmpty("PL"), pla) ? pla : C_EMPTY;
}

Player SgfNode::getSgfWinner() const {
  const std::string& result = getSinglePropertyOrEmpty("RE");
  const size_t plus = result.find('+');
  Player winner = C_EMPTY;
  // Only the text before the plus sign counts: "B+3.5" gives Black, and a result without a plus
  // sign names no winner.
  return plus != std::string::npos && PlayerIO::tryParsePlayer(result.substr(0, plus), winner) ? winner : C_EMPTY;
}

Rules SgfNode::getRulesFromRUTagOrFail() const {
  // Tested first so that an absent RU gives StringError and not the IOError of getSingleProperty,
  // which a repeated RU still gives.
  if (!hasProperty("RU")) throw StringError("SGF file does not specify rules");
  const std::string& text = getSingleProperty("RU");
  Rules rules;
  if (!Rules::tryParseRules(text, rules))
    throw StringError("Could not parse rules in sgf: " + Global::quoteInput(text));
  return rules;
}
