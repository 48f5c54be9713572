/*
 * Plays one requested game from its start to its forks. A run takes a stored fork if there is one,
 * lets the initializer draw the start, builds the bots, hands all of it to Play::runGame and then
 * offers the finished game to the fork makers. What varies between games is held in locals, while
 * the options and settings in the runner are const and shared.
 */
#include "play/game_runner.h"

#include "core/config_parser.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "play/forks.h"
#include "play/key_table.h"
#include "play/play_game.h"

namespace {

// The remaining self-play games are played out, so that the network also learns positions that are fully settled.
constexpr double SELFPLAY_END_IF_PASS_ALIVE_PROB = 0.98;

// In reading order, which decides the key that is reported when several are wrong.
constexpr SettingKey<GameOptions> GAME_OPTION_KEYS[] = {
    {.name = "logSearchInfo", .field = &GameOptions::logSearchInfo},
    {.name = "logMoves", .field = &GameOptions::logMoves},
    {.name = "maxMovesPerGame", .field = &GameOptions::maxMovesPerGame, .range = {1, 1 << 30}},
    {.name = "clearBotBeforeSearch", .field = &GameOptions::clearBotBeforeSearch, .fallback = OFF},
};

// The table has no key for doEndGameIfAllPassAlive, so it keeps its default of true until runGame
// redraws it for self-play.
GameOptions readOptions(const ConfigParser& cfg) {
  GameOptions options;
  readSettings(cfg, GAME_OPTION_KEYS, options);
  return options;
}

void warnIfRulesUnsupported(const BotSpec& spec, const Rules& rules, Logger& logger) {
  if (spec.nnEval == nullptr) return;
  bool supported = true;
  spec.nnEval->getSupportedRules(rules, supported);
  if (!supported) logger.write("WARNING: Match is running bot on rules that it does not support: " + spec.botName);
}

}  // namespace

std::span<const SettingKey<GameOptions>> GameRunner::optionKeys() {
  return GAME_OPTION_KEYS;
}

GameRunner::GameRunner(const ConfigParser& cfg, const PlaySettings& playSettings, Logger& logger,
                       const std::optional<std::string>& gameInitRandSeed)
    : options_(readOptions(cfg)), playSettings_(playSettings), gameInit_(cfg, logger, gameInitRandSeed) {}

std::unique_ptr<FinishedGameData> GameRunner::runGame(const GameRequest& request, Logger& logger) {
  // The suffix gives this generator a different seed from the one the bots receive.
  Rand rand(request.seed + ":forGameRand");
  std::optional<InitialPosition> fork;
  if (request.forkData != nullptr) fork = request.forkData->take(rand, playSettings_.sekiForkHackProb);

  // Copied because the request is const and createGame may change the parameters.
  BotSpec botSpecB = request.botSpecB;
  BotSpec botSpecW = request.botSpecW;
  const GameStart start = createGame({fork ? &*fork : nullptr, request.startPosSample}, botSpecB, botSpecW, logger);

  GameOptions options = options_;
  // A bot that plays itself must not see what it read out for the other colour.
  if (botSpecB.botIdx == botSpecW.botIdx) options.clearBotBeforeSearch = true;
  // About one self-play game in fifty goes on after all is pass-alive.
  if (playSettings_.forSelfPlay) options.doEndGameIfAllPassAlive = rand.nextBool(SELFPLAY_END_IF_PASS_ALIVE_PROB);

  GameBots bots(botSpecB, botSpecW, request.seed);
  bots.forEach([&](Search& bot) { bot.setAlwaysIncludeOwnerMap(request.alwaysIncludeOwnerMap); });
  std::unique_ptr<FinishedGameData> game =
      Play::runGame(start, {bots, playSettings_, options, request.hooks, rand, logger});
  // Leaves before the fork makers, so a stopped game adds nothing to the store.
  if (request.hooks.shouldStop()) return nullptr;
  game->usedInitialPosition = fork ? 1 : 0;

  if (request.forkData != nullptr) {
    ForkData& forkData = *request.forkData;
    Play::maybeForkGame(*game, forkData, playSettings_, rand, bots.of(P_BLACK).getNNEvaluator());
    // A game that itself began from a seki fork makes no further seki forks, so they do not chain.
    // Testing `!fork` first keeps the empty optional from being read.
    if (!fork || fork->kind != ForkKind::SEKI) Play::maybeSekiForkGame(*game, forkData, playSettings_, gameInit_, rand);
    Play::maybeHintForkGame(*game, forkData, start.gameProps);
  }
  return game;
}

GameStart GameRunner::createGame(const GameOrigin& origin, BotSpec& botSpecB, BotSpec& botSpecW, Logger& logger) {
  if (playSettings_.forSelfPlay) {
    GameStart start = gameInit_.createGame(playSettings_, origin, botSpecB.baseParams);
    // Follows the initializer's call, which is handed Black's parameters, so that White gets them
    // as they stand afterwards.
    botSpecW.baseParams = botSpecB.baseParams;
    return start;
  }
  // Only a match warns: self-play trains its network on whatever rules it draws.
  GameStart start = gameInit_.createGame(playSettings_, origin);
  warnIfRulesUnsupported(botSpecB, start.position.hist.rules, logger);
  warnIfRulesUnsupported(botSpecW, start.position.hist.rules, logger);
  return start;
}
