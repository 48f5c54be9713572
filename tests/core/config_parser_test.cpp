/*
 * Exercises the parsing of "key = value" text from streams and files, the typed getters with their
 * ranges, overrides and aliases, and the warning about unused keys. Many checks compare whole
 * messages, so the wording, the file name in it and the cut of long input after 100 bytes are held
 * fixed. A parser must be initialized before it is copied, and it carries a mark for each key that
 * was used, on which the warning rests.
 */
#include "core/config_parser.h"

#include <gmock/gmock.h>

#include <sstream>

#include "support/errors.h"
#include "support/files.h"

namespace {

using testing::ElementsAre;

// A parser made from a stream has no file name, so its messages end with an empty one.
ConfigParser parse(const std::string& text) {
  std::istringstream in(text);
  return ConfigParser(in);
}

TEST(ConfigParser, ReadsSettingsAndKeepsTheText) {
  const std::string text = "a = 1 # comment\r\n# b = 2\n\nc=x=y\nempty =\n= 5\nlist = 1, 2 ,3,\nswitch = YES";
  const ConfigParser cfg = parse(text);
  // Comments and carriage returns stay in the contents; only a newline is added after the last
  // line.
  EXPECT_EQ(cfg.getContents(), text + "\n");
  EXPECT_EQ(cfg.getInt("a", 1, 1), 1);
  EXPECT_FALSE(cfg.contains("b"));
  // Only the first '=' separates key and value.
  EXPECT_EQ(cfg.getString("c"), "x=y");
  EXPECT_THAT(cfg.getInts("empty", 0, 9), ElementsAre());
  // A line that starts with '=' sets the empty key.
  EXPECT_EQ(cfg.getInt(""), 5);
  EXPECT_THAT(cfg.getInts("list", 1, 3), ElementsAre(1, 2, 3));
  // Spaces inside a list stay with their item, while getInts accepts them around a number. The
  // comma at the end adds no item.
  EXPECT_THAT(cfg.getStrings("list"), ElementsAre("1", " 2 ", "3"));
  EXPECT_EQ(cfg.getEnabled("switch"), EnabledSetting::True);
}

TEST(ConfigParser, RefusesBadFiles) {
  const TempDir dir;
  const auto errorFor = [](const std::string& path) { return errorOf<IOError>([&] { ConfigParser{path}; }); };
  EXPECT_EQ(errorFor(dir.path("missing")), "Could not open config file: " + dir.path("missing"));
  EXPECT_EQ(errorFor(dir.path()), "Could not open config file: " + dir.path());
  EXPECT_EQ(errorFor(dir.write("f", "a = 1\n\nb 1 # = 2")),
            "Could not parse kv pair, line 3 does not have a non-commented '=' in " + dir.path("f"));
  EXPECT_EQ(errorFor(dir.write("f", "a = 1\na = 1")),
            "Key 'a' + was specified multiple times in " + dir.path("f") +
                ", you probably didn't mean to do this, please delete one of them");
  const std::string longKey(300, 'k');
  EXPECT_EQ(errorFor(dir.write("f", longKey + " = 1\n" + longKey + " = 2")),
            "Key '" + std::string(100, 'k') + "\u2026 (300 bytes)' + was specified multiple times in " + dir.path("f") +
                ", you probably didn't mean to do this, please delete one of them");
}

TEST(ConfigParser, IsInitializedExactlyOnce) {
  ConfigParser cfg;
  std::istringstream bad("a = 1\nb");
  // A failed attempt leaves the parser uninitialized: it still cannot be copied, but a second
  // attempt is accepted, and the "a = 1" read before the error does not clash with "a = 2".
  EXPECT_THROW(cfg.initialize(bad), IOError);
  EXPECT_EQ(errorOf([&] { ConfigParser{cfg}; }), "Can only copy a ConfigParser which has been initialized.");

  std::istringstream good("a = 2");
  cfg.initialize(good);
  EXPECT_EQ(cfg.getInt("a"), 2);
  EXPECT_EQ(errorOf([&] { cfg.initialize(good); }), "ConfigParser already initialized, cannot initialize again");
}

TEST(ConfigParser, NamesKeyAndFileForBadValues) {
  struct Case {
    std::string value;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    void (*read)(const ConfigParser&);
    std::string problem;
  };
  // 2147483648 is one more than the largest int, and 1e39 is too large for a float but not for a
  // double. In a list only the failing item is quoted, as ' nan' with its space. getBools refuses
  // the "yes" that getEnabled takes, and getEnabled quotes the value in lower case.
  const Case cases[] = {
      {"1", [](auto& cfg) { cfg.getString("K"); }, "Could not find key 'K'"},
      {"", [](auto& cfg) { cfg.getInt("k"); }, "Could not parse '' as int for key 'k'"},
      {"2147483648", [](auto& cfg) { cfg.getInt("k"); }, "Could not parse '2147483648' as int for key 'k'"},
      {std::string(5000, '9'), [](auto& cfg) { cfg.getInt("k"); },
       "Could not parse '" + std::string(100, '9') + "\u2026 (5000 bytes)' as int for key 'k'"},
      {"1e3", [](auto& cfg) { cfg.getInt64("k", 0, 9); }, "Could not parse '1e3' as int64_t for key 'k'"},
      {"1e39", [](auto& cfg) { cfg.getFloat("k", 0, 9); }, "Could not parse '1e39' as float for key 'k'"},
      {"1, nan", [](auto& cfg) { cfg.getDoubles("k", 0, 9); }, "Could not parse ' nan' as double for key 'k'"},
      {"true,yes", [](auto& cfg) { cfg.getBools("k"); }, "Could not parse 'yes' as bool for key 'k'"},
      {"Maybe", [](auto& cfg) { cfg.getEnabled("k"); }, "Could not parse 'maybe' as bool or auto for key 'k'"},
      {"0", [](auto& cfg) { cfg.getInt("k", 1, 10); }, "Key 'k' must be in the range 1 to 10"},
      {"2e20", [](auto& cfg) { cfg.getDouble("k", 0.5, 1e20); }, "Key 'k' must be in the range 0.5 to 1e+20"},
      {"a, b",
       [](auto& cfg) {
         // The second item is " b" with its space, which is not an allowed value. The message
         // lists the allowed values sorted, not in the order given here.
         cfg.getStrings("k", {"b", "a"});
       },
       "Key 'k' must be one of (a|b)"},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    const ConfigParser cfg(dir.write("f", "k = " + c.value));
    EXPECT_EQ(errorOf<IOError>([&] { c.read(cfg); }), c.problem + " in config file " + dir.path("f"));
  }
}

TEST(ConfigParser, OverridesReplaceRemoveAndDisplaceKeys) {
  ConfigParser cfg = parse("a = 0\nc = 3\nkoRule = SIMPLE\nrules = aga");
  // The later a=1 wins over a=5, and empty pieces between commas are skipped. An empty value
  // removes its key, so c and rules go. The override of rules also displaces koRule, which stands
  // in the other set of the pair.
  cfg.overrideKeys(ConfigParser::parseCommaSeparated("a=5, b = 2 ,,c=,a=1,rules="), {{{"koRule"}, {"rules"}}});
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre("a", "b"));
  EXPECT_EQ(cfg.getInt("a"), 1);
  // The name before the suffix is empty, because the settings came from a stream.
  EXPECT_EQ(cfg.getFileName(), " and/or command-line and query overrides");
  EXPECT_EQ(errorOf([] { ConfigParser::parseCommaSeparated("a=1, b"); }),
            "Could not parse kv pair, could not find '=' in:b");
  EXPECT_EQ(errorOf([] { ConfigParser::parseCommaSeparated("a=1, " + std::string(200, 'b')); }),
            "Could not parse kv pair, could not find '=' in:" + std::string(100, 'b') + "\u2026 (200 bytes)");
}

