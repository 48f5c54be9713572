/*
 * Plays one game from a prepared start to a filled record. The opening phase settles handicap,
 * komi, policy moves and a possible encore restart, and only then is the starting position copied
 * into the record. The loop then lets the bot to move search, records what its search tree says,
 * and plays the move on the bots and on the loop's own position. Everything read from a search has
 * to be read before that last step, because it moves the root on. The record is shared by
 * reference between the loop and the training recorder.
 */
#include "play/play_game.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/errors.h"
#include "core/global.h"
#include "core/logger.h"
#include "play/game_opening.h"
#include "play/search_limits.h"
#include "play/training_recorder.h"

namespace Play {
namespace {

// A game can be several of these at once; the first that applies names it.
GameMode getGameMode(const GameStart& start) {
  // The order of the tests matters: a handicap game with a playout advantage counts as ASYM, and a
  // fork with either of them still counts as a fork.
  const GameInitProperties& props = start.gameProps;
  if (props.isHintFork) return GameMode::HINT_FORK;
  if (props.isFork) return GameMode::FORK;
  if (props.isHintPosition) return GameMode::HINT_POS;
  if (props.isStartPosition) return GameMode::SGF_POS;
  if (props.playoutDoublingAdvantage != 0.0) return GameMode::ASYM;
  return start.extraBlackAndKomi.extraBlack > 0 ? GameMode::HANDICAP : GameMode::NORMAL;
}

// The hash takes two draws from the game's random generator, so moving this call shifts the
// numbers that later steps get from the same seed.
void recordIdentity(const GameStart& start, const GameContext& context, FinishedGameData& record) {
  const BotSpec& black = context.bots.specOf(P_BLACK);
  const BotSpec& white = context.bots.specOf(P_WHITE);
  record.bName = black.botName;
  record.wName = white.botName;
  record.bIdx = black.botIdx;
  record.wIdx = white.botIdx;
  record.gameHash.hash0 = context.rand.nextUInt64();
  record.gameHash.hash1 = context.rand.nextUInt64();
  record.drawEquivalentWinsForWhite = black.baseParams.drawEquivalentWinsForWhite;
  record.playoutDoublingAdvantagePla = start.gameProps.playoutDoublingAdvantagePla;
  record.playoutDoublingAdvantage = start.gameProps.playoutDoublingAdvantage;
  record.numExtraBlack = start.extraBlackAndKomi.extraBlack;
  record.mode = getGameMode(start);
}

// The order is fixed by what each step reads and overwrites. The identity comes after the handicap
// setup because it copies the number of extra black stones, and before the encore restart because
// that replaces the mode it has set.
void openGame(GameStart& start, const GameContext& context, FinishedGameData& record) {
  setUpHandicapAndKomi(start, context);
  recordIdentity(start, context, record);
  maybePlayPolicyOpening(start, context);
  if (maybeRestartInEncore(start, context)) {
    record.mode = GameMode::CLEANUP_TRAINING;
    record.beganInEncorePhase = start.position.hist.encorePhase;
  }
  record.startBoard = start.position.board;
  record.startHist = start.position.hist;
  record.startPla = start.position.pla;
}

void logSearch(const Search& bot, Loc move, const GameInitProperties& gameProps, Logger& logger) {
  const Board& board = bot.getRootBoard();
  const BoardHistory& hist = bot.getRootHist();
  std::ostringstream out;
  Board::printBoard(out, board, move, &hist.moveHistory);
  out << "\nRules: " << hist.rules << "\n";
  out << "Root visits: " << bot.getRootVisits() << "\n";
  if (gameProps.hintAppliesTo(board, hist)) out << "HintLoc " << Location::toString(gameProps.hintLoc, board) << "\n";
  out << "Policy surprise " << bot.getPolicySurprise() << "\n";
  out << "Raw WL " << bot.getRootRawNNValuesRequireSuccess().winLossValue << "\n";
  PlayUtils::printPVAndTopMoves(out, bot, P_WHITE);
  logger.write(out.view());
}

// Takes the history by value, because the count needs a setting switched on that must not leak
// into the game's own history.
int countSgfHandicap(BoardHistory hist) {
  hist.setAssumeMultipleStartingBlackMovesAreHandicap(true);
  return hist.computeNumHandicapStones();
}

// The searched moves of one game.
class GameLoop {
 public:
  // The context and the record are kept by reference and must outlive the loop. The recorder is
  // given gameProps_, so that member has to be declared, and thus initialised, before it.
  GameLoop(GameStart start, const GameContext& context, FinishedGameData& record)
      : context_(context),
        settings_(context.settings),
        gameProps_(start.gameProps),
        position_(std::move(start.position)),
        record_(record),
        recorder_(context, gameProps_, record) {}

