/*
 * Tables that drive runAdvantageWithPondering, which gives each scenario a new search and feeds it
 * the steps in order. The tree and the side that holds the advantage carry over from one step to
 * the next, so a step makes sense only after those before it. The printed text states the expected
 * outcome, but nothing here compares it with the result. The side named in a step has to agree
 * with the moves played so far: one move passes the turn, two give it back, and starting over
 * returns it to White.
 */
#pragma once

#include <initializer_list>

#include "game/types.h"

// Runs of searches that show when a playout-doubling advantage changes sides, and so costs the tree.
namespace AdvantageData {

// What happens between two searches.
enum class Change { NONE, PLAY_CHOSEN_MOVE, PLAY_CHOSEN_MOVE_AND_D4, START_OVER };
using enum Change;

// PONDER becomes the pondering flag of runWholeSearch, and so selects the pondering limits set in
// advantageParams instead of the ordinary ones.
enum class Mode { SEARCH, PONDER };
using enum Mode;

// The line is printed, the change is made, and the search runs.
struct Step {
  // Printed before the change is made, so in the output it heads the summary of the search that
  // follows.
  const char* line;
  // Applied to what the previous step left, so PLAY_CHOSEN_MOVE needs a search to have run
  // already.
  Change change;
  Mode mode;
  Player pla;
};

// The side goes into playoutDoublingAdvantagePla, where C_EMPTY names neither player. The list is
// a view of constant steps, so copying a Scenario copies the view and not the steps.
struct Scenario {
  Player advantagePla;
  std::initializer_list<Step> steps;
};

// Its change is NONE because the runner has already set the starting position, with White to play,
// before the first step. The four scenarios without a named player open with it.
inline constexpr Step BEGIN_WITH_NO_PLAYER = {"Basic search with PDA 1.5, no player", NONE, SEARCH, P_WHITE};
// White moved first, so after one chosen move it is Black's turn, and this ponder runs for the
// side that did not make the first search.
inline constexpr Step PONDER_KEEPING_PDA = {"Search next player PONDERING - should keep prior tree and PDA",
                                            PLAY_CHOSEN_MOVE, PONDER, P_BLACK};
// Going back to the start also clears the evaluation cache, so the searches after it cannot draw
// on evaluations made earlier in the scenario.
inline constexpr Step START_OVER_PONDERING = {"Set position to original, search PONDERING", START_OVER, PONDER,
                                              P_WHITE};

// The named sides expect the tree to survive each move, while C_EMPTY expects it to be lost when a
// regular search follows for the other side. In the last scenario White moves and then Black plays
// D4, so the next search is again for White. After the second START_OVER_PONDERING, a single move
// leads to a search for Black.
inline constexpr Scenario SCENARIOS[] = {
    {C_EMPTY,
     {BEGIN_WITH_NO_PLAYER,
      {"Search next player - should clear tree and flip PDA", PLAY_CHOSEN_MOVE, SEARCH, P_BLACK},
      {"Search next player - should clear tree and flip PDA", PLAY_CHOSEN_MOVE, SEARCH, P_WHITE}}},
    {P_BLACK,
     {{"Basic search with PDA 1.5, force black", NONE, SEARCH, P_WHITE},
      {"Search next player - should preserve tree", PLAY_CHOSEN_MOVE, SEARCH, P_BLACK},
      {"Search next player - should preserve tree", PLAY_CHOSEN_MOVE, SEARCH, P_WHITE},
      {"Search next player PONDERING - should preserve tree", PLAY_CHOSEN_MOVE, PONDER, P_BLACK},
      {"Search next player - should preserve tree", PLAY_CHOSEN_MOVE, SEARCH, P_WHITE}}},
    {P_WHITE,
     {{"Basic search with PDA 1.5, force white", NONE, SEARCH, P_WHITE},
      {"Search next player - should preserve tree", PLAY_CHOSEN_MOVE, SEARCH, P_BLACK},
      {"Search next player - should preserve tree", PLAY_CHOSEN_MOVE, SEARCH, P_WHITE},
      {"Search next player PONDERING - should preserve tree", PLAY_CHOSEN_MOVE, PONDER, P_BLACK},
      {"Search next player PONDERING - an extra time, should preserve tree", PLAY_CHOSEN_MOVE, PONDER, P_WHITE},
      {"Search next player - should preserve tree", PLAY_CHOSEN_MOVE, SEARCH, P_BLACK}}},
    {C_EMPTY,
     {BEGIN_WITH_NO_PLAYER,
      PONDER_KEEPING_PDA,
      {"Search next player - should keep tree from ponder", PLAY_CHOSEN_MOVE, SEARCH, P_WHITE}}},
    {C_EMPTY,
     {BEGIN_WITH_NO_PLAYER,
      PONDER_KEEPING_PDA,
      {"Search next player PONDERING an extra time - should keep prior tree and PDA", PLAY_CHOSEN_MOVE, PONDER,
       P_WHITE},
      {"Search next player - now should lose the tree and PDA, because the player it is for is different",
       PLAY_CHOSEN_MOVE, SEARCH, P_BLACK}}},
    {C_EMPTY,
     {BEGIN_WITH_NO_PLAYER,
      PONDER_KEEPING_PDA,
      {"Search next player PONDERING - should still keep prior tree and PDA", PLAY_CHOSEN_MOVE, PONDER, P_WHITE},
      {"Without making a move - convert ponder to regular search, should still keep tree and PDA", NONE, SEARCH,
       P_WHITE},
      START_OVER_PONDERING,
      {"Without making a move, convert to regular search, should not keep tree\n"
       "and should not benefit from cache, since search would guess the opponent as 'our' side",
       NONE, SEARCH, P_WHITE},
      {"But should be fine thereafter. Make two moves and continue", PLAY_CHOSEN_MOVE_AND_D4, SEARCH, P_WHITE},
      START_OVER_PONDERING,
      {"Play that move and real search on the next position, should keep tree because correct guess of side",
       PLAY_CHOSEN_MOVE, SEARCH, P_BLACK}}},
};

}  // namespace AdvantageData
