/*
 * Builds configurations, positions and board points from short strings, so that tests can state
 * them inline.
 */
#include "play/game_fixtures.h"

#include "core/global.h"

ConfigParser gameConfig(const std::string& changes) {
  const std::string required =
      "koRules=POSITIONAL;scoringRules=AREA;taxRules=NONE;multiStoneSuicideLegals=true;hasButtons=false;"
      "bSizes=5;bSizeRelProbs=1;komiMean=7.5;logSearchInfo=false;logMoves=false;maxMovesPerGame=200;";
  ConfigParser::KeyValues keys;
  for (const std::string& pair : Global::split(required + changes, ';')) {
    const size_t equals = pair.find('=');
    // A later pair overwrites an earlier one, which lets `changes` replace a required value.
    keys[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  std::erase_if(keys, [](const auto& pair) { return pair.second.empty(); });
  return ConfigParser(keys);
}

GamePosition positionOf(const std::string& rows, const Rules& rules, Player pla) {
  const int width = static_cast<int>(rows.find('/'));
  // Each row counts with its slash: 18 characters at width 5 give 18 / 6 = 3 rows.
  const int height = static_cast<int>(rows.size()) / (width + 1);
  return GamePosition::startingAt(Board::parseBoard(width, height, rows, '/'), pla, rules);
}

Loc locOf(const GamePosition& position, const std::string& vertex) {
  return Location::ofString(vertex, position.board);
}
