/*
 * Settings given as comma-separated text are read into small structs through constexpr key tables,
 * and the tests check the stored values, the keys counted as used and the error raised first. Rows
 * are handled in table order, so a fallback that depends on another field sees what an earlier row
 * stored. Sample covers plain fallbacks and an alias, while Bot covers suffixed keys and fallbacks
 * computed from a context value.
 */
#include "play/key_table.h"

#include <gmock/gmock.h>

#include "support/errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The initial values show where a result came from. Rows with an Unchanged fallback must leave
// theirs as they are, while sameShare starts at 0.0 so that ending at 0.5 proves it was taken from
// share.
struct Sample {
  int count = 0;
  double share = 0.5;
  double sameShare = 0.0;
  bool flag = false;
  EnabledSetting mode = EnabledSetting::Auto;
  std::string dir = "kept";
  double wholeCount = 0.0;
};

using S = Sample;

// The sameShare row must stay below share, because its fallback copies whatever share holds at
// that moment. The count row has no fallback, which makes its key mandatory.
constexpr SettingKey<S> SAMPLE_KEYS[] = {
    {.name = "count", .field = &S::count, .range = {1, 10}},
    {.name = "share", .field = &S::share, .range = {0.0, 1.0}, .fallback = Unchanged{}},
    {.name = "sameShare", .field = &S::sameShare, .range = {0.0, 1.0}, .fallback = SameAs<S>{&S::share}},
    {.name = "flag", .field = &S::flag, .fallback = ON},
    {.name = "mode", .field = &S::mode, .fallback = Unchanged{}},
    {.name = "dir", .field = &S::dir, .fallback = Unchanged{}},
    {.name = "wholeCount", .field = WholeNumber<S>{&S::wholeCount}, .range = {0, 100}, .fallback = 7.0, .alias = "n"},
};

Sample read(const std::string& keyValues) {
  Sample sample;
  readSettings(ConfigParser(ConfigParser::parseCommaSeparated(keyValues)), SAMPLE_KEYS, sample);
  return sample;
}

TEST(KeyTable, AbsentKeysTakeTheFallbackOfTheirRow) {
  const Sample sample = read("count=3");
  EXPECT_EQ(sample.count, 3);
  EXPECT_EQ(sample.share, 0.5);
  EXPECT_EQ(sample.sameShare, 0.5);
  EXPECT_TRUE(sample.flag);
  EXPECT_EQ(sample.mode, EnabledSetting::Auto);
  EXPECT_EQ(sample.dir, "kept");
  EXPECT_EQ(sample.wholeCount, 7.0);
}

TEST(KeyTable, PresentKeysAreReadWithTheirTypeAndRange) {
  const Sample sample = read("count=10,share=0.25,flag=false,mode=true,dir=games,n=12");
  EXPECT_EQ(sample.count, 10);
  EXPECT_EQ(sample.share, 0.25);
  EXPECT_EQ(sample.sameShare, 0.25);  // follows the value read further up
  EXPECT_FALSE(sample.flag);
  EXPECT_EQ(sample.mode, EnabledSetting::True);
  EXPECT_EQ(sample.dir, "games");
  EXPECT_EQ(sample.wholeCount, 12.0);
  // When both the alias and the full name are given, the full name wins, whatever their order in
  // the text.
  EXPECT_EQ(read("count=1,n=12,wholeCount=30").wholeCount, 30.0);
}

TEST(KeyTable, OnlyTheKeyReadCountsAsUsed) {
  const ConfigParser cfg(ConfigParser::parseCommaSeparated("count=2,n=5,wholeCount=6"));
  Sample sample;
  readSettings(cfg, SAMPLE_KEYS, sample);
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre("n"));
}

