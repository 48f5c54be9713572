/*
 * Watches a directory for candidate networks, plays each against the newest accepted one, and
 * moves it to the accepted or rejected directory by the result. The main loop looks for a
 * candidate, settles or plays it, sleeps and looks again until a stop is requested or, if so
 * configured, there is no match to play. The directories hold the state between rounds: moving a
 * candidate away is what keeps it from being tested again. An interrupted match moves nothing.
 */
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "commands/command_line.h"
#include "commands/stop_signal.h"
#include "commands/subcommands.h"
#include "commands/training/candidate_test.h"
#include "commands/training/driver.h"
#include "commands/training/game_threads.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/output_file.h"
#include "core/platform.h"
#include "fileio/load_model.h"
#include "play/game_runner.h"
#include "play/setup.h"

namespace {

using LoadModel::LatestModel;

constexpr double POLL_SECONDS = 4.0;
constexpr double SECONDS_BETWEEN_MATCHES = 2.0;

struct GatekeeperOptions {
  std::string testModelsDir;
  std::string sgfOutputDir;
  std::string acceptedModelsDir;
  std::string rejectedModelsDir;
  std::string selfplayDir;
  bool noAutoRejectOldModels = false;
  bool quitIfNoNetsToTest = false;
};

// One set of game threads and one game runner serve all matches, while the networks and the match
// object are made anew for each. A stop request therefore outlasts the match in which it came and
// ends the main loop too.
class Gatekeeper {
 public:
  Gatekeeper(const GatekeeperOptions& options, ConfigParser& cfg, Logger& logger);

  void run();

 private:
  bool testNewestCandidate();
  void playMatch(const LatestModel& candidate, const LatestModel& accepted);
  std::unique_ptr<NNEvaluator> loadNet(const std::string& role, const LatestModel& model, int numSearchThreads);
  void decide(const LatestModel& candidate, const GatingTally& tally);
  void prepareSelfplayDirectories(const std::string& modelName) const;
  void move(const LatestModel& candidate, const std::string& toDir);

  const GatekeeperOptions options_;
  ConfigParser& cfg_;
  Logger& logger_;
  GameThreads threads_;
  GameRunner gameRunner_;
};

Gatekeeper::Gatekeeper(const GatekeeperOptions& options, ConfigParser& cfg, Logger& logger)
    : options_(options),
      cfg_(cfg),
      logger_(logger),
      threads_(cfg, logger),
      gameRunner_(cfg, PlaySettings::loadForMatch(cfg), logger) {
  Setup::initializeSession(cfg);
}

void Gatekeeper::run() {
  Driver::announce("Loaded all config stuff, watching for new neural nets in " + options_.testModelsDir, cfg_, logger_);
  // Must precede the loop, whose stop condition asks StopSignal whether a signal has come.
  StopSignal::install();
  while (!threads_.shouldStop()) {
    const bool played = testNewestCandidate();
    if (!played && options_.quitIfNoNetsToTest) break;
    // The longer pause follows a round without a match, and a stop cuts either pause short.
    threads_.sleep(played ? SECONDS_BETWEEN_MATCHES : POLL_SECONDS);
  }
}

// False if there was no match to play.
bool Gatekeeper::testNewestCandidate() {
  const std::optional<LatestModel> candidate = LoadModel::findLatestModel(options_.testModelsDir, logger_);
  // A result whose file equals that of a default LatestModel counts as no candidate, just like an
  // empty result.
  if (!candidate || candidate->file == LatestModel().file) return false;
  logger_.write("Found new candidate neural net " + candidate->name);

  const std::optional<LatestModel> accepted = LoadModel::findLatestModel(options_.acceptedModelsDir, logger_);
  // Without an accepted model there is no opponent. The candidate stays where it is, and a later
  // round looks for both again.
  if (!accepted) {
    logger_.write("Error: No accepted model found in " + options_.acceptedModelsDir);
    return false;
  }
  // Only a strictly older candidate is rejected unplayed; one with the same time still gets its
  // match.
  if (candidate->time < accepted->time && !options_.noAutoRejectOldModels) {
    logger_.write("Rejecting " + candidate->dir + " automatically since older than best accepted model");
    move(*candidate, options_.rejectedModelsDir);
    // The candidate has been dealt with, but no match was played, so the caller treats the round
    // as idle.
    return false;
  }
  playMatch(*candidate, *accepted);
  return true;
}

void Gatekeeper::playMatch(const LatestModel& candidate, const LatestModel& accepted) {
  // Loaded before the networks, because the number of search threads determines how many
  // concurrent evaluations each evaluator must be prepared for.
  const SearchParams params = Setup::loadSingleParams(cfg_, Setup::MODE_SELFPLAY);
  CandidateTest::Nets nets;
  nets.candidate = loadNet("candidate", candidate, params.numSearchThreads);
  nets.accepted = loadNet("accepted", accepted, params.numSearchThreads);

  const std::string sgfDir = options_.sgfOutputDir + "/" + candidate.name;
  // The directory must exist before the configuration copy and the game records are created in it.
  MakeDir::make(sgfDir);
  Driver::writeConfigCopy(sgfDir, "gatekeeper", cfg_);
  CandidateTest test(cfg_, params, std::move(nets), sgfDir, logger_);
  // Comes after the match object is built, so that the keys its pairer reads have been read before
  // unused ones are reported.
  cfg_.warnUnusedKeys(std::cerr, &logger_);
  // Loading two networks can take a while, so a stop that came meanwhile is honoured before any
  // game starts.
  if (threads_.shouldStop()) return;

  // A match decided early sets only the match's own flag, not the shared stop. The check after
  // play can thus tell a certain outcome, which is acted on, from an interruption.
  const GatingTally& tally = test.play(threads_, gameRunner_);
  // An interrupted match proves nothing: the candidate stays for the next run.
  if (!threads_.shouldStop()) decide(candidate, tally);
}

std::unique_ptr<NNEvaluator> Gatekeeper::loadNet(const std::string& role, const LatestModel& model,
                                                 int numSearchThreads) {
  Rand rand;
  std::unique_ptr<NNEvaluator> nnEval =
      Setup::initializeNNEvaluator({.name = model.name, .file = model.file}, cfg_, logger_, rand,
                                   threads_.evaluatorNeeds(Setup::MODE_SELFPLAY, numSearchThreads));
  logger_.write("Loaded " + role + " neural net " + model.name + " from: " + model.file);
  // The grid size is known only from the finished evaluator, so the check comes after loading. It
  // throws before the match if some game's board would not fit.
  Driver::checkBoardsFit(gameRunner_, *nnEval);
  return nnEval;
}

void Gatekeeper::decide(const LatestModel& candidate, const GatingTally& tally) {
  // Taken once, so that the log line, the directories and the destination all follow the same
  // verdict.
  const bool won = tally.candidateWins();
  logger_.write(Global::strprintf("Candidate %s match, score %.3f to %.3f in %d games, %s candidate %s",
                                  won ? "won" : "lost", tally.candidateScore(), tally.acceptedScore(),
                                  tally.numGamesTallied(), won ? "accepting" : "rejecting", candidate.name.c_str()));
  // Must come before the move, since the model becomes visible in the accepted directory as soon
  // as it is moved.
  if (won) prepareSelfplayDirectories(candidate.name);
  move(candidate, won ? options_.acceptedModelsDir : options_.rejectedModelsDir);
}

// The pauses let a shared file system show the directories to every self-play process before it sees the network, so
// that they do not all try to make them at once.
void Gatekeeper::prepareSelfplayDirectories(const std::string& modelName) const {
  if (!options_.selfplayDir.empty()) {
    const std::string dir = options_.selfplayDir + "/" + modelName;
    // The parent is made first, because the subdirectories below are created inside it.
    MakeDir::make(dir);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (const char* subdir : {"/sgfs", "/tdata", "/vadata"}) MakeDir::make(dir + subdir);
  }
  // This pause applies even when no self-play directory was named.
  std::this_thread::sleep_for(std::chrono::seconds(2));
}

void Gatekeeper::move(const LatestModel& candidate, const std::string& toDir) {
  const std::string destination = toDir + "/" + candidate.name;
  // Logged before the rename, so that the log shows which move was attempted if it throws.
  logger_.write("Moving " + candidate.dir + " to " + destination);
  renameOrThrow(candidate.dir, destination);
}

}  // namespace

