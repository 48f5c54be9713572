#include "play/setup.h"

#include <gmock/gmock.h>

#include <sstream>

#include "core/logger.h"
#include "core/rand.h"
#include "nn/nn_evaluator.h"
#include "play/gtp_config.h"
#include "support/errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

ConfigParser configOf(const std::string& commaSeparated) {
  return ConfigParser(ConfigParser::parseCommaSeparated(commaSeparated));
}

class SetupEvaluators : public testing::Test {
 protected:
  SetupEvaluators() {
    logger.setLogTime(false);
    logger.addOStream(log);
  }

  std::vector<std::unique_ptr<NNEvaluator>> load(const ConfigParser& cfg, Setup::SetupMode mode = Setup::MODE_GTP) {
    const Setup::ModelSource models[] = {{.name = "a", .file = "/dev/null"}, {.name = "b", .file = "/dev/null"}};
    return Setup::initializeNNEvaluators(models, cfg, logger, rand,
                                         {.mode = mode, .defaultNNXLen = 5, .defaultNNYLen = 9});
  }

  std::ostringstream log;
  Logger logger;
  Rand rand{"seeds"};
};

TEST_F(SetupEvaluators, EachModelPrefersItsOwnKeys) {
  const auto evaluators = load(configOf(
      "maxBoardXSizeForNNBuffer0=19, maxBoardSizeForNNBuffer=13, nnRandSeed1=own, useFP16-1=no, nnForcedSymmetry=3"));
  EXPECT_EQ(evaluators[0]->getNNXLen(), 19);
  EXPECT_EQ(evaluators[0]->getNNYLen(), 13);
  EXPECT_EQ(evaluators[1]->getNNXLen(), 13);
  EXPECT_EQ(evaluators[1]->getModelName(), "b");
  EXPECT_FALSE(evaluators[1]->getDoRandomize());
  EXPECT_THAT(log.str(), StartsWith(": nnRandSeed0 = " + std::to_string(Rand("seeds").nextUInt64()) +
                                    "\n: After dedups: nnModelFile0 = /dev/null useFP16 auto useNHWC auto\n"));
  EXPECT_THAT(log.str(), HasSubstr(": nnRandSeed1 = own\n"
                                   ": After dedups: nnModelFile1 = /dev/null useFP16 false useNHWC auto\n"));
}

TEST_F(SetupEvaluators, ReportsAsUnusedOnlyWhatIsShadowedOrUnknown) {
  const ConfigParser cfg = configOf(
      "cudaUseFP16=x, openclTunerFile=x, dummybackendX=x, nnMaxBatchSize=x, numNNServerThreadsPerModel=x, "
      "homeDataDir=x, eigenTypo=1, numEigenThreadsPerModel=2, gpuToUseModel0Thread1=0, deviceToUseModel1=0, "
      "eigenGpuToUseThread0=0, deviceToUseThread1=0, gpuToUse=0");
  load(cfg);
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre("deviceToUseThread1", "eigenTypo", "gpuToUse"));
}

TEST_F(SetupEvaluators, TheTinyModeIgnoresSizeSeedAndSymmetryKeys) {
  const ConfigParser cfg = configOf(
      "maxBoardSizeForNNBuffer=13, requireMaxBoardSize=true, debugSkipNeuralNet=false, nnRandomize=false, "
      "nnRandSeed=s, nnForcedSymmetry=1, nnCacheSizePowerOfTwo=4");
  const auto evaluators = load(cfg, Setup::MODE_TINY_NN);
  EXPECT_EQ(evaluators[0]->getNNXLen(), 7);
  EXPECT_EQ(evaluators[0]->getNNYLen(), 9);
  EXPECT_TRUE(evaluators[0]->getDoRandomize());
  EXPECT_EQ(cfg.unusedKeys().size(), 6);
}

TEST_F(SetupEvaluators, NamesTheFirstKeyThatIsMissingOrWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "Could not find key 'numEigenThreadsPerModel'"},
      {"numEigenThreadsPerModel=1", "Could not find key 'nnCacheSizePowerOfTwo'"},
      {"numEigenThreadsPerModel=1, nnCacheSizePowerOfTwo=4", "Could not find key 'nnMutexPoolSizePowerOfTwo'"},
      {"maxBoardSizeForNNBuffer=6", "Key 'maxBoardSizeForNNBuffer' must be in the range 7 to 100"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(errorOf([&] { load(configOf(c.first), Setup::MODE_SELFPLAY); }), StartsWith(c.second));
  }
}

