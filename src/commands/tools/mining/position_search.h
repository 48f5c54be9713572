#pragma once

#include <memory>
#include <optional>
#include <string>

#include "play/game_position.h"
#include "play/setup.h"
#include "search/reported_search_values.h"
#include "search/search_params.h"

class Logger;
class NNEvaluator;
class QuorinCommandLine;
class Rand;
class Search;

// How the miner and the start-position tools search a position.

// -config, -model and -override-config.
void addEngineFlags(QuorinCommandLine& commandLine);

// The configured parameters, made to find the best move and to give utilities that can be compared between searches.
SearchParams loadMiningParams(const ConfigParser& cfg);

std::unique_ptr<NNEvaluator> loadMiningEvaluator(const std::string& modelFile, const ConfigParser& cfg, Logger& logger,
                                                 Rand& seedRand, const Setup::EvaluatorNeeds& needs);

// Gives the position the komi that a few short searches find fair.
void makeKomiEven(Search& search, Logger& logger, GamePosition& position, Rand& rand);

struct PositionSearch {
  // Unless null, the position after this move is searched.
  Loc afterMove = Board::NULL_LOC;
  // Other than 1, this share of the visit and playout limits, plus one.
  double factor = 1.0;
};

// Searches from scratch and leaves the tree in the search. No values if the move is illegal, or if a stop signal has
// arrived by the time that the search ends.
std::optional<ReportedSearchValues> searchPositionForRootValues(Search& search, Logger& logger,
                                                                const GamePosition& position,
                                                                PositionSearch request = {});
