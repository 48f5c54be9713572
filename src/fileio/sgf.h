#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/hash.h"
#include "fileio/sgf_node.h"
#include "game/rules.h"
#include "game/types.h"

class Board;
class BoardHistory;

struct XYSize {
  int x;
  int y;
};

// A parsed SGF game record with all its variations. It always has a root node.
//
// Malformed text and bad property values throw IOError; unusable rules and illegal moves throw StringError. Nothing
// here recurses, so no record can overflow the stack.
class Sgf {
 public:
  // Defined in position_sample.h.
  struct PositionSample;
  // The walk reuses the sample: copy what you keep.
  using PositionVisitor =
      std::function<void(const PositionSample& sample, const BoardHistory& hist, const std::string& comment)>;

  // One parenthesised level of the tree: a run of nodes, then the variations that follow it.
  struct Level {
    std::vector<SgfNode> nodes;
    // Indexes into levels(), in text order.
    std::vector<size_t> children;
    // The number of nodes on the longest path from the start of this level to a leaf.
    int64_t depth = 0;
  };

  static constexpr int UNKNOWN_RANK = -100000;
  // No game record comes near this, and a file without end (a device, say) must not be read for ever.
  static constexpr size_t MAX_FILE_BYTES = size_t{1} << 30;
  // The letters of the coordinates 0 to 51.
  static constexpr std::string_view COORD_LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Between the parts of a record, and at either end of a point, whitespace means nothing.
  static constexpr std::string_view WHITESPACE{" \t\r\n\0", 5};

  // Empty unless the record came from loadFile.
  std::string fileName;
  // The first 128 bits of the SHA-256 digest of the text up to its first zero byte.
  Hash128 hash;

  // Reads the first game tree of the text and ignores whatever follows it.
  static Sgf parse(const std::string& text);
  // Throws IOError for a file that cannot be read or holds more than maxBytes.
  static Sgf loadFile(const std::string& fileName, size_t maxBytes = MAX_FILE_BYTES);

  // The hashes listed in exclusion files, one to a line as 32 hexadecimal digits. Blank file names are skipped.
  static std::set<Hash128> readExcludes(const std::vector<std::string>& fileNames);

  // The root level comes first, and every level before its children.
  std::span<const Level> levels() const { return levels_; }
  const SgfNode& rootNode() const { return levels_.front().nodes.front(); }

  int64_t nodeCount() const;
  // The number of nodes on the longest path from the root to a leaf.
  int64_t depth() const { return levels_.front().depth; }
  // The number of leaves less one.
  int64_t numBranchesExtra() const;

  // 19 x 19 without SZ.
  XYSize getXYSize() const;
  // 7.5 without KM.
  float getKomi() const;
  // 0 without HA.
  int getHandicapValue() const;
  // Empty when the record names nobody.
  std::string getPlayerName(Player pla) const;
  // 1 dan is 0, 9 dan is 8, 1 kyu is -1; UNKNOWN_RANK when the record gives none.
  int getRank(Player pla) const;
  // C_EMPTY when the record names no winner.
  Player getSgfWinner() const;
  bool hasRules() const;
  // The rules of RU with the record's komi.
  Rules getRulesOrFail() const;

  // Appends the main line, which is the longest line of play. Throws if it has setup stones after the root. The
  // indexes in `out` of the moves whose node has KO go to `koMarked`, when given.
  void getMoves(std::vector<Move>& out, int xSize, int ySize, std::vector<int64_t>* koMarked = nullptr) const;

  // Plays through every variation and visits each unfinished position that is not yet in `uniqueHashes`, adding it.
  // With `hashComments`, equal positions count as different when their comments differ. An illegal move ends the walk
  // with a StringError, as do variations nested too deeply; the positions before it have been visited.
  void iterAllUniquePositions(std::set<Hash128>& uniqueHashes, bool hashComments, const PositionVisitor& visit) const;
  // The same walk, appending a copy of each sample.
  void loadAllUniquePositions(std::set<Hash128>& uniqueHashes, bool hashComments,
                              std::vector<PositionSample>& samples) const;

  // The end of the message for a move of the record that the rules refuse: ": the point is occupied" for a move onto
  // a stone, and empty for the other refusals, a ko or a suicide, which the position shows less plainly.
  static std::string whyMoveIsRefused(const Board& board, Loc loc);

  struct Rect {
    int x1;
    int y1;
    int x2;
    int y2;
  };

  // An empty value is a pass, and so is "tt" unless both sides are longer than 19.
  static Loc parseLocation(const std::string& value, int xSize, int ySize);
  static SgfMove parseLocationForParse(const std::string& value, Player pla);
  // A point or two corners ("aa:cc"), all on the board.
  static Rect parseLocationOrRect(const std::string& value, int xSize, int ySize);
  // Reads the value of a property as a point, with one of the three above, ignoring whitespace at either end of it.
  // When whitespace that would hide the fault is in a value that is still no point, the error names the property and
  // shows the value with its whitespace escaped.
  template <typename Parse>
  static auto parsePointValue(std::string_view property, const std::string& value, Parse parse);

 private:
  Sgf() = default;

  static std::string trimWhitespace(std::string_view value);
  [[noreturn]] static void throwInvalidPointValue(std::string_view property, std::string_view value);

  std::vector<Level> levels_;
};

template <typename Parse>
auto Sgf::parsePointValue(std::string_view property, const std::string& value, Parse parse) {
  if (value.find_first_of(WHITESPACE) == std::string::npos) return parse(value);
  try {
    return parse(trimWhitespace(value));
  } catch (const IOError&) {
    throwInvalidPointValue(property, value);
  }
}
