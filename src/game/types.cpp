/*
 * Turns colours and players into text and back through one table indexed by the colour's value, so
 * parsing accepts the same words and letters that printing produces.
 */
#include "game/types.h"

#include "core/errors.h"
#include "core/global.h"

namespace {

struct ColorNames {
  char symbol;
  const char* word;
  const char* letter;
};

const ColorNames& namesOf(Color color) {
  static constexpr ColorNames NAMES[] = {
      {'.', "Empty", "E"}, {'X', "Black", "B"}, {'O', "White", "W"}, {'#', "Wall", ""}};
  // Any value outside the table, such as -1 or 7, is sent to entry 3, the wall, so no colour can
  // index past the end.
  return NAMES[color == C_EMPTY || isPlayer(color) ? color : C_WALL];
}

}  // namespace

char PlayerIO::colorToChar(Color color) {
  return namesOf(color).symbol;
}

std::string PlayerIO::playerToString(Player pla) {
  return namesOf(pla).word;
}

std::string PlayerIO::colorToShortString(Color color) {
  return namesOf(color).letter;
}

bool PlayerIO::tryParsePlayer(const std::string& text, Player& pla) {
  // Just the two players are tried, so "Empty" and "E" are rejected although the table has them.
  for (Player candidate : {P_BLACK, P_WHITE}) {
    const ColorNames& names = namesOf(candidate);
    if (Global::isEqualCaseInsensitive(text, names.word) || Global::isEqualCaseInsensitive(text, names.letter)) {
      pla = candidate;
      return true;
    }
  }
  return false;
}

Player PlayerIO::parsePlayer(const std::string& text) {
  Player pla = C_EMPTY;
  if (!tryParsePlayer(text, pla)) throw StringError("Could not parse player: " + Global::quoteInput(text));
  return pla;
}
