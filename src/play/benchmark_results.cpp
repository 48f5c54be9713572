/*
 * Times searches of positions sampled from one game record, and converts visits per second and
 * thread count into an Elo estimate. runBenchmark draws the turns, lets Replay walk the record to
 * each in ascending order, and adds up the time and visits of the searches. The evaluator's own
 * counters are read once at the end. computeEloEffect then underlies the comparison with a
 * baseline, the choice of the strongest run and the printed recommendations.
 */
#include "play/benchmark_results.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numeric>
#include <vector>

#include "core/clock_timer.h"
#include "core/global.h"
#include "core/rand.h"
#include "fileio/compact_sgf.h"
#include "nn/nn_evaluator.h"
#include "play/evaluator_stats.h"
#include "search/search.h"

namespace PlayUtils {
namespace {

constexpr double ELO_PER_DOUBLING = 250.0;
// A thread costs this much in a search of the reference size, and less in a larger one.
constexpr double ELO_PER_THREAD = 7.0;
// At this many visits per move the power in computeEloEffect has base 1600 / 1600 = 1, so a thread
// costs exactly ELO_PER_THREAD. At 5000 visits the base is 1600 / 5800, and the cost falls to
// about 2.3 Elo. Towards zero visits it stays below about 12.6.
constexpr double REFERENCE_VISITS = 800.0;
constexpr double THREAD_COST_EXPONENT = 0.85;
// Stands in for the speed of a run that measured nothing, whose logarithm would be infinite.
constexpr double MIN_VISITS_PER_SECOND = 1e-6;

double perSecond(int64_t count, double seconds) {
  return seconds > 0.0 ? static_cast<double>(count) / seconds : 0.0;
}

std::string threadsLabel(int numThreads) {
  return Global::strprintf("numSearchThreads = %2d: ", numThreads);
}

std::string describe(const BenchmarkResults& run, const std::string& evaluatorFigures) {
  return threadsLabel(run.numThreads) + Global::strprintf("%d / %d positions, visits/s = %.2f%s (%.1f secs)",
                                                          run.totalPositionsSearched, run.totalPositions,
                                                          perSecond(run.totalVisits, run.totalSeconds),
                                                          evaluatorFigures.c_str(), run.totalSeconds);
}

// The numbers of moves after which to search, ascending.
std::vector<size_t> samplePositions(const std::vector<Move>& moves, int maxCount) {
  // Seeding from the move locations gives the same sample for the same record at any thread count,
  // which keeps runs comparable.
  std::string seed = "benchmarkPosSeed|";
  for (const Move& move : moves) seed += std::to_string(move.loc) + "|";
  Rand rand(seed);

  // Holds 0 to size - 1, so the position after the last move is not a candidate, and a record
  // without moves gives no positions.
  std::vector<size_t> turns(moves.size());
  std::iota(turns.begin(), turns.end(), 0);
  // Not a uniform shuffle, but another would pick other positions and make results incomparable with earlier ones.
  for (int i = static_cast<int>(turns.size()) - 1; i >= 2; i--) std::swap(turns[i], turns[rand.nextUInt(i)]);
  turns.resize(std::min(turns.size(), static_cast<size_t>(maxCount)));
  // Replay can only move forward, so the turns that survive the cut have to be put back in order.
  std::ranges::sort(turns);
  return turns;
}

// Walks forward through a record's main line under the default rules.
struct Replay {
  explicit Replay(const CompactSgf& sgf) : sgf(sgf) {
    sgf.setupInitialBoardAndHist(Rules{.komi = sgf.komi}, board, nextPla, hist);
  }

  // Plays moves until `turn` of them are on the board; a smaller `turn` than before changes
  // nothing. It must not exceed the number of moves in the record.
  void advanceTo(size_t turn) {
    for (; numPlayed < turn; numPlayed++) {
      const auto [loc, pla] = sgf.moves[numPlayed];
      if (!hist.makeBoardMoveTolerant(board, loc, pla, /*preventEncore=*/false,
                                      sgf.isKoMarked(static_cast<int64_t>(numPlayed)))) {
        std::cerr << "\n"
                  << board << "\n"
                  << "SGF Illegal move " << numPlayed + 1 << " for " << PlayerIO::colorToChar(pla) << ": "
                  << Location::toString(loc, board) << std::endl;
        throw StringError("Illegal move in SGF");
      }
      // The mover's colour comes from the record, which may give one side two moves in a row, so
      // the side to move is derived from the last move and not by alternation.
      nextPla = opponentOf(pla);
    }
  }

