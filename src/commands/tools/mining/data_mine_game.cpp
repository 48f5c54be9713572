// Game mode. A game is played through twice, to be searched and to be examined, so that none of its positions is kept.
#include "commands/tools/mining/data_mine.h"
#include "commands/tools/mining/position_search.h"
#include "core/logger.h"
#include "fileio/compact_sgf.h"
#include "game/location.h"
#include "play/game_initializer.h"

namespace {

constexpr int MINED_BOARD_LEN = 19;
// Share of the configured visits and playouts that each turn of the first pass gets. ScaledLimits
// adds one, so a limit of 1000 becomes 12 + 1 = 13.
constexpr double LIGHT_SEARCH_FACTOR = 0.0125;
constexpr size_t MAX_SAMPLE_MOVES = 7;

// A record that goes on after two passes is still ordinary play, whatever the rules that were drawn for it.
void follow(GamePosition& position, Move move) {
  position.hist.makeBoardMoveAssumeLegal(position.board, move.loc, move.pla, nullptr, /*preventEncore=*/true);
  position.pla = opponentOf(move.pla);
}

// The last moves before a turn, with the move of that turn as the hint.
Sgf::PositionSample sampleBefore(size_t turn, const GamePosition& start, const std::vector<Move>& moves) {
  // Taking the smaller number first keeps the unsigned subtraction from wrapping. Turn 10 gives 10
  // - 7 = 3, so moves 3 to 9 are kept, while turn 4 gives 0 and keeps moves 0 to 3.
  const size_t firstTurn = turn - std::min(turn, MAX_SAMPLE_MOVES);
  Sgf::PositionSample sample{.board = start.board,
                             .nextPla = start.pla,
                             .moves = {&moves[firstTurn], &moves[turn]},
                             .initialTurnNumber = static_cast<int>(firstTurn),
                             .hintLoc = moves[turn].loc};
  // The sample's board has to stand where its kept moves begin. If no move comes before them, the
  // start's board and player stay as they are.
  for (const Move& move : std::span(moves).first(firstTurn)) {
    sample.board.playMoveAssumeLegal(move.loc, move.pla);
    sample.nextPla = opponentOf(move.pla);
  }
  return sample;
}

}  // namespace

void DataMine::processGame(Search& search, Rand& rand, const CompactSgf& sgf, AcceptedPlayers players) {
  GamePosition start;
  sgf.setupInitialBoardAndHist(services_.gameInit.createRules(), start.board, start.pla, start.hist);
  if (!isMinable(sgf, start)) {
    numGamesFiltered_++;
    return;
  }
  // The start is passed by value, so the second pass below sets out from the same position under
  // the same drawn rules.
  const Replay replay = replayGame(search, sgf, start);
  const std::vector<Outlook> outlooks = smoothOutlooks(replay.values);

  GamePosition position = start;
  // The turns with a policy value are those with a move to judge. A record of 200 moves followed
  // to its end has 200 of these and 201 search values, the last for the final position.
  for (size_t turn = 0; turn < replay.policyProbs.size() && !shouldStop(); turn++) {
    // Comes before the tests that skip a turn, or the position would fall behind the record.
    if (turn > 0) follow(position, sgf.moves[turn - 1]);
    if (!players.contains(position.pla)) continue;
    const double weight = drawWeight(replay.policyProbs[turn], rand, /*markedAsHint=*/false);
    const auto [before, after] = outlooks[turn];
    // The smoothed values of the light searches decide whether a turn is worth going on with,
    // before the komi is adjusted or the sample is built.
    if (weight <= 0.0 || !isBetterFor(position.pla, after, before, settings_.gameModeFastThreshold)) continue;

    Sgf::PositionSample sample = sampleBefore(turn, start, sgf.moves);
    sample.weight = weight;
    // A copy, because makeKomiEven changes what it is given, and position must go on to the next
    // turn with its own komi.
    GamePosition candidate = position;
    if (settings_.autoKomi) makeKomiEven(search, services_.logger, candidate, rand);
    recordIfSurprising(search, candidate, std::move(sample), /*markedAsHint=*/false);
  }
}

bool DataMine::isMinable(const CompactSgf& sgf, const GamePosition& start) const {
  return services_.gameInit.isAllowedBSize(sgf.xSize, sgf.ySize) && sgf.xSize == MINED_BOARD_LEN &&
         sgf.ySize == MINED_BOARD_LEN && std::ssize(sgf.moves) <= filter_.maxDepth &&
         start.hist.computeNumHandicapStones() <= filter_.maxHandicap;
}

DataMine::Replay DataMine::replayGame(Search& search, const CompactSgf& sgf, GamePosition position) const {
  Replay replay;
  for (size_t turn = 0; !shouldStop(); turn++) {
    const bool hasMove = turn < sgf.moves.size();
    const float policyProb = evaluateRawPolicy(position, hasMove ? sgf.moves[turn].loc : Board::NULL_LOC);
    const auto values =
        searchPositionForRootValues(search, services_.logger, position, {.factor = LIGHT_SEARCH_FACTOR});
    // Nothing is added for a turn whose search was stopped, so no policy value is left without its
    // search value.
    if (!values) break;
    replay.values.push_back({.winLoss = values->winLossValue, .lead = values->lead});
    if (!hasMove) break;
    // Added before the move is checked, so a move that ends the replay still has its turn in the
    // second pass.
    replay.policyProbs.push_back(policyProb);
    if (!canFollowMove(sgf, position)) break;
    follow(position, sgf.moves[turn]);
  }
  return replay;
}

// Of the record's next move. Logs why not, if the fault lies with the record and not with the rules drawn for it.
bool DataMine::canFollowMove(const CompactSgf& sgf, const GamePosition& position) const {
  if (position.isFinished()) return false;
  const int turn = position.numMoves();
  const Move move = sgf.moves[turn];
  if (turn > 0 && move.pla != position.pla) {
    services_.logger.write("Ending SGF " + sgf.fileName + " early due to non-alternating players on turn " +
                           std::to_string(turn));
    return false;
  }
  if (position.isLegal(move)) return true;
  if (!position.hist.isLegalTolerant(position.board, move.loc, move.pla, position.pla, sgf.isKoMarked(turn))) {
    services_.logger.write("Illegal move in " + sgf.fileName + " turn " + std::to_string(turn) + " move " +
                           Location::toString(move.loc, position.board) +
                           Sgf::whyMoveIsRefused(position.board, move.loc));
  }
  return false;
}
