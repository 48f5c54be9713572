/*
 * Runs the engine's searches and the jobs that borrow the bot's search, such as scoring, stone
 * statuses and free handicap. Before a search, useSearchStyle brings the bot's parameters into
 * line with settings_, and for analysis applyAnalyzeOptions sets the player, the restrictions and
 * the owner map. genMove waits for its search, then checks, records and reports the move and may
 * change it before playing it. analyze returns at once and reports through a callback.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "commands/gtp/gtp_engine.h"
#include "core/clock_timer.h"
#include "core/global.h"
#include "play/borrowed_search.h"

// A resignation returns before anything is played, but its win-loss value has been recorded by
// then. That value is also kept when playChosenMove is false.
std::optional<Loc> GtpEngine::genMove(const GenMoveRequest& request) {
  const ClockTimer timer;
  const Player pla = request.pla;
  Loc loc = Board::NULL_LOC;
  try {
    loc = searchForMove(request);
  } catch (const std::exception&) {
    // A failed genmove still took the controller's time.
    genmoveTimeSum_ += timer.getSeconds();
    throw;
  }
  const double timeTaken = timer.getSeconds();
  genmoveTimeSum_ += timeTaken;
  requireLegal(loc, pla);

  // The values and the report are taken from the search while its root is still the position
  // searched, before the pass handling borrows the search and before play moves the root on.
  const ReportedSearchValues values = bot_->getSearch().getRootValuesRequireSuccess();
  game_.recentWinLossValues.push_back(values.winLossValue);
  reportMove(request, loc, timeTaken);
  if (settings_.allowResignation &&
      shouldResign(board(), history(), pla, game_.recentWinLossValues, values.lead, settings_.resignation)) {
    return std::nullopt;
  }

  loc = applyPassManners(pla, loc);
  if (request.playChosenMove) play(loc, pla);
  return loc;
}

Loc GtpEngine::searchForMove(const GenMoveRequest& request) {
  const Player pla = request.pla;
  nnEval_->clearStats();
  // The order matters: playoutDoublingAdvantageFor reads the dynamic advantage that this call
  // refreshes, and useSearchStyle then hands the result to the bot.
  updateDynamicPlayoutDoublingAdvantage();
  useSearchStyle(settings_.genmoveStyle, playoutDoublingAdvantageFor(pla),
                 settings_.avoidQXVDaggerHack ? pla : C_EMPTY);
  // Kept in a member because ponder uses the same factor after the move.
  lastSearchFactor_ =
      PlayUtils::getSearchFactor(settings_.searchFactorWhenWinningThreshold, settings_.searchFactorWhenWinning,
                                 settings_.params, game_.recentWinLossValues, pla);
  if (request.analyze == nullptr) {
    // Restrictions from an earlier analysis would otherwise still bind this search.
    bot_->getSearchStopAndWait().setAvoidMoveUntilByLoc({}, {});
    return bot_->genMoveSynchronous(pla, clock(pla), lastSearchFactor_);
  }

  applyAnalyzeOptions(*request.analyze);
  const AsyncBot::AnalyzeCallback report = makeAnalyzeCallback(*request.analyze);
  const Loc loc =
      bot_->genMoveSynchronousAnalyze(pla, clock(pla), lastSearchFactor_, request.analyze->secondsPerReport, report);
  // One last report on the finished search, which also covers a search that ended before the first
  // interval was over.
  report(bot_->getSearch());
  return loc;
}

// Setting the parameters discards the tree, so they are set only when they change.
void GtpEngine::useSearchStyle(const SearchStyle& style, double playoutDoublingAdvantage,
                               Player avoidQXVDaggerHackPla) {
  // This refers to settings_ itself, so the changes last and other methods, such as printChatLine,
  // see the advantage in use.
  SearchParams& params = settings_.params;
  params.playoutDoublingAdvantage = playoutDoublingAdvantage;
  params.avoidQXVDaggerHackPla = avoidQXVDaggerHackPla;
  params.wideRootNoise = style.wideRootNoise;
  params.antiMirror = style.antiMirror;
  if (params != bot_->getSearch().getParams()) bot_->getSearchStopAndWait().setParams(params);
}

double GtpEngine::playoutDoublingAdvantageFor(Player pla) const {
  // True once setStaticPlayoutDoublingAdvantage has been called; from then on the dynamic
  // advantage is still computed but not used.
  if (settings_.staticPDATakesPrecedence) return settings_.staticPlayoutDoublingAdvantage;
  return fromSideOf(sideOf(settings_.params.playoutDoublingAdvantagePla, pla), game_.desiredDynamicPDAForWhite);
}

// The log gets the board and the move, while the exception carries only a short message. genMove
// calls this before it records anything, so a bad move leaves no trace in the game.
void GtpEngine::requireLegal(Loc loc, Player pla) const {
  if (loc != Board::NULL_LOC && bot_->getSearch().isLegalStrict(loc, pla)) return;
  std::ostringstream message;
  message << "genmove null location or illegal move!?!\n" << board() << "\n";
  message << "Pla: " << PlayerIO::playerToString(pla) << "\nMoveLoc: " << Location::toString(loc, board()) << "\n";
  console_.logger.write(message.str());
  throw StringError("genmove returned null location or illegal move");
}

void GtpEngine::reportMove(const GenMoveRequest& request, Loc loc, double timeTaken) const {
  if (settings_.ogsChatToStderr) printChatLine(request.pla, loc);
  // The text is built once for both destinations, and not at all if neither wants it.
  if (!settings_.logSearchInfo && !request.debug) return;
  std::ostringstream info;
  PlayUtils::printGenmoveLog(info, *bot_, *nnEval_, loc, timeTaken, settings_.perspective);
  if (settings_.logSearchInfo) console_.logger.write(info.str());
  if (request.debug) console_.err << info.str() << std::flush;
}

void GtpEngine::printChatLine(Player pla, Loc loc) const {
  const Search& search = bot_->getSearch();
  const ReportedSearchValues values = search.getRootValuesRequireSuccess();
  const Player side = sideOf(settings_.perspective, pla);
  // A game without result counts half: with 0.5 for a win, 0.4 for a loss and 0.1 for neither,
  // this gives 0.55.
  const double whiteWinrate = 0.5 * (values.winValue - values.lossValue + 1.0);

  std::ostringstream line;
  line << "CHAT:Visits " << search.getRootVisits();
  line << Global::strprintf(" Winrate %.2f%% ScoreLead %.1f ScoreStdev %.1f",
                            100.0 * winrateFromSideOf(side, whiteWinrate), fromSideOf(side, values.lead),
                            values.expectedScoreStdev);
  if (const double advantage = settings_.params.playoutDoublingAdvantage; advantage != 0.0) {
    const bool favoursOpponent = opponentOf(settings_.params.playoutDoublingAdvantagePla) == nextPla();
    line << Global::strprintf(" (PDA %.2f)", favoursOpponent ? -advantage : advantage);
  }
  line << " PV ";
  search.printPVForMove(line, search.getRootNode(), loc, settings_.analysisPVLen);
  console_.err << line.str() << std::endl;
}

Loc GtpEngine::applyPassManners(Player pla, Loc loc) {
  const int64_t limit = std::min(settings_.params.maxVisits, settings_.params.maxPlayouts);
  // A tenth of the search limit, at most 1000, plus 8: a limit of 500 gives 58 visits, and one of
  // 1000000 gives 1008.
  const int64_t numVisits = std::min<int64_t>(limit / 10, 1000) + 8;
  loc = PlayUtils::maybeFriendlyPass(settings_.passing, pla, loc, bot_->getSearchStopAndWait(), numVisits,
                                     console_.logger);
  return PlayUtils::maybeCleanupBeforePass(settings_.passing, pla, loc, *bot_);
}

void GtpEngine::applyAnalyzeOptions(const GtpAnalyzeOptions& options) {
  // Giving the root to another player forgets the restrictions, so that comes first.
  Search& search = bot_->getSearchStopAndWait();
  // This clears the bot's history but not game_.moveHistory, so from here the two can differ in
  // length. koMarkedMovesOfHistory allows for that.
  if (search.getRootPla() != options.pla) search.setPlayerAndClearHistory(options.pla);
  search.setAvoidMoveUntilByLoc(options.restrictions.avoidMoveUntilByLocBlack,
                                options.restrictions.avoidMoveUntilByLocWhite);
  search.setAlwaysIncludeOwnerMap(options.showOwnership);
}

AsyncBot::AnalyzeCallback GtpEngine::makeAnalyzeCallback(const GtpAnalyzeOptions& options) const {
  const GtpReportSettings settings = {settings_.analysisPVLen, settings_.preventEncore, settings_.perspective};
  // The options and settings are captured by value because analyze returns while the search goes
  // on calling this. Only the stream is held by reference, and the console outlives the engine.
  return [options, settings, &out = console_.out](const Search& search) {
    out << makeAnalyzeLine(search, options, settings) << std::flush;
  };
}

void GtpEngine::analyze(const GtpAnalyzeOptions& options) {
  constexpr double LIFTS_EVERY_LIMIT = 1e40;
  // Analysis takes the static advantage even while genMove uses the dynamic one, so going from one
  // to the other can change the parameters and cost the tree.
  useSearchStyle(settings_.analysisStyle, settings_.staticPlayoutDoublingAdvantage, C_EMPTY);
  applyAnalyzeOptions(options);
  bot_->analyzeAsync(options.pla, LIFTS_EVERY_LIMIT, options.secondsPerReport, makeAnalyzeCallback(options));
}

void GtpEngine::clearCache() {
  // getSearchStopAndWait ends any running search first, so none is filling the evaluator's cache
  // while it is emptied.
  bot_->getSearchStopAndWait().clearSearch();
  nnEval_->clearCache();
}

void GtpEngine::setStaticPlayoutDoublingAdvantage(double advantage) {
  settings_.staticPlayoutDoublingAdvantage = advantage;
  settings_.staticPDATakesPrecedence = true;
}

void GtpEngine::setRootPolicyTemperature(double temperature) {
  settings_.params.rootPolicyTemperature = temperature;
  // settings_ is changed as well as the bot, or the next useSearchStyle would see a difference and
  // put the old value back.
  bot_->getSearchStopAndWait().setParams(settings_.params);
}

void GtpEngine::setNumSearchThreads(int numThreads) {
  settings_.params.numSearchThreads = numThreads;
  bot_->getSearchStopAndWait().setParams(settings_.params);
}

void GtpEngine::placeFreeHandicap(int n) {
  constexpr int MAX_STONES = 30;
  constexpr double TEMPERATURE = 0.25;
  Board stones(board().x_size, board().y_size);
  {
    Search& search = bot_->getSearchStopAndWait();
    const SavedRoot root(search);
    BoardHistory start(stones, P_BLACK, rules(), 0);
    // At most 30 stones and at most a quarter of the points, rounded down: 20 on a 9x9 board,
    // where 81 / 4 is 20, and 30 on 19x19.
    const int count = std::min({n, MAX_STONES, stones.x_size * stones.y_size / 4});
    PlayUtils::playExtraBlack(search, count, stones, start, TEMPERATURE, seedRand_);
  }
  setUpStones(stones, P_WHITE);
}

// With friendly passes, dead stones may still be on the board when the game ends.
bool GtpEngine::isScoredAsItStands() const {
  const Rules& played = history().rules;
  return history().isGameFinished && (played.scoringRule == ScoringRule::TERRITORY || !played.friendlyPassOk);
}

double GtpEngine::computeFinalScore() {
  Search& search = bot_->getSearchStopAndWait();
  // Scoring works on a copy of the parameters without any advantage for either side, so settings_
  // stays as it was.
  SearchParams params = settings_.params;
  params.playoutDoublingAdvantage = 0.0;
  params.conservativePass = true;
  // Also a scored game leaves the bot with its own parameters and a fresh tree.
  const BorrowedSearch borrowed(search, params);
  const SavedRoot root(search);
  if (isScoredAsItStands()) return root.hist.finalWhiteMinusBlackScore;

  const PlayUtils::KomiJudges judges = {
      .botB = search, .numVisits = std::max(50, 10 * params.numSearchThreads), .logger = console_.logger};
  const double lead = PlayUtils::computeLead(judges, root.board, root.hist, root.pla);
  // Rounds to a result that the rules allow. If whole numbers are not possible, the nearest half
  // is taken: 3.3 becomes round(3.8) - 0.5 = 3.5, and 2.9 becomes round(3.4) - 0.5 = 2.5.
  return root.hist.rules.gameResultWillBeInteger() ? std::round(lead) : std::round(lead + 0.5) - 0.5;
}

std::vector<bool> GtpEngine::computeStoneStatuses() {
  Search& search = bot_->getSearchStopAndWait();
  const SavedRoot root(search);
  if (isScoredAsItStands()) return PlayUtils::computeAnticipatedStatusesSimple(root.board, root.hist);
  // At least 100 visits: 4 threads give 100, 8 give 160.
  const int numVisits = std::max(100, 20 * settings_.params.numSearchThreads);
  return PlayUtils::computeAnticipatedStatusesWithOwnership(search, root.board, root.hist, root.pla, numVisits,
                                                            console_.logger)
      .isAlive;
}

std::shared_ptr<const NNOutput> GtpEngine::evaluateRaw(int symmetry) {
  const double advantage = settings_.staticPlayoutDoublingAdvantage;
  const bool favoursOpponent = settings_.params.playoutDoublingAdvantagePla == opponentOf(nextPla());
  // The sign is turned if the advantage belongs to the opponent of the player to move: 1.0 is then
  // passed as -1.0.
  const EvalInputParams params = {.playoutDoublingAdvantage = favoursOpponent ? -advantage : advantage,
                                  .symmetry = symmetry};
  NNResultBuf buf;
  nnEval_->evaluate(board(), history(), nextPla(), params, buf, /*skipCache=*/true, /*includeOwnerMap=*/true);
  return buf.result;
}
