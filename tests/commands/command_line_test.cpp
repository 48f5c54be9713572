/*
 * Checks how command-line flags fill variables, print help and errors, and lead to a configuration
 * or model file. The parsing tests register the addresses of a struct's own members, so parse
 * writes its results straight into them. Help and flag errors end the process, so those tests run
 * in a child process and compare its exit code and standard error. The later tests go on from
 * parse to getConfig, which lays the overrides over the file, and to default files beside the
 * executable.
 */
#include "commands/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "core/config_parser.h"
#include "core/logger.h"
#include "core/platform.h"
#include "support/errors.h"
#include "support/files.h"

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

// A subcommand with a flag of every kind.
struct Tool {
  Tool() {
    commandLine.addPositional(&sgfFile, "FILE", "Game to look at");
    commandLine.addRequired(&dirs, "dir", "DIR", "Where to look");
    commandLine.addOptional(&visits, "visits", "N", "How hard to look", 'v');
    // Flags added after this call are folded into [...other flags...] in the brief usage, as
    // SHORT_USAGE shows: -v is spelled out, -komi and -quiet are not. The full help still lists
    // them.
    commandLine.setShortUsageArgLimit();
    commandLine.addOptional(&komi, "komi", "KOMI", "Another komi");
    commandLine.addSwitch(&quiet, "quiet", "Say less", 'q');
  }

  QuorinCommandLine commandLine{"Looks at a game."};
  std::string sgfFile;
  std::vector<std::string> dirs;
  int visits = 80;
  std::optional<float> komi;
  bool quiet = false;
};

constexpr const char* SHORT_USAGE = "   tool  <FILE> -dir <DIR> ...  [-v <N>] [...other flags...]\n";

TEST(CommandLine, FillsWhatWasGivenAndKeepsTheOtherDefaults) {
  Tool few;
  few.commandLine.parse({"tool", "game.sgf", "-dir", "a"});
  EXPECT_EQ(few.sgfFile, "game.sgf");
  EXPECT_EQ(few.visits, 80);
  EXPECT_EQ(few.komi, std::nullopt);
  EXPECT_FALSE(few.quiet);

  Tool all;
  // The value -6.5 starts with a dash and still goes to -komi. -dir gathers its values in the
  // order given, on both sides of the positional FILE.
  all.commandLine.parse({"tool", "-dir", "b c", "-v", "7", "-komi", "-6.5", "-quiet", "game.sgf", "-dir", "a"});
  EXPECT_EQ(all.sgfFile, "game.sgf");
  EXPECT_THAT(all.dirs, ElementsAre("b c", "a"));
  EXPECT_EQ(all.visits, 7);
  EXPECT_EQ(all.komi, -6.5f);
  EXPECT_TRUE(all.quiet);
}

TEST(CommandLineDeathTest, HelpListsOwnFlagsInOrderBeforeTheBuiltInOnes) {
  const auto printHelp = [] {
    // EXPECT_EXIT matches only standard error, while the help goes to std::cout, so std::cout
    // borrows that buffer. This happens in the child process and leaves the parent's std::cout
    // alone.
    std::cout.rdbuf(std::cerr.rdbuf());
    Tool().commandLine.parse({"tool", "-help"});
  };
  const std::string expected = std::string("\nDESCRIPTION: \n\n   Looks at a game.\n\nUSAGE: \n\n") + SHORT_USAGE +
                               "\n\nWhere: \n\n"
                               "   <FILE>\n     (required)  Game to look at\n\n"
                               "   -dir <DIR>  (accepted multiple times)\n     (required)  Where to look\n\n"
                               "   -v <N>,  -visits <N>\n     How hard to look\n\n"
                               "   -komi <KOMI>\n     Another komi\n\n"
                               "   -q,  -quiet\n     Say less\n\n"
                               "   --,  -ignore_rest\n"
                               "     Ignores the rest of the labeled arguments following this flag.\n\n"
                               "   -version\n     Displays version information and exits.\n\n"
                               "   -h,  -help\n     Displays usage information and exits.\n\n\n\n";
  EXPECT_EXIT(printHelp(), ExitedWithCode(0), testing::Eq(expected));
}

