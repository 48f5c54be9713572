/*
 * Measures search speed for different numbers of threads and recommends one. The command line
 * fills an Options struct, which is checked before the costly tuner and its evaluator are built.
 * The thread list then decides the path: a given list is measured as it stands, while an empty one
 * starts an automatic search that can enlarge the evaluator as it goes. Both paths use the same
 * workload and return results of the same type for the final recommendation.
 */
#include <algorithm>
#include <iostream>

#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/tools/benchmark_records.h"
#include "commands/tools/thread_tuner.h"
#include "core/global.h"

namespace {

constexpr int NO_BOARD_SIZE = -1;
constexpr int MAX_VISITS = 999'999'999;
constexpr int MAX_POSITIONS = 100'000;
constexpr int MAX_LISTED_THREADS = 1024;

// The initial values are the defaults of the command, and addFlags also prints some of them in the
// help.
struct Options {
  int visits = DEFAULT_BENCHMARK_VISITS;
  std::string threads;
  int numPositions = DEFAULT_BENCHMARK_POSITIONS;
  std::string sgfFile;
  int boardSize = NO_BOARD_SIZE;
  bool tune = false;
  double secondsPerGameMove = DEFAULT_SECONDS_PER_GAME_MOVE;
};

// Registers pointers into options, so that struct has to outlive the parsing. Call this while
// options still holds its defaults, because the help texts are built from the current values.
void addFlags(QuorinCommandLine& commandLine, Options& options) {
  commandLine.addConfigFileArg(QuorinCommandLine::defaultGtpConfigFileName(), "gtp_example.cfg");
  commandLine.addModelFileArg();
  commandLine.addOptional(&options.visits, "visits", "VISITS",
                          "How many visits to use per search (default " + std::to_string(options.visits) + ")", 'v');
  commandLine.addOptional(&options.threads, "threads", "THREADS",
                          "Test these many threads, comma-separated, e.g. '4,8,12,16' ", 't');
  commandLine.addOptional(&options.numPositions, "numpositions", "NUM",
                          "How many positions to sample from a game (default 10)", 'n');
  commandLine.setShortUsageArgLimit();
  commandLine.addOverrideConfigArg();
  commandLine.addOptional(&options.sgfFile, "sgf", "FILE",
                          "Optional game to sample positions from (default: uses a built-in-set of positions)");
  commandLine.addOptional(&options.boardSize, "boardsize", "SIZE", "Size of board to benchmark on (9-19), default 19");
  commandLine.addSwitch(
      &options.tune, "tune",
      "Automatically search for the optimal number of threads (default if not specifying specific numbers of threads)",
      's');
  commandLine.addOptional(&options.secondsPerGameMove, "time", "SECONDS",
                          "Typical amount of time per move spent while playing, in seconds (default " +
                              Global::doubleToString(options.secondsPerGameMove) + ")",
                          'i');
}

// Both limits are allowed values.
void checkRange(const std::string& what, int value, int min, int max) {
  if (value < min || value > max) throw StringError(what + ": invalid value " + std::to_string(value));
}

void checkOptions(const Options& options) {
  // The sentinel means that no size was given, so the range test would wrongly refuse it. A game
  // file brings its own board size, which is why the two flags exclude each other.
  if (options.boardSize != NO_BOARD_SIZE) {
    if (!options.sgfFile.empty()) throw StringError("Cannot specify both -sgf and -boardsize at the same time");
    checkRange("Board size to test", options.boardSize, MIN_BENCHMARK_BOARD_SIZE, MAX_BENCHMARK_BOARD_SIZE);
  }
  checkRange("Number of visits to use", options.visits, 2, MAX_VISITS);
  checkRange("Number of positions per game to use", options.numPositions, 1, MAX_POSITIONS);
  // Written as a negated condition so that NaN is refused too: every comparison with NaN is false,
  // and the test "<= 0 or > max" would let it through.
  if (!(options.secondsPerGameMove > 0.0 && options.secondsPerGameMove <= MAX_SECONDS_PER_GAME_MOVE)) {
    throw StringError("Number of seconds per game move to assume: invalid value " +
                      Global::doubleToString(options.secondsPerGameMove));
  }
  // The switch asks for what happens without -threads anyway, so its only effect is this conflict.
  if (options.tune && !options.threads.empty()) {
    throw StringError("Cannot both automatically tune threads and specify fixed exact numbers of threads to test");
  }
}

// Empty only for an empty text, which asks for the automatic search.
std::vector<int> parseThreadCounts(const std::string& text) {
  // Keeps the order and any duplicates. "4, 8,,16" gives 4, 8 and 16, since blanks are trimmed and
  // empty pieces skipped, while "4,x" or "0" throws.
  std::vector<int> counts;
  for (const std::string& piece : Global::split(text, ',')) {
    const std::string word = Global::trim(piece);
    if (word.empty()) continue;
    int count = 0;
    if (!Global::tryStringToInt(word, count) || count < 1 || count > MAX_LISTED_THREADS) {
      throw StringError("Number of threads to use: invalid value: " + word);
    }
    counts.push_back(count);
  }
  // A text such as "," has no numbers but isn't empty. Without this test it would silently start
  // the automatic search.
  if (counts.empty() && !text.empty()) throw StringError("Must specify at least one valid value for -threads");
  return counts;
}

// The board size only selects among the built-in games; a game file wins without looking at it.
CompactSgf loadRecord(const Options& options) {
  if (!options.sgfFile.empty()) return CompactSgf::loadFile(options.sgfFile);
  return CompactSgf::parse(
      getBenchmarkSGFData(options.boardSize == NO_BOARD_SIZE ? Board::DEFAULT_LEN : options.boardSize));
}

void remarkIfHardcoded(const ConfigParser& cfg, const std::string& level, const std::string& key,
                       const std::string& remark) {
  // Silent when the key is absent, so callers can ask about a key without testing for it first.
  if (!cfg.contains(key)) return;
  std::cout << level << ": Your " << key << " is hardcoded to " << cfg.getString(key) << ", " << remark << std::endl;
}

void printIntroduction(int visits, int configuredNumThreads) {
  std::cout << "\nTesting using " << visits << " visits.\n";
  // Compares the number, not whether the flag was given, so typing the default value explicitly
  // shows the hint as well.
  if (visits == DEFAULT_BENCHMARK_VISITS) {
    std::cout << "  If you have a good GPU, you might increase this using \"-visits N\" to get more accurate results.\n"
                 "  If you have a weak GPU and this is taking forever, you can decrease it instead to finish the "
                 "benchmark faster.\n";
  }
  std::cout << "\nYou are currently using the Eigen (CPU) version of Quorin. Due to having no GPU, it may be slow.\n"
            << "\nYour GTP config is currently set to use numSearchThreads = " << configuredNumThreads << std::endl;
}

void printAdvice(const ConfigParser& cfg) {
  std::cout << "If you care about performance, you may want to edit numSearchThreads in " << cfg.getFileName()
            << " based on the above results!\n";
  remarkIfHardcoded(cfg, "WARNING", "nnMaxBatchSize",
                    "recommend deleting it and using the default (which this benchmark assumes)");
  remarkIfHardcoded(
      cfg, "Note", "numEigenThreadsPerModel",
      "consider deleting it and using the default (which this benchmark assumes when computing its performance stats)");
  std::cout << "If you intend to do much longer searches, configure the seconds per game move you expect with the "
               "'-time' flag and benchmark again.\n"
               "If you intend to do short or fixed-visit searches, use lower numSearchThreads for better strength, "
               "high threads will weaken strength.\n"
               "If interested see also other notes about performance and mem usage in the top of "
            << cfg.getFileName() << "\n"
            << std::endl;
}

std::vector<PlayUtils::BenchmarkResults> measureAll(ThreadTuner& tuner, const std::vector<int>& threadCounts,
                                                    const Options& options) {
  // Shared by both branches, so listed and automatically chosen thread counts are measured under
  // the same conditions.
  const BenchmarkWorkload workload{
      .visits = options.visits, .numPositions = options.numPositions, .secondsPerGameMove = options.secondsPerGameMove};
  if (!threadCounts.empty()) return tuner.testThreadList(threadCounts, workload, /*printElo=*/true);
  // The search knows nothing of the tuner and reaches it through these two callbacks: one makes
  // room for more threads, the other measures one count. They hold tuner and workload by
  // reference, so they must not be kept beyond this call.
  return autoTuneThreads({.reserve = [&](int maxThreads) { tuner.recreateEvaluatorForThreads(maxThreads); },
                          .measure = [&](int numThreads) { return tuner.measure(numThreads, workload); }},
                         workload.secondsPerGameMove, std::cout);
}

}  // namespace

