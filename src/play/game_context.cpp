/*
 * Provides steps that several phases of a game share: judging komi with both players, moving to a
 * newer network, evaluating a position outside a search, and stopping on an illegal move. The
 * context holds references, so a switch of network acts on the caller's searches and record. The
 * evaluation that takes a bot hands its evaluator and worth of a draw to the other.
 */
#include "play/game_context.h"

#include <sstream>

#include "core/errors.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"

namespace {

// Asking takes a lock that all games share.
constexpr double NEW_NET_CHECK_PROB = 0.1;

}  // namespace

PlayUtils::KomiJudges GameContext::komiJudges(int64_t numVisits, const GameInitProperties& gameProps) const {
  return {.botB = bots.of(P_BLACK),
          .botW = &bots.of(P_WHITE),
          .numVisits = numVisits,
          .logger = logger,
          .gameProps = gameProps};
}

void GameContext::maybeCheckForNewNNEval(int turnIdx, FinishedGameData& record) const {
  // The hook is tested first, so a game without one makes no draw from its generator here.
  if (!hooks.checkForNewNNEval || !rand.nextBool(NEW_NET_CHECK_PROB)) return;
  NNEvaluator* nnEval = hooks.checkForNewNNEval();
  if (nnEval == nullptr) return;
  // A search that serves both colours is visited once, and the record gets one entry per switch
  // either way.
  bots.forEach([&](Search& bot) { bot.setNNEval(*nnEval); });
  record.netChanges.push_back({nnEval->getModelName(), turnIdx});
}

namespace Play {

std::shared_ptr<const NNOutput> evaluateRaw(NNEvaluator& nnEval, const GamePosition& position,
                                            double drawEquivalentWinsForWhite) {
  // A buffer serves one model version for life, and a game can outlive its network.
  NNResultBuf buf;
  nnEval.evaluate(position.board, position.hist, position.pla,
                  {.drawEquivalentWinsForWhite = drawEquivalentWinsForWhite}, buf, /*skipCache=*/false,
                  /*includeOwnerMap=*/false);
  return buf.result;
}

std::shared_ptr<const NNOutput> evaluateRaw(const Search& bot, const GamePosition& position) {
  return evaluateRaw(bot.getNNEvaluator(), position, bot.getParams().drawEquivalentWinsForWhite);
}

void failIllegalMove(const Search& bot, Logger& logger, const Board& board, Loc loc) {
  std::ostringstream out;
  out << "Bot returned null location or illegal move!?!\n";
  out << board << "\n";
  out << bot.getRootBoard() << "\n";
  out << "Pla: " << PlayerIO::playerToString(bot.getRootPla()) << "\n";
  out << "Loc: " << Location::toString(loc, bot.getRootBoard()) << "\n";
  logger.write(out.view());
  // Comes after the log, so that both boards are written out even if this check fails.
  bot.getRootBoard().checkConsistency();
  throw asserted_unreachable();
}

}  // namespace Play
