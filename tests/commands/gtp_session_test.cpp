#include "commands/gtp/gtp_session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/config_parser.h"
#include "core/global.h"
#include "play/setup.h"
#include "support/captured_log.h"
#include "support/files.h"

namespace {

struct Exchange {
  std::string line;
  std::string expected;  // "..." stands for any text
};

struct Script {
  std::string subject;
  std::vector<Exchange> exchanges;
};

void PrintTo(const Script& script, std::ostream* out) {
  *out << script.subject;
}

// The exchanges that the end-to-end tests also run through the executable. Its head says how it is written.
struct ExchangeFile {
  std::string overrides;
  std::vector<Script> scripts;
};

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

const ExchangeFile& exchangeFile() {
  static const ExchangeFile file = readExchangeFile(sourcePath("tests/data/gtp_exchanges.txt"));
  return file;
}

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
  if (text.size() < first.size() + last.size() || !Global::isPrefix(text, first) || !Global::isSuffix(text, last)) {
    return false;
  }
  // The leftmost place of each middle piece leaves the most room for the rest.
  size_t position = first.size();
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

// The engine as the gtp subcommand starts it, from the example configuration and with random evaluations, but talking
// over string streams and logging to memory.
class InProcessEngine {
 public:
  explicit InProcessEngine(const std::string& overrides)
      : cfg_(configWith(overrides)),
        console_{.out = out_, .err = err_, .logger = log_, .logToStderr = cfg_.getBoolOr("logToStderr", false)},
        engine_(loadSettings(cfg_), cfg_, console_),
        session_(engine_, console_) {}

  // The reply without the empty line that ends it, as a controller reads it.
  std::string ask(const std::string& line) {
    out_.str("");
    std::istringstream in(line + "\n");
    session_.run(in);
    std::string reply = out_.str();
    reply.erase(reply.find_last_not_of(" \n") + 1);
    return reply;
  }

  std::string errText() const { return err_.str(); }

 private:
  static ConfigParser configWith(const std::string& overrides) {
    ConfigParser cfg(sourcePath("configs/gtp_example.cfg"));
    cfg.overrideKeys(ConfigParser::parseCommaSeparated(overrides), Setup::getRulesConfigKeys());
    return cfg;
  }

  static GtpSettings loadSettings(ConfigParser& cfg) {
    GtpSettings settings;
    settings.nnModelFile = "/dev/null";
    settings.logAllGTPCommunication = cfg.getBool("logAllGTPCommunication");
    settings.logSearchInfo = cfg.getBool("logSearchInfo");
    settings.loadRules(cfg);
    settings.loadSearchParams(cfg);
    settings.loadRest(cfg);
    return settings;
  }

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
  InProcessEngine engine(exchangeFile().overrides);
  for (const auto& [line, expected] : GetParam().exchanges) {
    const std::string reply = engine.ask(line);
    ASSERT_TRUE(matchesPattern(reply, expected))
        << line << "\n  got: " << reply << "\n  expected: " << expected << "\n  standard error:\n"
        << engine.errText();
  }
}

std::string testName(const testing::TestParamInfo<Script>& info) {
  std::string name;
  for (const std::string& word : Global::split(info.param.subject, ' ')) {
    if (!word.empty()) name += Global::toUpper(word.substr(0, 1)) + word.substr(1);
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GtpExchanges, testing::ValuesIn(exchangeFile().scripts), testName);

}  // namespace
