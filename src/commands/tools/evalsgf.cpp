/*
 * Sets up a position from an SGF file and prints an analysis of it, either from a single network
 * evaluation or from a full search. The command line fills one Options object, which the later
 * steps only read. The position is built before the network is loaded, because its board size is
 * needed for that, and it is built again if the network cannot play under the rules of the record.
 * In a search run, the position and the requested branch are logged first, then the search runs,
 * and its reports and tree follow.
 */
#include <cmath>
#include <iostream>
#include <sstream>

#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/tools/root_reports.h"
#include "core/clock_timer.h"
#include "core/global.h"
#include "core/logger.h"
#include "fileio/compact_sgf.h"
#include "nn/nn_evaluator.h"
#include "play/evaluator_stats.h"
#include "play/game_position.h"
#include "play/play_utils.h"
#include "play/setup.h"
#include "search/async_bot.h"

namespace {

// Valid numbers of visits and threads start at 1, so -1 can stand for a flag that was not given.
// Typing -1 on the command line has the same effect as leaving the flag out.
constexpr int FROM_CONFIG = -1;
constexpr int PRINTED_PV_LEN = 25;
constexpr int LEAD_VISITS = 20;

// An alias has a field of its own so that mergeAlias can tell when both spellings were used. After
// the merge only the main field counts.
struct Options {
  std::string sgfFile;
  int moveNum = 0;
  std::string branch;
  std::string branchAlias;
  std::string extraMoves;
  std::string extraMovesAlias;
  std::string hintLoc;
  int visits = FROM_CONFIG;
  int threads = FROM_CONFIG;
  // Zero and negative numbers are valid komi values, so no number is free to mean that the flag
  // was not given.
  std::optional<float> komi;
  bool printOwnership = false;
  bool printRootNNValues = false;
  bool printPolicy = false;
  bool printLogPolicy = false;
  bool printDirichletShape = false;
  bool printScoreNow = false;
  bool printRootEndingBonus = false;
  bool printLead = false;
  int printMaxDepth = 1;
  bool rawNN = false;
};

// The command line receives pointers to the fields and fills them in when it parses, so the
// options must still exist at that point.
void addFlags(QuorinCommandLine& commandLine, Options& options) {
  const std::string moves = "MOVE MOVE ...";
  commandLine.addConfigFileArg("", "gtp_example.cfg");
  commandLine.addModelFileArg();
  commandLine.addPositional(&options.sgfFile, "FILE", "Sgf file to analyze");
  commandLine.addRequired(&options.moveNum, "move-num", "MOVENUM", "Sgf move num to analyze, 1-indexed", 'm');
  commandLine.setShortUsageArgLimit();
  commandLine.addOverrideConfigArg();
  commandLine.addOptional(&options.branch, "print-branch", moves, "Move branch in search tree to print");
  commandLine.addOptional(&options.branchAlias, "print", moves, "Alias for -print-branch", 'p');
  commandLine.addOptional(&options.extraMoves, "extra-moves", moves, "Extra moves to force-play before doing search");
  commandLine.addOptional(&options.extraMovesAlias, "extra", moves, "Alias for -extra-moves", 'e');
  commandLine.addOptional(&options.hintLoc, "hint-loc", "MOVE", "Hint loc");
  commandLine.addOptional(&options.visits, "visits", "VISITS", "Set the number of visits", 'v');
  commandLine.addOptional(&options.threads, "threads", "THREADS", "Set the number of threads", 't');
  commandLine.addOptional(&options.komi, "override-komi", "KOMI", "Artificially set komi");
  commandLine.addSwitch(&options.printOwnership, "print-ownership", "Print ownership");
  commandLine.addSwitch(&options.printRootNNValues, "print-root-nn-values", "Print root nn values");
  commandLine.addSwitch(&options.printPolicy, "print-policy", "Print policy");
  commandLine.addSwitch(&options.printLogPolicy, "print-log-policy", "Print log policy");
  commandLine.addSwitch(&options.printDirichletShape, "print-dirichlet-shape", "Print dirichlet shape");
  commandLine.addSwitch(&options.printScoreNow, "print-score-now", "Print score now");
  commandLine.addSwitch(&options.printRootEndingBonus, "print-root-ending-bonus", "Print root ending bonus now");
  commandLine.addSwitch(&options.printLead, "print-lead", "Compute and print lead");
  commandLine.addOptional(&options.printMaxDepth, "print-max-depth", "DEPTH", "How deep to print");
  commandLine.addSwitch(&options.rawNN, "raw-nn", "Perform single raw neural net eval");
}

// False, after a message, if both flags were given.
bool mergeAlias(std::string& value, const std::string& aliasValue, const char* flagNames) {
  // An empty string stands for a flag that was not given, so a flag with an empty value counts as
  // absent.
  if (!value.empty() && !aliasValue.empty()) {
    std::cerr << "Error: " << flagNames << " both specified" << std::endl;
    return false;
  }
  if (value.empty()) value = aliasValue;
  return true;
}

// The board is printed as it stands before the move, since the callers stop without playing it.
void reportIllegalMove(const char* description, const Board& board, Move move) {
  std::cerr << board << "\n"
            << description << " move for " << PlayerIO::colorToChar(move.pla) << ": "
            << Location::toString(move.loc, board) << std::endl;
}

// Stops before the first move that is illegal, and returns it.
std::optional<Move> playWhileLegal(GamePosition& position, const std::vector<Loc>& moves) {
  for (Loc loc : moves) {
    // Each move is tried for the side to move, so the colours follow the position and are not part
    // of the list. The legal moves before a bad one stay on the position, which lets the caller
    // show the board where the sequence broke off.
    if (!position.isLegal(loc)) return Move{loc, position.pla};
    position.play(loc);
  }
  return std::nullopt;
}

// Builds the position from the start in a fixed order: the initial stones under the given rules,
// the komi, the moves of the record and then the extra moves. It leaves the record and the options
// unchanged, so evaluate can call it a second time with other rules.
GamePosition setupEvalSgfPosition(const CompactSgf& sgf, const Rules& rules, const Options& options) {
  GamePosition position;
  sgf.setupInitialBoardAndHist(rules, position.board, position.pla, position.hist);
  if (options.komi) {
    // The limit itself is allowed in both directions: a 19 x 19 board accepts -361 to 361.
    if (std::abs(*options.komi) > static_cast<float>(position.boardArea())) {
      throw StringError("Invalid komi, greater than the area of the board");
    }
    position.hist.setKomi(*options.komi);
  }

  const std::string request = "Move num " + std::to_string(options.moveNum) + " requested but ";
  if (options.moveNum < 0) throw StringError(request + "must be non-negative");
  // A number equal to the length of the record is valid and gives its final position, while 0
  // gives the starting position. For a record of 200 moves, 200 passes and 201 throws.
  if (options.moveNum > std::ssize(sgf.moves)) {
    throw StringError(request + "sgf has only " + std::to_string(sgf.moves.size()));
  }
  sgf.playMovesTolerant(position.board, position.pla, position.hist, options.moveNum, /*preventEncore=*/false);

  // The extra moves go on from the side to move after the chosen move of the record. With Black to
  // move, the first is Black's and the second is White's.
  if (const auto illegal = playWhileLegal(position, Location::parseSequence(options.extraMoves, position.board))) {
    reportIllegalMove("Extra illegal", position.board, *illegal);
    throw StringError("Illegal extra move");
  }
  return position;
}

// Starts from the config and lets the command line replace the visits and the threads. A value
// from the command line is checked here, and a bad one throws before the network is loaded.
SearchParams loadSearchParams(const ConfigParser& cfg, const Options& options, Logger& logger) {
  SearchParams params = Setup::loadSingleParams(cfg, Setup::MODE_GTP);
  if (options.visits == FROM_CONFIG) {
    logger.write("No max visits specified on cmdline, using defaults in " + cfg.getFileName());
  } else {
    if (options.visits < 1) throw StringError("maxVisits: invalid value");
    // Both limits take the new value, so that a lower playout limit from the config does not stay
    // in force beside it.
    params.maxVisits = params.maxPlayouts = options.visits;
  }
  if (options.threads == FROM_CONFIG) {
    logger.write("No num threads specified on cmdline, using defaults in " + cfg.getFileName());
  } else {
    // The value for a missing flag was dealt with above, so 0 and the other negative numbers end
    // up here as errors.
    if (options.threads < 1 || options.threads > Setup::MAX_SEARCH_THREADS) {
      throw StringError("numThreads: invalid value");
    }
    params.numSearchThreads = options.threads;
  }
  return params;
}

void printBoard(std::ostream& out, const GamePosition& position) {
  Board::printBoard(out, position.board, Board::NULL_LOC, &position.hist.moveHistory);
}

void printPosition(std::ostream& out, const GamePosition& position) {
  out << "Rules: " << position.hist.rules << "\nEncore phase " << position.hist.encorePhase << "\n";
  printBoard(out, position);
}

void printRawEvaluation(NNEvaluator& nnEval, const SearchParams& params, const GamePosition& position) {
  NNResultBuf buf;
  // The cache is skipped so that the network really runs for this position, and the ownership map
  // is requested as part of the result that is printed below.
  nnEval.evaluate(position.board, position.hist, position.pla,
                  {.drawEquivalentWinsForWhite = params.drawEquivalentWinsForWhite}, buf, /*skipCache=*/true,
                  /*includeOwnerMap=*/true);
  printPosition(std::cout, position);
  buf.result->debugPrint(std::cout, position.board);
}

// Logs the position and the end of the branch, if there is one. False, after a message, if the branch is illegal.
bool logPositionAndBranch(const GamePosition& position, const std::vector<Loc>& branch, Logger& logger) {
  // The branch is played on a copy, because the position itself is still needed as the root of the
  // search and for the lead.
  GamePosition branchEnd = position;
  if (const auto illegal = playWhileLegal(branchEnd, branch)) {
    // The copy has stopped just before the illegal move, so its board shows where the branch
    // fails.
    reportIllegalMove("Branch Illegal", branchEnd.board, *illegal);
    return false;
  }
  std::ostringstream text;
  printPosition(text, position);
  // Without a branch the copy equals the position, and a second board would only repeat the first.
  if (!branch.empty()) printBoard(text, branchEnd);
  logger.write(text.str() + "\n");
  return true;
}

// What comes from the network alone goes straight to the console, and the rest to `log`.
void printRequestedReports(std::ostream& log, const Search& search, const Options& options, Player perspective) {
  if (options.printOwnership) {
    log << "Ownership map (ROOT position):\n";
    search.printRootOwnershipMap(log, perspective);
  }
  // If the root has no network output, the four reports below are left out without a message.
  if (const auto output = search.getRootNNOutput()) {
    if (options.printRootNNValues) RootReports::printNNValues(std::cout, *output);
    if (options.printPolicy) RootReports::printPolicy(std::cout, *output);
    if (options.printLogPolicy) RootReports::printLogPolicy(std::cout, *output);
    if (options.printDirichletShape) RootReports::printDirichletShape(std::cout, *output);
  }
  if (options.printScoreNow) {
    log << "Score now (ROOT position):\n";
    RootReports::printScoreNow(log, search.getRootBoard(), search.getRootHist());
  }
  if (options.printRootEndingBonus) {
    log << "Ending bonus (ROOT position)\n";
    search.printRootEndingScoreValueBonus(log);
  }
}

// Searches from the position that the caller has already set on the bot. The returned move is
// ignored, since the results are read from the search tree afterwards.
void searchAndLog(AsyncBot& bot, const Options& options, const TreePrintOptions& treeOptions, Player perspective,
                  Logger& logger) {
  const Search& search = bot.getSearch();
  const ClockTimer timer;
  // The evaluator's counts are reset so that the statistics printed below belong to this search
  // and not to earlier evaluations.
  search.getNNEvaluator().clearStats();
  bot.genMoveSynchronous(search.getRootPla(), TimeControls());

  // The reports are gathered here and reach the logger as one message, after those that go
  // straight to the console.
  std::ostringstream text;
  printRequestedReports(text, search, options, perspective);
  text << "Time taken: " << timer.getSeconds() << "\nRoot visits: " << search.getRootVisits() << "\n";
  EvaluatorStats::print(search.getNNEvaluator(), text);
  text << "PV: ";
  search.printPV(text, search.getRootNode(), PRINTED_PV_LEN);
  text << "\nTree:\n";
  search.printTree(text, search.getRootNode(), treeOptions, perspective);
  logger.write(text.str());
}

void printLead(AsyncBot& bot, const GamePosition& position, Logger& logger) {
  // The bot's own search acts as the judge, with 20 visits for each of its searches. For this
  // reason evaluate asks for the lead only after the main search has been reported.
  const PlayUtils::KomiJudges judges{.botB = bot.getSearchStopAndWait(), .numVisits = LEAD_VISITS, .logger = logger};
  const float lead = PlayUtils::computeLead(judges, position.board, position.hist, position.pla);
  std::cout << "LEAD: " << lead << std::endl;
}

// The rules that the network plays under in place of the record's, if they differ.
std::optional<Rules> substituteRules(const NNEvaluator& nnEval, const Rules& rules) {
  bool isSupported = true;
  // The call reports through its second argument whether the rules can be used as they are. Only
  // when they cannot does the returned set matter.
  const Rules supported = nnEval.getSupportedRules(rules, isSupported);
  if (isSupported) return std::nullopt;
  std::cout << "Warning: Rules " << rules << " from sgf not supported by neural net, using " << supported << " instead"
            << std::endl;
  return supported;
}

int evaluate(const Options& options, const ConfigParser& cfg, const std::string& modelFile) {
  const Player perspective = Setup::parseReportAnalysisWinratesAs(cfg, P_BLACK);
  const CompactSgf sgf = CompactSgf::loadFile(options.sgfFile);
  const Rules rules = sgf.getRulesOrWarn(Rules(), [](const std::string& text) { std::cout << text << std::endl; });
  // A bad move number, komi or extra move throws here, before time is spent on loading the
  // network.
  GamePosition position = setupEvalSgfPosition(sgf, rules, options);
  // The moves of the branch are read against this board. They stay valid if the position is
  // rebuilt below, because other rules do not change the size of the board.
  const TreePrintOptions treeOptions =
      TreePrintOptions().withMaxDepth(options.printMaxDepth).withBranch(position.board, options.branch);

  Logger logger;
  logger.setLogToStdout(true);
  logger.write("Engine starting...");
  const SearchParams params = loadSearchParams(cfg, options, logger);
  Rand seedRand;
  const std::string searchSeed = Setup::loadSearchRandSeed(cfg, seedRand);
  Setup::initializeSession(cfg);
  // The board size of the position is passed as the default size of the network's input, which is
  // why the position has to exist by now.
  const auto nnEval = Setup::initializeNNEvaluator({.name = modelFile, .file = modelFile}, cfg, logger, seedRand,
                                                   {.expectedConcurrentEvals = params.numSearchThreads,
                                                    .defaultNNXLen = position.board.x_size,
                                                    .defaultNNYLen = position.board.y_size});
  logger.write("Loaded neural net");
  // The rules take part in the set-up and in the replay of the moves, so the whole position is
  // built again instead of being given new rules at the end. The komi from the command line is
  // applied again on the way and still wins over that of the substitute rules.
  if (const auto substitute = substituteRules(*nnEval, position.hist.rules)) {
    position = setupEvalSgfPosition(sgf, *substitute, options);
  }
  // The parameters, the seed and the network settings have been read from the config by now, so
  // their keys do not count as unused.
  cfg.warnUnusedKeys(std::cerr, &logger);

  // A raw evaluation needs no bot and ends here. The hint, the branch and the search reports play
  // no part in it.
  if (options.rawNN) {
    printRawEvaluation(*nnEval, params, position);
    return 0;
  }
  AsyncBot bot(params, *nnEval, logger, searchSeed);
  Search& search = bot.getSearchStopAndWait();
  search.setPosition(position.pla, position.board, position.hist);
  if (!options.hintLoc.empty()) search.setRootHintLoc(Location::ofString(options.hintLoc, position.board));
  // An illegal branch ends the run with exit code 1 before any time goes into the search.
  if (!logPositionAndBranch(position, treeOptions.branch, logger)) return 1;
  searchAndLog(bot, options, treeOptions, perspective, logger);
  if (options.printLead) printLead(bot, position, logger);
  return 0;
}

}  // namespace

int Subcommands::evalsgf(const Arguments& args) {
  Options options;
  QuorinCommandLine commandLine("Run a search on a position from an sgf file, for debugging.");
  addFlags(commandLine, options);
  commandLine.parse(args);
  const std::string modelFile = commandLine.getModelFile();
  // The aliases are merged before evaluate, which reads only the main fields. Giving both
  // spellings of a flag ends the run with exit code 1, before the config or the record is used.
  if (!mergeAlias(options.branch, options.branchAlias, "-print-branch and -print")) return 1;
  if (!mergeAlias(options.extraMoves, options.extraMovesAlias, "-extra-moves and -extra")) return 1;
  return evaluate(options, commandLine.getConfig(), modelFile);
}
