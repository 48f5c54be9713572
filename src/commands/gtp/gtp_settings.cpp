#include "commands/gtp/gtp_settings.h"

#include "core/config_parser.h"
#include "play/setup.h"

namespace {

int readDefaultBoardSide(const ConfigParser& cfg, const std::string& key) {
  return cfg.getIntOr(cfg.contains(key) ? key : "defaultBoardSize", 2, Board::MAX_LEN, -1);
}

PlayUtils::PassSettings readPassSettings(const ConfigParser& cfg) {
  const PlayUtils::PassSettings settings = {
      .cleanupBeforePass = cfg.getEnabledOr("cleanupBeforePass", EnabledSetting::Auto),
      .friendlyPass = cfg.getEnabledOr("friendlyPass", EnabledSetting::Auto),
  };
  if (settings.cleanupBeforePass == EnabledSetting::True && settings.friendlyPass == EnabledSetting::True) {
    throw StringError("Cannot specify both cleanupBeforePass = true and friendlyPass = true at the same time");
  }
  return settings;
}

}  // namespace

void GtpSettings::loadRules(ConfigParser& cfg) {
  initialRules = Setup::loadSingleRules(cfg);
  if (cfg.contains("ignoreGTPAndForceKomi")) {
    forcedKomi = cfg.getFloat("ignoreGTPAndForceKomi", Rules::MIN_USER_KOMI, Rules::MAX_USER_KOMI);
    initialRules.komi = *forcedKomi;
  }
}

void GtpSettings::loadSearchParams(ConfigParser& cfg) {
  params = Setup::loadSingleParams(cfg, Setup::MODE_GTP);
  if (!cfg.contains("conservativePass") && !cfg.contains("conservativePass0")) params.conservativePass = true;
  if (!cfg.contains("fillDameBeforePass") && !cfg.contains("fillDameBeforePass0")) params.fillDameBeforePass = true;
}

void GtpSettings::loadRest(ConfigParser& cfg) {
  ponderingEnabled = cfg.getBool("ponderingEnabled");
  passing = readPassSettings(cfg);
  allowResignation = cfg.getBoolOr("allowResignation", false);
  resignation = {
      .threshold = cfg.getDoubleOr("resignThreshold", -1.0, 0.0, -1.0),
      .consecTurns = cfg.getIntOr("resignConsecTurns", 1, 100, 3),
      .minScoreDifference = cfg.getDoubleOr("resignMinScoreDifference", 0.0, 1000.0, -1e10),
  };
  Setup::initializeSession(cfg);

  searchFactorWhenWinning = cfg.getDoubleOr("searchFactorWhenWinning", 0.01, 1.0, 1.0);
  searchFactorWhenWinningThreshold = cfg.getDoubleOr("searchFactorWhenWinningThreshold", 0.0, 1.0, 1.0);
  ogsChatToStderr = cfg.getBoolOr("ogsChatToStderr", false);
  analysisPVLen = cfg.getIntOr("analysisPVLen", 1, 1000, 13);
  assumeMultipleStartingBlackMovesAreHandicap = cfg.getBoolOr("assumeMultipleStartingBlackMovesAreHandicap", true);
  preventEncore = cfg.getBoolOr("preventCleanupPhase", true);

  const std::string dynamicKey = "dynamicPlayoutDoublingAdvantageCapPerOppLead";
  dynamicPlayoutDoublingAdvantageCapPerOppLead = cfg.getDoubleOr(dynamicKey, 0.0, 0.5, 0.045);
  staticPlayoutDoublingAdvantage = params.playoutDoublingAdvantage;
  staticPDATakesPrecedence = cfg.contains("playoutDoublingAdvantage") && !cfg.contains(dynamicKey);

  avoidQXVDaggerHack = cfg.getBoolOr("avoidQXVDaggerHack", false);
  defaultBoardXSize = readDefaultBoardSide(cfg, "defaultBoardXSize");
  defaultBoardYSize = readDefaultBoardSide(cfg, "defaultBoardYSize");
  forDeterministicTesting = cfg.getBoolOr("forDeterministicTesting", false);
  analysisStyle = {.wideRootNoise = cfg.getDoubleOr("analysisWideRootNoise", 0.0, 5.0, params.wideRootNoise),
                   .antiMirror = params.antiMirror};
  genmoveStyle = {.wideRootNoise = params.wideRootNoise,
                  .antiMirror = cfg.getBoolOr("genmoveAntiMirror", cfg.getBoolOr("antiMirror", true))};
  perspective = Setup::parseReportAnalysisWinratesAs(cfg, C_EMPTY);

  // Without any limit, a controller that sends no time settings would wait for ever.
  if (!cfg.contains("maxPlayouts") && !cfg.contains("maxVisits") && !cfg.contains("maxTime")) {
    initialClock = TimeControls::canadianOrByoYomiTime(1.0, 5.0, 5, 1);
  }
}
