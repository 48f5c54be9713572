/*
 * Runs GTP commands through an engine inside the test process and compares each reply with a
 * pattern. Scripts come from a shared exchange file, which yields one parameterized test per
 * subject, or from raw strings in the tests; both are parsed into pairs of a command and its
 * expected reply. InProcessEngine feeds one command at a time to the session over string streams,
 * while the game carries on from command to command. Its standard error text piles up over the
 * engine's life, so that tests can also look at what was or was not logged.
 */
#include "commands/gtp/gtp_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_parser.h"
#include "core/global.h"
#include "play/setup.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/seeded_model.h"

namespace {

struct Exchange {
  std::string line;
  std::string expected;  // "..." stands for any text
};

struct Script {
  std::string subject;
  std::vector<Exchange> exchanges;
};

// GoogleTest finds this function by its name and signature and uses it to print the parameter of a
// test, which keeps a whole script out of the output.
void PrintTo(const Script& script, std::ostream* out) {
  *out << script.subject;
}

// The exchanges that the end-to-end tests also run through the executable. Its head says how it is written.
struct ExchangeFile {
  std::string overrides;
  std::vector<Script> scripts;
};

// Splits at the first arrow: "get_komi => = 6.5" gives the line "get_komi" and the expected reply
// "= 6.5". Without an arrow, or with nothing after it, a bare "=" is expected, which is success
// without text.
Exchange parseExchange(const std::string& text) {
  const size_t arrow = text.find("=>");
  if (arrow == std::string::npos) return {.line = text, .expected = "="};
  const std::string expected = Global::trim(text.substr(arrow + 2));
  return {.line = Global::trim(text.substr(0, arrow)), .expected = expected.empty() ? "=" : expected};
}

ExchangeFile readExchangeFile(const std::string& path) {
  ExchangeFile file;
  for (const std::string& rawLine : Global::readFileLines(path, '\n')) {
    const std::string line = Global::trim(rawLine);
    if (line.empty() || line.front() == '#') continue;
    // A later config line replaces an earlier one, and its overrides hold for every script in the
    // file, wherever the line stands.
    if (Global::isPrefix(line, "config:")) {
      file.overrides = Global::trim(Global::chopPrefix(line, "config:"));
    } else if (line.front() == '[' && line.back() == ']') {
      file.scripts.push_back({.subject = line.substr(1, line.size() - 2), .exchanges = {}});
    } else if (!file.scripts.empty()) {
      file.scripts.back().exchanges.push_back(parseExchange(line));
    } else {
      throw StringError("An exchange before the first subject: " + line);
    }
  }
  return file;
}

// A test's own script, written as the file writes its exchanges.
std::vector<Exchange> parseScript(const std::string& script) {
  std::vector<Exchange> exchanges;
  for (const std::string& line : Global::split(script, '\n')) {
    // Only blank lines are special here. A comment, a config line or a subject in brackets would
    // be sent to the engine as a command.
    if (!Global::trim(line).empty()) exchanges.push_back(parseExchange(line));
  }
  return exchanges;
}

const ExchangeFile& exchangeFile() {
  // Read once, on first use, and kept until the program ends. Both the list of parameterized tests
  // and each engine's configuration draw on it.
  static const ExchangeFile file = readExchangeFile(sourcePath("tests/data/gtp_exchanges.txt"));
  return file;
}

// Returns at least one piece, and exactly one if there is no ellipsis. The split is at the
// leftmost dots: "= ....5" gives "= " and ".5". An ellipsis at either end gives an empty piece
// there, which matches anywhere.
std::vector<std::string> splitOnEllipses(const std::string& pattern) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t found; (found = pattern.find("...", start)) != std::string::npos; start = found + 3) {
    pieces.push_back(pattern.substr(start, found - start));
  }
  pieces.push_back(pattern.substr(start));
  return pieces;
}

