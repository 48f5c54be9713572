/*
 * Derives from a model's version how many score outputs it has and which rules it can play;
 * getSupportedRules adjusts a copy of the desired rules and compares the two at the end.
 */
#include "nn/model_desc.h"

#include "core/errors.h"
#include "nn/model_version.h"

int ModelDesc::numScoreValueChannelsOf(int version) {
  if (version >= 9) return 6;
  if (version == 8) return 4;
  return version >= 4 ? 2 : 1;
}

Rules ModelDesc::getSupportedRules(const Rules& desiredRules, bool& supported) const {
  if (version < NNModelVersion::OLDEST_MODEL_VERSION || version > NNModelVersion::LATEST_MODEL_VERSION) {
    throw asserted_unreachable();
  }
  Rules rules = desiredRules;
  if (rules.koRule == KoRule::SPIGHT) rules.koRule = KoRule::SITUATIONAL;
  if (rules.scoringRule != ScoringRule::AREA) rules.hasButton = false;
  // SPIGHT has become SITUATIONAL by now, so here SIMPLE joins it.
  if (version <= 6) {
    if (rules.koRule == KoRule::SIMPLE) rules.koRule = KoRule::SITUATIONAL;
    rules.scoringRule = ScoringRule::AREA;
    rules.taxRule = TaxRule::NONE;
    rules.hasButton = false;
  }
  supported = rules == desiredRules;
  return rules;
}
