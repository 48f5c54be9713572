/*
 * Runs the analysis subcommand, which answers JSON queries from standard input on standard output.
 * The entry point prepares the board and score tables, parses the command line and hands over to
 * serve, which works in a fixed order: thread count, random seed, log outputs, query defaults,
 * neural net, engine. Tables of setting keys drive the config reads, and the same tables are
 * handed out for use elsewhere. One random source is passed to the log file, the evaluator and the
 * engine, so it has to be seeded before the first of them.
 */
#include <iostream>

#include "commands/analysis/analysis_engine.h"
#include "commands/analysis/analysis_keys.h"
#include "commands/command_line.h"
#include "commands/log_setup.h"
#include "commands/subcommands.h"
#include "commands/version_info.h"
#include "core/global.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "nn/score_value.h"
#include "play/evaluator_stats.h"
#include "play/setup.h"

namespace {

using StartSettings = AnalysisStartSettings;

// Each table in reading order, which decides the key that is reported when several are wrong. The first is not read
// where -analysis-threads stands in its place, and the flag takes its range.
constexpr SettingKey<AnalysisSettings> THREAD_KEYS[] = {
    {.name = "numAnalysisThreads", .field = &AnalysisSettings::numAnalysisThreads, .range = {1, 16384}},
};

// Kept apart from LOG_OUTPUT_KEYS because serve must seed its Rand before addEngineLogFile, which
// takes that Rand.
constexpr SettingKey<StartSettings> SEED_KEYS[] = {
    {.name = "forDeterministicTesting", .field = &StartSettings::forDeterministicTesting, .fallback = OFF},
};

constexpr SettingKey<StartSettings> LOG_OUTPUT_KEYS[] = {
    {.name = "logToStderr", .field = &StartSettings::logToStderr, .fallback = ON},
    {.name = "logTimeStamp", .field = &StartSettings::logTimeStamp, .fallback = ON},
};

constexpr SettingKey<AnalysisSettings> LOGGING_KEYS[] = {
    {.name = "logAllRequests", .field = &AnalysisSettings::logAllRequests, .fallback = OFF},
    {.name = "logAllResponses", .field = &AnalysisSettings::logAllResponses, .fallback = OFF},
    {.name = "logSearchInfo", .field = &AnalysisSettings::logSearchInfo, .fallback = OFF},
};

// These hold for a query that does not set its own value. The range of analysisPVLen binds the
// config; a query may ask for up to 1000.
constexpr SettingKey<QueryDefaults> QUERY_DEFAULT_KEYS[] = {
    {.name = "analysisPVLen", .field = &QueryDefaults::analysisPVLen, .range = {1, 100}, .fallback = 15.0},
    {.name = "assumeMultipleStartingBlackMovesAreHandicap",
     .field = &QueryDefaults::assumeMultipleStartingBlackMovesAreHandicap,
     .fallback = ON},
    {.name = "preventCleanupPhase", .field = &QueryDefaults::preventCleanupPhase, .fallback = ON},
};

// Settles the thread count from exactly one source: the config if the flag is absent, otherwise
// the flag.
int readNumAnalysisThreads(const ConfigParser& cfg, std::optional<int> flag) {
  AnalysisSettings settings;
  if (!flag) {
    readSettings(cfg, THREAD_KEYS, settings);
    return settings.numAnalysisThreads;
  }
  // The key's presence is enough to refuse, even if both values agree.
  if (cfg.contains("numAnalysisThreads")) {
    throw StringError("When specifying numAnalysisThreads in the config (" + cfg.getFileName() +
                      "), it is redundant and disallowed to also specify it via -analysis-threads");
  }
  // Taking the range from the table keeps flag and config alike: 1 and 16384 pass, 0 and 16385
  // throw.
  const KeyRange range = THREAD_KEYS[0].range;
  if (*flag < range.min || *flag > range.max) {
    throw StringError("Invalid value for numAnalysisThreads: " + Global::intToString(*flag));
  }
  return *flag;
}

AnalysisSettings loadSettings(ConfigParser& cfg, int numAnalysisThreads) {
  AnalysisSettings settings;
  settings.numAnalysisThreads = numAnalysisThreads;
  readSettings(cfg, LOGGING_KEYS, settings);
  // C_EMPTY is the default perspective here. The result in turn becomes the default when a query
  // overrides settings.
  settings.defaults.params = loadAnalysisParams(cfg, C_EMPTY);
  readSettings(cfg, QUERY_DEFAULT_KEYS, settings.defaults);
  return settings;
}

}  // namespace

