/*
 * Plays a match between two networks, with many game threads producing finished games and one
 * writer thread consuming them. The games travel through a queue to the writer, which alone
 * updates the tally and the record file while the match runs. When the tally is decided early, the
 * writer raises a flag that the game threads poll, both between games and within them.
 */
#include "commands/training/candidate_test.h"

#include "commands/training/game_threads.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/thread_group.h"
#include "play/game_runner.h"

namespace {

std::vector<BotSpec> makeBots(const CandidateTest::Nets& nets, const SearchParams& params) {
  const auto botOf = [&](int botIdx, NNEvaluator& nnEval) {
    return BotSpec{.botIdx = botIdx, .botName = nnEval.getModelName(), .nnEval = &nnEval, .baseParams = params};
  };
  return {botOf(GatingTally::ACCEPTED_IDX, *nets.accepted), botOf(GatingTally::CANDIDATE_IDX, *nets.candidate)};
}

}  // namespace

// makeBots must read the member nets_, since the parameter has been moved from by then. The bots
// hold plain pointers into nets_, which is declared before the pairer and so outlives it.
CandidateTest::CandidateTest(ConfigParser& cfg, const SearchParams& params, Nets nets, const std::string& sgfDir,
                             Logger& logger)
    : logger_(logger),
      nets_(std::move(nets)),
      sgfOut_(sgfDir),
      params_(params),
      matchPairer_(cfg, makeBots(nets_, params_), MatchPairer::Mode::GATEKEEPER),
      tally_(params_, matchPairer_.getNumGamesTotal()) {}

const GatingTally& CandidateTest::play(GameThreads& threads, GameRunner& gameRunner) {
  ThreadGroup writer([this] { finishedGameQueue_.setReadOnly(); });
  writer.spawn([&] { threads.runLoop("data write loop", [this] { runWriteDataLoop(); }); });
  threads.run("game loop", [&](int threadIdx) { gameLoop(threadIdx, threads, gameRunner); });
  // The game threads have ended, so nothing more will be pushed. Closing the queue lets the
  // writer's loop end, and joining it completes the tally before the caller reads it.
  finishedGameQueue_.setReadOnly();
  writer.join();
  return tally_;
}

void CandidateTest::gameLoop(int threadIdx, const GameThreads& threads, GameRunner& gameRunner) {
  const std::string name = "Game loop thread " + Global::intToString(threadIdx);
  logger_.write(name + " starting game testing candidate: " + nets_.candidate->getModelName());
  const auto shouldStopGame = [&] { return threads.shouldStop() || terminated_; };
  Rand rand;
  while (!shouldStopGame()) {
    const std::optional<Matchup> matchup = matchPairer_.getMatchup(logger_);
    if (!matchup) break;
    GameRequest request = threads.newGame(matchup->black, matchup->white, rand);
    // Replaces the hook from newGame, which knows only the shared stop, so that an early decision
    // also interrupts games in progress.
    request.hooks.shouldStop = shouldStopGame;
    if (auto game = gameRunner.runGame(request, logger_)) finishedGameQueue_.waitPush(std::move(game));
  }
  logger_.write(name + " terminating");
}

void CandidateTest::runWriteDataLoop() {
  const std::string pairing = nets_.accepted->getModelName() + " vs " + nets_.candidate->getModelName();
  logger_.write("Data write loop starting for neural net: " + pairing);
  std::unique_ptr<FinishedGameData> game;
  while (finishedGameQueue_.waitPop(game)) {
    tally_.add(*game, logger_);
    sgfOut_.write(*game);
    // The loop goes on after the flag is set, so games that still arrive are tallied and recorded
    // too.
    if (tally_.checkDecidedEarly(logger_)) terminated_ = true;
  }
  sgfOut_.close();
  logger_.write("Data write loop finishing for neural net: " + pairing);
  logger_.write("Data write loop cleaned up and terminating for " + pairing);
}
