#pragma once

#include <string>

#include "core/config_parser.h"
#include "play/game_position.h"

// The keys that a game runner requires, for plain games on 5 x 5. `changes` reads "a=1;b=2,3", and an empty value
// removes its key.
ConfigParser gameConfig(const std::string& changes = "");

// `rows` gives each row followed by '/'.
GamePosition positionOf(const std::string& rows, const Rules& rules = {}, Player pla = P_BLACK);

Loc locOf(const GamePosition& position, const std::string& vertex);
