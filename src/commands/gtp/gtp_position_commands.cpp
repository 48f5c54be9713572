// The commands that set up, change, save and score the position.

#include <functional>
#include <sstream>
#include <vector>

#include "commands/gtp/gtp_session.h"
#include "core/global.h"
#include "core/output_file.h"
#include "fileio/write_sgf.h"

namespace {

// A vertex can also name a pass, which comes back as Board::PASS_LOC and not as nullopt, so a
// caller that needs a point on the board must rule it out itself, as setPosition does.
std::optional<Loc> tryParseGtpVertex(const std::string& text, const Board& board) {
  Loc loc = Board::NULL_LOC;
  return Location::tryOfString(text, board, loc) ? std::optional(loc) : std::nullopt;
}

std::string listStones(
    const Board& board, const std::function<bool(Loc)>& include = [](Loc) { return true; }) {
  std::vector<std::string> vertices;
  for (Loc loc : board.points()) {
    if (board.colors[loc] != C_EMPTY && include(loc)) vertices.push_back(Location::toString(loc, board));
  }
  return Global::concat(vertices, " ");
}

void requireEmpty(const Board& board) {
  if (!board.isEmpty()) throw StringError("Board is not empty");
}

}  // namespace

std::string GtpSession::boardSize(GtpRequest& request) {
  std::vector<std::string> sides = request.args;
  if (sides.size() == 1) {
    // A single word gives both sides: "9" becomes 9 and 9, "19:13" becomes 19 and 13. Two words
    // are taken as they stand, and whatever does not come to two parts, such as "9:9:9", fails the
    // next check.
    sides = Global::contains(sides[0], ':') ? Global::split(sides[0], ':') : std::vector{sides[0], sides[0]};
  }
  int xSize = 0;
  int ySize = 0;
  if (sides.size() != 2 || !Global::tryStringToInt(sides[0], xSize) || !Global::tryStringToInt(sides[1], ySize)) {
    throw StringError(request.expected("int argument for boardsize or pair of ints"));
  }
  if (xSize < 2 || ySize < 2) throw StringError("unacceptable size");
  if (xSize > Board::MAX_LEN || ySize > Board::MAX_LEN) {
    throw StringError(Global::strprintf("unacceptable size (Board::MAX_LEN is %d, consider increasing and recompiling)",
                                        Board::MAX_LEN));
  }
  if (!engine_.setOrResetBoardSize(xSize, ySize)) throw StringError("unacceptable size");
  return "";
}

std::string GtpSession::clearBoard(GtpRequest&) {
  engine_.clearBoard();
  return "";
}

std::string GtpSession::setPosition(GtpRequest& request) {
  const std::string malformed = request.expected("a space-separated sequence of <COLOR> <VERTEX> pairs");
  if (request.args.size() % 2 != 0) throw StringError(malformed);
  // A word is quoted after the arguments unless their quoted start, cut short, already shows it cut short.
  const auto badWord = [&](const std::string& problem, size_t index) {
    // The quoted arguments are joined by single spaces, so a word starts after the lengths of the
    // words before it plus one space for each. In "B D4 W Q99" the word at index 3 starts at 2 + 3
    // + 2 = 7.
    size_t offset = 0;
    for (size_t i = 0; i < index; i++) offset += request.args[i].size() + 1;
    // True only for a word that starts inside the quoted part and runs past its end. A word
    // starting at or beyond the limit does not appear there at all, so it is quoted on its own.
    const bool isShownCut =
        offset < Global::QUOTED_INPUT_MAX_BYTES && offset + request.args[index].size() > Global::QUOTED_INPUT_MAX_BYTES;
    return StringError(malformed + ": " + problem + (isShownCut ? "" : ": '" + request.quotedArg(index) + "'"));
  };
  // All pairs are parsed before the engine is touched, so a bad word anywhere leaves the old
  // position in place. An empty argument list passes the parity check and reaches the engine as an
  // empty list.
  std::vector<Move> stones;
  for (size_t i = 0; i < request.args.size(); i += 2) {
    Player pla = C_EMPTY;
    if (!PlayerIO::tryParsePlayer(request.args[i], pla)) throw badWord("could not parse color", i);
    const std::optional<Loc> loc = tryParseGtpVertex(request.args[i + 1], engine_.board());
    if (!loc || loc == Board::PASS_LOC) throw badWord("Could not parse vertex", i + 1);
    stones.push_back({*loc, pla});
  }
  if (!engine_.setPosition(stones)) {
    throw StringError("Illegal stone placements - overlapping stones or stones with no liberties?");
  }
  return "";
}

