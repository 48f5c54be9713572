#include "play/selfplay_manager.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/global.h"
#include "core/thread_group.h"
#include "support/captured_log.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/sample_game.h"
#include "support/test_evaluator.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;

// The sample game has four rows, so each game fills one archive.
constexpr int ROWS_PER_GAME = 4;

class SelfplayManagerTest : public testing::Test {
 protected:
  SelfplayModel makeModel(const std::string& name, int maxRowsPerFile = ROWS_PER_GAME) {
    const auto makeWriter = [&](const std::string& kind) {
      std::filesystem::create_directories(dir.path(name + "/" + kind));
      return std::make_unique<TrainingDataWriter>(dir.path(name + "/" + kind),
                                                  TrainingDataWriter::Settings{7, maxRowsPerFile, 1.0, 3, 3, kind});
    };
    NNEvaluatorOptions options = TestEvaluator::defaultOptions();
    options.modelName = name;
    return {TestEvaluator::withoutNetwork(options), makeWriter("tdata"), makeWriter("vdata"),
            std::make_unique<OutputFile>(dir.path(name + "/games.sgfs"))};
  }

  static void playGame(SelfplayManager& manager) {
    const NNEvaluator* nnEval = manager.acquireLatest();
    manager.countOneGameStarted(nnEval);
    manager.enqueueDataToWrite(nnEval, std::make_unique<FinishedGameData>(makeSampleGame()));
    manager.release(nnEval);
  }

  // Until the manager reports a failure. A queue of one makes sure that it does so within a few games.
  static int playUntilFailure(SelfplayManager& manager) {
    int numGames = 1;
    while (errorOf([&] { playGame(manager); }) == errorOf([] {})) numGames++;
    return numGames;
  }

  int numArchives(const std::string& path) const {
    return static_cast<int>(std::ranges::distance(std::filesystem::directory_iterator(dir.path(path))));
  }
  int numRecords(const std::string& name) const {
    return static_cast<int>(std::ranges::count(Global::readFile(dir.path(name + "/games.sgfs")), '\n'));
  }

  const TempDir dir;
  CapturedLog log;
};

TEST_F(SelfplayManagerTest, KeepsTheLatestNetworkAndThoseInUse) {
  SelfplayManager manager({.logger = &log});
  EXPECT_EQ(manager.acquireLatest(), nullptr);
  EXPECT_THAT(errorOf([&] { manager.getLatestModelName(); }), EndsWith("no models loaded"));

  manager.loadModelAndStartDataWriting(makeModel("held"));
  const NNEvaluator* held = manager.acquireLatest();
  manager.loadModelAndStartDataWriting(makeModel("unused"));
  manager.loadModelAndStartDataWriting(makeModel("latest"));
  EXPECT_EQ(std::tuple(manager.hasModel("held"), manager.hasModel("unused")), std::tuple(true, false));
  EXPECT_THAT(errorOf([&] { manager.loadModelAndStartDataWriting(makeModel("held")); }),
              EndsWith("Duplicate model name: held"));
  EXPECT_EQ(manager.getLatestModelName(), "latest");

  manager.release(held);
  EXPECT_FALSE(manager.hasModel("held"));
  manager.release(nullptr);
  EXPECT_THAT(errorOf([&] { manager.countOneGameStarted(nullptr); }), HasSubstr("could not find model"));
  manager.finish();
  EXPECT_THAT(log.text(), AllOf(HasSubstr("Data write loop cleaned up and terminating for held"),
                                HasSubstr("Data write loop cleaned up and terminating for latest"),
                                HasSubstr(": Final cleanup of net: /dev/null\n"), HasSubstr(": Final NN rows: 0\n"),
                                HasSubstr(": Final NN avg batch size: 0\n")));
}

TEST_F(SelfplayManagerTest, NoGameIsLostWhileNetworksChange) {
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  {
    SelfplayManager manager({.validationProp = 0.5, .maxDataQueueSize = 2, .logger = &log, .logGamesEvery = 5});
    manager.loadModelAndStartDataWriting(makeModel("a"));
    ThreadGroup threads;
    for (const std::string& name : names) {
      threads.spawn([&] {
        for (int i = 0; i < 20; i++) {
          if (i == 10 && name != "a") manager.loadModelAndStartDataWriting(makeModel(name));
          playGame(manager);
        }
      });
    }
    threads.join();
  }
  int numTraining = 0;
  int numValidation = 0;
  for (const std::string& name : names) {
    EXPECT_EQ(numArchives(name + "/tdata") + numArchives(name + "/vdata"), numRecords(name));
    numTraining += numArchives(name + "/tdata");
    numValidation += numArchives(name + "/vdata");
  }
  EXPECT_EQ(numTraining + numValidation, 80);
  EXPECT_GT(std::min(numTraining, numValidation), 0);
  EXPECT_THAT(log.text(), HasSubstr("Started 10 games with a\n"));
}

TEST_F(SelfplayManagerTest, AFailedRecordStillLetsTheRowsBeSaved) {
  SelfplayManager manager({});
  SelfplayModel model = makeModel("a", 1000);
  model.sgfOut = std::make_unique<OutputFile>("/dev/full");
  manager.loadModelAndStartDataWriting(std::move(model));
  playUntilFailure(manager);
  EXPECT_THAT(errorOf<IOError>([&] { manager.finish(); }), HasSubstr("/dev/full"));
  EXPECT_EQ(numArchives("a/tdata"), 1);
}

TEST_F(SelfplayManagerTest, AFailedArchiveStillLetsEveryRecordBeSaved) {
  SelfplayManager manager({});
  manager.loadModelAndStartDataWriting(makeModel("a"));
  std::filesystem::remove(dir.path("a/tdata"));
  const int numGames = playUntilFailure(manager);
  EXPECT_THAT(errorOf([&] { manager.finish(); }), HasSubstr("a/tdata"));
  EXPECT_EQ(numRecords("a"), numGames);
}

}  // namespace
