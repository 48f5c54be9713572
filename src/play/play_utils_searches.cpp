// Short, noise-free searches for the fair komi, the lead, ownership and the life of stones.
#include <algorithm>
#include <limits>

#include "play/borrowed_search.h"
#include "play/play_utils.h"

namespace PlayUtils {
namespace {

// Rounded up where it is used: 20 visits allow (20 + 7) / 8 = 3 threads. The number of visits must
// be at least 1, or no thread would be left.
constexpr int64_t VISITS_PER_THREAD = 8;
constexpr double OWNERSHIP_MIN_WEIGHT = 2.0;
// A chain lives if its owner is expected to hold it on average, and to lose none of its stones for certain.
constexpr double MIN_MEAN_OWNERSHIP_TO_LIVE = 0.2;
constexpr double MIN_STONE_OWNERSHIP_TO_LIVE = -0.6;

// The evaluator owns a copy of the history and changes the komi only there, but it refers to the
// judges and the board, which must outlive the curve.
KomiCurve makeKomiCurve(const KomiJudges& judges, const Board& board, const BoardHistory& hist, Player pla,
                        KomiBound bound) {
  const auto evaluate = [&judges, &board, trial = hist, pla](float komi) mutable {
    trial.setKomi(komi);
    const auto ask = [&](Search& bot) {
      const ReportedSearchValues values =
          getRootValuesAtKomi(bot, board, trial, pla, judges.numVisits, judges.logger, judges.gameProps);
      return LeadAndWinLoss{.lead = values.lead, .winLoss = values.winLossValue};
    };
    const LeadAndWinLoss black = ask(judges.botB);
    // The same bot given twice is asked once, as a second search would only add cost.
    if (judges.botW == nullptr || judges.botW == &judges.botB) return black;
    const LeadAndWinLoss white = ask(*judges.botW);
    // Both bots report from White's side, so a plain mean is right: leads of 3.0 and 4.0 give 3.5.
    return LeadAndWinLoss{.lead = (black.lead + white.lead) * 0.5, .winLoss = (black.winLoss + white.winLoss) * 0.5};
  };
  return KomiCurve(board, bound, evaluate);
}

// Ownership is turned to the side of the chain's owner first. Stones at 0.9, 0.6 and -0.7 have a
// mean of about 0.27, which is enough, but the chain still counts as dead because its worst stone
// is below -0.6.
bool isChainExpectedToLive(const Board& board, Loc loc, const std::vector<double>& whiteOwnership) {
  const double sign = board.colors[loc] == C_WHITE ? 1.0 : -1.0;
  double sum = 0.0;
  double least = std::numeric_limits<double>::infinity();
  board.forEachStoneInChain(loc, [&](Loc stone) {
    const double ownership = sign * ownershipAt(whiteOwnership, board, stone);
    sum += ownership;
    least = std::min(least, ownership);
  });
  return sum / board.getChainSize(loc) > MIN_MEAN_OWNERSHIP_TO_LIVE && least > MIN_STONE_OWNERSHIP_TO_LIVE;
}

}  // namespace

SearchParams withoutRootNoise(SearchParams params) {
  params.rootNoiseEnabled = false;
  // The root gets the values used in the rest of the tree, whatever was configured for it.
  params.rootFpuReductionMax = params.fpuReductionMax;
  params.rootFpuLossProp = params.fpuLossProp;
  params.rootPolicyTemperature = 1.0;
  params.rootPolicyTemperatureEarly = 1.0;
  params.rootDesiredPerChildVisitsCoeff = 0.0;
  params.rootNumSymmetriesToSample = 1;
  return params;
}

SearchParams makeQuickSearchParams(const SearchParams& params, int64_t numVisits) {
  SearchParams quick = withoutRootNoise(params);
  // Factors of 1 keep the visits asked for from being cut when the position follows a pass.
  quick.searchFactorAfterOnePass = 1.0;
  quick.searchFactorAfterTwoPass = 1.0;
  quick.maxVisits = numVisits;
  quick.maxPlayouts = numVisits;
  const int64_t maxThreads = (numVisits + VISITS_PER_THREAD - 1) / VISITS_PER_THREAD;
  quick.numSearchThreads = static_cast<int>(std::min<int64_t>(params.numSearchThreads, maxThreads));
  return quick;
}

SearchParams makeOwnershipSearchParams(const SearchParams& params, int64_t numVisits) {
  SearchParams quick = makeQuickSearchParams(params, numVisits);
  // The advantage and its player are reset together, since an ownership estimate for uneven
  // players would lean to one side.
  quick.playoutDoublingAdvantage = 0.0;
  quick.playoutDoublingAdvantagePla = C_EMPTY;
  quick.conservativePass = true;
  return quick;
}

ReportedSearchValues getRootValuesAtKomi(Search& bot, const Board& board, const BoardHistory& hist, Player pla,
                                         int64_t numVisits, Logger& logger, const GameInitProperties& gameProps) {
  SearchParams params = makeQuickSearchParams(bot.getParams(), numVisits);
  // Without an advantage in the game's properties, the one in the bot's own parameters stays in
  // force.
  if (gameProps.playoutDoublingAdvantage != 0.0 && isPlayer(gameProps.playoutDoublingAdvantagePla)) {
    params.playoutDoublingAdvantage = gameProps.playoutDoublingAdvantage;
    params.playoutDoublingAdvantagePla = gameProps.playoutDoublingAdvantagePla;
  }
  // The borrowing is a temporary that lives until the end of this statement, so the values are
  // read before the bot is handed back with an empty tree.
  return BorrowedSearch(bot, params).run(board, hist, pla, logger).getRootValuesRequireSuccess();
}

void adjustKomiToEven(const KomiJudges& judges, const Board& board, BoardHistory& hist, Player pla, Rand& rand) {
  // The trials run on a copy, and the new komi is set only once it has been found. If a search
  // throws, the history keeps its old komi.
  hist.setKomi(makeKomiCurve(judges, board, hist, pla, KomiBound::Normal).drawFairKomi(hist.rules.komi, rand));
}

float computeLead(const KomiJudges& judges, const Board& board, const BoardHistory& hist, Player pla) {
  return makeKomiCurve(judges, board, hist, pla, KomiBound::Loose).computeLead(hist.rules);
}

std::vector<double> computeOwnership(Search& bot, const Board& board, const BoardHistory& hist, Player pla,
                                     int64_t numVisits, Logger& logger) {
  BorrowedSearch borrowed(bot, makeOwnershipSearchParams(bot.getParams(), numVisits));
  // Must come before the run, because the average below is taken over owner maps from the
  // evaluations of that search.
  bot.setAlwaysIncludeOwnerMap(true);
  return borrowed.run(board, hist, pla, logger).getAverageTreeOwnership(OWNERSHIP_MIN_WEIGHT);
}

std::vector<bool> computeAnticipatedStatusesSimple(const Board& board, const BoardHistory& hist) {
  // A game that ended without a result is not scored. The area then stays equal to the stones
  // themselves, and all of them count as alive. Otherwise a copy of the history is ended, so the
  // caller's game goes on.
  Area area = board.colors;
  if (!(hist.isGameFinished && hist.isNoResult)) BoardHistory(hist).endAndScoreGameNow(board, area);
  std::vector<bool> isAlive(board.arraySize(), false);
  for (Loc loc : board.points()) isAlive[loc] = board.colors[loc] != C_EMPTY && area[loc] == board.colors[loc];
  return isAlive;
}

std::vector<bool> judgeChainsByOwnership(const Board& board, const std::vector<double>& ownership) {
  std::vector<bool> isAlive(board.arraySize(), false);
  // Kept apart from isAlive, where false could mean either dead or not yet visited. Each chain is
  // judged at its first stone, and the verdict is written to all of its stones.
  std::vector<bool> isJudged(board.arraySize(), false);
  for (Loc loc : board.points()) {
    if (board.colors[loc] == C_EMPTY || isJudged[loc]) continue;
    const bool lives = isChainExpectedToLive(board, loc, ownership);
    board.forEachStoneInChain(loc, [&](Loc stone) {
      isAlive[stone] = lives;
      isJudged[stone] = true;
    });
  }
  return isAlive;
}

AnticipatedStatuses computeAnticipatedStatusesWithOwnership(Search& bot, const Board& board, const BoardHistory& hist,
                                                            Player pla, int64_t numVisits, Logger& logger) {
  AnticipatedStatuses statuses;
  // The chains are judged on this same ownership, so the two results agree with each other.
  statuses.ownership = computeOwnership(bot, board, hist, pla, numVisits, logger);
  statuses.isAlive = judgeChainsByOwnership(board, statuses.ownership);
  return statuses;
}

}  // namespace PlayUtils
