#pragma once

#include <string>

#include "search/search_params.h"

class NNEvaluator;

// One configured bot. Two specs with the same index are the same bot.
struct BotSpec {
  int botIdx = 0;
  std::string botName = {};
  // Not owned.
  NNEvaluator* nnEval = nullptr;
  SearchParams baseParams = {};
};
