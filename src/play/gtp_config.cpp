/*
 * Produces the configuration text by filling the placeholders of one fixed template. makeConfig
 * renders a replacement for each placeholder with the small line helpers, then substitutes them
 * one at a time in its own copy of the template. A limit that is not set still appears, but
 * commented out with an example value, so that a user can see the key and switch it on. Nothing is
 * kept between calls.
 */
#include "play/gtp_config.h"

#include <string_view>
#include <utility>

#include "core/global.h"

namespace GtpConfig {
namespace {

// A placeholder starts with `$$`. Most stand alone on a line and are replaced by a whole `key =
// value` line; the thread count and the two cache sizes follow a key that the template already
// spells out, so they are replaced by a bare number. A new placeholder needs a row in makeConfig,
// or it reaches the user's file as it stands. The raw string literal lets the text hold quotes and
// line breaks without escapes.
constexpr std::string_view TEMPLATE = R"cfg(

# Logs and files--------------------------------------------------------------------------

# Where to output log?
logDir = gtp_logs    # Each run of Quorin will log to a separate file in this dir
# logFile = gtp.log  # Use this instead of logDir to just specify a single file directly

# Logging options
logAllGTPCommunication = true
logSearchInfo = true
logToStderr = false

# Where tuner files and other cached data are saved. The CPU backend saves none.
# homeDataDir = DIRECTORY

# Analysis------------------------------------------------------------------------------------

# The longest variation that the analysis commands print,
# counted in moves after the first move.
# analysisPVLen = 15

# Whose win rate chat and analysis report: BLACK, WHITE or SIDETOMOVE.
# The default is SIDETOMOVE.
# reportAnalysisWinratesAs = SIDETOMOVE

# A positive value makes analysis look less deeply at the top moves and at more moves overall.
# It has no effect on play.
# Values such as 0.03 or 0.06 widen the search a little.
# A value of 1 spreads the playouts over every move on the board.
# analysisWideRootNoise = 0.0


# Default rules------------------------------------------------------------------------------------
# The rules and their options are described in docs/configuration.md.
# These rules are defaults and can be changed mid-run by several custom GTP commands.
# Those commands are described in docs/gtp.md.

$$KO_RULE

$$SCORING_RULE

$$TAX_RULE

$$MULTI_STONE_SUICIDE

$$BUTTON

$$WHITE_HANDICAP_BONUS

$$FRIENDLY_PASS_OK

# Bot behavior---------------------------------------------------------------------------------------

# Resignation -------------

# Resignation occurs if for at least resignConsecTurns in a row,
# the winLossUtility (which is on a [-1,1] scale) is below resignThreshold.
allowResignation = true
resignThreshold = -0.90
resignConsecTurns = 3
# Uncomment to make quorin not resign close games, behind by fewer than this many points
# resignMinScoreDifference = 10

# Handicap -------------

# Treat many Black moves in a row at the start of a game as handicap stones.
# Some servers, GUIs and SGF files need this, because they set up a handicap with repeated
# "play" commands for Black instead of "place_free_handicap".
# On a server that does not, it can misjudge the komi when whiteHandicapBonus is in use,
# since White is then credited for stones that were no handicap.
# Defaults to true! Uncomment and set to false to disable this behavior.
# assumeMultipleStartingBlackMovesAreHandicap = true

# In games with a handicap or an altered komi, Quorin assumes that it is stronger or weaker than
# its opponent, by an amount that follows the opponent's lead. This makes it much better at
# handicap games, but biases the win rates and scores of those games. Analysis is not affected.
# Uncomment and set to 0 to disable it.
# dynamicPlayoutDoublingAdvantageCapPerOppLead = 0.045

# Instead, you can set a fixed level of aggression from -3.0 to 3.0, which DOES affect analysis.
# A negative value makes Quorin play as if it were much weaker than its opponent,
# so it prefers safe, defensive moves.
# A positive value makes it play as if it were much stronger, so it prefers aggressive ones.
# If both this and the dynamic setting above are given, games use the dynamic one
# and analysis uses this one.
# playoutDoublingAdvantage = 0.0

# Uncomment one of these to give the fixed value above to that colour only.
# The other colour then gets its negative.
# playoutDoublingAdvantagePla = BLACK
# playoutDoublingAdvantagePla = WHITE

# Misc Behavior --------------------

# Set to true to avoid one particular joseki that some networks misjudge.
# This also varies the openings against bots that play it often.
# avoidQXVDaggerHack = false

# Search limits-----------------------------------------------------------------------------------

# Even with maxVisits, maxPlayouts or maxTime, the search follows the GTP time controls,
# and may move before reaching these limits when the clock calls for it.

# If provided, limit maximum number of root visits per search to this much. (With tree reuse, visits do count earlier search)
$$MAX_VISITS
# If provided, limit maximum number of new playouts per search to this much. (With tree reuse, playouts do not count earlier search)
$$MAX_PLAYOUTS
# If provided, cap search time at this many seconds.
$$MAX_TIME

# Ponder on the opponent's turn?
$$PONDERING
# Pondering can also be limited by maxVisitsPondering or maxPlayoutsPondering.

# Seconds of lag to allow for on each move under GTP time controls. Quorin moves that much sooner.
lagBuffer = 1.0

# Number of threads to use in search
numSearchThreads = $$NUM_SEARCH_THREADS

# Play a little faster if the opponent is passing, for friendliness
searchFactorAfterOnePass = 0.50
searchFactorAfterTwoPass = 0.25
# Play a little faster if super-winning, for friendliness
searchFactorWhenWinning = 0.40
searchFactorWhenWinningThreshold = 0.95

# GPU Settings-------------------------------------------------------------------------------

# The largest number of positions sent to one device at once, by default about numSearchThreads
# where the device is a GPU. The CPU backend always batches at most 4 positions: it accepts
# this key and numNNServerThreadsPerModel so that configs can be shared, but neither has any effect.
# configs/gtp_example.cfg has notes on performance and memory.
# nnMaxBatchSize = <integer>

# Cache up to (2 ** this) many neural net evaluations.
# The cache is a major part of Quorin's memory use.
nnCacheSizePowerOfTwo = $$NN_CACHE_SIZE_POWER_OF_TWO

# Size of mutex pool for nnCache is (2 ** this).
nnMutexPoolSizePowerOfTwo = $$NN_MUTEX_POOL_SIZE_POWER_OF_TWO

$$MULTIPLE_GPUS


# Internal params------------------------------------------------------------------------------
# Uncomment and edit any of the below values to change them from their default.

# How big to make the mutex pool for search synchronization
# mutexPoolSize = 16384

)cfg";

// Replaces the first occurrence only, so a placeholder may stand just once in the template. A key
// that is missing makes find return npos, and replace then throws std::out_of_range. The search
// also matches inside longer names: a key `$$MAX` would hit the start of `$$MAX_VISITS`, so no
// placeholder should be the beginning of another.
void replaceKey(std::string& text, std::string_view key, const std::string& replacement) {
  text.replace(text.find(key), key.size(), replacement);
}

// Returns no line break, like the other single-line helpers, because the template already has one
// after the placeholder.
std::string boolLine(const std::string& key, bool value) {
  return key + " = " + Global::boolToString(value);
}

// The list of options is plain text for the reader and is not checked against the value. A rule
// that gains a value needs its list in makeConfig extended by hand.
std::string choiceLine(const std::string& key, const std::string& value, const std::string& options) {
  return key + " = " + value + "  # options: " + options;
}

// A limit of 800 visits gives `maxVisits = 800`, while NO_VISIT_LIMIT or anything above it gives
// `# maxVisits = 500`, where 500 is just the example. The limit is not otherwise checked, so zero
// or a negative number is written as given.
std::string countLimitLine(const std::string& key, int64_t limit, const std::string& example) {
  return limit < SearchParams::NO_VISIT_LIMIT ? key + " = " + std::to_string(limit) : "# " + key + " = " + example;
}

// Works as countLimitLine does, for a time in seconds that may have a fraction.
std::string timeLimitLine(const std::string& key, double seconds, const std::string& example) {
  return seconds < SearchParams::NO_TIME_LIMIT ? key + " = " + Global::doubleToString(seconds)
                                               : "# " + key + " = " + example;
}

// Fills one placeholder with two lines. A time of 30 enables pondering and writes the limit,
// NO_TIME_LIMIT enables it and leaves the limit commented out, and zero or less disables it and
// also leaves the limit commented out.
std::string ponderingLines(double maxPonderTime) {
  const bool isOff = maxPonderTime <= 0.0;
  // When pondering is off, the time is swapped for NO_TIME_LIMIT. Otherwise the default of -1
  // would count as a real limit and be written as an active maxTimePondering.
  return boolLine("ponderingEnabled", !isOff) + "\n" +
         timeLimitLine("maxTimePondering", isOff ? SearchParams::NO_TIME_LIMIT : maxPonderTime, "60");
}

// Devices 0 and 1 give a thread count of 2, and device 3 alone gives 1: the indices themselves are
// lost, and a repeated index counts again. With no devices the placeholder simply becomes an empty
// line and the key is left out.
std::string deviceLines(const std::vector<int>& deviceIdxs) {
  return deviceIdxs.empty() ? "" : "numNNServerThreadsPerModel = " + std::to_string(deviceIdxs.size()) + "\n";
}

}  // namespace

