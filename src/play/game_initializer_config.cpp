// What the game initializer reads from the configuration.
#include <algorithm>

#include "core/config_parser.h"
#include "play/game_initializer.h"
#include "play/key_table.h"

namespace {

constexpr int MIN_BOARD_LEN = 2;
constexpr float MAX_KOMI_STDEV = 60.0f;
constexpr int MAX_EXTRA_BLACK = 18;

// Each word that the configuration returns becomes one entry, in the same order and with any
// repeats. Passing the permitted words along leaves the rejection of unknown ones to the parser.
template <typename Rule>
std::vector<Rule> readRuleList(const ConfigParser& cfg, const std::string& key, const std::set<std::string>& words,
                               Rule (*parse)(const std::string&)) {
  std::vector<Rule> rules;
  for (const std::string& word : cfg.getStrings(key, words)) rules.push_back(parse(word));
  return rules;
}

// Takes any list type, since the numbers, the rules and the booleans come in different vectors.
// The draws pick an element from these lists and so need at least one.
template <typename List>
void requireValues(const List& list, const std::string& key, const ConfigParser& cfg) {
  if (list.empty()) throw IOError(key + " must have at least one value in " + cfg.getFileName());
}

template <typename T>
bool contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

using G = GameInitializer;
using Key = SettingKey<G>;

constexpr KeyRange PROB = {0.0, 1.0};
constexpr KeyRange KOMI = {Rules::MIN_USER_KOMI, Rules::MAX_USER_KOMI};
constexpr KeyRange KOMI_STDEV = {0.0, MAX_KOMI_STDEV};

}  // namespace

// Each table in reading order, which decides the key that is reported when several are wrong.
struct GameInitializer::KeyTables {
  // The tables are separate because the constructor reads them at different points, with lists,
  // stored positions and checks in between.
  static constexpr Key RECTANGLE_KEYS[] = {
      {.name = "allowRectangleProb", .field = &G::allowRectangleProb_, .range = PROB, .fallback = 0.0},
  };
  // The fallback for numExtraBlackFixed lies outside its range on purpose: zero means that no
  // number is fixed, and drawExtraBlack tests for it.
  static constexpr Key OUTCOME_KEYS[] = {
      {.name = "noResultStdev", .field = &G::noResultStdev_, .range = PROB, .fallback = 0.0},
      {.name = "numExtraBlackFixed", .field = &G::numExtraBlackFixed_, .range = {1, MAX_EXTRA_BLACK}, .fallback = 0.0},
      {.name = "drawRandRadius", .field = &G::drawRandRadius_, .range = PROB, .fallback = 0.0},
  };
  // Read ahead of the other komi keys, because its value decides whether komiMean has to be
  // present or absent.
  static constexpr Key AUTO_KOMI_KEYS[] = {
      {.name = "komiAuto", .field = &G::komiAuto_, .fallback = OFF},
  };
  // The order matters for the fallbacks that copy another field: the fork probability takes the
  // handicap one, and the stored-position probability takes the fork one. With just
  // handicapCompensateKomiProb = 0.3 given, all three become 0.3. A key moved ahead of its source
  // would copy a value not yet read. The fallback of komiMean is what automatic komi starts from.
  static constexpr Key KOMI_KEYS[] = {
      {.name = "komiMean", .field = &G::komiMean_, .range = KOMI, .fallback = 7.5},
      {.name = "komiStdev", .field = &G::komiStdev_, .range = KOMI_STDEV, .fallback = 0.0},
      {.name = "handicapProb", .field = &G::handicapProb_, .range = PROB, .fallback = 0.0},
      {.name = "handicapCompensateKomiProb", .field = &G::handicapCompensateKomiProb_, .range = PROB, .fallback = 0.0},
      {.name = "komiBigStdevProb", .field = &G::komiBigStdevProb_, .range = PROB, .fallback = 0.0},
      {.name = "komiBigStdev", .field = &G::komiBigStdev_, .range = KOMI_STDEV, .fallback = 10.0},
      {.name = "forkCompensateKomiProb",
       .field = &G::forkCompensateKomiProb_,
       .range = PROB,
       .fallback = SameAs<G>{&G::handicapCompensateKomiProb_}},
      {.name = "sgfCompensateKomiProb",
       .field = &G::sgfCompensateKomiProb_,
       .range = PROB,
       .fallback = SameAs<G>{&G::forkCompensateKomiProb_}},
      {.name = "komiAllowIntegerProb", .field = &G::komiAllowIntegerProb_, .range = PROB, .fallback = 1.0},
  };
};