// The spans point into constexpr arrays at namespace scope, so they stay valid after the return.
AnalysisKeyTables analysisKeyTables() {
  return {.threads = THREAD_KEYS,
          .start = {SEED_KEYS, LOG_OUTPUT_KEYS},
          .logging = LOGGING_KEYS,
          .queryDefaults = QUERY_DEFAULT_KEYS};
}

namespace {

struct Flags {
  std::optional<int> numAnalysisThreads;
  bool quitWithoutWaiting = false;
};

void serve(const QuorinCommandLine& commandLine, const Flags& flags, Logger& logger) {
  const std::string modelFile = commandLine.getModelFile();
  ConfigParser cfg = commandLine.getConfig();
  // The alias must be in place before loadSettings reads the search parameters.
  cfg.applyAlias("numSearchThreadsPerAnalysisThread", "numSearchThreads");
  const int numThreads = readNumAnalysisThreads(cfg, flags.numAnalysisThreads);
  StartSettings start;
  readSettings(cfg, SEED_KEYS, start);
  Rand seedRand;
  // A fixed seed text makes the bot seeds, which the engine draws from seedRand, repeatable
  // between runs.
  if (start.forDeterministicTesting) seedRand.init("forDeterministicTesting");

  addEngineLogFile(logger, cfg, seedRand);
  readSettings(cfg, LOG_OUTPUT_KEYS, start);
  logger.setLogToStderr(start.logToStderr);
  logger.setLogTime(start.logTimeStamp);
  // Gets the text to stderr once in either case: through the logger if it writes there, directly
  // if it does not.
  const auto announce = [&](const std::string& text) {
    logger.write(text);
    if (!start.logToStderr) std::cerr << text << std::endl;
  };
  logger.write("Analysis Engine starting...");
  announce(VersionInfo::versionString());

  const AnalysisSettings settings = loadSettings(cfg, numThreads);
  Setup::initializeSession(cfg);
  // The evaluator is sized for the searches running together: 4 analysis threads with 8 search
  // threads make 32 concurrent evaluations.
  const std::unique_ptr<NNEvaluator> nnEval = Setup::initializeNNEvaluator(
      {.name = modelFile, .file = modelFile}, cfg, logger, seedRand,
      {.mode = Setup::MODE_ANALYSIS,
       .expectedConcurrentEvals = numThreads * settings.defaults.params.search.numSearchThreads});
  // Comes after the settings, session and evaluator have read the config; earlier, keys still to
  // be read would be reported as unused.
  cfg.warnUnusedKeys(std::cerr, &logger);
  logger.write("Loaded config " + cfg.getFileName());
  logger.write("Loaded model " + modelFile);
  commandLine.logOverrides(logger);

  // Reading and logging must not wait for the output: a client may send all its queries before it reads any response.
  std::cin.tie(nullptr);
  std::cerr.tie(nullptr);
  AnalysisEngine engine(settings, cfg, *nnEval, logger, seedRand, std::cout);
  logger.write("Analyzing up to " + Global::intToString(numThreads) + " positions at at time in parallel");
  announce("Started, ready to begin handling requests");
  Logger::logThreadUncaught("request loop", &logger, [&] { engine.analysisRequestLoop(std::cin); });
  // Has to precede finish, which otherwise waits for the queued requests to be answered.
  if (flags.quitWithoutWaiting) engine.abandonRequests();
  engine.finish();
  EvaluatorStats::log(*nnEval, logger);
}

}  // namespace

int Subcommands::analysis(const Arguments& args) {
  Board::initHash();
  ScoreValue::initTables();

  // The parser stores into these fields through the pointers registered below, so they are filled
  // once parse returns.
  Flags flags;
  QuorinCommandLine commandLine("Run Quorin parallel JSON-based analysis engine.");
  commandLine.addConfigFileArg("", "analysis_example.cfg");
  commandLine.addModelFileArg();
  commandLine.setShortUsageArgLimit();
  commandLine.addOverrideConfigArg();
  commandLine.addOptional(
      &flags.numAnalysisThreads, "analysis-threads", "THREADS",
      "Analyze up to this many positions in parallel. Equivalent to numAnalysisThreads in the config.");
  commandLine.addSwitch(&flags.quitWithoutWaiting, "quit-without-waiting",
                        "When stdin is closed, quit quickly without waiting for queued tasks");
  commandLine.parse(args);

  Logger logger;
  serve(commandLine, flags, logger);
  // By now serve has returned and destroyed its engine and evaluator, so no search is left that
  // could use the tables.
  ScoreValue::freeTables();
  logger.write("All cleaned up, quitting");
  return 0;
}