int Subcommands::benchmark(const Arguments& args) {
  Options options;
  QuorinCommandLine commandLine("Benchmark with gtp config to test speed with different numbers of threads.");
  addFlags(commandLine, options);
  // Fills options through the registered pointers; before this line it holds only defaults.
  commandLine.parse(args);
  const std::string modelFile = commandLine.getModelFile();
  checkOptions(options);
  // Parsed before the tuner exists, so that a mistyped list fails at once instead of after the
  // model has been loaded.
  const std::vector<int> threadCounts = parseThreadCounts(options.threads);
  const ConfigParser cfg = commandLine.getConfig();

  ThreadTuner tuner(cfg, modelFile, loadRecord(options));
  remarkIfHardcoded(cfg, "WARNING", "nnMaxBatchSize", "ignoring it and assuming it is >= threads, for this benchmark.");
  // The evaluator has to serve the largest count to be tested: for "4,16,8" it is built for 16.
  // The automatic search starts with FIRST_THREAD_CAP and asks for more through its reserve
  // callback. The test for an empty list is also needed because ranges::max requires at least one
  // element.
  tuner.recreateEvaluatorForThreads(threadCounts.empty() ? FIRST_THREAD_CAP : std::ranges::max(threadCounts));
  tuner.logger().write("Loaded config " + cfg.getFileName());
  tuner.logger().write("Loaded model " + modelFile);
  printIntroduction(options.visits, tuner.configuredNumThreads());

  const std::vector<PlayUtils::BenchmarkResults> results = measureAll(tuner, threadCounts, options);
  // A single listed count leaves nothing to compare, so the recommendation and the advice are left
  // out. Size 0 means the automatic search, which does get them.
  if (threadCounts.size() != 1) {
    PlayUtils::printEloRecommendations(std::cout, results, options.secondsPerGameMove);
    printAdvice(cfg);
  }
  return 0;
}