  const CompactSgf& sgf;
  size_t numPlayed = 0;
  Board board;
  BoardHistory hist;
  Player nextPla = P_BLACK;
};

}  // namespace

double BenchmarkResults::computeEloEffect(double secondsPerGameMove) const {
  // A run that measured nothing rates at about 250 * log2(1e-6) = -4983 Elo before the thread
  // cost, so it loses to real runs without upsetting the comparison.
  const double speed = std::max(perSecond(totalVisits, totalSeconds), MIN_VISITS_PER_SECOND);
  const double visitsPerMove = speed * secondsPerGameMove;
  const double gain = ELO_PER_DOUBLING * std::log(speed) / std::log(2.0);
  const double cost = ELO_PER_THREAD * numThreads *
                      std::pow(2.0 * REFERENCE_VISITS / (visitsPerMove + REFERENCE_VISITS), THREAD_COST_EXPONENT);
  return gain - cost;
}

std::string BenchmarkResults::toStringNotDone() const {
  return describe(*this, "");
}

std::string BenchmarkResults::toString() const {
  return describe(*this, Global::strprintf(" nnEvals/s = %.2f nnBatches/s = %.2f avgBatchSize = %.2f",
                                           perSecond(numNNEvals, totalSeconds), perSecond(numNNBatches, totalSeconds),
                                           avgBatchSize));
}

std::string BenchmarkResults::toStringWithElo(const BenchmarkResults* baseline, double secondsPerGameMove) const {
  if (baseline == nullptr) return toString() + " (EloDiff baseline)";
  // Both sides use the same time per move, since the thread cost depends on the visits that fit
  // into it.
  const double eloDiff = computeEloEffect(secondsPerGameMove) - baseline->computeEloEffect(secondsPerGameMove);
  return toString() + Global::strprintf(" (EloDiff %+.0f)", eloDiff);
}

BenchmarkResults runBenchmark(const SearchParams& params, const CompactSgf& sgf, int numPositionsToTest,
                              NNEvaluator& nnEval, Logger& logger, const BenchmarkReport& report) {
  const std::vector<size_t> turns = samplePositions(sgf.moves, numPositionsToTest);
  BenchmarkResults run{.numThreads = params.numSearchThreads, .totalPositions = static_cast<int>(turns.size())};
  // The counters are cleared once for the whole run, so that the figures read after the loop cover
  // all its searches.
  nnEval.clearCache();
  nnEval.clearStats();
  // The search's seed is fresh for each run. Only the choice of positions is reproducible, not the
  // course of the searches.
  const std::unique_ptr<Search> search = Search::create(params, nnEval, std::to_string(Rand().nextUInt64()));

  Replay replay(sgf);
  for (size_t turn : turns) {
    // The carriage return redraws the progress line in place, and the trailing blanks cover what
    // is left of a longer one.
    report.out << "\r" << run.toStringNotDone() << "      " << std::flush;
    replay.advanceTo(turn);
    search->setPosition(replay.nextPla, replay.board, replay.hist);
    // Sampled positions come from one game and can share evaluations. Without this, later searches
    // would be answered partly from the cache and look faster than they are.
    nnEval.clearCache();

    // Started only now, so that replaying moves, setting the position and clearing the cache don't
    // count as search time.
    const ClockTimer timer;
    search->runWholeSearch(replay.nextPla, logger);
    run.totalSeconds += timer.getSeconds();
    run.totalVisits += search->getRootVisits();
    run.totalPositionsSearched++;
  }

  run.numNNEvals = static_cast<int64_t>(nnEval.numRowsProcessed());
  run.numNNBatches = static_cast<int64_t>(nnEval.numBatchesProcessed());
  run.avgBatchSize = EvaluatorStats::averageBatchSize(nnEval);
  report.out << "\r"
             << (report.printElo ? run.toStringWithElo(report.baseline, report.secondsPerGameMove) : run.toString())
             << std::endl;
  return run;
}

size_t findStrongest(std::span<const BenchmarkResults> results, double secondsPerGameMove) {
  const auto strength = [&](const BenchmarkResults& run) { return run.computeEloEffect(secondsPerGameMove); };
  // An empty span has its end equal to its beginning, which makes the index 0 and not an element
  // that can be read.
  return std::ranges::max_element(results, {}, strength) - results.begin();
}

void printEloRecommendations(std::ostream& out, std::span<const BenchmarkResults> results, double secondsPerGameMove) {
  // The 7 and 2 Elo in the text are typed out, not computed. They follow from ELO_PER_THREAD,
  // REFERENCE_VISITS and THREAD_COST_EXPONENT and have to change with them.
  out << "\nBased on some test data, each speed doubling gains perhaps ~" << ELO_PER_DOUBLING
      << " Elo by searching deeper.\n"
      << "Based on some test data, each thread costs perhaps 7 Elo if using 800 visits, and 2 Elo if using 5000 visits "
         "(by making MCTS worse).\n"
      << "So APPROXIMATELY based on this benchmark, if you intend to do a " << secondsPerGameMove
      << " second search: \n";
  const size_t strongest = findStrongest(results, secondsPerGameMove);
  for (size_t i = 0; i < results.size(); i++) {
    // results[0] is read only inside the loop, so an empty list prints the introduction and no
    // rows. The first run can be marked both as baseline and as recommended.
    const double eloDiff =
        results[i].computeEloEffect(secondsPerGameMove) - results[0].computeEloEffect(secondsPerGameMove);
    out << threadsLabel(results[i].numThreads) << (i == 0 ? "(baseline)" : Global::strprintf("%+5.0f Elo", eloDiff))
        << (i == strongest ? " (recommended)" : "") << "\n";
  }
  out << std::endl;
}

}  // namespace PlayUtils