  void run() {
    context_.bots.forEach([this](Search& bot) { bot.setPosition(position_.pla, position_.board, position_.hist); });
    for (int turn = 0; turn < context_.options.maxMovesPerGame; turn++) {
      // Comes before the test for a finished game, so that a board which this settles gets no
      // further search.
      if (context_.options.doEndGameIfAllPassAlive) position_.hist.endGameIfAllPassAlive(position_.board);
      if (position_.isFinished() || context_.hooks.shouldStop()) break;
      playTurn(turn);
    }
    record_.endHist = position_.hist;
    // Holds for each game that leaves the loop unfinished, whether through the move limit or
    // because shouldStop ended it.
    record_.hitTurnLimit = !position_.isFinished();
    record_.sgfHandicap = countSgfHandicap(position_.hist);
    if (settings_.forSelfPlay) recorder_.finishGame(position_);
  }

 private:
  void playTurn(int turn) {
    // Kept in a local because playing the move changes whose turn it is, while the resignation
    // test below still asks about the player who moved.
    const Player pla = position_.pla;
    Search& bot = context_.bots.of(pla);
    const SearchLimitsThisMove limits = chooseLimits(bot);
    const Loc move = searchWithLimits(bot, limits, settings_, context_.logger);
    if (!bot.isLegalStrict(move, pla)) failIllegalMove(bot, context_.logger, position_.board, move);

    logMove(bot, move);
    recordSearch(bot, move, limits.targetWeight);
    // The hook sees the position before the move, but root values that already include this turn
    // if they are being kept.
    if (context_.hooks.onEachMove) context_.hooks.onEachMove(position_, move, rootValues_, bot);

    context_.bots.forEach([&](Search& each) { each.makeMove(move, pla); });
    position_.play(move);
    if (settings_.allowResignation && shouldResign(pla, turn)) position_.hist.setWinnerByResignation(opponentOf(pla));
    context_.maybeCheckForNewNNEval(position_.numMoves(), record_);
  }

  SearchLimitsThisMove chooseLimits(const Search& bot) {
    const MoveSituation situation{.params = bot.getParams(),
                                  .position = position_,
                                  .settings = settings_,
                                  .gameProps = gameProps_,
                                  .winLossValues = rootValues_.winLossValues,
                                  .clearBotBeforeSearch = context_.options.clearBotBeforeSearch};
    return computeSearchLimits(situation, context_.rand);
  }

  void logMove(const Search& bot, Loc move) const {
    if (context_.options.logSearchInfo) logSearch(bot, move, gameProps_, context_.logger);
    if (context_.options.logMoves) {
      context_.logger.write("Move " + Global::intToString(position_.numMoves()) +
                            " made: " + Location::toString(move, position_.board));
    }
  }

  void recordSearch(const Search& bot, Loc move, float targetWeight) {
    // One entry is added to both lists on each turn, so the same index means the same turn in
    // either. They are in place before the recorder, which shares the record, handles the turn.
    record_.whiteValueTargetsByTurn.push_back(extractValueTargets(bot, *bot.getRootNode()));
    record_.policyTargetsByTurn.push_back({std::nullopt, bot.getRootVisits()});
    if (settings_.forSelfPlay) recorder_.recordTurn(position_, move, targetWeight);
    // Only these two settings need the earlier values; without them the history stays empty. Turns
    // of both colours go into the same lists, with win/loss seen from White's side.
    if (settings_.allowResignation || settings_.reduceVisits) {
      const ReportedSearchValues values = bot.getRootValuesRequireSuccess();
      rootValues_.winLossValues.push_back(values.winLossValue);
      rootValues_.leads.push_back(values.lead);
      rootValues_.scoreStdevs.push_back(values.expectedScoreStdev);
    }
  }

  // Never in the opening, and only after a run of hopeless values.
  bool shouldResign(Player pla, int turn) const {
    const std::span<const double> values = rootValues_.winLossValues;
    const auto numTurns = static_cast<size_t>(std::ceil(settings_.resignConsecTurns));
    // The size test also keeps the span's last() within bounds. Turns count from 0, so on a board
    // of 225 points the first turn that can resign is 225 / 5 + 1 = 46.
    if (values.size() < numTurns || turn < position_.boardArea() / 5 + 1) return false;
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(settings_.resignThreshold <= 0.0)) {
      throw StringError("playSettings.resignThreshold > 0 || std::isnan(playSettings.resignThreshold)");
    }
    // With a threshold of -0.9 and three turns, White values of 0.95, 0.92 and 0.97 become -0.95,
    // -0.92 and -0.97 for Black, who resigns; White would play on.
    return std::ranges::all_of(values.last(numTurns), [&](double whiteValue) {
      return (pla == P_WHITE ? whiteValue : -whiteValue) < settings_.resignThreshold;
    });
  }

  const GameContext& context_;
  const PlaySettings& settings_;
  const GameInitProperties gameProps_;
  GamePosition position_;
  FinishedGameData& record_;
  TrainingRecorder recorder_;
  RootValueHistory rootValues_;
};

}  // namespace

std::unique_ptr<FinishedGameData> runGame(GameStart start, const GameContext& context) {
  auto record = std::make_unique<FinishedGameData>();
  openGame(start, context, *record);
  // The start is moved only now that openGame has finished changing it. The temporary loop is gone
  // before the record it refers to is returned.
  GameLoop(std::move(start), context, *record).run();
  return record;
}

}  // namespace Play