TEST(ConfigParser, WarnsOfKeysThatNothingRead) {
  ConfigParser cfg = parse("looked = 1\nfailed = x\nold = 1\ngpu0 = 1\n" + std::string(101, 'z') + " = 1");
  // Asking whether a key exists does not count as using it, but a getter that fails on the value
  // does: "failed" is missing from the warning below.
  EXPECT_TRUE(cfg.contains("looked"));
  EXPECT_THROW(cfg.getInt("failed"), IOError);
  // Read before it is renamed. No warning names "new", so the mark has to survive the alias.
  cfg.getInt("old");
  cfg.applyAlias("old", "new");
  EXPECT_EQ(errorOf([&] { cfg.applyAlias("new", "gpu0"); }), "Cannot specify both new and gpu0 in the same config");
  cfg.markAllKeysUsedWithPrefix("gpu");

  std::ostringstream out;
  // Warns from a copy, which must carry the marks along, or the used keys would be listed too.
  ConfigParser(cfg).warnUnusedKeys(out, nullptr);
  EXPECT_EQ(out.str(),
            "--------------\n"
            "WARNING: Config had unused keys! You may have a typo, an option you specified is being unused from \n"
            "WARNING: Unused key 'looked' in \n"
            "WARNING: Unused key '" +
                std::string(100, 'z') +
                "\u2026 (101 bytes)' in \n"
                "--------------\n");
}

}  // namespace
