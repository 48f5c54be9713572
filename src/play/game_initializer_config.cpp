// What the game initializer reads from the configuration.
#include <algorithm>

#include "core/config_parser.h"
#include "play/game_initializer.h"

namespace {

constexpr int MIN_BOARD_LEN = 2;
constexpr float MAX_KOMI_STDEV = 60.0f;
constexpr int MAX_EXTRA_BLACK = 18;

template <typename Rule>
std::vector<Rule> readRuleList(const ConfigParser& cfg, const std::string& key, const std::set<std::string>& words,
                               Rule (*parse)(const std::string&)) {
  std::vector<Rule> rules;
  for (const std::string& word : cfg.getStrings(key, words)) rules.push_back(parse(word));
  return rules;
}

template <typename List>
void requireValues(const List& list, const std::string& key, const ConfigParser& cfg) {
  if (list.empty()) throw IOError(key + " must have at least one value in " + cfg.getFileName());
}

template <typename T>
bool contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

double readProb(const ConfigParser& cfg, const std::string& key, double fallback = 0.0) {
  return cfg.getDoubleOr(key, 0.0, 1.0, fallback);
}

}  // namespace

GameInitializer::GameInitializer(const ConfigParser& cfg, Logger& logger, const std::optional<std::string>& seed)
    : rand_(seed ? Rand(*seed) : Rand()) {
  readRuleChoices(cfg);
  bSizes_ = cfg.getInts("bSizes", MIN_BOARD_LEN, Board::MAX_LEN);
  bSizeRelProbs_ = cfg.getDoubles("bSizeRelProbs", 0.0, 1e100);
  allowRectangleProb_ = readProb(cfg, "allowRectangleProb");
  readKomiAndHandicap(cfg);
  startPoses_ = PositionPool::loadStartPositions(cfg, rand_, logger);
  hintPoses_ = PositionPool::loadHintPositions(cfg, logger);

  requireValues(bSizes_, "bSizes", cfg);
  if (bSizes_.size() != bSizeRelProbs_.size()) {
    throw IOError("bSizes and bSizeRelProbs must have same number of values in " + cfg.getFileName());
  }
  noResultStdev_ = cfg.getDoubleOr("noResultStdev", 0.0, 1.0, 0.0);
  numExtraBlackFixed_ = cfg.getIntOr("numExtraBlackFixed", 1, MAX_EXTRA_BLACK, 0);
  drawRandRadius_ = cfg.getDoubleOr("drawRandRadius", 0.0, 1.0, 0.0);
}

void GameInitializer::readRuleChoices(const ConfigParser& cfg) {
  rules_ = {
      .koRules = readRuleList(cfg, "koRules", Rules::koRuleStrings(), Rules::parseKoRule),
      .scoringRules = readRuleList(cfg, "scoringRules", Rules::scoringRuleStrings(), Rules::parseScoringRule),
      .taxRules = readRuleList(cfg, "taxRules", Rules::taxRuleStrings(), Rules::parseTaxRule),
      .multiStoneSuicideLegals = cfg.getBools("multiStoneSuicideLegals"),
      .hasButtons = cfg.getBools("hasButtons"),
  };
  requireValues(rules_.koRules, "koRules", cfg);
  requireValues(rules_.scoringRules, "scoringRules", cfg);
  requireValues(rules_.taxRules, "taxRules", cfg);
  requireValues(rules_.multiStoneSuicideLegals, "multiStoneSuicideLegals", cfg);
  requireValues(rules_.hasButtons, "hasButtons", cfg);
  if (!contains(rules_.scoringRules, ScoringRule::AREA) && contains(rules_.hasButtons, true)) {
    throw IOError("If scoringRules does not include AREA, hasButtons must be false in " + cfg.getFileName());
  }
}

void GameInitializer::readKomiAndHandicap(const ConfigParser& cfg) {
  komiAuto_ = cfg.getBoolOr("komiAuto", false);
  if (komiAuto_ == cfg.contains("komiMean")) {
    throw IOError(komiAuto_ ? "Must specify only one of komiMean=<komi value> or komiAuto=True in config"
                            : "Must specify either komiMean=<komi value> or komiAuto=True in config");
  }
  komiMean_ = cfg.getFloatOr("komiMean", Rules::MIN_USER_KOMI, Rules::MAX_USER_KOMI, 7.5f);
  komiStdev_ = cfg.getFloatOr("komiStdev", 0.0f, MAX_KOMI_STDEV, 0.0f);
  handicapProb_ = readProb(cfg, "handicapProb");
  handicapCompensateKomiProb_ = readProb(cfg, "handicapCompensateKomiProb");
  komiBigStdevProb_ = readProb(cfg, "komiBigStdevProb");
  komiBigStdev_ = cfg.getFloatOr("komiBigStdev", 0.0f, MAX_KOMI_STDEV, 10.0f);
  forkCompensateKomiProb_ = readProb(cfg, "forkCompensateKomiProb", handicapCompensateKomiProb_);
  sgfCompensateKomiProb_ = readProb(cfg, "sgfCompensateKomiProb", forkCompensateKomiProb_);
  komiAllowIntegerProb_ = readProb(cfg, "komiAllowIntegerProb", 1.0);
}

bool GameInitializer::isAllowedBSize(int xSize, int ySize) const {
  return contains(bSizes_, xSize) && contains(bSizes_, ySize) && (xSize == ySize || allowRectangleProb_ > 0.0);
}

int GameInitializer::getLargestBoardSide() const {
  int side = 0;
  for (size_t i = 0; i < bSizes_.size(); i++) {
    if (bSizeRelProbs_[i] > 0.0) side = std::max(side, bSizes_[i]);
  }
  // When no size has any weight, the draw falls on the last.
  if (side == 0) side = bSizes_.back();
  return std::max({side, startPoses_.largestBoardSide(), hintPoses_.largestBoardSide()});
}
