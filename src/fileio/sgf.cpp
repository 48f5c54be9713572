/*
 * Reads facts about a whole record out of its parsed tree: size, komi, handicap, names, ranks and
 * rules come from the root node, and getMoves follows the deepest child from level to level.
 * Nothing is cached, so a bad value surfaces only when its getter is called, as an exception.
 * Apart from the rules, an absent property gives a default or a value that stands for none. The
 * depth of each level must be filled in beforehand, since the main line is chosen by it.
 * readExcludes stands apart and gathers hashes from list files.
 */
#include "fileio/sgf.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/errors.h"
#include "core/global.h"
#include "game/board.h"

namespace {

constexpr float DEFAULT_KOMI = 7.5f;

// One server writes komi in hundredths, of points or of stones, which are worth two points.
constexpr std::pair<float, float> FOXWQ_KOMIS[] = {{550.0f, 5.5f}, {325.0f, 6.5f}, {650.0f, 6.5f}, {375.0f, 7.5f},
                                                   {750.0f, 7.5f}, {350.0f, 7.0f}, {700.0f, 7.0f}, {0.0f, 0.0f}};

float komiOfFoxwq(float written) {
  // Exact comparison works, as these numbers have no rounding in a float: 375 gives 7.5. A komi
  // outside the table throws, even a plain 6.5.
  for (const auto& [from, komi] : FOXWQ_KOMIS) {
    if (written == from) return komi;
  }
  throw IOError("Currently no case implemented for foxwq komi: " + Global::floatToString(written));
}

// One collection writes Chinese komi in stones: 3.75 for 7.5.
bool hasKomiInStones(const SgfNode& root) {
  // The presence tests come first because getSingleProperty throws for an absent property.
  return root.hasProperty("US") && root.hasProperty("RU") && root.getSingleProperty("US").starts_with("GoGoD") &&
         Global::toLower(root.getSingleProperty("RU")) == "chinese";
}

// The ranks of one kind, which are written with a number from 1 to `maxNumber`.
struct RankScale {
  int maxNumber;
  int (*rankOf)(int number);
};

constexpr RankScale DAN{13, [](int number) { return number - 1; }};
// Grades up to 9 all count as 9 dan: 1p and 9p both give 8, while 10p gives 9.
constexpr RankScale PROFESSIONAL{13, [](int number) { return std::max(number, 9) - 1; }};
constexpr RankScale KYU{50, [](int number) { return -number; }};

struct RankForm {
  std::string_view prefix;
  std::string_view suffix;
  RankScale scale;
};

// The prefix must match exactly, the suffix in any case.
constexpr RankForm RANK_FORMS[] = {
    {"", "d", DAN},          {"", "dan", DAN},          {"", "段", DAN},
    {"", "p", PROFESSIONAL}, {"", "pro", PROFESSIONAL}, {"P", "段", PROFESSIONAL},
    {"", "k", KYU},          {"", "kyu", KYU},
};

// Takes the first form whose middle is a number in range, and passes over a form that fits only at
// the ends. So "P3段" fails as a plain dan rank, its middle being "P3", and is then read as
// professional.
int parseRank(const std::string& text) {
  const std::string lowerCase = Global::toLower(text);
  for (const auto& [prefix, suffix, scale] : RANK_FORMS) {
    if (!text.starts_with(prefix) || !lowerCase.ends_with(suffix)) continue;
    int number = 0;
    // The lengths cannot wrap below zero, since the one prefix that is not empty shares no
    // character with its suffix.
    const std::string numberText = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    if (Global::tryStringToInt(numberText, number) && number >= 1 && number <= scale.maxNumber) {
      return scale.rankOf(number);
    }
  }
  throw IOError("Could not parse rank in sgf: " + text);
}

XYSize parseSize(const std::string& text) {
  // "13" stands for both sides, while "19:13" gives x 19 and y 13.
  const std::vector<std::string> sides =
      text.find(':') == std::string::npos ? std::vector{text, text} : Global::split(text, ':');
  XYSize size{};
  if (sides.size() != 2 || !Global::tryStringToInt(sides[0], size.x) || !Global::tryStringToInt(sides[1], size.y)) {
    throw IOError("Could not parse board size in sgf: " + text);
  }
  if (size.x <= 0 || size.y <= 0) throw IOError("Board size in sgf is <= 0: " + text);
  if (size.x > Board::MAX_LEN || size.y > Board::MAX_LEN) {
    throw IOError("Board size in sgf is > Board::MAX_LEN = " + std::to_string(Board::MAX_LEN) +
                  ", if larger sizes are desired, consider increasing and recompiling: " + text);
  }
  return size;
}

// The first of the deepest children, or null when no child has a node.
const Sgf::Level* deepestChild(const Sgf::Level& level, std::span<const Sgf::Level> levels) {
  const Sgf::Level* deepest = nullptr;
  for (const size_t child : level.children) {
    // Depths of 0, 3 and 3 give the second child: 0 does not exceed the starting 0, and a tie
    // keeps the earlier one.
    if (levels[child].depth > (deepest != nullptr ? deepest->depth : 0)) deepest = &levels[child];
  }
  return deepest;
}

// Anything but a hexadecimal digit counts as 0.
uint64_t parseHexLeniently(std::string_view digits) {
  uint64_t word = 0;
  for (const char& digit : digits) {
    uint64_t value = 0;
    // On failure from_chars leaves `value` alone, so it must start at 0.
    std::from_chars(&digit, &digit + 1, value, 16);
    // The first digit ends up highest: "1f" gives 31. A word holds 16 digits, and more would push
    // out the first ones.
    word = word << 4 | value;
  }
  return word;
}

}  // namespace

