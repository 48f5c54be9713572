/*
 * Fills GtpSettings from the config through tables that map each key to a field, a range and a
 * fallback. The four load methods share the one object and are called in the order in which the
 * header declares them: loadRest copies values out of params, so loadSearchParams has to run
 * first. Some keys are read over a value that is already there, and the Unchanged fallback then
 * keeps that value when the key is absent. gtpKeyTables hands out the same tables, so that the
 * documentation can be checked against what is really read.
 */
#include "commands/gtp/gtp_settings.h"

#include "core/config_parser.h"
#include "play/key_table.h"
#include "play/setup.h"

namespace {

using G = GtpSettings;
using R = ResignSettings;
using Pass = PlayUtils::PassSettings;
using Style = SearchStyle;

// Inclusive limits for one side. NO_BOARD_SIDE lies outside them, so a configured size can't be
// mistaken for an absent one.
constexpr KeyRange BOARD_SIDE = {2, Board::MAX_LEN};
constexpr double NO_BOARD_SIDE = -1.0;

// Read after the rules, whose usual komi it replaces; absent, it forces none.
constexpr SettingKey<Rules> FORCED_KOMI_KEYS[] = {
    {.name = "ignoreGTPAndForceKomi",
     .field = &Rules::komi,
     .range = {.min = Rules::MIN_USER_KOMI, .max = Rules::MAX_USER_KOMI},
     .fallback = Unchanged{}},
};

// Each table in reading order, which decides the key that is reported when several are wrong; the tables are read in
// the order of loadRest.
constexpr SettingKey<G> PONDERING_KEYS[] = {
    {.name = "ponderingEnabled", .field = &G::ponderingEnabled},
};

constexpr SettingKey<Pass> PASS_KEYS[] = {
    {.name = "cleanupBeforePass", .field = &Pass::cleanupBeforePass, .fallback = Unchanged{}},
    {.name = "friendlyPass", .field = &Pass::friendlyPass, .fallback = Unchanged{}},
};

constexpr SettingKey<G> RESIGNATION_KEYS[] = {
    {.name = "allowResignation", .field = &G::allowResignation, .fallback = OFF},
};

// The fallbacks here, not the initializers in ResignSettings, are the defaults in effect: without
// the keys it takes 3 turns, not 1. The fallback of -1e10 switches the score condition off,
// because shouldResign then compares the own lead with +1e10, which no lead exceeds. With a
// configured 10, the engine must be at least 10 points behind.
constexpr SettingKey<R> RESIGN_RULE_KEYS[] = {
    {.name = "resignThreshold", .field = &R::threshold, .range = {-1.0, 0.0}, .fallback = -1.0},
    {.name = "resignConsecTurns", .field = &R::consecTurns, .range = {1, 100}, .fallback = 3.0},
    {.name = "resignMinScoreDifference", .field = &R::minScoreDifference, .range = {0.0, 1000.0}, .fallback = -1e10},
};

constexpr SettingKey<G> PLAY_KEYS[] = {
    {.name = "searchFactorWhenWinning", .field = &G::searchFactorWhenWinning, .range = {0.01, 1.0}, .fallback = 1.0},
    {.name = "searchFactorWhenWinningThreshold",
     .field = &G::searchFactorWhenWinningThreshold,
     .range = {0.0, 1.0},
     .fallback = 1.0},
    {.name = "ogsChatToStderr", .field = &G::ogsChatToStderr, .fallback = OFF},
    {.name = "analysisPVLen", .field = &G::analysisPVLen, .range = {1, 1000}, .fallback = 13.0},
    {.name = "assumeMultipleStartingBlackMovesAreHandicap",
     .field = &G::assumeMultipleStartingBlackMovesAreHandicap,
     .fallback = ON},
    {.name = "preventCleanupPhase", .field = &G::preventEncore, .fallback = ON},
    {.name = "dynamicPlayoutDoublingAdvantageCapPerOppLead",
     .field = &G::dynamicPlayoutDoublingAdvantageCapPerOppLead,
     .range = {0.0, 0.5},
     .fallback = 0.045},
    {.name = "avoidQXVDaggerHack", .field = &G::avoidQXVDaggerHack, .fallback = OFF},
    {.name = "defaultBoardXSize",
     .field = &G::defaultBoardXSize,
     .range = BOARD_SIDE,
     .fallback = NO_BOARD_SIDE,
     .alias = "defaultBoardSize"},
    {.name = "defaultBoardYSize",
     .field = &G::defaultBoardYSize,
     .range = BOARD_SIDE,
     .fallback = NO_BOARD_SIDE,
     .alias = "defaultBoardSize"},
    {.name = "forDeterministicTesting", .field = &G::forDeterministicTesting, .fallback = OFF},
};

// Absent, it keeps the value of the search parameters.
const SettingKey<Style> ANALYSIS_STYLE_KEYS[] = {
    {.name = "analysisWideRootNoise",
     .field = &Style::wideRootNoise,
     .range = Setup::searchKeyRange("wideRootNoise"),
     .fallback = Unchanged{}},
};

// Both keys write the same field, so their order matters: the later and more specific
// genmoveAntiMirror wins. With antiMirror = false and genmoveAntiMirror = true the result is true;
// with only antiMirror = false it stays false; with neither it is on.
constexpr SettingKey<Style> GENMOVE_STYLE_KEYS[] = {
    {.name = "antiMirror", .field = &Style::antiMirror, .fallback = ON},
    {.name = "genmoveAntiMirror", .field = &Style::antiMirror, .fallback = Unchanged{}},
};

// The conflict is tested after both keys have been read, and only an explicit true for both is
// refused. True for one key goes with false or an absent value for the other.
Pass readPassSettings(const ConfigParser& cfg) {
  Pass settings;
  readSettings(cfg, PASS_KEYS, settings);
  if (settings.cleanupBeforePass == EnabledSetting::True && settings.friendlyPass == EnabledSetting::True) {
    throw StringError("Cannot specify both cleanupBeforePass = true and friendlyPass = true at the same time");
  }
  return settings;
}

constexpr SettingKey<GtpSettings> LOGGING_KEYS[] = {
    {.name = "logAllGTPCommunication", .field = &GtpSettings::logAllGTPCommunication},
    {.name = "logSearchInfo", .field = &GtpSettings::logSearchInfo},
    {.name = "logTimeStamp", .field = &GtpSettings::logTimeStamp, .fallback = ON},
    {.name = "startupPrintMessageToStderr", .field = &GtpSettings::startupPrintMessageToStderr, .fallback = ON},
    {.name = "logToStderr", .field = &GtpSettings::logToStderr, .fallback = OFF},
};

}  // namespace

