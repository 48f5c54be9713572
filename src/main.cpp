/*
 * Picks a subcommand by the first argument and turns its outcome into the exit status of the
 * process. The main function prepares the standard streams, answers requests for help itself, and
 * otherwise hands the arguments to the dispatch table. The status that comes back passes through a
 * last check of standard output, unless the subcommand keeps its results in log files. Exceptions
 * end here as a message on standard error and status 1.
 */
#include <algorithm>
#include <functional>
#include <iostream>
#include <string_view>

#include "commands/subcommands.h"
#include "core/errors.h"
#include "core/platform.h"
#include "diagnostics/subcommands.h"

namespace {

// Compared in full and with case, and just with the first argument: "-H" is an unknown subcommand,
// and in "gtp -help" the second word goes to gtp.
constexpr std::string_view HELP_WORDS[] = {"-h", "--h", "-help", "--help", "help"};
// Their standard output repeats what their log files hold, so a reader of it that goes away loses nothing.
constexpr std::string_view SUBCOMMANDS_THAT_LOG_TO_FILES[] = {"selfplay",  "gatekeeper", "match",
                                                              "matchauto", "samplesgfs", "dataminesgfs"};

// This text is kept by hand apart from the table in dispatchSubcommand, which also accepts words
// not listed here, such as matchauto and sandbox. A new subcommand has to be added in both places
// to be documented.
constexpr std::string_view USAGE = R"(
---Common subcommands------------------

gtp : Runs GTP engine that can be plugged into any standard Go GUI for play/analysis.
benchmark : Test speed with different numbers of search threads.
genconfig : User-friendly interface to generate a config with rules and automatic performance tuning.

contribute : Connect to online distributed Quorin training and run perpetually contributing selfplay games.

match : Run self-play match games based on a config, more efficient than gtp due to batching.
version : Print version and exit.

analysis : Runs an engine designed to analyze entire games in parallel.
tuner : (OpenCL only) Run tuning to find and optimize parameters that work on your GPU.

---Selfplay training subcommands---------

selfplay : Play selfplay games and generate training data.
gatekeeper : Poll directory for new nets and match them against the latest net so far.

---Testing/debugging subcommands-------------
evalsgf : Utility/debug tool, analyze a single position of a game from an SGF file.

runtests : Test important board algorithms and datastructures
runnnlayertests : Test a few subcomponents of the current neural net backend

runnnontinyboardtest : Run neural net on a tiny board and dump result to stdout
runnnsymmetriestest : Run neural net on a hardcoded rectangle board and dump symmetries result
runownershiptests : Run neural net search on some hardcoded positions and print avg ownership

runoutputtests : Run a bunch of things and dump details to stdout
runsearchtests : Run a bunch of things using a neural net and dump details to stdout
runsearchtestsv3 : Run a bunch more things using a neural net and dump details to stdout
runsearchtestsv8 : Run a bunch more things using a neural net and dump details to stdout
runselfplayinittests : Run some tests involving selfplay training init using a neural net and dump details to stdout
runsekitrainwritetests : Run some tests involving seki train output

)";

// A process can be started with argc 0, when argv[0] is null and must not be printed; a fixed name
// then stands in.
void printUsage(int argc, const char* const* argv) {
  std::cout << "\nUsage: " << (argc >= 1 ? argv[0] : "./quorin") << " SUBCOMMAND \n" << USAGE << std::endl;
}