std::string GtpSession::komi(GtpRequest& request) {
  float value = 0.0f;
  if (request.args.size() != 1 || !Global::tryStringToFloat(request.args[0], value)) {
    throw StringError(request.expected("single float argument for komi"));
  }
  if (value < Rules::MIN_USER_KOMI || value > Rules::MAX_USER_KOMI) throw StringError("unacceptable komi");
  if (!Rules::komiIsIntOrHalfInt(value)) throw StringError("komi must be an integer or half-integer");
  engine_.setKomi(value);
  // While no move has been played, a new komi does not start pondering; in mid-game it may.
  request.maybeStartPondering = !engine_.history().moveHistory.empty();
  return "";
}

std::string GtpSession::getKomi(GtpRequest&) {
  return Global::doubleToString(engine_.rules().komi);
}

std::string GtpSession::play(GtpRequest& request) {
  request.requireArgs(2, "two arguments for play");
  const Player pla = request.colorArg(0);
  const std::optional<Loc> loc = tryParseGtpVertex(request.args[1], engine_.board());
  if (!loc) throw StringError("Could not parse vertex: '" + request.quotedArg(1) + "'");
  // Set before the move is tried: an illegal move throws, but handleLine still reads this flag
  // after the error reply and can start pondering. A vertex that does not parse never gets this
  // far.
  request.maybeStartPondering = true;
  if (!engine_.play(*loc, pla)) throw StringError("illegal move");
  return "";
}

std::string GtpSession::undo(GtpRequest&) {
  if (!engine_.undo()) throw StringError("cannot undo");
  return "";
}

std::string GtpSession::showBoard(GtpRequest&) {
  std::ostringstream out;
  engine_.history().printBasicInfo(out, engine_.board());
  return Global::trim(withoutEmptyLines(out.str()));
}

std::string GtpSession::loadSgf(GtpRequest& request) {
  if (request.args.empty() || request.args.size() > 2) {
    throw StringError(request.expected("one or two arguments for loadsgf"));
  }
  std::optional<int> moveNumber;
  // emplace() gives the optional an int for the parser to fill, so the comparisons after it test
  // the parsed number. Without a second argument moveNumber stays empty, which differs from an
  // explicit 0.
  if (request.args.size() == 2 &&
      (!Global::tryStringToInt(request.args[1], moveNumber.emplace()) || moveNumber < 0 || moveNumber > 10000000)) {
    throw StringError("Invalid value for moveNumber for loadsgf");
  }
  try {
    engine_.loadSgf(request.args[0], moveNumber);
  } catch (const StringError& error) {
    // StringError must be caught before std::exception, which would match it too and drop its
    // reason from the reply.
    throw StringError(std::string("Could not load sgf: ") + error.what());
  } catch (const std::exception&) {
    throw StringError("Cannot load file");
  }
  return "";
}

std::string GtpSession::printSgf(GtpRequest& request) {
  if (request.args.size() > 1) throw StringError(request.expected("zero or one argument for print"));
  std::ostringstream record;
  const std::vector<int64_t> koMarkedMoves = engine_.koMarkedMovesOfHistory();
  WriteSgf::writeSgf(record, engine_.history(), {.tryNicerRulesString = true, .koMarkedMoves = koMarkedMoves});
  // No argument and "-" both return the record as the reply; any other word is the file to write,
  // and the reply is then empty.
  if (request.args.empty() || request.args[0] == "-") return record.str();
  replaceFile(request.args[0], record.view());
  return "";
}

std::string GtpSession::getRules(GtpRequest& request) {
  request.requireArgs(0, "no arguments for quor-get-rules");
  return engine_.rules().toJsonNoKomi();
}

std::string GtpSession::setRule(GtpRequest& request) {
  request.requireArgs(2, "two arguments for quor-set-rule");
  changeRules(Rules::updateRules(request.args[0], request.args[1], engine_.rules()));
  return "";
}

