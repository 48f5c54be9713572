#pragma once

// The records and boards of the input-feature, symmetry and score checks. The long and the finished record are
// synthetic games.
namespace InputData {

extern const char* const LONG_RECORD;
extern const char* const KO_RECORD;
extern const char* const HANDICAP_7X7_RECORD;
extern const char* const ENCORE_RECORD;
extern const char* const FINISHED_13X13_RECORD;
extern const char* const ONE_LINE_MOVES;
extern const char* const AREA_KOMI_BOARD;
extern const char* const SQUARE_SYMMETRY_BOARD;
extern const char* const OBLONG_SYMMETRY_BOARD;
extern const char* const AREA_FEATURE_BOARD;
extern const char* const EVEN_9X9_BOARD;
extern const char* const BLACK_AHEAD_9X9_BOARD;
extern const char* const EVEN_5X5_BOARD;

}  // namespace InputData