// Parses the flags, creates the directories and runs the gatekeeper between the common start and
// finish. Bad flags and directories are reported by exceptions before the log file exists.
int Subcommands::gatekeeper(const Arguments& args) {
  GatekeeperOptions options;
  // Each row ties a flag to the option it fills. The table serves twice, to register the flags
  // before parsing and to check their values afterwards, so a new required directory needs only a
  // row here and a place in the list of directories to make.
  const struct {
    std::string* dir;
    const char* flag;
    const char* help;
  } requiredDirs[] = {
      {&options.testModelsDir, "test-models-dir", "Dir to poll and load models from"},
      {&options.sgfOutputDir, "sgf-output-dir", "Dir to output sgf files"},
      {&options.acceptedModelsDir, "accepted-models-dir", "Dir to write good models to"},
      {&options.rejectedModelsDir, "rejected-models-dir", "Dir to write bad models to"},
  };
  QuorinCommandLine commandLine(
      "Test neural nets to see if they should be accepted for self-play training data generation.");
  commandLine.addConfigFileArg("", "");
  for (const auto& [dir, flag, help] : requiredDirs) commandLine.addRequired(dir, flag, "DIR", help);
  commandLine.addOptional(&options.selfplayDir, "selfplay-dir", "DIR",
                          "Dir where selfplay data will be produced if a model passes");
  commandLine.setShortUsageArgLimit();
  commandLine.addSwitch(&options.noAutoRejectOldModels, "no-autoreject-old-models",
                        "Test older models than the latest accepted model");
  commandLine.addSwitch(&options.quitIfNoNetsToTest, "quit-if-no-nets-to-test",
                        "Terminate instead of waiting for a new net to test");
  commandLine.parse(args);

  for (const auto& required : requiredDirs) Driver::requireDirectory(required.flag, *required.dir);
  ConfigParser cfg = commandLine.getConfig();
  for (const std::string& dir : {options.testModelsDir, options.acceptedModelsDir, options.rejectedModelsDir,
                                 options.sgfOutputDir, options.selfplayDir}) {
    // The self-play directory is optional, so its name may be empty. The SGF directory must exist
    // before the log file is opened inside it.
    if (!dir.empty()) MakeDir::make(dir);
  }

  Logger logger;
  Driver::start("Gatekeeper", cfg, Driver::newLogFileName(options.sgfOutputDir), logger);
  // The gatekeeper is a temporary that is destroyed at the end of this statement, so its threads
  // and game runner are gone before finish frees the score tables.
  Gatekeeper(options, cfg, logger).run();
  Driver::finish(logger);
  return 0;
}
