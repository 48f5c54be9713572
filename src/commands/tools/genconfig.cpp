/*
 * Asks the user a series of questions on the terminal, times the engine to find a good thread
 * count, and writes the answers out as a new config. The subcommand settles whether an existing
 * file may be replaced, then askSettings runs the question sections in order, filling one
 * GtpConfig::Settings that is finally turned into text and written. Answers are read through
 * promptAndParseInput, which repeats a question until its parser stops throwing StringError.
 * Tuning comes last because it builds its engine from the settings gathered so far, and it is
 * skipped when the user keeps the thread count of the file being replaced.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/tools/benchmark_records.h"
#include "commands/tools/genconfig_answers.h"
#include "commands/tools/thread_tuner.h"
#include "core/global.h"
#include "core/output_file.h"
#include "play/gtp_config.h"
#include "play/setup.h"

namespace {

using namespace GenconfigAnswers;

constexpr size_t HEADING_WIDTH = 73;
// This short test runs when the user names no visit count for the tuning, and serves to estimate
// the speed of the machine.
constexpr int QUICK_TEST_THREADS = 16;
constexpr int QUICK_TEST_POSITIONS = 3;
// Left to choose, the tuning searches each position for about this long, within these numbers of visits.
constexpr double SECONDS_PER_TUNING_SEARCH = 2.0;
// At two seconds a search, a machine reaches the upper bound at about 5000 visits per second. The
// lower bound keeps searches on a slow machine from becoming too small to compare.
constexpr double MIN_TUNING_VISITS = 200.0;
constexpr double MAX_TUNING_VISITS = 10000.0;

// Asks until the parser accepts an answer, and returns what it makes of it.
template <typename Parser>
auto promptAndParseInput(const std::string& prompt, Parser parse) {
  while (true) {
    std::cout << prompt << std::flush;
    std::string line;
    // Thrown outside the try block, so it leaves the loop. Caught below, a closed stdin would
    // repeat the question forever.
    if (!std::getline(std::cin, line)) throw StringError("Stdin was closed - failing and not generating a config");
    try {
      return parse(Global::trim(line));
    } catch (const StringError& error) {
      // A parser may refuse with a blank message, in which case the question is simply repeated.
      if (!Global::trim(error.what()).empty()) std::cout << error.what() << std::endl;
    }
  }
}

// The same after an empty line, which is not repeated with the question.
template <typename Parser>
auto ask(const std::string& prompt, Parser parse) {
  std::cout << "\n";
  return promptAndParseInput(prompt, parse);
}

void printHeading(const std::string& title) {
  std::cout << std::string(HEADING_WIDTH, '=') << "\n" << title << std::endl;
}

void beginSection(const std::string& title) {
  std::cout << "\n";
  printHeading(title);
}

// A link that points nowhere counts too.
bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

void askRules(GtpConfig::Settings& settings) {
  settings.rules =
      ask("What rules should Quorin use by default for play and analysis?\n"
          "(chinese, japanese, korean, tromp-taylor, aga, chinese-ogs, new-zealand, bga, stone-scoring, aga-button):\n",
          parseRulesAnswer);
}

// Sets one of the three limits and leaves the other two as Settings initialises them. The kind is
// settled first, so a bad number repeats the question about the number and not the one about the
// kind.
void askWhichLimit(GtpConfig::Settings& settings) {
  switch (ask("What to limit per move? Visits, playouts, or seconds?:\n", parseLimitKind)) {
    case LimitKind::Visits:
      settings.maxVisits =
          ask("Specify max number of visits/move when playing games (doesn't affect analysis), leave blank for default "
              "(500):\n",
              parseMaxVisitsAnswer);
      break;
    case LimitKind::Playouts:
      settings.maxPlayouts =
          ask("Specify max number of playouts/move when playing games (doesn't affect analysis), leave blank for "
              "default (300):\n",
              parseMaxPlayoutsAnswer);
      break;
    case LimitKind::Seconds:
      settings.maxTime =
          ask("Specify max time/move in seconds when playing games (doesn't affect analysis). Leave blank for default "
              "(10):\n",
              parseMaxSecondsAnswer);
      break;
  }
}

void askSearchLimit(GtpConfig::Settings& settings) {
  const bool wantsLimit = ask(
      "When playing games, Quorin will always obey the time controls given by the GUI/tournament/match/online server.\n"
      "But you can specify an additional limit to make Quorin move much faster. This does NOT affect analysis/review,\n"
      "only affects playing games. Add a limit? (y/n) (default n):\n",
      parseYesNoDefaultNo);
  if (wantsLimit) {
    askWhichLimit(settings);
  } else {
    // The parser accepts any line and returns nothing, so this is just a pause for the user to
    // read the note. A closed stdin still throws here.
    ask("NOTE: No limits configured for Quorin. Quorin will obey time controls provided by the GUI or server or match "
        "script\n"
        "but if they don't specify any, when playing games Quorin may think forever without moving. (press enter to "
        "continue)\n",
        [](const std::string&) {});
  }
}

void askPondering(GtpConfig::Settings& settings) {
  const bool wantsPondering = ask(
      "When playing games, Quorin can optionally ponder during the opponent's turn. This gives faster/stronger play\n"
      "in real games but should NOT be enabled if you are running tests with fixed limits (pondering may exceed those\n"
      "limits), or to avoid stealing the opponent's compute time when testing two bots on the same machine.\n"
      "Enable pondering? (y/n, default n):",
      parseYesNoDefaultNo);
  // Declining leaves maxPonderTime as Settings initialises it. That differs from agreeing and then
  // leaving the time blank, which stores SearchParams::NO_TIME_LIMIT.
  if (!wantsPondering) return;
  settings.maxPonderTime =
      ask("Specify max num seconds Quorin should ponder during the opponent's turn. Leave blank for no limit:\n",
          parsePonderSecondsAnswer);
}

void askMemory(GtpConfig::Settings& settings) {
  const CacheSize size =
      ask("By default, Quorin will cache up to about 3GB of positions in memory (RAM), in addition to\n"
          "whatever the current search is using. Specify a different max in GB or leave blank for default:\n",
          parseRamAnswer);
  // Both sizes come from the one answer, since the mutex pool is scaled to the cache.
  settings.nnCacheSizePowerOfTwo = size.nnCacheSizePowerOfTwo;
  settings.nnMutexPoolSizePowerOfTwo = size.nnMutexPoolSizePowerOfTwo;
}

// Gives no value for a file that cannot be used, so that a broken old config leads to fresh tuning
// and does not end the command.
std::optional<int> tryReadThreadCount(const std::string& configFile) {
  // Reading a pipe or a device might never end.
  if (!std::filesystem::is_regular_file(configFile)) return std::nullopt;
  try {
    return readKey<int>(ConfigParser(configFile), "numSearchThreads", Setup::searchKeyRange("numSearchThreads"));
  } catch (const StringError&) {
    return std::nullopt;
  }
}

// The thread count of the file about to be replaced, if it has one and the user wants to keep it.
std::optional<int> offerExistingThreadCount(const std::string& outputFile) {
  // If the file exists, the user has already agreed in genconfig to overwrite it. What is left to
  // decide is whether its thread count survives.
  if (!exists(outputFile)) return std::nullopt;
  const std::optional<int> numThreads = tryReadThreadCount(outputFile);
  if (!numThreads) {
    std::cout << "NOTE: Overwritten config does not specify numSearchThreads or otherwise could not be parsed.\n"
              << "Beginning performance tuning to set this." << std::endl;
    return std::nullopt;
  }
  const bool skipTuning = promptAndParseInput(
      "Actually " + outputFile + " already exists, can skip performance tuning if desired and just use\n" +
          "the number of threads (" + std::to_string(*numThreads) +
          ") already in that config (all other settings will still be overwritten).\n"
          "Skip performance tuning (y/n)?\n",
      parseYesNo);
  // Either way of returning no value, here or above, makes askSettings tune from scratch.
  return skipTuning ? numThreads : std::nullopt;
}

// Turns the measured speed into a visit count worth about two seconds of search, rounded to
// hundreds and then clamped. For example, 2400 visits in 1.5 seconds is 1600 per second, which
// gives 3200. At 50 visits per second the result would be 100, which is raised to 200.
int64_t chooseTuningVisits(ThreadTuner& tuner, double secondsPerGameMove) {
  std::cout << "Running quick initial benchmark at " << QUICK_TEST_THREADS << " threads!" << std::endl;
  tuner.ensureEvaluatorForThreads(FIRST_THREAD_CAP);
  const PlayUtils::BenchmarkResults result =
      tuner
          .testThreadList(std::array{QUICK_TEST_THREADS},
                          {.numPositions = QUICK_TEST_POSITIONS, .secondsPerGameMove = secondsPerGameMove},
                          /*printElo=*/false)
          .front();
  // The small addend keeps the division finite if the measured time is zero.
  const double visits =
      SECONDS_PER_TUNING_SEARCH * static_cast<double>(result.totalVisits) / (result.totalSeconds + 1e-5);
  return static_cast<int64_t>(std::clamp(std::round(visits / 100.0) * 100.0, MIN_TUNING_VISITS, MAX_TUNING_VISITS));
}

