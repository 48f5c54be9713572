#include "play/play_settings.h"

#include <optional>
#include <span>
#include <variant>

#include "core/config_parser.h"
#include "play/key_range.h"

namespace {

using S = PlaySettings;

constexpr KeyRange ZERO_TO_ONE = {0.0, 1.0};
constexpr KeyRange FORK_PROB = {0.0, 0.5};
constexpr KeyRange FORK_CHOICES = {1, 100};
constexpr KeyRange QUICK_VISITS = {1, 10000};
constexpr KeyRange VISITS = {1, 10000000};

// A field that holds a whole number in a double.
struct WholeNumber {
  double S::*field;
};

struct Key {
  const char* name;
  std::variant<bool S::*, int S::*, float S::*, double S::*, WholeNumber> field;
  KeyRange range = {};
  // A key without one is required. A double holds the values of all four types exactly.
  std::optional<double> fallback = std::nullopt;
  // Read only when `name` is absent.
  const char* olderName = nullptr;
};

// In reading order, which decides the key that is reported when several are wrong.
constexpr Key MATCH_KEYS[] = {
    {"allowResignation", &S::allowResignation},
    {"resignThreshold", &S::resignThreshold, {-1.0, 0.0}},
    {"resignConsecTurns", WholeNumber{&S::resignConsecTurns}, {1, 100}},
    {"compensateKomiVisits", &S::compensateKomiVisits, QUICK_VISITS, 100},
};

constexpr Key SELFPLAY_KEYS[] = {
    {"initGamesWithPolicy", &S::initGamesWithPolicy},
    {"policyInitAreaProp", &S::policyInitAreaProp, ZERO_TO_ONE, 0.04},
    {"startPosesPolicyInitAreaProp", &S::startPosesPolicyInitAreaProp, ZERO_TO_ONE, 0.0},
    {"compensateAfterPolicyInitProb", &S::compensateAfterPolicyInitProb, ZERO_TO_ONE},
    {"sidePositionProb", &S::sidePositionProb, ZERO_TO_ONE, std::nullopt, "forkSidePositionProb"},
    {"compensateKomiVisits", &S::compensateKomiVisits, QUICK_VISITS, 20},
    {"estimateLeadVisits", &S::estimateLeadVisits, QUICK_VISITS, 6},
    {"estimateLeadProb", &S::estimateLeadProb, ZERO_TO_ONE, 0.0},
    {"fancyKomiVarying", &S::fancyKomiVarying, {}, false},
    {"earlyForkGameProb", &S::earlyForkGameProb, FORK_PROB},
    {"earlyForkGameExpectedMoveProp", &S::earlyForkGameExpectedMoveProp, ZERO_TO_ONE},
    {"forkGameProb", &S::forkGameProb, FORK_PROB},
    {"forkGameMinChoices", &S::forkGameMinChoices, FORK_CHOICES},
    {"earlyForkGameMaxChoices", &S::earlyForkGameMaxChoices, FORK_CHOICES},
    {"forkGameMaxChoices", &S::forkGameMaxChoices, FORK_CHOICES},
    {"cheapSearchProb", &S::cheapSearchProb, ZERO_TO_ONE},
    {"cheapSearchVisits", &S::cheapSearchVisits, VISITS},
    {"cheapSearchTargetWeight", &S::cheapSearchTargetWeight, ZERO_TO_ONE},
    {"reduceVisits", &S::reduceVisits},
    {"reduceVisitsThreshold", &S::reduceVisitsThreshold, {0.0, 0.999999}},
    {"reduceVisitsThresholdLookback", &S::reduceVisitsThresholdLookback, {0, 1000}},
    {"reducedVisitsMin", &S::reducedVisitsMin, VISITS},
    {"reducedVisitsWeight", &S::reducedVisitsWeight, ZERO_TO_ONE},
    {"policySurpriseDataWeight", &S::policySurpriseDataWeight, ZERO_TO_ONE},
    {"valueSurpriseDataWeight", &S::valueSurpriseDataWeight, ZERO_TO_ONE},
    {"scaleDataWeight", &S::scaleDataWeight, {0.01, 10.0}, 1.0},
    {"handicapAsymmetricPlayoutProb", &S::handicapAsymmetricPlayoutProb, ZERO_TO_ONE},
    {"normalAsymmetricPlayoutProb", &S::normalAsymmetricPlayoutProb, ZERO_TO_ONE},
    {"maxAsymmetricRatio", &S::maxAsymmetricRatio, {1.0, 100.0}},
    {"minAsymmetricCompensateKomiProb", &S::minAsymmetricCompensateKomiProb, ZERO_TO_ONE},
    {"sekiForkHackProb", &S::sekiForkHackProb, ZERO_TO_ONE, 0.0},
};

// Reads one key into a field of whichever type.
class KeyReader {
 public:
  KeyReader(const ConfigParser& cfg, const Key& key, PlaySettings& settings)
      : cfg_(cfg), key_(key), settings_(settings), name_(key.name) {
    if (key.olderName != nullptr && !cfg.contains(name_) && cfg.contains(key.olderName)) name_ = key.olderName;
  }

  template <typename T>
  void operator()(T S::*field) const {
    settings_.*field = read<T>();
  }
  void operator()(WholeNumber number) const { settings_.*number.field = read<int>(); }

 private:
  template <typename T>
  T read() const {
    if (key_.fallback && !cfg_.contains(name_)) return static_cast<T>(*key_.fallback);
    return readKey<T>(cfg_, name_, key_.range);
  }

  const ConfigParser& cfg_;
  const Key& key_;
  PlaySettings& settings_;
  std::string name_;
};

PlaySettings load(const ConfigParser& cfg, std::span<const Key> keys) {
  PlaySettings settings;
  for (const Key& key : keys) std::visit(KeyReader(cfg, key, settings), key.field);
  return settings;
}

}  // namespace

PlaySettings PlaySettings::loadForMatch(const ConfigParser& cfg) {
  return load(cfg, MATCH_KEYS);
}

PlaySettings PlaySettings::loadForSelfplay(const ConfigParser& cfg) {
  PlaySettings settings = load(cfg, SELFPLAY_KEYS);
  settings.forSelfPlay = true;
  if (settings.policySurpriseDataWeight + settings.valueSurpriseDataWeight > 1.0) {
    throw StringError("policySurpriseDataWeight + valueSurpriseDataWeight > 1.0");
  }
  return settings;
}