TEST(CommandLineDeathTest, BadFlagsEndTheProcess) {
  const std::string expected =
      std::string(
          "PARSE ERROR: Argument: -v (-visits)\n             Couldn't read argument value from string 'x'\n\n") +
      "Brief USAGE: \n" + SHORT_USAGE + "\nFor complete USAGE and HELP type: \n   tool -help\n\n";
  // FILE and -dir are missing here too, but the unreadable value ends the parse first and is all
  // that gets reported.
  EXPECT_EXIT(Tool().commandLine.parse({"tool", "-v", "x"}), ExitedWithCode(1), testing::Eq(expected));
  EXPECT_EXIT(Tool().commandLine.parse({"tool", "game.sgf"}), ExitedWithCode(1),
              HasSubstr("Required argument missing: dir"));

  Tool tool;
  // Tool has registered komi already, so addSwitch itself reports the clash, before any parse.
  EXPECT_EXIT(tool.commandLine.addSwitch(&tool.quiet, "komi", "Again"), ExitedWithCode(1),
              HasSubstr("Error: Argument with same flag/name already exists! for argument "));
}

TEST(CommandLine, AppliesAndLogsOverridesInOrder) {
  const TempDir dir;
  QuorinCommandLine commandLine("");
  commandLine.addConfigFileArg("", "");
  commandLine.addOverrideConfigArg();
  commandLine.parse({"tool", "-config", dir.write("a.cfg", "koRule = SIMPLE\nmaxVisits = 5\nmaxTime = 1\n"),
                     "-override-config", "rules = japanese, maxVisits=100", "-override-config", "", "-override-config",
                     "maxVisits=200,maxTime="});

  const ConfigParser cfg = commandLine.getConfig();
  // Setting rules has removed the koRule of the file, and the override without a value has removed
  // maxTime. The keys are listed before getInt reads one, while they all still count as unused.
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre("maxVisits", "rules"));
  EXPECT_EQ(cfg.getInt("maxVisits"), 200);

  std::ostringstream log;
  Logger logger;
  logger.setLogTime(false);
  logger.addOStream(log);
  commandLine.logOverrides(logger);
  // Flags are logged in the order given, but the keys within one flag alphabetically: maxVisits
  // precedes rules although the first flag names rules first. The 100 that a later flag replaced
  // is logged too.
  EXPECT_EQ(log.str(),
            ": Config override: maxVisits = 100\n: Config override: rules = japanese\n"
            ": Config override: maxTime = \n: Config override: maxVisits = 200\n");
}

TEST(CommandLine, OverridesAloneCanBeTheConfiguration) {
  QuorinCommandLine commandLine("");
  commandLine.addConfigFileArg("", "");
  commandLine.addOverrideConfigArg();
  commandLine.parse({"tool", "-config", "", "-override-config", "maxVisits=3"});
  EXPECT_THAT(commandLine.getConfigAllowEmpty().unusedKeys(), ElementsAre("maxVisits"));
  EXPECT_THROW(commandLine.getConfig(), IOError);
}

TEST(CommandLine, LooksForDefaultFilesBesideTheExecutable) {
  const std::string home = Platform::executableDirectory();
  QuorinCommandLine found("");
  found.addConfigFileArg("commands_tests", "");
  found.parse({"tool"});
  EXPECT_EQ(found.getConfigFile(), home + "/commands_tests");

  QuorinCommandLine missing("");
  missing.addConfigFileArg("absent.cfg", "");
  missing.addModelFileArg();
  missing.parse({"tool"});
  // This tells that no -model was given, not that the default exists. parse accepts missing
  // defaults as well, and the error comes only when a path is asked for.
  EXPECT_TRUE(missing.modelFileIsDefault());
  EXPECT_EQ(errorOf([&] { missing.getConfigFile(); }),
            "-config CONFIG_FILE_NAME.cfg was not specified to tell Quorin where to find the config, and default was "
            "not found at " +
                home + "/absent.cfg");
  EXPECT_EQ(errorOf([&] { missing.getModelFile(); }),
            "-model MODELFILENAME.bin.gz was not specified to tell Quorin where to find the neural net model, and "
            "default was not found at " +
                home + "/default_model.bin.gz");
}

}  // namespace
