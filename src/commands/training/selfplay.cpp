/*
 * Generates training data by letting the latest network play itself while newer networks are
 * picked up in the background. One loader thread polls the models directory, and each network it
 * finds gets its own output directory and data writers in the manager. Game threads take a hold on
 * the latest network for each game, may switch to a newer one midway, and queue the finished game
 * for the network they hold at the end. The first network is loaded before any game thread starts.
 * On shutdown the game threads end first, then the loader, then the manager.
 */
#include <atomic>
#include <iostream>
#include <memory>
#include <utility>

#include "commands/command_line.h"
#include "commands/stop_signal.h"
#include "commands/subcommands.h"
#include "commands/training/driver.h"
#include "commands/training/game_threads.h"
#include "commands/training/selfplay_keys.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/thread_group.h"
#include "fileio/load_model.h"
#include "play/game_runner.h"
#include "play/selfplay_manager.h"
#include "play/setup.h"

namespace {

using K = SelfplayKeys;

// In reading order, which decides the key that is reported when several are wrong.
constexpr SettingKey<K> SELFPLAY_DRIVER_KEYS[] = {
    {.name = "dataBoardLen", .field = &K::dataBoardLen, .range = {9, 37}},
    {.name = "inputsVersion", .field = &K::inputsVersion, .range = {0, 10000}, .fallback = Unchanged{}},
    {.name = "maxDataQueueSize", .field = &K::maxDataQueueSize, .range = {1, 1000000}},
    {.name = "maxRowsPerTrainFile", .field = &K::maxRowsPerTrainFile, .range = {1, 100000000}},
    {.name = "maxRowsPerValFile", .field = &K::maxRowsPerValFile, .range = {1, 100000000}},
    {.name = "firstFileRandMinProp", .field = &K::firstFileRandMinProp, .range = {0.0, 1.0}},
    {.name = "validationProp", .field = &K::validationProp, .range = {0.0, 0.5}},
    {.name = "logGamesEvery", .field = &K::logGamesEvery, .range = {1, 1000000}},
    {.name = "switchNetsMidGame", .field = &K::switchNetsMidGame},
};

}  // namespace

SelfplayKeys::SelfplayKeys(const ConfigParser& cfg) {
  // Fills the fields from the table above, so a new setting needs an entry there as well as a
  // field.
  readSettings(cfg, SELFPLAY_DRIVER_KEYS, *this);
}

std::span<const SettingKey<SelfplayKeys>> SelfplayKeys::table() {
  return SELFPLAY_DRIVER_KEYS;
}

namespace {

constexpr double MODEL_POLL_SECONDS = 20.0;
constexpr int MAKE_DIR_ATTEMPTS = 5;

struct SelfplayOptions {
  std::string modelsDir;
  std::string outputDir;
  // No limit in practice: 2^62 is about 4.6 * 10^18 games, and the counter can still pass it
  // without overflowing.
  int64_t maxGamesTotal = int64_t{1} << 62;
};

// A game's hold on the network that was the latest when it last asked.
class AcquiredNet {
 public:
  explicit AcquiredNet(SelfplayManager& manager) : manager_(manager), nnEval_(manager.acquireLatest()) {}
  // Each acquireLatest is matched by one release, here or in switchToLatest. Copying is disabled
  // because a copy would release the same hold twice.
  ~AcquiredNet() { manager_.release(nnEval_); }
  AcquiredNet(const AcquiredNet&) = delete;
  AcquiredNet& operator=(const AcquiredNet&) = delete;

  NNEvaluator* get() const { return nnEval_; }

  // False if it was the latest already.
  bool switchToLatest() {
    // The new hold is taken before the old one is given up, so the network in use is never without
    // a hold in between. If it is still the latest, the extra hold and the release below cancel
    // out.
    NNEvaluator* previous = std::exchange(nnEval_, manager_.acquireLatest());
    const bool changed = previous != nnEval_;
    manager_.release(previous);
    return changed;
  }

 private:
  SelfplayManager& manager_;
  NNEvaluator* nnEval_;
};

class Selfplay {
 public:
  Selfplay(const SelfplayOptions& options, ConfigParser& cfg, Logger& logger);

  void run();

 private:
  struct GameThread {
    std::string name;
    // Name of the network this thread last played with, kept across games so that only a change is
    // logged.
    std::string lastNetName = {};
    Rand rand = {};
  };

  bool loadLatestNet();
  bool makeModelDirectories(const std::string& modelOutputDir);
  std::unique_ptr<TrainingDataWriter> makeDataWriter(const std::string& dir, int maxRowsPerFile) const;
  void modelLoadLoop();

  void gameLoop(int threadIdx);
  bool playGame(GameThread& thread);
  NNEvaluator* midgameNetSwitch(GameThread& thread, AcquiredNet& net);

