// Printing and parsing board diagrams.

#include <algorithm>
#include <ostream>
#include <string_view>

#include "core/errors.h"
#include "core/global.h"
#include "game/board.h"

namespace {

// Writes a board as a text diagram and reads one back. Both directions go row by row from y = 0 at
// the top, and the parser copes with the column header, row labels and spaced points that
// printBoard writes, as well as with bare rows. Text that does not fit the given size raises a
// StringError.
constexpr int MAX_LABELLED_LEN = 50;
constexpr int NUM_NUMBERED_MOVES = 3;

// 3 for the last move, 2 and 1 for those before it, otherwise 0. The oldest of them on this point wins.
int recentMoveNumber(const std::vector<Move>& moves, Loc loc) {
  for (int number = 1; number <= NUM_NUMBERED_MOVES; number++) {
    // With 10 moves, number 3 looks at index 9 and number 1 at index 7. A shorter history gives
    // negative indices, which are skipped.
    const ptrdiff_t index = std::ssize(moves) - 1 - NUM_NUMBERED_MOVES + number;
    if (index >= 0 && moves[index].loc == loc) return number;
  }
  return 0;
}

Color parsePoint(char symbol) {
  if (symbol == 'x' || symbol == 'X') return C_BLACK;
  if (symbol == 'o' || symbol == 'O') return C_WHITE;
  if (std::string_view(". *,`").find(symbol) != std::string_view::npos) return C_EMPTY;
  throw StringError(std::string("Board::parseBoard - could not parse board character: ") + symbol);
}

std::string withoutRowLabel(const std::string& line) {
  std::string row = Global::trim(line);
  // A row of digits alone becomes empty, since erasing up to npos clears it, and then fails the
  // length check in parseBoard.
  row.erase(0, row.find_first_not_of("0123456789"));
  return Global::trim(row);
}

}  // namespace

void Board::printBoard(std::ostream& out, const Board& board, Loc markLoc, const std::vector<Move>* hist) {
  if (hist != nullptr) out << "MoveNum: " << hist->size() << " ";
  out << "HASH: " << board.pos_hash << "\n";

  std::string text;
  // One side above the limit drops the labels of both.
  const bool labelled = board.x_size <= MAX_LABELLED_LEN && board.y_size <= MAX_LABELLED_LEN;
  if (labelled) {
    text += "  ";
    for (int x = 0; x < board.x_size; x++) text += Global::strprintf("%2s", Location::columnName(x).c_str());
    text += '\n';
  }

  for (int y = 0; y < board.y_size; y++) {
    // Labels count up from the bottom: on a board of height 19, y = 0 is labelled 19.
    if (labelled) text += Global::strprintf("%2d ", board.y_size - y);
    for (int x = 0; x < board.x_size; x++) {
      const Loc loc = Location::getLoc(x, y, board.x_size);
      text += board.colors[loc] == C_EMPTY && loc == markLoc ? '@' : PlayerIO::colorToChar(board.colors[loc]);
      const int number = hist != nullptr ? recentMoveNumber(*hist, loc) : 0;
      if (number > 0) {
        // The digit takes the place of the space between points, which keeps the columns aligned.
        text += std::to_string(number);
      } else if (x + 1 < board.x_size) {
        text += ' ';
      }
    }
    text += '\n';
  }
  out << text << "\n";
}

std::ostream& operator<<(std::ostream& out, const Board& board) {
  Board::printBoard(out, board, Board::NULL_LOC, nullptr);
  return out;
}

std::string Board::toStringSimple(char lineDelimiter) const {
  std::string text;
  for (int y = 0; y < y_size; y++) {
    for (int x = 0; x < x_size; x++) text += PlayerIO::colorToChar(colors[Location::getLoc(x, y, x_size)]);
    // The delimiter follows the last row too, so a board 3 wide and 2 high gives 8 characters.
    text += lineDelimiter;
  }
  return text;
}

Board Board::parseBoard(int xSize, int ySize, const std::string& text, char lineDelimiter) {
  Board board(xSize, ySize);
  std::vector<std::string> lines = Global::split(Global::trim(text), lineDelimiter);
  // Only a single surplus line that starts with the first column's letter is taken for a header.
  if (std::ssize(lines) == ySize + 1 && lines.front().starts_with('A')) lines.erase(lines.begin());
  if (std::ssize(lines) != ySize) {
    throw StringError("Board::parseBoard - string has different number of board rows than ySize");
  }

  for (int y = 0; y < ySize; y++) {
    const std::string row = withoutRowLabel(lines[y]);
    // For xSize 19 a row has 19 characters, or 37 with one character between points. What stands
    // between them is skipped unread.
    if (std::ssize(row) != xSize && std::ssize(row) != 2 * xSize - 1) {
      throw StringError("Board::parseBoard - line length not compatible with xSize");
    }
    const size_t step = std::ssize(row) == xSize ? 1 : 2;
    // setStone plays each stone, so chains that the diagram leaves without liberties are captured
    // and not kept.
    for (int x = 0; x < xSize; x++) board.setStone(Location::getLoc(x, y, xSize), parsePoint(row[x * step]));
  }
  return board;
}