// The spans point at static tables, so they stay valid however long the caller keeps them.
std::vector<std::span<const SettingKey<GameInitializer>>> GameInitializer::keyTables() {
  return {KeyTables::RECTANGLE_KEYS, KeyTables::OUTCOME_KEYS, KeyTables::AUTO_KOMI_KEYS, KeyTables::KOMI_KEYS};
}

// Runs without the lock, as no other thread can have the object yet. The generator is made first
// because loading the start positions is handed it. The order of the reads also settles which
// error is reported when the configuration has several.
GameInitializer::GameInitializer(const ConfigParser& cfg, Logger& logger, const std::optional<std::string>& seed)
    : rand_(seed ? Rand(*seed) : Rand()) {
  readRuleChoices(cfg);
  bSizes_ = readKeyList<int>(cfg, "bSizes", {.min = MIN_BOARD_LEN, .max = Board::MAX_LEN});
  bSizeRelProbs_ = readKeyList<double>(cfg, "bSizeRelProbs", {.min = 0.0, .max = 1e100});
  readSettings(cfg, KeyTables::RECTANGLE_KEYS, *this);
  readKomiAndHandicap(cfg);
  startPoses_ = PositionPool::loadStartPositions(cfg, rand_, logger);
  hintPoses_ = PositionPool::loadHintPositions(cfg, logger);

  requireValues(bSizes_, "bSizes", cfg);
  // Sizes and weights are paired by index, both in the draw and in getLargestBoardSide.
  if (bSizes_.size() != bSizeRelProbs_.size()) {
    throw IOError("bSizes and bSizeRelProbs must have same number of values in " + cfg.getFileName());
  }
  readSettings(cfg, KeyTables::OUTCOME_KEYS, *this);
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
  // Lists that mix area with other scoring may offer a button, since createRulesUnlocked grants it
  // under area scoring only. Without area scoring a true entry could have no effect, so it is
  // refused.
  if (!contains(rules_.scoringRules, ScoringRule::AREA) && contains(rules_.hasButtons, true)) {
    throw IOError("If scoringRules does not include AREA, hasButtons must be false in " + cfg.getFileName());
  }
}

void GameInitializer::readKomiAndHandicap(const ConfigParser& cfg) {
  readSettings(cfg, KeyTables::AUTO_KOMI_KEYS, *this);
  // Equality covers both mistakes: true on both sides means that two sources of komi were given,
  // false on both sides means that there is none.
  if (komiAuto_ == cfg.contains("komiMean")) {
    throw IOError(komiAuto_ ? "Must specify only one of komiMean=<komi value> or komiAuto=True in config"
                            : "Must specify either komiMean=<komi value> or komiAuto=True in config");
  }
  readSettings(cfg, KeyTables::KOMI_KEYS, *this);
}

bool GameInitializer::isAllowedBSize(int xSize, int ySize) const {
  // Weights don't matter here: a listed size with weight zero still counts as allowed. Sides that
  // differ also need a chance of rectangles above zero.
  return contains(bSizes_, xSize) && contains(bSizes_, ySize) && (xSize == ySize || allowRectangleProb_ > 0.0);
}

int GameInitializer::getLargestBoardSide() const {
  int side = 0;
  for (size_t i = 0; i < bSizes_.size(); i++) {
    // Sizes that can't be drawn don't enlarge the result: 9, 13 and 19 with weights 1, 1 and 0
    // give 13.
    if (bSizeRelProbs_[i] > 0.0) side = std::max(side, bSizes_[i]);
  }
  // When no size has any weight, the draw falls on the last.
  if (side == 0) side = bSizes_.back();
  // Stored positions count even when larger than every configured size, because their boards are
  // used as they are.
  return std::max({side, startPoses_.largestBoardSide(), hintPoses_.largestBoardSide()});
}