TEST(SetupParams, EachBotPrefersItsOwnKeysAndDerivesItsOwnDefaults) {
  const ConfigParser cfg = configOf(
      "numBots=2, maxVisits=100, maxVisits1=5000000000, numSearchThreads0=2, numSearchThreads=4, "
      "rootNoiseEnabled1=true, rootPolicyTemperature0=1.2, fpuLossProp=0.5, rootFpuLossProp1=0.25, "
      "playoutDoublingAdvantagePla1=w, nnPolicyTemperature=0.01, maxTime2=1");
  const std::vector<SearchParams> bots = Setup::loadParams(cfg, Setup::MODE_MATCH);
  const auto of = [&](auto field) { return std::vector{bots.at(0).*field, bots.at(1).*field}; };
  EXPECT_THAT(of(&SearchParams::maxVisits), ElementsAre(100, 5000000000));
  EXPECT_THAT(of(&SearchParams::numSearchThreads), ElementsAre(2, 4));
  EXPECT_THAT(of(&SearchParams::rootFpuReductionMax), ElementsAre(0.1, 0.0));
  EXPECT_THAT(of(&SearchParams::rootPolicyTemperatureEarly), ElementsAre(1.2, 1.0));
  EXPECT_THAT(of(&SearchParams::rootFpuLossProp), ElementsAre(0.5, 0.25));
  EXPECT_THAT(of(&SearchParams::playoutDoublingAdvantagePla), ElementsAre(C_EMPTY, P_WHITE));
  EXPECT_THAT(of(&SearchParams::nnPolicyTemperature), ElementsAre(0.01f, 0.01f));
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre("maxTime2"));

  EXPECT_TRUE(bots[0].useNonBuggyLcb);
  EXPECT_FALSE(Setup::loadParams(cfg, Setup::MODE_SELFPLAY)[0].useNonBuggyLcb);
}

// The engines pass more carefully unless told otherwise; a bot's own key counts as telling.
TEST(SetupParams, TheEnginesChangeThePassingDefaults) {
  using Setup::Engine;
  const auto passing = [](const std::string& keys, Setup::SetupMode mode, Engine engine) {
    const SearchParams params = Setup::loadSingleParams(configOf("numSearchThreads=1" + keys), mode, engine);
    return std::pair{params.conservativePass, params.fillDameBeforePass};
  };
  EXPECT_EQ(passing("", Setup::MODE_GTP, Engine::NONE), std::pair(false, false));
  EXPECT_EQ(passing("", Setup::MODE_GTP, Engine::GTP), std::pair(true, true));
  EXPECT_EQ(passing("", Setup::MODE_ANALYSIS, Engine::ANALYSIS), std::pair(true, false));
  EXPECT_EQ(passing(",conservativePass0=false,fillDameBeforePass=false", Setup::MODE_GTP, Engine::GTP),
            std::pair(false, false));
  EXPECT_EQ(passing(",conservativePass=false", Setup::MODE_ANALYSIS, Engine::ANALYSIS), std::pair(false, false));
}

TEST(SetupParams, RefusesBadValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"maxVisits=1", "Could not find key 'numSearchThreads'"},
      {"maxVisits0=0", "Key 'maxVisits0' must be in the range 1 to 1125899906842624"},
      {"numSearchThreads=1.5", "Could not parse '1.5' as int for key 'numSearchThreads'"},
      {"numSearchThreads=1, playoutDoublingAdvantagePla0=none",
       "Could not parse player in field playoutDoublingAdvantagePla, should be BLACK or WHITE"},
      {"numSearchThreads=1, numBots=2", "Config contains parameters for multiple bot configurations"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(errorOf([&] { Setup::loadSingleParams(configOf(c.first), Setup::MODE_GTP); }), StartsWith(c.second));
  }
}