  const SelfplayOptions options_;
  ConfigParser& cfg_;
  Logger& logger_;
  GameThreads threads_;
  // Declared ahead of manager_, whose initializer reads several of these settings.
  const SelfplayKeys keys_;
  const SearchParams baseParams_;
  GameRunner gameRunner_;
  // Shared by the games of all threads, each request getting a pointer to it.
  ForkData forkData_;
  SelfplayManager manager_;
  // Counts across all game threads, and atomic so that no two games get the same number.
  std::atomic<int64_t> numGamesStarted_{0};
};

Selfplay::Selfplay(const SelfplayOptions& options, ConfigParser& cfg, Logger& logger)
    : options_(options),
      cfg_(cfg),
      logger_(logger),
      threads_(cfg, logger),
      keys_(cfg),
      baseParams_(Setup::loadSingleParams(cfg, Setup::MODE_SELFPLAY)),
      gameRunner_(cfg, PlaySettings::loadForSelfplay(cfg), logger),
      manager_({.validationProp = keys_.validationProp,
                .maxDataQueueSize = keys_.maxDataQueueSize,
                .logger = &logger,
                .logGamesEvery = keys_.logGamesEvery,
                .autoCleanupAllButLatestIfUnused = true}) {
  Driver::checkBoardsFit(gameRunner_, keys_.dataBoardLen, "dataBoardLen");
  Setup::initializeSession(cfg);
}

void Selfplay::run() {
  Driver::announce("Loaded all config stuff, starting self play", cfg_, logger_);
  StopSignal::install();
  // Has to succeed before the game threads start, since each game uses the network it acquires
  // without checking for null. Later failures are tolerated, as older networks can play on.
  if (!loadLatestNet()) {
    throw StringError("Either could not load latest neural net or access/write appopriate directories");
  }
  cfg_.warnUnusedKeys(std::cerr, &logger_);

  ThreadGroup modelLoader([this] { threads_.requestStop(); });
  threads_.run(
      "game loop", [this](int threadIdx) { gameLoop(threadIdx); },
      [this, &modelLoader] {
        modelLoader.spawn([this] { threads_.runLoop("model load loop", [this] { modelLoadLoop(); }); });
      });
  // The game loops also end when the maximum number of games is reached, without a stop being
  // requested. The loader would then go on polling and the join below would not return.
  threads_.requestStop();
  modelLoader.join();
  // Comes last because game threads queue data in the manager and the loader adds networks to it,
  // so both must be done.
  manager_.finish();
}

// False if there is nothing new, or if it cannot be used yet.
bool Selfplay::loadLatestNet() {
  const std::optional<LoadModel::LatestModel> model = LoadModel::findLatestModel(options_.modelsDir, logger_);
  // Besides the latest network, this skips an older one that is the newest again, until its last game lets go of it.
  if (!model || manager_.hasModel(model->name)) return false;
  logger_.write("Found new neural net " + model->name);

  Rand rand;
  std::unique_ptr<NNEvaluator> nnEval =
      Setup::initializeNNEvaluator({.name = model->name, .file = model->file}, cfg_, logger_, rand,
                                   threads_.evaluatorNeeds(Setup::MODE_SELFPLAY, baseParams_.numSearchThreads));
  logger_.write("Loaded latest neural net " + model->name + " from: " + model->file);
  Driver::checkBoardsFit(gameRunner_, *nnEval);

  const std::string dir = options_.outputDir + "/" + model->name;
  // Drops the evaluator just loaded. The manager has not been given this model, so the next poll
  // tries it again from the start.
  if (!makeModelDirectories(dir)) return false;
  Driver::writeConfigCopy(dir, "selfplay", cfg_);
  SelfplayModel loaded{.nnEval = std::move(nnEval),
                       .tdataWriter = makeDataWriter(dir + "/tdata", keys_.maxRowsPerTrainFile),
                       .vdataWriter = makeDataWriter(dir + "/vdata", keys_.maxRowsPerValFile),
                       .sgfOut = std::make_unique<OutputFile>(dir + "/sgfs/" + Driver::randomHex() + ".sgfs")};
  logger_.write("Model loading loop thread loaded new neural net " + model->name);
  // From here on new games can acquire this network, so its directories and writers have to be
  // ready by now.
  manager_.loadModelAndStartDataWriting(std::move(loaded));
  return true;
}

// A shared file system can refuse for a moment when many processes find a new network at once.
bool Selfplay::makeModelDirectories(const std::string& modelOutputDir) {
  for (int attempt = 1; attempt <= MAKE_DIR_ATTEMPTS; attempt++) {
    try {
      // The empty entry makes the model's own directory, which must come before those inside it. A
      // retry goes through all four again.
      for (const char* subdir : {"", "/sgfs", "/tdata", "/vdata"}) MakeDir::make(modelOutputDir + subdir);
      return true;
    } catch (const StringError& error) {
      logger_.write(std::string("WARNING, error making directories, trying again shortly: ") + error.what());
    }
    // The random wait spreads out processes that failed together. There is none after the last
    // attempt, so five attempts ask for four waits, 40 to 160 seconds in all.
    if (attempt < MAKE_DIR_ATTEMPTS) threads_.sleep(Rand().nextDouble(10.0, 40.0));
  }
  logger_.write("ERROR: Could not make selfplay model directories, is something wrong with the filesystem?");
  return false;
}

// The training and validation writers differ in directory and row limit, and each call draws a new
// random seed. Both sides of the data board use the one configured length.
std::unique_ptr<TrainingDataWriter> Selfplay::makeDataWriter(const std::string& dir, int maxRowsPerFile) const {
  const TrainingDataWriter::Settings settings{.inputsVersion = keys_.inputsVersion,
                                              .maxRowsPerFile = maxRowsPerFile,
                                              .firstFileMinRandProp = keys_.firstFileRandMinProp,
                                              .dataXLen = keys_.dataBoardLen,
                                              .dataYLen = keys_.dataBoardLen,
                                              .randSeed = Driver::randomHex()};
  return std::make_unique<TrainingDataWriter>(dir, settings);
}

void Selfplay::modelLoadLoop() {
  logger_.write("Model loading loop thread starting");
  while (!threads_.shouldStop()) {
    // The result is ignored: whether nothing is new or the directories could not be made, the next
    // poll looks again.
    loadLatestNet();
    threads_.sleep(MODEL_POLL_SECONDS);
  }
  logger_.write("Model loading loop thread terminating");
}

void Selfplay::gameLoop(int threadIdx) {
  GameThread thread{.name = "Game loop thread " + Global::intToString(threadIdx)};
  while (!threads_.shouldStop()) {
    if (!playGame(thread)) break;
  }
  logger_.write(thread.name + " terminating");
}

// False if all games have been started, or if this one was stopped.
bool Selfplay::playGame(GameThread& thread) {
  // Declared first so that it is destroyed last, after the request whose hook refers to it. The
  // hold is released on every way out of this method, including the early returns.
  AcquiredNet net(manager_);
  const std::string netName = net.get()->getModelName();
  if (std::exchange(thread.lastNetName, netName) != netName) {
    logger_.write(thread.name + " starting game on new neural net: " + netName);
  }
  // The value before the increment decides: with a maximum of 3, the calls that see 0, 1 and 2
  // play and the one that sees 3 ends its thread. A game that is stopped later still uses up its
  // number.
  if (numGamesStarted_++ >= options_.maxGamesTotal) return false;
  // Follows the limit check, so that the manager counts only games that are really about to run.
  manager_.countOneGameStarted(net.get());

  // The same spec is used for Black and White, so the network plays itself.
  const BotSpec bot{.botIdx = 0, .botName = netName, .nnEval = net.get(), .baseParams = baseParams_};
  GameRequest request = threads_.newGame(bot, bot, thread.rand);
  request.forkData = &forkData_;
  // The hook captures `thread` and `net` by reference, which works because both outlive the
  // runGame call below.
  if (keys_.switchNetsMidGame) request.hooks.checkForNewNNEval = [&] { return midgameNetSwitch(thread, net); };

  std::unique_ptr<FinishedGameData> game = gameRunner_.runGame(request, logger_);
  if (!game) return false;
  // Asks for the network again instead of reusing the one from the start: after a midgame switch
  // the data goes to the newer network. `net` still holds it, so it cannot be cleaned up as unused
  // before the game is queued.
  manager_.enqueueDataToWrite(net.get(), std::move(game));
  return true;
}

// Null means that the game goes on with the network it has. After a switch the hold on the
// previous network is already gone, so the game must continue with the returned one.
NNEvaluator* Selfplay::midgameNetSwitch(GameThread& thread, AcquiredNet& net) {
  if (!net.switchToLatest()) return nullptr;
  // Recorded here so that the next game does not announce the same network as new.
  thread.lastNetName = net.get()->getModelName();
  logger_.write(thread.name + " changing midgame to new neural net: " + thread.lastNetName);
  return net.get();
}

}  // namespace

