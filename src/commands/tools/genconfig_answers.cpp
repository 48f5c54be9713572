/*
 * Turns the lines typed at the genconfig prompts into checked values. The public parsers handle
 * blank answers and fixed words themselves, and pass numbers on to the shared helpers for counts,
 * seconds and gigabytes, which enforce the ranges. A refusal is a StringError whose text the
 * prompt loop shows before asking again, so the messages are written for the user. The parsers
 * keep no state, and can be called in any order.
 */
#include "commands/tools/genconfig_answers.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "commands/tools/thread_tuner.h"
#include "core/global.h"
#include "play/gtp_config.h"
#include "play/setup.h"

namespace GenconfigAnswers {
namespace {

// The refusal message in parseCount spells this bound out, so the two must change together.
constexpr int64_t MAX_COUNT = 1'000'000'000;
constexpr double DEFAULT_GIGABYTES = 3.0;
constexpr double MAX_GIGABYTES = 1e6;
constexpr double BYTES_PER_GIGABYTE = 1 << 30;
constexpr double BYTES_PER_CACHE_ENTRY = 3000.0;
// The floor for both the cache and the mutex pool.
constexpr int MIN_POWER = 10;
constexpr int MAX_CACHE_POWER = 48;
constexpr int MAX_MUTEX_POOL_POWER = 24;
// Four powers of two fewer means one mutex for 16 cache entries, as long as the pool's own bounds
// do not interfere.
constexpr int ENTRIES_PER_MUTEX_POWER = 4;

int64_t parseCount(const std::string& answer) {
  const int64_t count = Global::stringToInt64(answer);
  if (count < 1 || count > MAX_COUNT) throw StringError("Must be between 1 and 1000000000");
  return count;
}

double parseSeconds(const std::string& answer) {
  const double seconds = Global::stringToDouble(answer);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(seconds > 0.0 && seconds < SearchParams::NO_TIME_LIMIT)) throw StringError("Must positive and less than 1e20");
  return seconds;
}

// Accepts "4", "4gb" and "4 GB" alike: the suffix is cut after lowering the case, and the space
// before it is trimmed. A bare "GB" leaves nothing and counts as blank.
double parseGigabytes(const std::string& answer) {
  std::string number = Global::toLower(answer);
  if (number.ends_with("gb")) number = Global::trim(Global::chopSuffix(number, "gb"));
  if (number.empty()) return DEFAULT_GIGABYTES;
  const double gigabytes = Global::stringToDouble(number);
  if (!(gigabytes > 0.0 && gigabytes < MAX_GIGABYTES)) throw StringError("Must positive and less than 1000000");
  return gigabytes;
}

}  // namespace

bool parseYesNo(const std::string& answer) {
  const std::string word = Global::toLower(answer);
  if (word == "y" || word == "yes") return true;
  if (word == "n" || word == "no") return false;
  throw StringError("Please answer y or n");
}

bool parseYesNoDefaultNo(const std::string& answer) {
  // The blank case must be caught first, as parseYesNo would refuse it.
  return !answer.empty() && parseYesNo(answer);
}

Rules parseRulesAnswer(const std::string& answer) {
  // The text forms allow a button under territory scoring, with which the engine would refuse to start.
  std::istringstream config(GtpConfig::makeConfig({.rules = Rules::parseRules(answer)}));
  // Reading the rules back from config text applies the checks of a real start, so a bad
  // combination is refused at the question.
  return Setup::loadSingleRules(ConfigParser(config));
}

LimitKind parseLimitKind(const std::string& answer) {
  const std::string word = Global::toLower(answer);
  if (word == "visits" || word == "visit") return LimitKind::Visits;
  if (word == "playouts" || word == "playout") return LimitKind::Playouts;
  if (word == "seconds" || word == "second") return LimitKind::Seconds;
  throw StringError(R"(Please specify one of "visits" or "playouts" or '"seconds")");
}

int64_t parseMaxVisitsAnswer(const std::string& answer) {
  return answer.empty() ? 500 : parseCount(answer);
}

int64_t parseMaxPlayoutsAnswer(const std::string& answer) {
  return answer.empty() ? 300 : parseCount(answer);
}

double parseMaxSecondsAnswer(const std::string& answer) {
  return answer.empty() ? 10.0 : parseSeconds(answer);
}

double parsePonderSecondsAnswer(const std::string& answer) {
  return answer.empty() ? SearchParams::NO_TIME_LIMIT : parseSeconds(answer);
}

// Finds the largest power of two of entries that fits the memory at 3000 bytes an entry. For 3 GB,
// about 3.22e9 bytes, 2^20 entries take 3.15e9 and fit while 2^21 do not, so the cache power is 20
// and the mutex power 16.
CacheSize parseRamAnswer(const std::string& answer) {
  // The margin keeps an answer that fits exactly from falling short by rounding.
  const double bytes = parseGigabytes(answer) * 1.00001 * BYTES_PER_GIGABYTE;
  // The floor is used even if it does not fit: a tiny answer still gives power 10 for both sizes.
  int power = MIN_POWER;
  while (power < MAX_CACHE_POWER && std::ldexp(BYTES_PER_CACHE_ENTRY, power + 1) <= bytes) power++;
  return {.nnCacheSizePowerOfTwo = power,
          .nnMutexPoolSizePowerOfTwo = std::clamp(power - ENTRIES_PER_MUTEX_POWER, MIN_POWER, MAX_MUTEX_POOL_POWER)};
}

std::optional<int64_t> parseTuneVisitsAnswer(const std::string& answer) {
  if (answer.empty()) return std::nullopt;
  return parseCount(answer);
}

double parseTuneSecondsAnswer(const std::string& answer) {
  if (answer.empty()) return DEFAULT_SECONDS_PER_GAME_MOVE;
  const double seconds = Global::stringToDouble(answer);
  // Unlike parseSeconds, this range includes its upper end.
  if (!(seconds > 0.0 && seconds <= MAX_SECONDS_PER_GAME_MOVE)) throw StringError("Must be between 0 and 1000000");
  return seconds;
}

}  // namespace GenconfigAnswers