int64_t Sgf::nodeCount() const {
  int64_t count = 0;
  for (const Level& level : levels_) count += std::ssize(level.nodes);
  return count;
}

int64_t Sgf::numBranchesExtra() const {
  // A level without children is a leaf. A root with three childless variations gives 3 - 1 = 2.
  return std::ranges::count_if(levels_, [](const Level& level) { return level.children.empty(); }) - 1;
}

XYSize Sgf::getXYSize() const {
  if (!rootNode().hasProperty("SZ")) return {.x = Board::DEFAULT_LEN, .y = Board::DEFAULT_LEN};
  return parseSize(rootNode().getSingleProperty("SZ"));
}

float Sgf::getKomi() const {
  const SgfNode& root = rootNode();
  if (!root.hasProperty("KM")) return DEFAULT_KOMI;
  float komi = 0.0f;
  if (!Global::tryStringToFloat(root.getSingleProperty("KM"), komi)) throw IOError("Could not parse komi in sgf");

  // 3.75 fails here, doubles to 7.5 and is accepted only if hasKomiInStones agrees. 3.8 doubles to
  // 7.6 and throws whatever the source.
  if (!Rules::komiIsIntOrHalfInt(komi)) {
    komi *= 2.0f;
    if (!Rules::komiIsIntOrHalfInt(komi) || !hasKomiInStones(root)) {
      throw IOError("Komi in sgf is not integer or half-integer");
    }
  }
  // getValues copes with an AP that is absent or repeated, where getSingleProperty would throw.
  return std::ranges::count(root.getValues("AP"), "foxwq") > 0 ? komiOfFoxwq(komi) : komi;
}

int Sgf::getHandicapValue() const {
  int handicap = 0;
  if (rootNode().hasProperty("HA") && !Global::tryStringToInt(rootNode().getSingleProperty("HA"), handicap)) {
    throw IOError("Could not parse handicap value in sgf");
  }
  return handicap;
}

std::string Sgf::getPlayerName(Player pla) const {
  return isPlayer(pla) ? rootNode().getSinglePropertyOrEmpty(pla == P_BLACK ? "PB" : "PW") : "";
}

int Sgf::getRank(Player pla) const {
  const char* property = pla == P_BLACK ? "BR" : "WR";
  // Anything but P_BLACK has picked WR above, so without the isPlayer test C_EMPTY would read
  // White's rank.
  if (!isPlayer(pla) || !rootNode().hasProperty(property)) return UNKNOWN_RANK;
  return parseRank(rootNode().getSingleProperty(property));
}

Player Sgf::getSgfWinner() const {
  return rootNode().getSgfWinner();
}

bool Sgf::hasRules() const {
  return rootNode().hasProperty("RU");
}

Rules Sgf::getRulesOrFail() const {
  Rules rules = rootNode().getRulesFromRUTagOrFail();
  // Replaces whatever komi the text of RU left in the rules, with 7.5 when KM is absent.
  rules.komi = getKomi();
  return rules;
}

void Sgf::getMoves(std::vector<Move>& out, int xSize, int ySize, std::vector<int64_t>* koMarked) const {
  for (const Level* level = &levels_.front(); level != nullptr; level = deepestChild(*level, levels_)) {
    // A level can be chosen for its depth and yet hold no node itself, like the middle one of
    // "(;B[aa]((;W[bb])))".
    if (level->nodes.empty()) throw StringError("Empty sgf");
    for (const SgfNode& node : level->nodes) {
      // Compared by address, as setup stones are accepted in the root alone. They are not appended
      // to `out`.
      if (&node != &rootNode() && node.hasPlacements()) {
        throw IOError(
            "Found stone placements after the root, game records that are not simply ordinary play not currently "
            "supported");
      }
      const int64_t numBefore = std::ssize(out);
      node.accumMoves(out, xSize, ySize);
      if (koMarked != nullptr && node.hasProperty("KO")) {
        // A node may add several moves, and each is marked: if `out` held five and the node adds
        // two, 5 and 6 are stored.
        for (int64_t idx = numBefore; idx < std::ssize(out); idx++) koMarked->push_back(idx);
      }
    }
  }
}

std::string Sgf::whyMoveIsRefused(const Board& board, Loc loc) {
  return board.isOnBoard(loc) && board.colors[loc] != C_EMPTY ? ": the point is occupied" : "";
}

// The result can be searched for Sgf::hash, which is built from the first two words of the digest
// in the same order. Duplicates merge in the set.
std::set<Hash128> Sgf::readExcludes(const std::vector<std::string>& fileNames) {
  constexpr size_t DIGITS_PER_WORD = 16;
  std::set<Hash128> hashes;
  for (const std::string& untrimmedName : fileNames) {
    const std::string name = Global::trim(untrimmedName);
    if (name.empty()) continue;
    for (const std::string& rawLine : Global::readFileLines(name, '\n')) {
      const std::string line = Global::trim(Global::stripComments(rawLine));
      if (line.empty()) continue;
      // Checked after comments and blanks are gone, so that each half below has exactly 16
      // characters.
      if (line.size() != 2 * DIGITS_PER_WORD) throw IOError("Could not parse hashpair in exclude hashes file: " + line);
      // In the order of the digest, as sha256sum prints it, and not of Hash128's own text form.
      hashes.insert(
          Hash128(parseHexLeniently(line.substr(0, DIGITS_PER_WORD)), parseHexLeniently(line.substr(DIGITS_PER_WORD))));
    }
  }
  return hashes;
}
