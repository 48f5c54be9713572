#include "play/key_table.h"

#include <gmock/gmock.h>

#include "support/errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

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
  const auto failingKey = [](const std::string& keyValues) {
    const std::string message = errorOf<IOError>([&] { read(keyValues); });
    const size_t start = message.find('\'') + 1;
    return message.substr(start, message.find('\'', start) - start);
  };
  EXPECT_EQ(failingKey("share=0.5"), "count");
  EXPECT_EQ(failingKey("count=11,share=2"), "count");
  EXPECT_EQ(failingKey("count=1,share=2,n=101"), "share");
  EXPECT_EQ(failingKey("count=1,n=101"), "n");
  EXPECT_THAT(errorOf<IOError>([] { read("count=1,wholeCount=2.5"); }), HasSubstr("as int for key 'wholeCount'"));
  EXPECT_THAT(errorOf<IOError>([] { read("count=0"); }), HasSubstr("must be in the range 1 to 10"));
}

}  // namespace
