/*
 * Reads the arguments of the clock commands, builds TimeControls from them and hands these to the
 * engine. The settings commands replace both players' clocks at once, after a parser has checked
 * its arguments in order and thrown StringError for a bad one. timeLeft then changes one player's
 * clock in place, so what its stones mean depends on the settings given before. Parsers of named
 * time systems start one argument later, because the name comes first.
 */
#include <algorithm>

#include "commands/gtp/gtp_session.h"
#include "core/global.h"

namespace {

using Args = std::vector<std::string>;

// The largest number of seconds accepted, and also what parseFischer puts in place of a cap that
// is switched off.
constexpr double MAX_TIME = 1e25;

template <typename Number>
struct NumberKind {
  const char* typeName;
  bool (*tryParse)(std::string_view, Number&);
  Number min;
  Number max;
};

constexpr NumberKind<double> SECONDS{"float", Global::tryStringToDouble, 0.0, MAX_TIME};
constexpr NumberKind<double> SIGNED_SECONDS{"float", Global::tryStringToDouble, -MAX_TIME, MAX_TIME};
constexpr NumberKind<int> COUNT{"int", Global::tryStringToInt, 0, 1000000};

// Throws with the argument's index if it is missing or does not parse, and quotes the input if it
// parses but lies outside the range. Both ends are allowed: a COUNT of 1000000 passes, 1000001
// does not.
template <typename Number>
Number parseClockArg(const NumberKind<Number>& kind, const Args& args, size_t index, const std::string& description) {
  Number value{};
  if (index >= args.size() || !kind.tryParse(args[index], value)) {
    throw StringError(
        Global::strprintf("Expected %s for %s as argument %zu", kind.typeName, description.c_str(), index));
  }
  if (value < kind.min || value > kind.max)
    throw StringError(description + " is an invalid value: " + Global::quoteInput(args[index]));
  return value;
}

double parseTimeArgNonNegative(const Args& args, size_t index, const std::string& description) {
  return parseClockArg(SECONDS, args, index, description);
}

double parseTimeArgAnySign(const Args& args, size_t index, const std::string& description) {
  return parseClockArg(SIGNED_SECONDS, args, index, description);
}

int parseByoYomiStonesArg(const Args& args, size_t index) {
  return parseClockArg(COUNT, args, index, "byo-yomi overtime stones");
}

int parseByoYomiPeriodsArg(const Args& args, size_t index) {
  return parseClockArg(COUNT, args, index, "byo-yomi overtime periods");
}

// Reads three arguments from `first` on. 600 30 5 gives 600 seconds, then 30 seconds for 5 stones;
// 600 30 0 gives no limit; 600 0 0 gives 600 seconds without overtime.
TimeControls parseCanadianFrom(const Args& args, size_t first, const std::string& periodDescription) {
  const double mainTime = parseTimeArgNonNegative(args, first, "main time");
  const double periodTime = parseTimeArgNonNegative(args, first + 1, periodDescription);
  const int numStones = parseByoYomiStonesArg(args, first + 2);
  if (numStones > 0) return TimeControls::canadianOrByoYomiTime(mainTime, periodTime, 1, numStones);
  // The protocol's way of saying "no limit" is a period without stones.
  return periodTime > 0.0 ? TimeControls() : TimeControls::absoluteTime(mainTime);
}

TimeControls parseByoYomi(const Args& args) {
  const double mainTime = parseTimeArgNonNegative(args, 1, "main time");
  const double periodTime = parseTimeArgNonNegative(args, 2, "byo-yomi per-period time");
  const int numPeriods = parseByoYomiPeriodsArg(args, 3);
  // Without periods the period time has no effect, though it must still be valid. Otherwise each
  // period holds one stone, which is how setTimeLeft recognises byo-yomi later.
  if (numPeriods == 0) return TimeControls::absoluteTime(mainTime);
  return TimeControls::canadianOrByoYomiTime(mainTime, periodTime, numPeriods, 1);
}

// The template argument makes two plain functions that fit TimeSystem's pointer. The uncapped one
// returns before it looks at arguments 3 and 4.
template <bool CAPPED>
TimeControls parseFischer(const Args& args) {
  const double mainTime = parseTimeArgNonNegative(args, 1, "main time");
  const double increment = parseTimeArgNonNegative(args, 2, "increment time");
  if (!CAPPED) return TimeControls::fischerTime(mainTime, increment);
  const double mainTimeLimit = parseTimeArgAnySign(args, 3, "main time limit");
  const double maxTimePerMove = parseTimeArgAnySign(args, 4, "max time per move");
  // A negative limit means none: -1 becomes MAX_TIME, while 0 stays a cap of 0 seconds.
  const auto cap = [](double seconds) { return seconds < 0.0 ? MAX_TIME : seconds; };
  return TimeControls::fischerCappedTime(mainTime, increment, cap(mainTimeLimit), cap(maxTimePerMove));
}

struct TimeSystem {
  const char* name;
  TimeControls (*parse)(const Args& args);  // the first of them is the name
  bool isExtension = false;                 // unknown to kgs-time_settings
};

// listTimeSettings prints the names in this order.
constexpr TimeSystem TIME_SYSTEMS[] = {
    {"none", [](const Args&) { return TimeControls(); }},
    {"absolute",
     [](const Args& args) { return TimeControls::absoluteTime(parseTimeArgNonNegative(args, 1, "main time")); }},
    {"byoyomi", parseByoYomi},
    {"canadian", [](const Args& args) { return parseCanadianFrom(args, 1, "byo-yomi period time"); }},
    {.name = "fischer", .parse = parseFischer<false>, .isExtension = true},
    {.name = "fischer-capped", .parse = parseFischer<true>, .isExtension = true},
};

// Stones above zero mean overtime. With 5 byo-yomi periods, 20 seconds and 3 stones leave 20
// seconds in the period, one stone to play in it and 3 periods. With 10 stones per Canadian
// period, 100 seconds and 4 stones leave 4 stones in the single period.
void setTimeLeft(TimeControls& clock, double seconds, int stones) {
  clock.inOvertime = stones > 0;
  clock.mainTimeLeft = clock.inOvertime ? 0.0 : seconds;
  clock.timeLeftInPeriod = clock.inOvertime ? seconds : 0.0;
  clock.numStonesLeftInPeriod = std::min(clock.numStonesPerPeriod, stones);
  if (!clock.inOvertime) {
    clock.numPeriodsLeftIncludingCurrent = clock.originalNumPeriods;
  } else if (clock.numStonesPerPeriod == 1) {
    // In byo-yomi, controllers send the periods left in place of the stones.
    clock.numPeriodsLeftIncludingCurrent = std::min(clock.originalNumPeriods, stones);
  } else {
    clock.numPeriodsLeftIncludingCurrent = 1;
  }
}

}  // namespace

