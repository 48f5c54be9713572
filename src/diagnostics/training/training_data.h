#pragma once

#include "core/config_parser.h"

// The fixed inputs of the training checks.
namespace TrainingCheckData {

// SGF records of 13 x 13 games that end in seki.
extern const char* const SEKI_RECORD_1;
extern const char* const SEKI_RECORD_2;

// 9 x 9, with dead stones and with a seki.
extern const char* const STATUS_BOARD_A;
extern const char* const STATUS_BOARD_B;
// 11 x 11.
extern const char* const HINT_BOARD;
// 9 x 9: an even game and a hopeless one.
extern const char* const BASIC_9X9_BOARD;
extern const char* const BLACK_CRUSHING_BOARD;

// For a game runner that draws many kinds of start.
ConfigParser::KeyValues gameInitConfig();

}  // namespace TrainingCheckData