std::string GtpSession::setRules(GtpRequest& request) {
  Rules rules;
  try {
    // The current komi is passed in because the text names none, so changing the rules keeps it.
    rules = Rules::parseRulesWithoutKomi(request.joinedArgs(), engine_.rules().komi);
  } catch (const StringError& error) {
    const std::string text = request.joinedArgs();
    // The reason quotes the rules again, which only a short text may fill twice.
    if (text.size() > Global::QUOTED_INPUT_MAX_BYTES) {
      throw StringError("Unknown rules '" + Global::quoteInput(text) + "'");
    }
    throw StringError("Unknown rules '" + text + "', " + error.what());
  }
  changeRules(rules);
  return "";
}

std::string GtpSession::kgsRules(GtpRequest& request) {
  if (request.args.empty()) throw StringError("Expected one argument kgs-rules");
  const std::string rules = Global::toLower(request.args[0]);
  if (!Global::contains({"chinese", "aga", "new_zealand", "japanese"}, rules)) {
    throw StringError("Unknown rules '" + Global::quoteInput(rules) + "'");
  }
  // Only "chinese" is renamed before parsing; the other three names go through in lower case as
  // they are. Arguments after the first are ignored.
  changeRules(Rules::parseRulesWithoutKomi(rules == "chinese" ? "chinese-kgs" : rules, engine_.rules().komi));
  return "";
}

void GtpSession::changeRules(const Rules& rules) {
  engine_.setRules(rules);
  console_.announce("Changed rules to " + rules.toNiceStringNoKomi());
}

// Does the checks that both stone-placing commands share, before either changes the board. It sets
// no upper limit on the count, so the engine receives any number from 2 up.
int GtpSession::handicapArg(const GtpRequest& request) const {
  request.requireArgs(1, "one argument for " + request.command);
  const std::string& word = request.args[0];
  int numStones = 0;
  if (!Global::tryStringToInt(word, numStones)) {
    throw StringError("Could not parse number of handicap stones: '" + Global::quoteInput(word) + "'");
  }
  if (numStones < 2) throw StringError("Number of handicap stones less than 2: '" + Global::quoteInput(word) + "'");
  requireEmpty(engine_.board());
  return numStones;
}

std::string GtpSession::fixedHandicap(GtpRequest& request) {
  engine_.placeFixedHandicap(handicapArg(request));
  // The board was empty before the placement, so listing all its stones lists just the handicap.
  return listStones(engine_.board());
}

std::string GtpSession::placeFreeHandicap(GtpRequest& request) {
  engine_.placeFreeHandicap(handicapArg(request));
  return listStones(engine_.board());
}

std::string GtpSession::setFreeHandicap(GtpRequest& request) {
  requireEmpty(engine_.board());
  Board stones(engine_.board().x_size, engine_.board().y_size);
  // A bad vertex is remembered instead of thrown at once, so the loop still reaches the vertices
  // after it. A later one overwrites an earlier one, and the error names the last. The pointer
  // stays valid because request.args is not changed meanwhile.
  const std::string* badVertex = nullptr;
  for (const std::string& vertex : request.args) {
    const std::optional<Loc> loc = tryParseGtpVertex(vertex, stones);
    if (!loc || !stones.setStone(*loc, P_BLACK)) badVertex = &vertex;
  }
  // The good stones are placed even so.
  engine_.setUpStones(stones, P_WHITE);
  if (badVertex != nullptr) throw StringError("Invalid handicap location: " + Global::quoteInput(*badVertex));
  return "";
}

std::string GtpSession::finalScore(GtpRequest&) {
  const double score = engine_.computeFinalScore();
  // Positive scores belong to White and negative ones to Black: 7.5 gives "W+7.5" and -3.5 gives
  // "B+3.5". Zero has no winner to name, so it is answered apart.
  if (score == 0.0) return "0";
  return Global::strprintf("%c+%.1f", score > 0.0 ? 'W' : 'B', std::abs(score));
}

std::string GtpSession::finalStatusList(GtpRequest& request) {
  request.requireArgs(1, "one argument for final_status_list");
  const std::string& status = request.args[0];
  if (!Global::contains({"alive", "seki", "dead"}, status)) {
    throw StringError("Argument to final_status_list must be 'alive' or 'seki' or 'dead'");
  }
  const std::vector<bool> isAlive = engine_.computeStoneStatuses();
  // Each stone counts as either alive or dead here, so "seki" is a valid argument that matches no
  // stone and gets an empty list.
  return listStones(engine_.board(), [&](Loc loc) { return status == (isAlive[loc] ? "alive" : "dead"); });
}
