/*
 * Keeps the record of the game, game_, in step with the position at the root of the bot's search.
 * A new position goes through setPositionAndHistory, which writes both, while play and
 * playKoMarked add one move to both. Undo and a change of rules restart from the initial board and
 * replay the recorded moves. A new board size needs a new evaluator and bot, and the old pair is
 * dropped only once the new evaluator has passed its checks.
 */
#include "commands/gtp/gtp_engine.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/global.h"
#include "fileio/compact_sgf.h"
#include "play/setup.h"

// The parameter `settings` is moved from first, so the other members must be built from settings_.
GtpEngine::GtpEngine(GtpSettings settings, ConfigParser& cfg, const GtpConsole& console)
    : settings_(std::move(settings)),
      cfg_(cfg),
      console_(console),
      game_{.rules = settings_.initialRules},
      bTimeControls_(settings_.initialClock),
      wTimeControls_(settings_.initialClock) {
  // This must come before the board is set up, which already draws on seedRand_ for the evaluator
  // and the bot.
  if (settings_.forDeterministicTesting) seedRand_.init("forDeterministicTesting");
  if (!setOrResetBoardSize(settings_.defaultBoardXSize, settings_.defaultBoardYSize)) {
    throw StringError("The default board size does not suit the neural net size in config file " + cfg.getFileName());
  }
}

bool GtpEngine::setOrResetBoardSize(int xSize, int ySize) {
  // In the constructor there is no evaluator yet, and the test stops there. That matters because
  // board() goes through bot_, which is also still null.
  if (nnEval_ && nnEval_->getNNXLen() == xSize && nnEval_->getNNYLen() == ySize && board().x_size == xSize &&
      board().y_size == ySize) {
    return true;
  }
  if (bot_) bot_->stopAndWait();

  // The old evaluator stays until the new one is known to be good.
  const bool sizeGiven = xSize != -1 && ySize != -1;
  std::unique_ptr<NNEvaluator> nnEval = Setup::initializeNNEvaluator(
      {.name = settings_.nnModelFile, .file = settings_.nnModelFile}, cfg_, console_.logger, seedRand_,
      {.mode = Setup::MODE_GTP,
       .expectedConcurrentEvals = settings_.params.numSearchThreads,
       .defaultNNXLen = sizeGiven ? xSize : Board::DEFAULT_LEN,
       .defaultNNYLen = sizeGiven ? ySize : Board::DEFAULT_LEN});
  const Board empty = sizeGiven ? Board(xSize, ySize) : Board(nnEval->getNNXLen(), nnEval->getNNYLen());
  // Up to here and through the check of the rules only local objects have changed, so a refusal
  // leaves the old evaluator, bot and game in place.
  if (!nnEval->acceptsBoardSize(empty.x_size, empty.y_size)) return false;
  bool supported = false;
  nnEval->getSupportedRules(rules(), supported);
  if (!supported) {
    throw StringError("Rules " + rules().toJsonNoKomi() + " from config file " + cfg_.getFileName() +
                      " are NOT supported by neural net");
  }

  // The bot was built on a reference to the evaluator, so it has to go before the evaluator is
  // replaced.
  bot_.reset();
  if (std::exchange(nnEval_, std::move(nnEval))) console_.logger.write("Cleaned up old neural net and bot");
  console_.logger.write(
      Global::strprintf("Loaded neural net with nnXLen %d nnYLen %d", nnEval_->getNNXLen(), nnEval_->getNNYLen()));
  makeBot();
  setUpStones(empty, P_BLACK);
  return true;
}

void GtpEngine::makeBot() {
  const std::string seed = Setup::loadSearchRandSeed(cfg_, seedRand_);
  bot_ = std::make_unique<AsyncBot>(settings_.params, *nnEval_, console_.logger, seed);
}

