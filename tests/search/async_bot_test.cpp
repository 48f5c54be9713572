#include "search/async_bot.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <future>
#include <semaphore>
#include <string>

#include "search/search_fixture.h"
#include "support/errors.h"

namespace {

using testing::HasSubstr;

class AsyncBotTest : public SearchFixture {
 protected:
  std::unique_ptr<AsyncBot> makeBot(const SearchParams& params) {
    auto bot = std::make_unique<AsyncBot>(params, *evaluator, logger, "seed");
    bot->getSearchStopAndWait().setPosition(game.nextPla, game.board, game.hist);
    return bot;
  }

  const PlayedGame game{Board(7, 7)};
};

TEST_F(AsyncBotTest, HandsBackTheMoveWithItsId) {
  const auto bot = makeBot({.maxVisits = 50});
  std::promise<std::pair<Loc, int>> result;
  bot->genMoveAsync(P_WHITE, 7, {}, 2.0, [&](Loc move, int id) { result.set_value({move, id}); });
  const auto [move, id] = result.get_future().get();
  EXPECT_EQ(id, 7);
  EXPECT_EQ(move, bot->getSearchStopAndWait().getChosenMoveLoc());
  EXPECT_EQ(bot->getSearch().getRootPla(), P_WHITE);
  EXPECT_EQ(bot->getSearch().getRootVisits(), 100);
}

TEST_F(AsyncBotTest, AMoveRequestBuildsOnWhatWasPondered) {
  const auto bot = makeBot({.maxVisits = 50, .maxVisitsPondering = 30});
  bot->ponder();
  bot->waitForSearchToEnd();
  bot->genMoveSynchronous(P_BLACK, {});
  EXPECT_EQ(bot->getSearch().getLastSearchNumPlayouts(), 20);
}

TEST_F(AsyncBotTest, CanBeStoppedFromItsCallbacksAndKilled) {
  const auto bot = makeBot({});
  EXPECT_EQ(bot->genMoveSynchronous(P_BLACK, {}, 1.0, [&] { bot->stopWithoutWait(); }), Board::NULL_LOC);
  const Loc move = bot->genMoveSynchronousAnalyze(P_BLACK, {}, 1.0, 0.0, [&](const Search& search) {
    if (search.getRootVisits() > 10) bot->stopWithoutWait();
  });
  EXPECT_TRUE(bot->getSearch().isLegalStrict(move, P_BLACK));

  bot->ponder();
  bot->killThread();
  EXPECT_EQ(bot->genMoveSynchronous(P_BLACK, {}), Board::NULL_LOC);
  EXPECT_EQ(log.str(), "");
}

TEST_F(AsyncBotTest, AFailureReachesASynchronousCaller) {
  const auto throwing = [](auto&&...) { throw StringError("broken"); };
  const std::function<void(AsyncBot&)> requests[] = {
      [&](AsyncBot& bot) { bot.genMoveSynchronous(P_BLACK, {}, 1.0, throwing); },
      [&](AsyncBot& bot) { bot.genMoveSynchronousAnalyze(P_BLACK, {}, 1.0, 0.001, throwing); },
      [&](AsyncBot& bot) { bot.genMoveAsync(P_BLACK, 0, {}, 1e-15, throwing), bot.waitForSearchToEnd(); },
  };
  for (const auto& request : requests) {
    log.str("");
    const auto bot = makeBot({.numSearchThreads = 2});
    EXPECT_EQ(errorOf([&] { request(*bot); }), "broken");
    EXPECT_THAT(log.str(), HasSubstr("ERROR: Async bot thread failed: broken\n"));
    EXPECT_EQ(errorOf([&] { bot->genMoveSynchronous(P_BLACK, {}); }), "broken");
  }
}

TEST_F(AsyncBotTest, LogsAThrownTextAsTheFailuresMessage) {
  const struct {
    std::function<void()> fail;
    std::string line;
  } cases[] = {
      {[] { throw std::string("broken"); }, "ERROR: Async bot thread failed: broken\n"},
      {[] { throw "broken"; }, "ERROR: Async bot thread failed: broken\n"},
      {[] { throw 7; }, "ERROR: Async bot thread failed with unexpected throw\n"},
  };
  for (const auto& [fail, line] : cases) {
    log.str("");
    const auto bot = makeBot({});
    EXPECT_ANY_THROW(bot->genMoveSynchronous(P_BLACK, {}, 1.0, fail));
    EXPECT_THAT(log.str(), HasSubstr(line));
  }
}

TEST_F(AsyncBotTest, AFailureReachesAnAsynchronousCaller) {
  const auto bot = makeBot({});
  const PlayedGame tooLarge(Board(20, 20));
  bot->getSearchStopAndWait().setPosition(P_BLACK, tooLarge.board, tooLarge.hist);
  std::promise<Loc> result;
  bot->genMoveAsyncAnalyze(
      P_BLACK, 0, {}, 1.0, [&](Loc move, int) { result.set_value(move); }, 0.0, [](const Search&) { ADD_FAILURE(); });
  EXPECT_EQ(result.get_future().get(), Board::NULL_LOC);

  bot->ponder();
  bot->stopAndWait();
  EXPECT_TRUE(bot->getFailure());
  EXPECT_THAT(errorOf([&] { bot->waitForSearchToEnd(); }), HasSubstr("larger x or y size"));
}

void reportEverything(const Search& search) {
  nlohmann::json json;
  search.getAnalysisJson(search.getRootBoard(), search.getRootHist(),
                         {.analysisPVLen = 5, .includePolicy = true, .includeOwnership = true}, json);
  std::ostringstream out;
  search.printTree(out, search.getRootNode(), {.maxDepth = 2, .maxChildrenToShow = 3, .printSqs = true}, C_EMPTY);
  search.printRootEndingScoreValueBonus(out);
  search.printRootPolicyMap(out);
  out << search.getPolicySurprise();
  EXPECT_THAT(out.str(), testing::Not(HasSubstr("nan")));
  EXPECT_THAT(json.dump(), testing::Not(HasSubstr("null")));
}

// Above all a test for the thread sanitiser.
TEST_F(AsyncBotTest, ReportsPondersAndStopsOnManyThreads) {
  for (const uint32_t mutexPoolSize : {1, 1024}) {
    SearchParams params = elaborateParams(100, 8);
    params.mutexPoolSize = mutexPoolSize;
    params.maxVisitsPondering = 500;
    params.futileVisitsThreshold = 0.2;
    const auto bot = makeBot(params);
    bot->getSearchStopAndWait().setAlwaysIncludeOwnerMap(true);

    for (int turn = 0; turn < 10; turn++) {
      const Player pla = bot->getSearch().getRootPla();
      bot->ponder();
      std::counting_semaphore<> reports(0);
      bot->analyzeAsync(pla, 1e40, 0.0005, [&](const Search& search) {
        reportEverything(search);
        reports.release();
      });
      for (int i = 0; i < 2; i++) reports.acquire();
      const Loc move = bot->genMoveSynchronousAnalyze(pla, TimeControls::absoluteTime(600), 1.0, 0.0, reportEverything);
      expectVisitsAddUp(bot->getSearchStopAndWait());
      ASSERT_TRUE(bot->getSearchStopAndWait().makeMove(move, pla));
    }
    bot->ponder();
  }
  EXPECT_EQ(log.str(), "");
}

}  // namespace
