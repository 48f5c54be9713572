#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/move_restrictions.h"
#include "core/config_parser.h"
#include "game/board_history.h"
#include "search/search.h"

class NNEvaluator;

// What a query's overrideSettings can change.
struct AnalysisParams {
  SearchParams search;
  Player perspective = C_EMPTY;  // C_EMPTY for the side to move
};

AnalysisParams loadAnalysisParams(ConfigParser& cfg, Player defaultPerspective);

// What a query gets unless it says otherwise.
struct QueryDefaults {
  AnalysisParams params;
  int analysisPVLen = 0;
  bool assumeMultipleStartingBlackMovesAreHandicap = false;
  bool preventCleanupPhase = false;
};

struct AnalysisPosition {
  Board board;
  BoardHistory history;
  Player nextPla = P_BLACK;
};

// A checked query. It keeps the game as a list of moves, which the requests for all its turns share, so that a queue of
// many thousand games stays small.
struct AnalysisQuery {
  // The position after `turnNumber` moves. Throws FieldError at an illegal move.
  AnalysisPosition positionAt(int turnNumber) const;

  std::string id;
  int boardXSize = 0;
  int boardYSize = 0;
  Rules rules;
  std::vector<Move> initialStones;
  std::optional<Player> initialPlayer;
  std::vector<Move> moves;
  bool assumeMultipleStartingBlackMovesAreHandicap = false;

  std::map<int, int64_t> priorityByTurn;  // holds exactly the turns to analyse
  SearchParams params;
  MoveRestrictions restrictions;
  AnalysisJsonOptions report;
  std::optional<double> reportDuringSearchEvery;  // seconds
};

struct QueryContext {
  const QueryDefaults& defaults;
  const ConfigParser& cfg;
  const NNEvaluator& nnEval;
  std::function<void(const std::string& field, const std::string& message)> warn;
};

// Checks a query, an object with a text "id", and all its moves. Throws FieldError at the first fault.
AnalysisQuery parseAnalysisQuery(const nlohmann::json& object, const QueryContext& context);