// Whether the whole text is the pattern, each "..." in it standing for any text, empty or across lines.
bool matchesPattern(const std::string& text, const std::string& pattern) {
  const std::vector<std::string> pieces = splitOnEllipses(pattern);
  if (pieces.size() == 1) return text == pattern;
  const std::string& first = pieces.front();
  const std::string& last = pieces.back();
  // The length check keeps the first and last pieces from sharing characters: "= ab" has 4, but "=
  // ab...b" needs 4 + 1.
  if (text.size() < first.size() + last.size() || !Global::isPrefix(text, first) || !Global::isSuffix(text, last)) {
    return false;
  }
  // The leftmost place of each middle piece leaves the most room for the rest.
  size_t position = first.size();
  // Middle pieces must end before the last piece starts. For "= aXbYa" against "= ...a...b...a",
  // end is 6; the first a ends at 3 and the b at 5, so it matches.
  const size_t end = text.size() - last.size();
  for (size_t i = 1; i + 1 < pieces.size(); i++) {
    const size_t found = text.find(pieces[i], position);
    if (found == std::string::npos || found + pieces[i].size() > end) return false;
    position = found + pieces[i].size();
  }
  return true;
}

TEST(GtpExchangePatterns, EllipsesStandForAnyTextAndTheRestMustMatchWhole) {
  const struct {
    std::string text, pattern;
    bool matches;
  } cases[] = {
      {"= 2", "= 2", true},
      {"= 22", "= 2", false},
      {"= B+8.5", "= ....5", true},
      {"= 0.5", "= ....5", true},
      {"= 8.50", "= ....5", false},
      {"= a\nSZ[9]\nb", "= ...SZ[9]...", true},
      {"= SZ[9]", "= ...SZ[9]...", true},
      {"= SZ[7]", "= ...SZ[9]...", false},
      {"? Illegal x", "? Illegal...", true},
      {"? Illegal", "? Illegal x...", false},
      // The pieces may neither overlap nor come out of order.
      {"= ab", "= ab...b", false},
      {"= ba", "= ...a...b...", false},
      {"= aXbYa", "= ...a...b...a", true},
  };
  for (const auto& [text, pattern, matches] : cases) {
    EXPECT_EQ(matchesPattern(text, pattern), matches) << text << " against " << pattern;
  }
}

// The engine as the gtp subcommand starts it, from the example configuration with the overrides of the exchange file
// and any given here, but talking over string streams and logging to memory. Random evaluations unless a model is
// given.
class InProcessEngine {
 public:
  explicit InProcessEngine(const std::string& overrides = "", const std::string& modelFile = "/dev/null")
      : cfg_(configWith(exchangeFile().overrides + "," + overrides)),
        console_{.out = out_, .err = err_, .logger = log_, .logToStderr = cfg_.getBoolOr("logToStderr", false)},
        engine_(loadSettings(cfg_, modelFile), cfg_, console_),
        session_(engine_, console_) {}

  // The reply without the empty line that ends it, as a controller reads it.
  std::string ask(const std::string& line) {
    // Drops the previous reply, so that the result belongs to this command alone. err_ is not
    // cleared.
    out_.str("");
    std::istringstream in(line + "\n");
    // The session reads this one line, meets the end of the input and returns. The position stays
    // in engine_ for the next call.
    session_.run(in);
    std::string reply = out_.str();
    // Trailing spaces go too, so "= " is returned as "=". If nothing but blanks was written,
    // find_last_not_of gives npos, which wraps to 0 when 1 is added, and the reply becomes empty.
    reply.erase(reply.find_last_not_of(" \n") + 1);
    return reply;
  }

  // Stops at the first reply that is not the expected one.
  testing::AssertionResult playThrough(const std::vector<Exchange>& exchanges) {
    for (const auto& [line, expected] : exchanges) {
      const std::string reply = ask(line);
      if (!matchesPattern(reply, expected)) {
        return testing::AssertionFailure()
               << line << "\n  got: " << reply << "\n  expected: " << expected << "\n  standard error:\n"
               << errText();
      }
    }
    return testing::AssertionSuccess();
  }
  testing::AssertionResult playThrough(const std::string& script) { return playThrough(parseScript(script)); }

  // What the executable would have written to standard error.
  std::string errText() const { return err_.str(); }

 private:
  static ConfigParser configWith(const std::string& overrides) {
    ConfigParser cfg(sourcePath("configs/gtp_example.cfg"));
    cfg.overrideKeys(ConfigParser::parseCommaSeparated(overrides), Setup::getRulesConfigKeys());
    return cfg;
  }