void GtpSettings::loadLogging(ConfigParser& cfg) {
  readSettings(cfg, LOGGING_KEYS, *this);
}

// The komi of the loaded rules is overwritten in place, so the first game already starts with the
// forced one. forcedKomi is set only when the key is present, which keeps "forced to the usual
// komi" distinct from "not forced".
void GtpSettings::loadRules(ConfigParser& cfg) {
  initialRules = Setup::loadSingleRules(cfg);
  readSettings(cfg, FORCED_KOMI_KEYS, initialRules);
  if (cfg.contains("ignoreGTPAndForceKomi")) forcedKomi = initialRules.komi;
}

void GtpSettings::loadSearchParams(ConfigParser& cfg) {
  params = Setup::loadSingleParams(cfg, Setup::MODE_GTP, Setup::Engine::GTP);
}

void GtpSettings::loadRest(ConfigParser& cfg) {
  readSettings(cfg, PONDERING_KEYS, *this);
  passing = readPassSettings(cfg);
  readSettings(cfg, RESIGNATION_KEYS, *this);
  // Starts from a fresh struct, so that nothing from an earlier load survives.
  resignation = {};
  readSettings(cfg, RESIGN_RULE_KEYS, resignation);
  Setup::initializeSession(cfg);

  readSettings(cfg, PLAY_KEYS, *this);
  // The value is copied here from params, which therefore have to be loaded by now.
  staticPlayoutDoublingAdvantage = params.playoutDoublingAdvantage;
  // The static advantage takes precedence only if its own key is given and the dynamic cap is not.
  // Giving both keys, or neither, leaves this false, even though the cap has a fallback of 0.045.
  staticPDATakesPrecedence =
      cfg.contains("playoutDoublingAdvantage") && !cfg.contains("dynamicPlayoutDoublingAdvantageCapPerOppLead");

  // Analysis starts from the noise and the mirror setting of the search parameters, and
  // analysisWideRootNoise may then replace the noise. That key never reaches genmoveStyle, which
  // takes its noise straight from params and its mirror setting from its own table.
  analysisStyle = {.wideRootNoise = params.wideRootNoise, .antiMirror = params.antiMirror};
  readSettings(cfg, ANALYSIS_STYLE_KEYS, analysisStyle);
  genmoveStyle = {.wideRootNoise = params.wideRootNoise};
  readSettings(cfg, GENMOVE_STYLE_KEYS, genmoveStyle);
  perspective = Setup::parseReportAnalysisWinratesAs(cfg, C_EMPTY);

  // Without any limit, a controller that sends no time settings would wait for ever.
  if (!cfg.contains("maxPlayouts") && !cfg.contains("maxVisits") && !cfg.contains("maxTime")) {
    // Any one of the three keys is enough to leave initialClock alone, whatever its value.
    initialClock = TimeControls::canadianOrByoYomiTime(1.0, 5.0, 5, 1);
  }
}

// The spans point into the static tables above, so they stay valid after the return. A new table
// has to be listed here too, or the documentation test won't see its keys.
GtpKeyTables gtpKeyTables() {
  return {.settings = {LOGGING_KEYS, PONDERING_KEYS, RESIGNATION_KEYS, PLAY_KEYS},
          .forcedKomi = FORCED_KOMI_KEYS,
          .passing = PASS_KEYS,
          .resignation = RESIGN_RULE_KEYS,
          .styles = {ANALYSIS_STYLE_KEYS, GENMOVE_STYLE_KEYS}};
}
