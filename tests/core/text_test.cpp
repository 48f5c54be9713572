/*
 * Checks the parsing of numbers, the splitting and formatting of text, the shortening of long
 * input in messages, and fixed hash values. Parsing and shortening meet in the error messages,
 * which repeat the input whole only up to 100 bytes.
 */
#include <gmock/gmock.h>

#include "core/global.h"
#include "core/hash.h"
#include "support/errors.h"

namespace {

using testing::ElementsAre;

TEST(Text, ANumberMustBeTheWholeText) {
  EXPECT_EQ(Global::stringToInt(" +12\r\n"), 12);
  EXPECT_EQ(Global::stringToInt64("2147483648"), 2147483648);
  EXPECT_EQ(Global::stringToDouble("-1e3"), -1000.0);
  // Each text must fail both as an int and as a double. This bars forms that the C library would
  // take for a double, such as 0x10, nan and inf. 1e999 is out of range, and a vertical tab is not
  // trimmed as "\r\n" is.
  for (const std::string text : {"", " 12 3", "4x", "0x10", "12\v", "nan", "inf", "1e999"}) {
    EXPECT_EQ(errorOf<IOError>([&] { Global::stringToInt(text); }), "could not parse int: " + text);
    EXPECT_EQ(errorOf<IOError>([&] { Global::stringToDouble(text); }), "could not parse double: " + text);
  }
  // The end is exclusive: positions 1 and 2 give 23.
  EXPECT_EQ(Global::parseDigits("123abc", 1, 3), 23);
  // Ten digits already count as overflow, though 1234567890 would fit an int.
  EXPECT_EQ(errorOf([] { Global::parseDigits("12345678901", 0, 10); }), "Could not parse digits, overflow: 1234567890");
  const std::string longNumber(1000, '1');
  EXPECT_EQ(errorOf<IOError>([&] { Global::stringToInt(longNumber); }),
            "could not parse int: " + std::string(100, '1') + "\u2026 (1000 bytes)");
  EXPECT_EQ(errorOf([&] { Global::parseDigits(longNumber, 0, 1000); }),
            "Could not parse digits, overflow: " + std::string(100, '1') + "\u2026 (1000 bytes)");
}

TEST(Text, IsCutAndFormatted) {
  EXPECT_THAT(Global::split("", ','), ElementsAre());
  // Empty pieces are kept, except after the last separator.
  EXPECT_THAT(Global::split(",a,,b,", ','), ElementsAre("", "a", "", "b"));
  EXPECT_EQ(Global::stripComments("a#b\n#\nc"), "a\n\nc\n");
  // Lengths on both sides of 4096 would reveal a cut at a buffer of that size.
  for (size_t length : {4095, 4096, 5000}) {
    const std::string text(length, 'x');
    EXPECT_EQ(Global::strprintf("%s", text.c_str()), text);
  }
}

TEST(Text, AnInputIsQuotedWholeOnlyUpToTheCut) {
  const std::string hundred(100, 'x');
  const struct {
    std::string input, quoted;
  } cases[] = {
      {"", ""},
      {hundred, hundred},
      {hundred + "y", hundred + "\u2026 (101 bytes)"},
      // A letter whose bytes the cut would part is left out whole.
      {std::string(98, 'x') + "\u00e9", std::string(98, 'x') + "\u00e9"},
      {std::string(99, 'x') + "\u00e9", std::string(99, 'x') + "\u2026 (101 bytes)"},
      {std::string(98, 'x') + "\u2026z", std::string(98, 'x') + "\u2026 (102 bytes)"},
      {std::string(5000000, 'a'), std::string(100, 'a') + "\u2026 (5000000 bytes)"},
  };
  for (const auto& [input, quoted] : cases) EXPECT_EQ(Global::quoteInput(input), quoted) << input.substr(0, 120);
}

TEST(Hash, GivesItsFixedValues) {
  EXPECT_EQ(Hash::simpleHash(""), 0x63F95CC626086CD8U);
  EXPECT_EQ(Hash::simpleHash("abc"), 0xF4067AC68612AA38U);
  EXPECT_EQ(Hash::splitMix64(0), 0xE220A8397B1DCDAFU);
  // The second argument is the high half: it is printed first, and it decides the order below,
  // where 1 < 2 outweighs 2 > 1.
  EXPECT_EQ(Hash128(1, 0xAB).toString(), "00000000000000AB0000000000000001");
  EXPECT_LT(Hash128(2, 1), Hash128(1, 2));
}

}  // namespace