TEST(SetupRules, FillsInTaxAndKomiOrNamesTheConflict) {
  const auto load = [](const std::string& keys) {
    return Setup::loadSingleRules(configOf("koRule=SIMPLE, multiStoneSuicideLegal=true, " + keys));
  };
  EXPECT_EQ(
      load("scoringRule=TERRITORY"),
      (Rules{.koRule = KoRule::SIMPLE, .scoringRule = ScoringRule::TERRITORY, .taxRule = TaxRule::SEKI, .komi = 6.5f}));
  EXPECT_EQ(load("scoringRule=AREA, hasButton=true, whiteBonusPerHandicapStone=1"),
            (Rules{.koRule = KoRule::SIMPLE,
                   .hasButton = true,
                   .whiteHandicapBonusRule = WhiteHandicapBonusRule::N,
                   .komi = 7.0f}));
  EXPECT_EQ(Setup::loadSingleRules(configOf("rules=japanese")), Rules::parseRules("japanese"));

  const std::pair<const char*, const char*> refusals[] = {
      {"rules=japanese", "Cannot both specify 'rules' and individual rules like koRule"},
      {"scoringRule=area", "Key 'scoringRule' must be one of (AREA|TERRITORY)"},
      {"scoringRule=TERRITORY, hasButton=true", "Config specifies hasButton=true on a scoring system other than AREA"},
      {"scoringRule=AREA, whiteHandicapBonus=N, whiteBonusPerHandicapStone=1", "May specify only one of"},
  };
  for (const auto& c : refusals) EXPECT_THAT(errorOf([&] { load(c.first); }), StartsWith(c.second));
}

TEST(SetupRules, ReadsTheReportingPerspective) {
  const auto read = [](const std::string& keys) {
    return Setup::parseReportAnalysisWinratesAs(configOf(keys), P_BLACK);
  };
  EXPECT_EQ(read(""), P_BLACK);
  EXPECT_EQ(read("reportAnalysisWinratesAs=W"), P_WHITE);
  EXPECT_EQ(read("reportAnalysisWinratesAs=sideToMove"), C_EMPTY);
  EXPECT_EQ(errorOf([&] { read("reportAnalysisWinratesAs=Black."); }),
            "Could not parse config value for reportAnalysisWinratesAs: Black.");
}

TEST(GtpConfig, SettingsReadBackFromTheText) {
  for (const char* name : {"tromp-taylor", "japanese", "chinese", "aga-button", "stone-scoring"}) {
    const Rules rules = Rules::parseRules(name);
    std::istringstream text(GtpConfig::makeConfig({.rules = rules,
                                                   .maxVisits = SearchParams::NO_VISIT_LIMIT - 1,
                                                   .maxPlayouts = 30,
                                                   .maxTime = 1e6,
                                                   .maxPonderTime = 7.5,
                                                   .deviceIdxs = {3, 4},
                                                   .numSearchThreads = 3}));
    const ConfigParser cfg(text);
    EXPECT_TRUE(Setup::loadSingleRules(cfg).equalsIgnoringKomi(rules)) << name;
    const SearchParams params = Setup::loadSingleParams(cfg, Setup::MODE_GTP);
    EXPECT_EQ(params.maxVisits, SearchParams::NO_VISIT_LIMIT - 1);
    EXPECT_EQ(params.maxPlayouts, 30);
    EXPECT_EQ(params.maxTime, 1e6);
    EXPECT_EQ(params.maxTimePondering, 7.5);
    EXPECT_EQ(params.numSearchThreads, 3);
    EXPECT_EQ(cfg.getInt("numNNServerThreadsPerModel"), 2);
  }
}

TEST(GtpConfig, AbsentLimitsAreCommentedOut) {
  const std::string text = GtpConfig::makeConfig({});
  for (const char* lines : {"\n# maxVisits = 500\n", "\n# maxPlayouts = 300\n", "\n# maxTime = 10\n",
                            "\nponderingEnabled = false\n# maxTimePondering = 60\n"}) {
    EXPECT_THAT(text, HasSubstr(lines));
  }
  EXPECT_THAT(text, testing::Not(HasSubstr("$$")));
  EXPECT_THAT(GtpConfig::makeConfig({.maxPonderTime = SearchParams::NO_TIME_LIMIT}),
              HasSubstr("\nponderingEnabled = true\n# maxTimePondering = 60\n"));
}

}  // namespace