  // Called from the constructor's initializer list before engine_ exists, so it is static and
  // works on its arguments alone.
  static GtpSettings loadSettings(ConfigParser& cfg, const std::string& modelFile) {
    GtpSettings settings;
    settings.nnModelFile = modelFile;
    settings.loadLogging(cfg);
    settings.loadRules(cfg);
    settings.loadSearchParams(cfg);
    settings.loadRest(cfg);
    return settings;
  }

  // Members are built in this order, and the constructor relies on it: the settings read cfg_,
  // console_ takes the streams and the log, engine_ takes console_, and session_ takes both.
  ConfigParser cfg_;
  std::ostringstream out_;
  std::ostringstream err_;
  CapturedLog log_;
  GtpConsole console_;
  GtpEngine engine_;
  GtpSession session_;
};

class GtpExchanges : public testing::TestWithParam<Script> {};

TEST_P(GtpExchanges, EachCommandGetsItsReply) {
  // A new engine for each script, so no script depends on the position or settings that another
  // leaves behind.
  InProcessEngine engine;
  EXPECT_TRUE(engine.playThrough(GetParam().exchanges));
}

// Makes a subject such as "two passes" into "TwoPasses", as test names cannot hold spaces. Other
// characters are kept, so subjects must consist of letters, digits and spaces, and must differ
// after joining.
std::string testName(const testing::TestParamInfo<Script>& info) {
  std::string name;
  for (const std::string& word : Global::split(info.param.subject, ' ')) {
    // Double spaces give empty words, on which substr(1) would throw.
    if (!word.empty()) name += Global::toUpper(word.substr(0, 1)) + word.substr(1);
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GtpExchanges, testing::ValuesIn(exchangeFile().scripts), testName);

using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

// The lines of the text in which the extended regular expression finds a match.
int countLinesContaining(const std::string& text, const std::string& pattern) {
  return static_cast<int>(std::ranges::count_if(Global::split(text, '\n'), [&](const std::string& line) {
    return testing::Value(line, testing::ContainsRegex(pattern));
  }));
}

// Gives the number after each occurrence of the label, in order. std::stoi skips leading blanks
// and stops at the first character that is no digit, but throws if no number follows.
std::vector<int> numbersAfter(const std::string& text, const std::string& label) {
  std::vector<int> numbers;
  for (size_t found = text.find(label); found != std::string::npos; found = text.find(label, found + 1)) {
    numbers.push_back(std::stoi(text.substr(found + label.size())));
  }
  return numbers;
}

TEST(GtpSession, ALongInputIsQuotedByItsStartAndOnce) {
  const std::string word(1000, 'X');
  const std::string quoted = std::string(100, 'X') + "\u2026 (1000 bytes)";
  const std::string pairs = "Expected a space-separated sequence of <COLOR> <VERTEX> pairs but got '";
  std::string manyStones;
  for (const char column : std::string("abcdefghj")) {
    // Puts the column in place of the underscore, giving "b a1 w a2 b a3 " and so on. Nine columns
    // of three stones at 5 bytes each make 135 bytes, so a further "b zz" brings the arguments to
    // the 139 bytes expected below.
    for (const char* stone : {"b _1 ", "w _2 ", "b _3 "}) manyStones += std::string(stone).replace(2, 1, 1, column);
  }
  // The quoted start is 100 bytes of the whole argument text, and the count is that text's full
  // length: in "b d4 " plus the word, 5 bytes leave room for 95 of the X, and the count is 1005.
  const struct {
    std::string line, reply;
  } cases[] = {
      {"play b " + word, "? Could not parse vertex: '" + quoted + "'"},
      {"play " + word + " d4", "? Could not parse color: '" + quoted + "'"},
      {"play b d4 " + word,
       "? Expected two arguments for play but got 'b d4 " + std::string(95, 'X') + "\u2026 (1005 bytes)'"},
      {"komi " + std::string(1000, '1'),
       "? Expected single float argument for komi but got '" + std::string(100, '1') + "\u2026 (1000 bytes)'"},
      {std::string(1000, '1') + " name",
       "? GTP id '" + std::string(100, '1') +
           "\u2026 (1000 bytes)' could not be parsed: Could not parse digits, overflow: " + std::string(100, '1') +
           "\u2026 (1000 bytes)"},
      {"quor-set-rules " + word, "? Unknown rules '" + quoted + "'"},
      {"quor-set-rule ko " + word, "? Rules::parseKoRule: Invalid ko rule: " + quoted},
      {"kgs-rules " + word, "? Unknown rules '" + std::string(100, 'x') + "\u2026 (1000 bytes)'"},
      // The word that fails is quoted after the arguments unless their quoted start shows it already.
      {"set_position " + word + " d4",
       "? " + pairs + quoted.substr(0, 100) + "\u2026 (1003 bytes)': could not parse color"},
      {"set_position b " + word,
       "? " + pairs + "b " + std::string(98, 'X') + "\u2026 (1002 bytes)': Could not parse vertex"},
      {"set_position " + manyStones + "b " + word,
       "? " + pairs + manyStones.substr(0, 100) + "\u2026 (1137 bytes)': Could not parse vertex: '" + quoted + "'"},
      {"set_position " + manyStones + "b zz",
       "? " + pairs + manyStones.substr(0, 100) + "\u2026 (139 bytes)': Could not parse vertex: 'zz'"},
      {"fixed_handicap " + word, "? Could not parse number of handicap stones: '" + quoted + "'"},
      {"set_free_handicap d4 " + word, "? Invalid handicap location: " + quoted},
      {"quor-set-param " + word + " 1", "? Unknown or invalid parameter: " + quoted},
      {"lz-analyze " + word, "? Could not parse analyze arguments or arguments out of range: '" + quoted + "'"},
      {"loadsgf " + word, "? Could not load sgf: File not found: " + quoted},
      // The record is written beside the file first, under a name that adds 21 bytes.
      {"printsgf " + word,
       "? Could not open file " + quoted.substr(0, 100) + "\u2026 (1021 bytes): File name too long"},
  };
  InProcessEngine engine;
  // One engine serves all cases, since each command is refused. The message shows only the start
  // of a line.
  for (const auto& [line, reply] : cases) EXPECT_EQ(engine.ask(line), reply) << line.substr(0, 120);
}

TEST(GtpSession, AForcedKomiStaysAndRulesThatTheNetworkLacksAreRefused) {
  const TempDir dir;
  SeededModel::write(dir.path("old.bin.gz"), SeededModel::make({.version = 5}));
  InProcessEngine engine("ignoreGTPAndForceKomi=6.5", dir.path("old.bin.gz"));
  // The komi command is answered with success although it changes nothing, so only get_komi shows
  // that 6.5 still holds.
  EXPECT_TRUE(engine.playThrough(R"(
    komi 0.5
    get_komi => = 6.5
    quor-set-rules japanese => ? Rules {...} are not supported by this neural net version
  )"));
  EXPECT_THAT(engine.errText(), Not(HasSubstr("Changed rules")));
}

TEST(GtpSession, ARefusedRuleChangeKeepsTheGame) {
  // Where two passes end the game, they also lift the ko; where they begin the encore, B2 only passes for the ko.
  InProcessEngine engine("preventCleanupPhase=false,rules=japanese");
  ASSERT_TRUE(engine.playThrough(R"(
    set_position b a2 b b1 b b3 w c1 w c3 w d2 w b2
    play b pass
    play w pass
    play b c2
    play w b2
    play b a9
    play w b2
  )"));
  const std::string before = engine.ask("showboard");
  EXPECT_THAT(engine.ask("quor-set-rules chinese"), StartsWith("? Could not make the rules change"));
  EXPECT_EQ(engine.ask("showboard"), before);
  EXPECT_THAT(engine.errText(), Not(HasSubstr("Changed rules")));
  // undo takes back White's last b2, which leaves Black's a9, written B[aa], as the final move.
  // The record also shows that the rules are still Japanese.
  EXPECT_TRUE(engine.playThrough("undo\nprintsgf => = ...RU[Japanese]...;B[aa])"));
}

TEST(GtpSession, AMoveThatTheRecordMarksWithKoIsWrittenWithTheMarkAndReadsBack) {
  // White retakes the ko at once, which only the mark allows.
  const TempDir dir;
  // B[fe] captures the stone at ee and is left with ee as its only liberty, so W[ee] takes
  // straight back in the ko.
  const std::string original =
      dir.write("ko.sgf", "(;FF[4]GM[1]SZ[9];B[de];W[ee];B[ef];W[ff];B[ed];W[fd];B[ai];W[ge];B[fe];W[ee]KO[])");
  const std::string copy = dir.path("copy.sgf");
  InProcessEngine engine;
  ASSERT_TRUE(engine.playThrough("loadsgf " + original + "\nprintsgf " + copy));
  const std::string position = engine.ask("showboard");
  const std::string record = Global::readFile(copy);
  EXPECT_THAT(record, testing::EndsWith(";B[fe];W[ee]KO[])"));

  // The board is cleared first, so that the position compared below comes from the copy and not
  // from the first load.
  ASSERT_TRUE(engine.playThrough("clear_board\nloadsgf " + copy));
  EXPECT_EQ(engine.ask("showboard"), position);
  EXPECT_EQ(engine.ask("printsgf"), "= " + record);
}

TEST(GtpSession, GenmoveAnalyzeReportsFromTheConfiguredSideAndPlays) {
  const struct {
    std::string perspective;
    std::string reportedWinrate;
  } cases[] = {{"SIDETOMOVE", "0"}, {"BLACK", "0"}, {"WHITE", "10000"}};
  // Black is to move and lost, so the first two views report 0, while White's reports 10000, the
  // top of the scale.
  for (const auto& [perspective, winrate] : cases) {
    // With this komi, White wins as soon as Black passes too.
    InProcessEngine engine("conservativePass=false,reportAnalysisWinratesAs=" + perspective);
    ASSERT_TRUE(engine.playThrough("play w pass"));
    const std::vector<std::string> reply = Global::split(engine.ask("lz-genmove_analyze b allow b pass 1"), '\n');
    ASSERT_EQ(reply.size(), 3U) << perspective;
    EXPECT_EQ(reply[0], "=");
    EXPECT_THAT(reply[1], MatchesRegex("info move pass visits [0-9]+ winrate " + winrate + " .*")) << perspective;
    EXPECT_EQ(reply[2], "play pass");
    // Shows that the pass was played and not just reported: the two passes end the game on an
    // empty board, where only the komi counts.
    EXPECT_TRUE(engine.playThrough("final_score => = W+7.5"));
  }
}

TEST(GtpSession, FinalScoreLeavesTheNextSearchAFreshTreeAlsoOnACountedGame) {
  InProcessEngine engine("logSearchInfo=false");
  // The stone in the centre owns all nine points of the 3x3 board, so the score is 9 - 0.5 = 8.5
  // for Black.
  ASSERT_TRUE(engine.playThrough(R"(
    boardsize 3
    komi 0.5
    play b b2
    play w pass
    play b pass
    search_debug w => = ...
    search_debug w => = ...
    final_score => = B+8.5
    search_debug w => = ...
  )"));
  // The second search has the tree of the first, and needs no more playouts.
  const std::vector<int> playouts = numbersAfter(engine.errText(), "New playouts: ");
  ASSERT_EQ(playouts.size(), 3U);
  EXPECT_GT(playouts[0], 0);
  EXPECT_EQ(playouts[1], 0);
  // Had final_score left the old tree in place, this count would be 0 like the second one.
  EXPECT_EQ(playouts[2], playouts[0]);
}

TEST(GtpSession, ALostGameIsResignedAfterTheConfiguredTurns) {
  // Black can only pass, after which White has won.
  InProcessEngine engine(
      "conservativePass=false,allowResignation=true,resignThreshold=-0.5,resignConsecTurns=2,ogsChatToStderr=true,"
      "maxVisits=50");
  // With two turns required, the first hopeless turn still passes and the second resigns. The
  // resignation is no move, so the record ends with White's second pass.
  EXPECT_TRUE(engine.playThrough(R"(
    play w pass
    genmove_analyze b allow b pass 1 => =...play pass
    play w pass
    genmove_analyze b allow b pass 1 => =...play resign
    printsgf => = ...;W[];B[];W[]...)
  )"));
  // The pattern asks for a winrate below ten percent and a negative lead, both seen from Black.
  // One such line is expected for each of the two genmove_analyze commands, the resigned one
  // included.
  const std::string chat = "CHAT:Visits [0-9]+ Winrate [0-9]\\.[0-9][0-9]% ScoreLead -[^ ]+ ScoreStdev [^ ]+ PV pass";
  EXPECT_EQ(countLinesContaining(engine.errText(), chat), 2) << engine.errText();
}

}  // namespace