// Asks both of its questions before any measuring starts, so the long part runs unattended. The
// returned count is one of those that were measured.
int tuneThreadCount(const GtpConfig::Settings& settings, const std::string& modelFile) {
  const std::optional<int64_t> givenVisits =
      ask("Specify number of visits to use test/tune performance with, leave blank for default based on GPU speed.\n"
          "Use large number for more accurate results, small if your GPU is old and this is taking forever:\n",
          parseTuneVisitsAnswer);
  const double secondsPerGameMove =
      ask("Specify number of seconds/move to optimize performance for (default " +
              Global::doubleToString(DEFAULT_SECONDS_PER_GAME_MOVE) + "), leave blank for default:\n",
          parseTuneSecondsAnswer);

  // The engine is tuned under the rules, limits and cache size just chosen. The thread count in
  // this text is still the initial one, as askSettings assigns it from the result of this
  // function.
  std::istringstream configText(GtpConfig::makeConfig(settings));
  const ConfigParser cfg(configText);
  ThreadTuner tuner(cfg, modelFile, CompactSgf::parse(getBenchmarkSGFData(Board::DEFAULT_LEN)));
  std::cout << std::endl;
  // The quick test runs only if no visit count was given, because the conditional evaluates just
  // the branch it takes.
  const BenchmarkWorkload workload{.visits = givenVisits ? *givenVisits : chooseTuningVisits(tuner, secondsPerGameMove),
                                   .secondsPerGameMove = secondsPerGameMove};
  // chooseTuningVisits makes the same call, but it is skipped when the user gave a visit count, so
  // the call is needed here for that path.
  tuner.ensureEvaluatorForThreads(FIRST_THREAD_CAP);

  printHeading("TUNING NOW");
  std::cout << "Tuning using " << workload.visits << " visits." << std::endl;
  // The tuner decides which thread counts to try, and reaches the engine through these two
  // callbacks: one prepares for a highest count, the other measures a single count with the fixed
  // workload.
  const std::vector<PlayUtils::BenchmarkResults> results =
      autoTuneThreads({.reserve = [&](int maxThreads) { tuner.ensureEvaluatorForThreads(maxThreads); },
                       .measure = [&](int numThreads) { return tuner.measure(numThreads, workload); }},
                      secondsPerGameMove, std::cout);
  PlayUtils::printEloRecommendations(std::cout, results, secondsPerGameMove);
  // findStrongest returns an index into the results, not a thread count. It must get the same
  // seconds per move as the tuning and the printed table, or the choice could disagree with what
  // the user was shown.
  const int numThreads = results[PlayUtils::findStrongest(results, secondsPerGameMove)].numThreads;
  std::cout << "Using " << numThreads << " numSearchThreads!" << std::endl;
  return numThreads;
}