int Subcommands::selfplay(const Arguments& args) {
  SelfplayOptions options;
  // Read as text so that a flag that was not given can be told from a bad number. If it stays
  // empty the default limit holds, while 0, -5 or a word is refused.
  std::string maxGamesTotal;
  QuorinCommandLine commandLine("Generate training data via self play.");
  commandLine.addConfigFileArg("", "");
  commandLine.addRequired(&options.modelsDir, "models-dir", "DIR", "Dir to poll and load models from");
  commandLine.addRequired(&options.outputDir, "output-dir", "DIR", "Dir to output files");
  commandLine.addOptional(&maxGamesTotal, "max-games-total", "NGAMES", "Terminate after this many games");
  commandLine.parse(args);

  if (!maxGamesTotal.empty() &&
      (!Global::tryStringToInt64(maxGamesTotal, options.maxGamesTotal) || options.maxGamesTotal <= 0)) {
    throw StringError("-max-games-total must be a positive integer");
  }
  Driver::requireDirectory("models-dir", options.modelsDir);
  Driver::requireDirectory("output-dir", options.outputDir);
  ConfigParser cfg = commandLine.getConfig();
  // Made before the log is started, as the log file lies in the output directory.
  MakeDir::make(options.outputDir);
  MakeDir::make(options.modelsDir);

  Logger logger;
  Driver::start("Self Play", cfg, Driver::newLogFileName(options.outputDir), logger);
  // The temporary is destroyed at the end of this statement, while the logger it refers to still
  // exists.
  Selfplay(options, cfg, logger).run();
  Driver::finish(logger);
  return 0;
}
