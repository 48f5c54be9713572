/*
 * Supplies two tables of rule sets: one drives the random games that test the ko hash table, the
 * other the round trips through the text forms. Rows fill the fields of Rules by position, so
 * reordering those fields would change what a row means, sometimes without a compile error.
 */
#pragma once

#include "game/rules.h"

// Each row is: ko, scoring, tax, suicide, button, handicap bonus, friendly pass, komi.
namespace RuleSetData {

using enum KoRule;
using enum ScoringRule;
using enum TaxRule;
using enum WhiteHandicapBonusRule;

// Both scoring rules meet all three tax rules here. Each game takes the next seed in row order, so
// a row inserted midway changes the games of later rows.
inline constexpr Rules FOR_KO_HASH_TABLE[] = {
    {SIMPLE, AREA, NONE, false, false, ZERO, false, 1.0f},
    {POSITIONAL, AREA, NONE, false, true, ZERO, false, 3.0f},
    {SITUATIONAL, AREA, NONE, true, false, N, false, 5.5f},
    {SIMPLE, AREA, SEKI, false, false, ZERO, false, 1.0f},
    {POSITIONAL, AREA, SEKI, true, false, N_MINUS_ONE, false, 4.5f},
    {SITUATIONAL, TERRITORY, NONE, true, true, ZERO, false, 6.5f},
    {SIMPLE, TERRITORY, SEKI, false, true, ZERO, false, 2.0f},
    {SITUATIONAL, TERRITORY, SEKI, true, true, N_MINUS_ONE, false, 5.5f},
    {SIMPLE, AREA, ALL, true, false, N, false, 2.5f},
    {POSITIONAL, AREA, ALL, false, true, ZERO, false, 3.0f},
    {POSITIONAL, TERRITORY, ALL, false, true, ZERO, false, 4.0f},
    {SITUATIONAL, TERRITORY, ALL, true, false, N, false, 6.5f},
};

// Matches the table above except in handicap bonus and friendly pass. Friendly pass takes both
// values, so a text that dropped it would fail on some row.
inline constexpr Rules FOR_TEXT_FORMS[] = {
    {SIMPLE, AREA, NONE, false, false, ZERO, false, 1.0f},
    {POSITIONAL, AREA, NONE, false, true, ZERO, true, 3.0f},
    {SITUATIONAL, AREA, NONE, true, false, ZERO, false, 5.5f},
    {SIMPLE, AREA, SEKI, false, false, ZERO, false, 1.0f},
    {POSITIONAL, AREA, SEKI, true, false, N, true, 4.5f},
    {SITUATIONAL, TERRITORY, NONE, true, true, N, true, 6.5f},
    {SIMPLE, TERRITORY, SEKI, false, true, ZERO, false, 2.0f},
    {SITUATIONAL, TERRITORY, SEKI, true, true, ZERO, true, 5.5f},
    {SIMPLE, AREA, ALL, true, false, N_MINUS_ONE, false, 2.5f},
    {POSITIONAL, AREA, ALL, false, true, ZERO, true, 3.0f},
    {POSITIONAL, TERRITORY, ALL, false, true, N_MINUS_ONE, false, 4.0f},
    {SITUATIONAL, TERRITORY, ALL, true, false, N, false, 6.5f},
};

}  // namespace RuleSetData
