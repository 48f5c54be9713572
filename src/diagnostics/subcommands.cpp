/*
 * Runs the diagnostic subcommands: each one checks its words, builds the shared lookup tables,
 * runs its checks and turns the outcome into an exit code. Most go through runWithWords, directly
 * or by way of the two helpers that turn words into a TestModel; those that ignore their words use
 * runWithTables. Both end in runOnTables, which frees the score tables and flushes standard
 * output. The tables must exist before any check that uses them, and the words are converted only
 * after their number has been accepted, so the checks can index them directly.
 */
#include "diagnostics/subcommands.h"

#include <functional>
#include <iostream>

#include "core/config_parser.h"
#include "core/errors.h"
#include "core/global.h"
#include "core/rand.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/common/evaluators.h"
#include "diagnostics/core/core_checks.h"
#include "diagnostics/inputs/input_checks.h"
#include "diagnostics/nn/evaluation_checks.h"
#include "diagnostics/nn/layer_checks.h"
#include "diagnostics/nn/tiny_model_check.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/search/search_checks.h"
#include "diagnostics/sgf/sgf_checks.h"
#include "diagnostics/training/training_checks.h"
#include "nn/score_value.h"

namespace {

// How many words a subcommand takes after its own, and what it says to any other number.
struct Usage {
  // Both bounds are inclusive and leave out args[0], the subcommand's own word: a limit of 4 means
  // args has 5 entries.
  size_t minWords;
  size_t maxWords;
  // Printed to standard error, which keeps it out of the output that is stored for comparison.
  const char* line;
};

constexpr Usage MODEL_ONLY = {1, 1, "Must supply exactly one argument: MODEL_FILE"};
constexpr Usage CONFIG_AND_MODEL = {2, 2, "Must supply exactly two arguments: GTP_CONFIG MODEL_FILE"};
constexpr Usage MODEL_AND_FLAGS = {4, 4, "Must supply exactly four arguments: MODEL_FILE INPUTSNHWC CUDANHWC FP16"};
constexpr Usage MODEL_AND_SYMMETRY = {
    5, 5, "Must supply exactly five arguments: MODEL_FILE INPUTSNHWC CUDANHWC SYMMETRY FP16"};
// The sixth word is optional, so code using this must test args.size() before reading args[6].
constexpr Usage MODEL_SYMMETRY_AND_FILE = {
    5, 6, "Must supply five or six arguments: MODEL_FILE INPUTSNHWC CUDANHWC SYMMETRY FP16 [COMPARISONFILE]"};

// The hash table serves board positions and the score tables serve score values. Only the latter
// are released again, in runOnTables.
void initTables() {
  Board::initHash();
  ScoreValue::initTables();
}

// Expects initTables to have run already. The score tables are freed once the checks return, so
// nothing the checks leave behind may use them later. An exception from a check goes straight to
// the caller instead of becoming an exit code.
int runOnTables(const std::function<void()>& checks) {
  checks();
  ScoreValue::freeTables();
  // The output is kept for later comparisons, so one that is cut short is a failure.
  if (!std::cout.flush()) throw IOError("Could not write to standard output");
  return 0;
}

// For subcommands that take no notice of their words, so there is nothing to refuse before the
// tables are built.
int runWithTables(const std::function<void()>& checks) {
  initTables();
  return runOnTables(checks);
}

// The search checks build the tables even for words they then refuse.
enum class Tables { AFTER_THE_WORDS, BEFORE_THE_WORDS };

// Returns 1 with the usage line if the number of words is out of range, without running the
// checks; otherwise it returns what runOnTables returns. The checks may therefore read args[1] up
// to args[minWords] without testing the size, but must test for anything beyond that.
int runWithWords(const Arguments& args, const Usage& usage, const std::function<void()>& checks,
                 Tables tables = Tables::AFTER_THE_WORDS) {
  // Exactly one of the two initTables calls runs for accepted words, depending on this choice.
  if (tables == Tables::BEFORE_THE_WORDS) initTables();
  // The subtraction is unsigned: an empty args would wrap to the largest size_t, exceed maxWords
  // and be refused with the usage line.
  const size_t numWords = args.size() - 1;
  if (numWords < usage.minWords || numWords > usage.maxWords) {
    std::cerr << usage.line << std::endl;
    return 1;
  }
  if (tables == Tables::AFTER_THE_WORDS) initTables();
  return runOnTables(checks);
}

// Builds the model description from words 1 to 4 and passes it on. The conversion sits inside the
// callback so that it happens after the word count is accepted; capturing by reference is fine
// because the callback runs before this function returns.
int runWithModelAndFlags(const Arguments& args, const std::function<void(const TestModel& model)>& checks,
                         Tables tables = Tables::AFTER_THE_WORDS) {
  return runWithWords(
      args, MODEL_AND_FLAGS,
      [&] {
        // Braced initializers are evaluated from left to right, so with several bad flags the
        // leftmost is converted, and reported, first.
        checks({args[1], Global::stringToBool(args[2]), Global::stringToBool(args[3]), Global::stringToBool(args[4])});
      },
      tables);
}

using ChecksWithSymmetry = std::function<void(const TestModel& model, int symmetry)>;

// For the subcommands whose words begin as those of MODEL_AND_SYMMETRY. The first bad word is the one reported.
int runWithModelAndSymmetry(const Arguments& args, const Usage& usage, const ChecksWithSymmetry& checks,
                            Tables tables = Tables::AFTER_THE_WORDS) {
  // The usage passed in must require at least five words, because the callback reads up to args[5]
  // without a test.
  return runWithWords(
      args, usage,
      [&] {
        // Only the first three members are filled here. The FP16 flag is the fifth word, behind
        // the symmetry, and setting it in the braces would convert it before the symmetry and
        // change which bad word is reported.
        TestModel model = {args[1], Global::stringToBool(args[2]), Global::stringToBool(args[3])};
        const int symmetry = Global::stringToInt(args[4]);
        model.useFP16 = Global::stringToBool(args[5]);
        checks(model, symmetry);
      },
      tables);
}

}  // namespace