std::string makeConfig(const Settings& settings) {
  const Rules& rules = settings.rules;
  // The rows need not follow the order of the template, since each search starts again from the
  // beginning of the text. That holds as long as no replacement contains a placeholder of its own.
  // All replacements are rendered here, before the text is touched.
  const std::pair<std::string_view, std::string> replacements[] = {
      {"$$KO_RULE", choiceLine("koRule", Rules::writeKoRule(rules.koRule), "SIMPLE, POSITIONAL, SITUATIONAL")},
      {"$$SCORING_RULE", choiceLine("scoringRule", Rules::writeScoringRule(rules.scoringRule), "AREA, TERRITORY")},
      {"$$TAX_RULE", choiceLine("taxRule", Rules::writeTaxRule(rules.taxRule), "NONE, SEKI, ALL")},
      {"$$MULTI_STONE_SUICIDE", boolLine("multiStoneSuicideLegal", rules.multiStoneSuicideLegal)},
      {"$$BUTTON", boolLine("hasButton", rules.hasButton)},
      {"$$FRIENDLY_PASS_OK", boolLine("friendlyPassOk", rules.friendlyPassOk)},
      {"$$WHITE_HANDICAP_BONUS",
       choiceLine("whiteHandicapBonus", Rules::writeWhiteHandicapBonusRule(rules.whiteHandicapBonusRule), "0, N, N-1")},
      {"$$MAX_VISITS", countLimitLine("maxVisits", settings.maxVisits, "500")},
      {"$$MAX_PLAYOUTS", countLimitLine("maxPlayouts", settings.maxPlayouts, "300")},
      {"$$MAX_TIME", timeLimitLine("maxTime", settings.maxTime, "10")},
      {"$$PONDERING", ponderingLines(settings.maxPonderTime)},
      {"$$NUM_SEARCH_THREADS", std::to_string(settings.numSearchThreads)},
      {"$$NN_CACHE_SIZE_POWER_OF_TWO", std::to_string(settings.nnCacheSizePowerOfTwo)},
      {"$$NN_MUTEX_POOL_SIZE_POWER_OF_TWO", std::to_string(settings.nnMutexPoolSizePowerOfTwo)},
      {"$$MULTIPLE_GPUS", deviceLines(settings.deviceIdxs)},
  };
  // The template is a constant view, so the edits need a string of their own.
  std::string config(TEMPLATE);
  // Each substitution can change the length of the text, so positions are looked up afresh for
  // every key and not worked out in advance.
  for (const auto& [key, replacement] : replacements) replaceKey(config, key, replacement);
  return config;
}

}  // namespace GtpConfig