std::string GtpSession::timeSettings(GtpRequest& request) {
  engine_.setBothClocks(parseCanadianFrom(request.args, 0, "byo-yomi per-period time"));
  return "";
}

std::string GtpSession::namedTimeSettings(GtpRequest& request) {
  const bool extended = request.command == "quor-time_settings";
  const std::string type = request.args.empty() ? "" : Global::toLower(request.args[0]);
  for (const TimeSystem& system : TIME_SYSTEMS) {
    // An extension asked for under the other command is passed over, so it ends in the same error
    // as an unknown name.
    if (type != system.name || (system.isExtension && !extended)) continue;
    // The parser runs first, so if it throws, both clocks keep their old settings.
    engine_.setBothClocks(system.parse(request.args));
    return "";
  }
  const std::string lastChoices = extended ? "'canadian', 'fischer', or 'fischer-capped'" : "or 'canadian'";
  throw StringError("Expected 'none', 'absolute', 'byoyomi', " + lastChoices + " as first argument for " +
                    request.command);
}

std::string GtpSession::listTimeSettings(GtpRequest&) {
  std::vector<std::string> names;
  for (const TimeSystem& system : TIME_SYSTEMS) names.emplace_back(system.name);
  return Global::concat(names, " ");
}

std::string GtpSession::timeLeft(GtpRequest& request) {
  const Args& args = request.args;
  Player pla = C_EMPTY;
  double seconds = 0.0;
  int stones = 0;
  if (args.size() != 3 || !PlayerIO::tryParsePlayer(args[0], pla) || !Global::tryStringToDouble(args[1], seconds) ||
      !Global::tryStringToInt(args[2], stones)) {
    throw StringError(request.expected("player and float time and int stones for time_left"));
  }
  if (seconds < -10.0 || seconds > MAX_TIME) throw StringError("invalid time");
  if (stones < 0 || stones > 100000) throw StringError("invalid stones");
  // Otherwise setTimeLeft would put the clock into an overtime that its settings do not have.
  if (stones > 0 && engine_.clock(pla).originalNumPeriods <= 0) {
    throw StringError("stones left in period is > 0 but the time control used does not have any overtime periods");
  }
  setTimeLeft(engine_.clock(pla), seconds, stones);
  request.maybeStartPondering = !engine_.history().moveHistory.empty();
  return "";
}

std::string GtpSession::debugPrintClocks(GtpRequest&) {
  const auto describe = [&](Player pla) {
    return PlayerIO::playerToString(pla) + " " +
           engine_.clock(pla).toDebugString(engine_.board(), engine_.settings().params.lagBuffer);
  };
  return describe(P_BLACK) + "\n" + describe(P_WHITE);
}

// genMove adds to this sum also when its search throws.
std::string GtpSession::cpuTime(GtpRequest&) {
  return Global::doubleToString(engine_.genmoveTimeSum());
}