// All the checks share one set of tables. The basic helpers are checked first, then boards and
// rules, then the SGF replay that builds on them. The closing message is reached only after every
// check above it has returned.
int Subcommands::runtests(const Arguments&) {
  return runWithTables([] {
    BSearch::runTests();
    Rand::runTests();
    FancyMath::runTests();
    ComputeElos::runTests();

    runBoardIOTests();
    runBoardBasicTests();
    runBoardAreaTests();
    runRulesTests();
    runBoardUndoTests();
    runBoardHandicapTest();
    runBoardStressTests();
    runSgfTests();

    std::cout << "All tests passed" << std::endl;
  });
}

// This one reports through its result instead of through runOnTables, so success has to be turned
// into exit code 0. It builds no tables here.
int Subcommands::runnnlayertests(const Arguments&) {
  return runNNLayerTests() ? 0 : 1;
}

int Subcommands::runnnontinyboardtest(const Arguments& args) {
  return runWithModelAndSymmetry(args, MODEL_AND_SYMMETRY, runNNOnTinyBoardTest);
}

int Subcommands::runnnsymmetriestest(const Arguments& args) {
  return runWithModelAndFlags(args, runNNSymmetriesTest);
}

// The order of the words follows the usage line: the config is args[1] and the model is args[2].
int Subcommands::runownershiptests(const Arguments& args) {
  return runWithWords(args, CONFIG_AND_MODEL, [&] { runOwnershipTests(args[1], args[2]); });
}

// Prints text meant to be kept and compared, so reordering these calls changes the output even if
// every check still behaves the same.
int Subcommands::runoutputtests(const Arguments&) {
  return runWithTables([] {
    runNNInputsTests();
    runNeuralnetlessSearchTests();
    runTrainingWriteTests();
    runTimeControlsTests();
    runScoreAndUtilityTests();
    runBasicSymmetryTests();
    runNNSymmetryCopyTests();
    runSgfFileTests();
  });
}

// Asks for the tables before the words are counted; the two versioned search subcommands below do
// the same.
int Subcommands::runsearchtests(const Arguments& args) {
  return runWithModelAndSymmetry(args, MODEL_AND_SYMMETRY, runSearchTests, Tables::BEFORE_THE_WORDS);
}

int Subcommands::runsearchtestsv3(const Arguments& args) {
  return runWithModelAndSymmetry(args, MODEL_AND_SYMMETRY, runSearchTestsV3, Tables::BEFORE_THE_WORDS);
}

int Subcommands::runsearchtestsv8(const Arguments& args) {
  return runWithModelAndFlags(args, runSearchTestsV8, Tables::BEFORE_THE_WORDS);
}

// Both groups run inside one callback, so they share the tables, which are freed only after the
// second has finished.
int Subcommands::runselfplayinittests(const Arguments& args) {
  return runWithWords(args, MODEL_ONLY, [&] {
    runSelfplayInitTests(args[1]);
    runMoreSelfplayTests(args[1]);
  });
}

int Subcommands::runsekitrainwritetests(const Arguments& args) {
  return runWithWords(args, MODEL_ONLY, [&] { runSekiTrainWriteTests(args[1]); });
}

// With six words args has 7 entries and args[6] is the comparison file; with five words an empty
// string is passed in its place. The size test is needed because runWithWords accepts both counts.
int Subcommands::runnnonmanyposestest(const Arguments& args) {
  return runWithModelAndSymmetry(args, MODEL_SYMMETRY_AND_FILE, [&](const TestModel& model, int symmetry) {
    runNNOnManyPosesTest(model, symmetry, args.size() > 6 ? args[6] : "");
  });
}

int Subcommands::runnnbatchingtest(const Arguments& args) {
  return runWithModelAndFlags(args, runNNBatchingTest);
}

// The usage is a temporary, which lives until the whole call is over and so outlasts its use. The
// logger belongs to the callback and is gone before the score tables are freed.
int Subcommands::runtinynntests(const Arguments& args) {
  return runWithWords(args, {1, 1, "Must supply exactly one arguments: TMPDIR"}, [&] {
    TestLogger logger;
    runTinyModelTest(args[1], logger, makeTinyModelConfig());
  });
}

// Takes no words and builds no tables, so code put here that needs boards or score values must
// call initTables first.
int Subcommands::sandbox() {
  std::cout << "Done" << std::endl;
  return 0;
}
