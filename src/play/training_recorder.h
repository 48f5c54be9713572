#pragma once

#include <deque>
#include <vector>

#include "fileio/finished_game_data.h"
#include "play/game_context.h"
#include "play/training_targets.h"

// Fills in the training data of one self-play game, turn by turn and then for the game as a whole.
class TrainingRecorder {
 public:
  // All three must outlive the recorder.
  TrainingRecorder(const GameContext& context, const GameInitProperties& gameProps, FinishedGameData& record)
      : context_(context), gameProps_(gameProps), record_(record) {}

  // The player to move has just searched `position` and chosen `move`, and the record has that turn's value targets and
  // visits.
  void recordTurn(const GamePosition& position, Loc move, float targetWeight);

  // The record must have its endHist. Uses the bots for further searches.
  void finishGame(const GamePosition& end);

 private:
  // Where a walk through a search tree stands.
  struct TreeWalk {
    int depth = 0;
    // Whether the player to move, and the opponent, made only the search's best moves to get here.
    bool plaAlwaysBest = true;
    bool oppAlwaysBest = true;
    // Moves whose positions are trained on already.
    Loc excludeLoc0 = Board::NULL_LOC;
    Loc excludeLoc1 = Board::NULL_LOC;
  };

  // Returns the move, or the null location when it found none.
  Loc queueSidePosition(const GamePosition& position, const NNOutput& nnOutput, Loc banMove);
  void searchSidePosition(const GamePosition& position);
  void continueSidePosition(const GamePosition& position, Loc move);
  void addSidePosition(const GamePosition& position, const Search& bot, const SearchNode& node, float targetWeight);
  void maybeRecordTree(const GamePosition& position, const Search& bot, const TreeWalk& walk);
  void recordTreePositions(const GamePosition& position, const Search& bot, const SearchNode& node,
                           const TreeWalk& walk);

  void finalizeWeights();
  void estimateLeads();

  const GameContext& context_;
  const GameInitProperties& gameProps_;
  FinishedGameData& record_;
  std::vector<TurnSurprise> surprises_;
  // Searched when the game is over, so that they do not disturb its trees.
  std::deque<GamePosition> sidePositionsToSearch_;
};