int dispatchSubcommand(std::string_view cmd, int argc, const char* const* argv) {
  // The entries share one signature so that a single loop can call them. The lambdas adapt the two
  // that differ: genconfig also needs the program's path, which its Arguments leave out, and
  // sandbox takes nothing.
  const std::pair<std::string_view, std::function<int(const Arguments&)>> subcommands[] = {
      {"analysis", Subcommands::analysis},
      {"benchmark", Subcommands::benchmark},
      {"contribute", Subcommands::contribute},
      {"evalsgf", Subcommands::evalsgf},
      {"gatekeeper", Subcommands::gatekeeper},
      {"genconfig", [argv](const Arguments& args) { return Subcommands::genconfig(args, argv[0]); }},
      {"gtp", Subcommands::gtp},
      {"tuner", Subcommands::tuner},
      {"match", Subcommands::match},
      {"matchauto", Subcommands::matchauto},
      {"selfplay", Subcommands::selfplay},
      {"runtests", Subcommands::runtests},
      {"runnnlayertests", Subcommands::runnnlayertests},
      {"runnnontinyboardtest", Subcommands::runnnontinyboardtest},
      {"runnnsymmetriestest", Subcommands::runnnsymmetriestest},
      {"runownershiptests", Subcommands::runownershiptests},
      {"runoutputtests", Subcommands::runoutputtests},
      {"runsearchtests", Subcommands::runsearchtests},
      {"runsearchtestsv3", Subcommands::runsearchtestsv3},
      {"runsearchtestsv8", Subcommands::runsearchtestsv8},
      {"runselfplayinittests", Subcommands::runselfplayinittests},
      {"runsekitrainwritetests", Subcommands::runsekitrainwritetests},
      {"runnnonmanyposestest", Subcommands::runnnonmanyposestest},
      {"runnnbatchingtest", Subcommands::runnnbatchingtest},
      {"runtinynntests", Subcommands::runtinynntests},
      {"samplesgfs", Subcommands::samplesgfs},
      {"dataminesgfs", Subcommands::dataminesgfs},
      {"trystartposes", Subcommands::trystartposes},
      {"viewstartposes", Subcommands::viewstartposes},
      {"demoplay", Subcommands::demoplay},
      {"printclockinfo", Subcommands::printclockinfo},
      {"sandbox", [](const Arguments&) { return Subcommands::sandbox(); }},
      {"version", Subcommands::version},
  };
  for (const auto& [word, run] : subcommands) {
    // The arguments begin with the subcommand's own word, not the program's path: "quorin gtp -x"
    // passes "gtp" and "-x".
    if (cmd == word) return run(Arguments(argv + 1, argv + argc));
  }
  std::cout << "Unknown subcommand: " << cmd << std::endl;
  printUsage(argc, argv);
  return 1;
}

// Output that did not reach standard output is lost, so the run has failed whatever it returned.
int checkOutputWritten(int status) {
  // Text may still sit in the stream's buffer, so a full disk or closed pipe might show only at
  // this flush. The stream also remembers earlier failed writes, so a loss in the middle of the
  // run is noticed too.
  if (std::cout.flush()) return status;
  std::cerr << "Could not write to standard output" << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Platform::holdStandardStreams();
  // A reader of standard output that goes away, a GUI or a `head`, must not end us with no word: the writes fail
  // instead, and each subcommand says so. A driver goes on to finish its files, as after Ctrl-C has ended a `tee` of
  // its log.
  Platform::ignoreLostReaders();
  // The count is tested first because argv[1] is null when there are no arguments. Asking for
  // help, or giving no subcommand, ends with status 0 if the usage could be written, whereas an
  // unknown word ends with 1.
  if (argc < 2 || std::ranges::count(HELP_WORDS, argv[1]) > 0) {
    printUsage(argc, argv);
    return checkOutputWritten(0);
  }
  try {
    const int status = dispatchSubcommand(argv[1], argc, argv);
    // If standard output fails but the subcommand returns 0, gtp ends with 1 while match still
    // ends with 0.
    return std::ranges::count(SUBCOMMANDS_THAT_LOG_TO_FILES, argv[1]) > 0 ? status : checkOutputWritten(status);
  } catch (const OutputLost& error) {
    // Handlers are tried from the top, so lost output is reported by its own message without the
    // prefix used below.
    std::cerr << error.what() << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "Uncaught exception: " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "Uncaught exception that is not a std::exception... exiting due to unknown error" << std::endl;
  }
  // Reached from the handlers alone. The run has already failed, so standard output needs no
  // further check.
  return 1;
}
