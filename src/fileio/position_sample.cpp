/*
 * Converts a position sample to and from one line of JSON. Writing collects the fields into one
 * object; reading goes through SampleReader, which parses the line when constructed and then
 * extracts and checks the members one by one. The board has to be read before the moves and the
 * hint, because their locations are interpreted against it. Errors of the JSON library are turned
 * into StringErrors that quote the line.
 */
#include "fileio/position_sample.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string_view>

#include "core/errors.h"
#include "core/global.h"
#include "game/location.h"

namespace {

using Json = nlohmann::json;

constexpr char ROW_SEPARATOR = '/';

// Reads the members of one line. The library's errors pass through, for ofJsonLine to wrap.
class SampleReader {
 public:
  // Keeps a reference to the line for error messages, so the reader must not outlive the string it
  // was given.
  explicit SampleReader(const std::string& line) : line_(line), object_(Json::parse(line)) {}

  Sgf::PositionSample read() {
    Sgf::PositionSample sample{.board = readBoard()};
    sample.nextPla = PlayerIO::parsePlayer(get<std::string>("nextPla"));
    sample.moves = readMoves(sample.board);
    sample.initialTurnNumber = getInt("initialTurnNumber");
    sample.hintLoc = readHint(sample.board);
    // The only optional key; without it the sample keeps its default weight of 1.
    if (object_.contains("weight")) sample.weight = get<double>("weight");
    return sample;
  }

  static StringError malformed(const std::string& line, const std::string& reason) {
    return StringError("Error parsing position sample json\n" + line + "\n" + reason);
  }

 private:
  // An absent key reads as null, which then fails as a value of the wrong type.
  template <typename T>
  T get(const char* key) {
    return object_[key].get<T>();
  }

  // The library's own conversion would wrap a large number around.
  int getInt(const char* key) {
    // Read as a double, so that 3000000000 is still seen at its true size and refused. A fraction
    // within the range is cut towards zero, so 2.7 gives 2.
    const double value = get<double>(key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      throw malformed(line_, std::string(key) + " is out of range");
    }
    return static_cast<int>(value);
  }

  Board readBoard() {
    const int xSize = getInt("xSize");
    const int ySize = getInt("ySize");
    if (xSize == 0 || ySize == 0) throw malformed(line_, "the board has a side of 0");
    return Board::parseBoard(xSize, ySize, get<std::string>("board"), ROW_SEPARATOR);
  }

  std::vector<Move> readMoves(const Board& board) {
    const auto locs = get<std::vector<std::string>>("moveLocs");
    const auto plas = get<std::vector<std::string>>("movePlas");
    // The two lists are parallel, with entry i of each describing the same move, so the loop below
    // may index both by the length of the first.
    if (locs.size() != plas.size()) throw StringError("moveLocs.size() != movePlas.size()");
    std::vector<Move> moves;
    moves.reserve(locs.size());
    for (size_t i = 0; i < locs.size(); i++) {
      moves.push_back({Location::ofString(locs[i], board), PlayerIO::parsePlayer(plas[i])});
    }
    return moves;
  }

  Loc readHint(const Board& board) {
    const auto text = get<std::string>("hintLoc");
    // Trimming and lower case apply only to this comparison, so " NULL " means no hint; any other
    // text goes to the location parser as it was written.
    const std::string word = Global::toLower(Global::trim(text));
    for (const std::string_view noHint : {"", "''", "\"\"", "null", "'null'", "\"null\""}) {
      if (word == noHint) return Board::NULL_LOC;
    }
    return Location::ofString(text, board);
  }

  const std::string& line_;
  Json object_;
};

}  // namespace

std::string Sgf::PositionSample::toJsonLine() const {
  std::vector<std::string> moveLocs;
  std::vector<std::string> movePlas;
  for (const Move& move : moves) {
    moveLocs.push_back(Location::toString(move.loc, board));
    movePlas.push_back(PlayerIO::colorToShortString(move.pla));
  }
  // Locations are written relative to the board, so xSize, ySize and the board text have to be
  // stored beside them for the line to be readable again.
  const Json object = {{"board", board.toStringSimple(ROW_SEPARATOR)},
                       {"hintLoc", Location::toString(hintLoc, board)},
                       {"initialTurnNumber", initialTurnNumber},
                       {"moveLocs", moveLocs},
                       {"movePlas", movePlas},
                       {"nextPla", PlayerIO::colorToShortString(nextPla)},
                       {"weight", weight},
                       {"xSize", board.x_size},
                       {"ySize", board.y_size}};
  return object.dump();
}

Sgf::PositionSample Sgf::PositionSample::ofJsonLine(const std::string& line) {
  try {
    // The constructor parses the text, so it has to be inside the try block together with read().
    // StringErrors raised while reading are not caught here and reach the caller with their own
    // message.
    return SampleReader(line).read();
  } catch (const Json::exception& error) {
    throw SampleReader::malformed(line, error.what());
  }
}

bool Sgf::PositionSample::isEqualForTesting(const PositionSample& other, bool checkNumCaptures,
                                            bool checkSimpleKo) const {
  // The weight is compared exactly, without a tolerance, and the two flags affect only the
  // comparison of the boards.
  return board.isEqualForTesting(other.board, checkNumCaptures, checkSimpleKo) && nextPla == other.nextPla &&
         moves == other.moves && initialTurnNumber == other.initialTurnNumber && hintLoc == other.hintLoc &&
         weight == other.weight;
}