// The order matters: tuneThreadCount reads the settings, so the other sections must have filled
// them by then.
GtpConfig::Settings askSettings(const std::string& outputFile, const std::string& modelFile) {
  GtpConfig::Settings settings;
  beginSection("RULES");
  askRules(settings);
  beginSection("SEARCH LIMITS");
  askSearchLimit(settings);
  askPondering(settings);
  beginSection("GPUS AND RAM");
  askMemory(settings);
  beginSection("PERFORMANCE TUNING");
  const std::optional<int> keptThreadCount = offerExistingThreadCount(outputFile);
  settings.numSearchThreads = keptThreadCount ? *keptThreadCount : tuneThreadCount(settings, modelFile);
  return settings;
}

}  // namespace

// Returns 0 both after writing the config and when the user declines to overwrite. A closed stdin
// leaves through the StringError thrown while prompting.
int Subcommands::genconfig(const Arguments& args, const std::string& programPath) {
  std::string outputFile = "gtp.cfg";
  QuorinCommandLine commandLine("Automatically generate and tune a new GTP config.");
  commandLine.addModelFileArg();
  commandLine.addOptional(&outputFile, "output", "FILE", "Path to write new config (default gtp.cfg)");
  // Parsing stores the -output value through the pointer given above, so outputFile must not be
  // used in messages or checks before this call.
  commandLine.parse(args);
  const std::string modelFile = commandLine.getModelFile();

  const std::string overwriteQuestion =
      "File " + outputFile + " already exists, okay to overwrite it with an entirely new config (y/n)?\n";
  // Asked before everything else, so that a refusal costs the user no further questions and no
  // tuning. A blank answer is not taken as consent, since parseYesNo refuses it.
  if (exists(outputFile) && !promptAndParseInput(overwriteQuestion, parseYesNo)) {
    std::cout << "Please provide an alternate file path to output the generated config to via '-output NEWFILEPATH'"
              << std::endl;
    return 0;
  }

  const GtpConfig::Settings settings = askSettings(outputFile, modelFile);
  beginSection("DONE");
  std::cout << "\nWriting new config file to " << outputFile << std::endl;
  // The file is touched only after all questions and the tuning are done, so giving up earlier
  // leaves an existing config as it was.
  replaceFile(outputFile, GtpConfig::makeConfig(settings));

  // The suggested command names the model only if it is not the default one, which gtp is expected
  // to find without the flag.
  const std::string modelFlag = commandLine.modelFileIsDefault() ? "" : " -model '" + modelFile + "'";
  std::cout << "You should be now able to run Quorin with this config via something like:\n"
            << programPath << " gtp" << modelFlag << " -config '" << outputFile << "'\n\n"
            << "Feel free to look at and edit the above config file further by hand in a txt editor.\n"
            << "For more detailed notes about performance and what options in the config do, see:\n"
            << "configs/gtp_example.cfg\n"
            << std::endl;
  return 0;
}