// Puts a new bot on the position of the failed one. game_ is not touched, since the root stays the
// same.
std::optional<std::string> GtpEngine::recoverFromFailedSearch() {
  const std::exception_ptr failure = bot_->getFailure();
  if (!failure) return std::nullopt;

  // The old bot is kept alive to the end of the function, because `old` refers to its search.
  const std::unique_ptr<AsyncBot> failed = std::move(bot_);
  makeBot();
  const Search& old = failed->getSearch();
  bot_->getSearchStopAndWait().setPosition(old.getRootPla(), old.getRootBoard(), old.getRootHist());
  try {
    // An exception_ptr cannot be read directly; rethrowing it is the way to its message.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  }
}

void GtpEngine::setPositionAndHistory(Player pla, const Board& board, BoardHistory history) {
  history.setAssumeMultipleStartingBlackMovesAreHandicap(settings_.assumeMultipleStartingBlackMovesAreHandicap);
  bot_->getSearchStopAndWait().setPosition(pla, board, history);
  // The fields not listed fall back to their defaults, so the KO marks, the recent win-loss values
  // and the dynamic advantage of the previous game are forgotten. Callers that need the marks add
  // them afterwards.
  game_ = {history.rules, history.initialBoard, history.initialPla, history.moveHistory};
  updateDynamicPlayoutDoublingAdvantage();
}

void GtpEngine::updateDynamicPlayoutDoublingAdvantage() {
  game_.desiredDynamicPDAForWhite =
      computeDynamicPlayoutDoublingAdvantage(board(), history(), settings_.dynamicPlayoutDoublingAdvantageCapPerOppLead,
                                             game_.recentWinLossValues, game_.desiredDynamicPDAForWhite);
}

void GtpEngine::setUpStones(const Board& stones, Player pla) {
  BoardHistory start(stones, pla, rules(), 0);
  start.setInitialTurnNumber(stones.numStonesOnBoard());
  setPositionAndHistory(pla, stones, std::move(start));
}

bool GtpEngine::setPosition(std::span<const Move> stones) {
  Board position(board().x_size, board().y_size);
  for (const auto& [loc, pla] : stones) {
    if (!position.isOnBoard(loc) || position.colors[loc] != C_EMPTY || !position.setStone(loc, pla)) return false;
  }
  // A stone placed later may have captured one placed earlier, which the loop does not notice. So
  // each stone is looked up again once all are down.
  if (std::ranges::any_of(stones, [&](const Move& stone) { return position.colors[stone.loc] != stone.pla; })) {
    return false;
  }
  // The position is built on a local board, so the current game is untouched until every stone has
  // passed.
  setUpStones(position, P_BLACK);
  return true;
}

void GtpEngine::placeFixedHandicap(int n) {
  Board stones(board().x_size, board().y_size);
  try {
    PlayUtils::placeFixedHandicap(stones, n);
  } catch (const StringError& error) {
    throw StringError(std::string(error.what()) + ", try place_free_handicap");
  }
  setUpStones(stones, P_WHITE);
}

void GtpEngine::loadSgf(const std::string& fileName, std::optional<int> moveNumber) {
  constexpr int64_t MAX_MOVES = (1 << 30) - 1;
  const CompactSgf sgf = CompactSgf::loadFile(fileName);
  const int64_t numMoves = std::ssize(sgf.moves);
  if (numMoves > MAX_MOVES) throw StringError("Sgf has too many moves");

  const auto warn = [this](const std::string& line) { console_.logAndEchoToStderr(line); };
  const Rules sgfRules = chooseSgfRules(sgf.getRulesOrWarn(rules(), warn));
  Board position;
  Player pla = P_BLACK;
  BoardHistory record;
  sgf.setupInitialBoardAndHist(sgfRules, position, pla, record);
  record.setInitialTurnNumber(position.numStonesOnBoard());
  // The record is played out on local objects first. Of 200 moves, a moveNumber of 50 plays 50 and
  // one of 500 plays all 200.
  sgf.playMovesTolerant(position, pla, record, moveNumber ? std::min<int64_t>(*moveNumber, numMoves) : numMoves,
                        settings_.preventEncore);

  const bool keepsSize = sgf.xSize == board().x_size && sgf.ySize == board().y_size;
  // A side below 2 is refused before setOrResetBoardSize sees it, where -1 would ask for the
  // evaluator's own size.
  if (!keepsSize && (std::min(sgf.xSize, sgf.ySize) < 2 || !setOrResetBoardSize(sgf.xSize, sgf.ySize))) {
    throw StringError("unacceptable size");
  }
  if (!sgfRules.equalsIgnoringKomi(rules())) console_.announce("Changing rules to " + sgfRules.toJsonNoKomi());
  if (sgfRules.komi != rules().komi) console_.announce("Changing komi to " + Global::floatToString(sgfRules.komi));
  setPositionAndHistory(pla, position, std::move(record));
  const int64_t numPlayed = std::ssize(game_.moveHistory);
  // This follows setPositionAndHistory, which empties the marks. Marks on moves beyond those
  // played are dropped, as they would point past the end of moveHistory.
  std::ranges::copy_if(sgf.koMarkedMoves, std::back_inserter(game_.koMarkedMoves),
                       [&](int64_t idx) { return idx < numPlayed; });
}

Rules GtpEngine::chooseSgfRules(const Rules& recorded) const {
  bool supported = false;
  Rules chosen = nnEval_->getSupportedRules(recorded, supported);
  if (!supported) {
    console_.announce("WARNING: Rules " + recorded.toJsonNoKomi() + " from sgf not supported by neural net, using " +
                      chosen.toJsonNoKomi() + " instead");
  }
  // A forced komi replaces the one in the record, just as it does in setKomi.
  chosen.komi = settings_.forcedKomi.value_or(chosen.komi);
  return chosen;
}

std::vector<int64_t> GtpEngine::koMarkedMovesOfHistory() const {
  // A move out of turn restarts the bot's history, which then holds the last moves of the game only.
  const int64_t numBefore = std::ssize(game_.moveHistory) - std::ssize(history().moveHistory);
  std::vector<int64_t> marked;
  for (const int64_t idx : game_.koMarkedMoves) {
    // With 10 moves in the game and 4 in the bot's history, numBefore is 6: a mark at 7 becomes 1,
    // and a mark at 5 is left out.
    if (idx >= numBefore) marked.push_back(idx - numBefore);
  }
  return marked;
}

bool GtpEngine::play(Loc loc, Player pla) {
  // The bot judges the move first, so a refused move is not recorded.
  if (!bot_->getSearchStopAndWait().makeMove(loc, pla, settings_.preventEncore)) return false;
  game_.moveHistory.push_back({loc, pla});
  return true;
}

void GtpEngine::restartGame(const Rules& rules) {
  BoardHistory start(game_.initialBoard, game_.initialPla, rules, 0);
  // The number comes from the bot's present history, which setPositionAndHistory is about to
  // replace.
  start.setInitialTurnNumber(history().initialTurnNumber);
  setPositionAndHistory(game_.initialPla, game_.initialBoard, std::move(start));
}

// `game` must be a copy, not game_, which grows as the moves are played. A refused move is counted
// and skipped, and the rest are still tried. The binary search relies on the marks being in
// ascending order.
int64_t GtpEngine::replay(const Game& game, int64_t numMoves) {
  int64_t numRefused = 0;
  for (int64_t idx = 0; idx < numMoves; idx++) {
    const Move move = game.moveHistory[idx];
    const bool played =
        std::ranges::binary_search(game.koMarkedMoves, idx) ? playKoMarked(move) : play(move.loc, move.pla);
    numRefused += played ? 0 : 1;
  }
  return numRefused;
}

// Makes the move on copies with the KO mark set and gives the bot the result as a new root, since
// play has no way to pass the mark on.
bool GtpEngine::playKoMarked(Move move) {
  Board next = board();
  BoardHistory nextHistory = history();
  if (!nextHistory.makeBoardMoveTolerant(next, move.loc, move.pla, settings_.preventEncore, /*koMarked=*/true)) {
    return false;
  }
  bot_->getSearchStopAndWait().setPosition(opponentOf(move.pla), next, nextHistory);
  game_.koMarkedMoves.push_back(std::ssize(game_.moveHistory));
  game_.moveHistory.push_back(move);
  return true;
}

bool GtpEngine::undo() {
  if (game_.moveHistory.empty()) return false;
  const Game oldGame = game_;
  restartGame(rules());
  // With 10 moves recorded, the first 9 are played again.
  replay(oldGame, std::ssize(oldGame.moveHistory) - 1);
  return true;
}

void GtpEngine::setKomi(float komi) {
  game_.rules.komi = settings_.forcedKomi.value_or(komi);
  bot_->getSearchStopAndWait().setKomiIfNew(game_.rules.komi);
}

void GtpEngine::setRules(Rules newRules) {
  newRules.komi = rules().komi;
  bool supported = false;
  nnEval_->getSupportedRules(newRules, supported);
  if (!supported) {
    throw StringError("Rules " + newRules.toJsonNoKomi() + " are not supported by this neural net version");
  }

  const Game oldGame = game_;
  const Player oldPla = nextPla();
  const Board oldBoard = board();
  const BoardHistory oldHistory = history();
  restartGame(newRules);
  if (replay(oldGame, std::ssize(oldGame.moveHistory)) > 0) {
    // The copies taken above bring back the bot's root and the record together. The bot's history
    // cannot be rebuilt from game_ alone, as it may hold fewer moves.
    bot_->getSearchStopAndWait().setPosition(oldPla, oldBoard, oldHistory);
    game_ = oldGame;
    throw StringError("Could not make the rules change, some earlier moves in the game would now become illegal.");
  }
}