// The range messages name the key first, in quotes.
TEST(KeyTable, TheFirstWrongKeyInTableOrderIsReported) {
  // Cuts out the text between the first two quotes. Without any quote, npos + 1 wraps to 0 and the
  // whole message comes back, so a failed comparison shows it in full.
  const auto failingKey = [](const std::string& keyValues) {
    const std::string message = errorOf<IOError>([&] { read(keyValues); });
    const size_t start = message.find('\'') + 1;
    return message.substr(start, message.find('\'', start) - start);
  };
  // A missing mandatory key is an error of its row, just like a bad value, so count is named here
  // although share is fine.
  EXPECT_EQ(failingKey("share=0.5"), "count");
  EXPECT_EQ(failingKey("count=11,share=2"), "count");
  EXPECT_EQ(failingKey("count=1,share=2,n=101"), "share");
  EXPECT_EQ(failingKey("count=1,n=101"), "n");
  // WholeNumber stores into a double but parses an int, so 2.5 is refused even though it lies
  // between 0 and 100.
  EXPECT_THAT(errorOf<IOError>([] { read("count=1,wholeCount=2.5"); }), HasSubstr("as int for key 'wholeCount'"));
  EXPECT_THAT(errorOf<IOError>([] { read("count=0"); }), HasSubstr("must be in the range 1 to 10"));
}

// A table read for one of several owners, each of which prefers the keys that end in its number.
struct Bot {
  double visits = 0.0;
  double scaledVisits = 0.0;
  Player side = C_EMPTY;
};

// The second template argument is the type of the context passed to Derived fallbacks. The lambda
// reads bot.visits, so the visits row has to come before scaledVisits.
constexpr SettingKey<Bot, double> BOT_KEYS[] = {
    {.name = "visits", .field = &Bot::visits, .range = {1, 1000}, .fallback = 10.0},
    {.name = "scaledVisits",
     .field = &Bot::scaledVisits,
     .range = {1, 1000000},
     .fallback = Derived<Bot, double>{[](const Bot& bot, const double& scale) -> std::optional<double> {
       return bot.visits * scale;
     }}},
    {.name = "side", .field = PlayerWord<Bot>{&Bot::side}, .fallback = static_cast<double>(C_EMPTY)},
};

TEST(KeyTable, AnOwnSuffixTakesPrecedenceAndDerivedFallbacksSeeTheContext) {
  const ConfigParser cfg(ConfigParser::parseCommaSeparated("visits=20,visits1=30,side1=w,scaledVisits0=7"));
  // Both bots read the same parser, so the used keys add up: the first takes visits and
  // scaledVisits0, the second visits1 and side1, which leaves none unused.
  const auto readBot = [&](const std::string& suffix) {
    Bot bot;
    readSettings(cfg, BOT_KEYS, bot, {.ownSuffix = suffix, .context = 100.0});
    return bot;
  };
  const Bot first = readBot("0");
  EXPECT_EQ(first.visits, 20.0);
  EXPECT_EQ(first.scaledVisits, 7.0);
  EXPECT_EQ(first.side, C_EMPTY);
  const Bot second = readBot("1");
  EXPECT_EQ(second.visits, 30.0);
  // The key scaledVisits0 belongs to the other suffix, so the fallback applies: 30 visits times
  // the context of 100.
  EXPECT_EQ(second.scaledVisits, 3000.0);  // from this bot's own visits
  EXPECT_EQ(second.side, P_WHITE);
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre());

  // A wrong value is reported under the key as written, a colour word under the row's name.
  const ConfigParser wrong(ConfigParser::parseCommaSeparated("visits1=0"));
  Bot bot;
  EXPECT_THAT(errorOf<IOError>([&] { readSettings(wrong, BOT_KEYS, bot, {.ownSuffix = "1"}); }),
              HasSubstr("'visits1'"));
  // No visits key is needed to reach the side row, because the visits row falls back to 10.
  const ConfigParser badSide(ConfigParser::parseCommaSeparated("side1=green"));
  EXPECT_THAT(errorOf<StringError>([&] { readSettings(badSide, BOT_KEYS, bot, {.ownSuffix = "1"}); }),
              HasSubstr("in field side,"));
}

}  // namespace
