/*
 * Holds the case tables that the main checks loop over, one bot setup per row, with the row's
 * title printed above its results. Fields with defaults let a row name only what it changes, and
 * optional fields separate a setting left alone from one set to zero. Rows stand next to the ones
 * they are to be compared with, so their order matters to whoever reads the output. The diagrams
 * for the passing cases come from the shared position data, while the other tables leave the
 * choice of position to the check that uses them.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "diagnostics/search/v8_data.h"
#include "game/types.h"

// The cases of runV8SearchTestsMain. A setting that a case leaves out keeps the value of SearchParams::forTestsV8.
namespace V8SearchData {

// The rules string does not carry the button or the encore phase, so both are kept here and
// applied when the position is made.
struct EndingBonusCase {
  const char* title;
  const char* rules;
  Player pla;
  bool hasButton = false;
  // Zero is ordinary play. Rows are filled by position, so one that sets the phase has to write
  // out hasButton as well, as the last row does with false and 2.
  int encorePhase = 0;
};

// Six rows, each searched without and with the bonus, which makes twelve searches. The area
// scoring rows come in pairs with and without the button, and the territory rows differ in the
// encore phase.
inline constexpr EndingBonusCase ENDING_BONUS_CASES[] = {
    {"Ending bonus points in area scoring with selfatari moves, white first", "Chinese", P_WHITE},
    {"Ending bonus points in area scoring with selfatari moves, white first, button", "Chinese", P_WHITE, true},
    {"Ending bonus points in area scoring with selfatari moves, black first", "Chinese", P_BLACK},
    {"Ending bonus points in area scoring with selfatari moves, black first, button", "Chinese", P_BLACK, true},
    {"Ending bonus points in territory scoring with selfatari moves, black first", "Japanese", P_BLACK},
    {"Ending bonus points in territory scoring with selfatari moves, black first, encore 2", "Japanese", P_BLACK, false,
     2},
};

// The defaults describe the plainest case: the common seed, no noise and one symmetry. Rows name
// their fields, and the names must follow the order of declaration here.
struct HintCase {
  const char* title;
  // Rows that share a seed and settings are expected to give the same search. Two later rows
  // change the seed to let the sampling come out differently.
  const char* seed = "hintloc";
  bool noise = false;
  int numSymmetries = 1;
  bool triesTreeReuse = false;  // a short search without the hint comes first
};

// The first two rows are equal except for the title and so test repeatability, as do the two with
// noise and four symmetries. The reuse rows repeat an earlier setup after a short search, so each
// can be held against the row without it.
inline constexpr HintCase HINT_CASES[] = {
    {.title = "Test hintloc C1"},
    {.title = "Test hintloc C1, again"},
    {.title = "Test hintloc C1 after attempting same-turn tree reuse", .triesTreeReuse = true},
    {.title = "Test hintloc C1 dirichlet noise", .noise = true},
    {.title = "Test hintloc C1 dirichlet noise after attempting same-turn tree reuse",
     .noise = true,
     .triesTreeReuse = true},
    {.title = "Test hintloc C1 dirichlet noise and symmetry sampling", .noise = true, .numSymmetries = 4},
    {.title = "Test hintloc C1 dirichlet noise and symmetry sampling, again (same due to matching search seed)",
     .noise = true,
     .numSymmetries = 4},
    {.title = "Test hintloc C1 dirichlet noise and symmetry sampling after attempting same-turn tree reuse",
     .noise = true,
     .numSymmetries = 4,
     .triesTreeReuse = true},
    {.title = "Test hintloc C1 symmetry sampling alone, new seed", .seed = "abc", .numSymmetries = 4},
    {.title = "Test hintloc C1 symmetry sampling alone, new seed 2", .seed = "abc2", .numSymmetries = 4},
};

// Kept as one value so that a case cannot set one number and forget the other.
struct Pruning {
  double prune;
  double subtract;
};

// An empty optional means the default stays in force. Zero is a setting like any other, and the
// rows with exponent 0.0 rely on that.
struct MixCase {
  const char* title;
  int64_t maxVisits;
  bool noise;
  std::optional<double> valueWeightExponent{};
  std::optional<Pruning> pruning{};
};

// Rows are filled by position, so the one that prunes without an exponent needs std::nullopt to
// hold the place before it. The exponent rows come with and without pruning at the same visits, so
// the effect of pruning can be seen by itself.
inline constexpr MixCase MIX_CASES[] = {
    {"Base", 500, false},
    {"Dirichlet noise", 500, true},
    {"Dirichlet noise Prune 10 sub 7", 500, true, std::nullopt, Pruning{10, 7}},
    {"Dirichlet noise Value weight exponent 0.8", 500, true, 0.8},
    {"Dirichlet noise Value weight exponent 0.8 prune 12 sub 5", 500, true, 0.8, Pruning{12, 5}},
    {"Dirichlet noise Value weight exponent 0.8 more visits", 2500, true, 0.8},
    {"Dirichlet noise Value weight exponent 0.8 prune 12 sub 5 more visits", 2500, true, 0.8, Pruning{12, 5}},
    {"Dirichlet noise Value weight exponent 0.0 more visits", 2500, true, 0.0},
    {"Dirichlet noise Value weight exponent 0.0 prune 7 sub 3 more visits", 2500, true, 0.0, Pruning{7, 3}},
};

// The side to play is part of the case because the same diagram is searched once for each colour.
struct DameCase {
  const char* title;
  Player pla;
  bool fillDameBeforePass;
};

// Two pairs, one for each side, that differ in the flag alone: the first row of a pair is the
// baseline for the second.
inline constexpr DameCase DAME_CASES[] = {
    {"Base, white to play", P_WHITE, false},
    {"Fill dame before pass, white to play", P_WHITE, true},
    {"Base, black to play", P_BLACK, false},
    {"Fill dame before pass, black to play", P_BLACK, true},
};

// Under Chinese rules.
struct PassCase {
  const char* title;
  BoardDiagram diagram;
  Player pla;
  float komi;
};

// One diagram seen from both sides, with a komi for each. The player is to move in the diagram
// itself here, while in the table below the diagram is handed to the opponent, who passes first.
inline constexpr PassCase CONSERVATIVE_PASS_CASES[] = {
    {"White to play", DEAD_STONES_LEFT, P_WHITE, 14.0f},
    {"Black to play", DEAD_STONES_LEFT, P_BLACK, 7.5f},
};

// The opponent has just passed.
inline constexpr PassCase FRIENDLY_PASS_CASES[] = {
    {"White to play", FRIENDLY_PASS_FOR_WHITE, P_WHITE, 4.0f},
    {"Black to play", FRIENDLY_PASS_FOR_BLACK, P_BLACK, 7.0f},
};

}  // namespace V8SearchData
