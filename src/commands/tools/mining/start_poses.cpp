// trystartposes and viewstartposes.
#include <algorithm>
#include <deque>
#include <functional>
#include <iostream>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/tools/mining/position_search.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "fileio/position_sample.h"
#include "game/location.h"
#include "nn/nn_evaluator.h"
#include "nn/score_value.h"
#include "play/play_utils.h"
#include "play/setup.h"
#include "search/async_bot.h"

namespace {

// Views into the text, one for each piece between line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  // For the text a, newline, newline, b the pieces are a, an empty one, and b. A newline at the
  // very end adds no empty piece, since the start then equals the size and the loop stops.
  for (size_t start = 0; start < text.size();) {
    // Without a further newline find gives npos, which the minimum turns into the end of the text.
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The well-formed samples of some files. They are kept as text and parsed again when used, since a board takes ten
// times the room of its line.
class SampleList {
 public:
  // Parses each line once just to check it, so a malformed one is reported and dropped here, and
  // later indexing meets only lines that have parsed.
  SampleList(const std::vector<std::string>& files, const std::function<void(const std::string&)>& reportError) {
    for (const std::string& file : files) {
      // The views point into the stored string, so the text has to be placed in texts_ before it
      // is split.
      for (const std::string_view line : linesOf(texts_.emplace_back(Global::readFile(file)))) {
        if (std::ranges::all_of(line, Global::isWhitespace)) continue;
        try {
          parse(line);
          lines_.push_back(line);
        } catch (const StringError& error) {
          reportError(std::string("ERROR parsing startpos:") + error.what());
        }
      }
    }
  }
  // A copy's views would still point into the texts of the original.
  SampleList(const SampleList&) = delete;
  SampleList& operator=(const SampleList&) = delete;

  size_t size() const { return lines_.size(); }
  Sgf::PositionSample operator[](size_t idx) const { return parse(lines_[idx]); }

 private:
  static Sgf::PositionSample parse(std::string_view line) {
    return Sgf::PositionSample::ofJsonLine(Global::trim(line));
  }

  // A deque leaves its elements in place when it grows at the end. A vector might move the
  // strings, and the views into a short one, whose characters can lie inside the string object,
  // would dangle.
  std::deque<std::string> texts_;
  // One view for each accepted line, across all the files, so an index is not a line number in a
  // file.
  std::vector<std::string_view> lines_;
};

struct Selection {
  std::vector<std::string> files;
  double minWeight = 0.0;
};

// Replays the sample's moves on its starting board. The side to move is the opponent of whoever
// moved last, or the sample's own next player if there are no moves.
GamePosition setUp(const Sgf::PositionSample& sample, const Rules& rules) {
  GamePosition position = GamePosition::startingAt(sample.board, sample.nextPla, rules);
  position.hist.setInitialTurnNumber(sample.initialTurnNumber);
  for (const auto& [loc, pla] : sample.moves) {
    // A refused move throws, and neither trySamples nor viewSamples catches it, so it ends their
    // loop over the samples.
    if (!position.hist.makeBoardMoveTolerant(position.board, loc, pla)) {
      throw StringError("Illegal move in startpos: " + sample.toJsonLine());
    }
    position.pla = opponentOf(pla);
  }
  return position;
}

void printTree(const Search& search) {
  search.printTree(std::cout, search.getRootNode(), TreePrintOptions(), P_WHITE);
}

// Reads what the last search left behind, so a search must have run, and its results must be
// printed before the next one starts.
void printBoardAndTree(Search& search) {
  Board::printBoard(std::cout, search.getRootBoard(), search.getChosenMoveLoc(), &search.getRootHist().moveHistory);
  printTree(search);
  std::cout << std::endl;
}

// Expects the search to have just finished on this same position, because its chosen move is
// compared with the hint.
void tryHint(Loc hintLoc, const GamePosition& position, Search& search, Logger& logger) {
  std::cout << "There was a hintpos " << Location::toString(hintLoc, position.board);
  if (hintLoc == search.getChosenMoveLoc()) {
    std::cout << ", but it was the chosen move\n" << std::endl;
  } else if (!position.isLegal(hintLoc)) {
    std::cout << ", but it is illegal\n" << std::endl;
  } else {
    std::cout << ", re-searching after playing it: " << std::endl;
    // Reuses the same search object, so the caller has to print the first result before it calls
    // this method.
    searchPositionForRootValues(search, logger, position, {.afterMove = hintLoc});
    printBoardAndTree(search);
  }
}

void trySamples(const Selection& selection, const std::string& modelFile, const ConfigParser& cfg, Logger& logger) {
  Rand rand;
  const SearchParams params = loadMiningParams(cfg);
  const auto nnEval = loadMiningEvaluator(
      modelFile, cfg, logger, rand, {.mode = Setup::MODE_ANALYSIS, .expectedConcurrentEvals = params.numSearchThreads});
  const SampleList samples(selection.files, [&](const std::string& message) { logger.write(message); });
  // Declared after the evaluator that it uses, so it is destroyed first.
  const std::unique_ptr<Search> search = Search::create(params, *nnEval, Global::uint64ToString(rand.nextUInt64()));

  for (size_t i = 0; i < samples.size(); i++) {
    const Sgf::PositionSample sample = samples[i];
    // A weight equal to the minimum is kept.
    if (sample.weight < selection.minWeight) continue;
    // The rules are drawn anew for each sample, so two samples with the same board may be searched
    // under different ones.
    GamePosition position = setUp(sample, PlayUtils::genRandomRules(rand));
    // The fair komi depends on the rules and the position, so it is settled after both and before
    // the search that is printed.
    makeKomiEven(*search, logger, position, rand);
    searchPositionForRootValues(*search, logger, position);

    std::cout << "Searching startpos: \nWeight: " << sample.weight << "\n"
              << search->getRootHist().rules.toString() << "\n";
    printBoardAndTree(*search);
    if (sample.hintLoc != Board::NULL_LOC) tryHint(sample.hintLoc, position, *search, logger);
  }
}

// Without a bot, nothing is searched.
void viewSamples(const Selection& selection, const Rules& rules, AsyncBot* bot, Logger& logger, Rand& rand) {
  const SampleList samples(selection.files, [](const std::string& message) { std::cout << message << std::endl; });
  for (size_t i = 0; i < samples.size(); i++) {
    const Sgf::PositionSample sample = samples[i];
    if (sample.weight < selection.minWeight) continue;
    GamePosition position = setUp(sample, rules);
    // The index starts at 0 and also counts samples skipped for their weight, so the numbers shown
    // can have gaps.
    std::cout << "StartPos: " << i << "/" << samples.size() << "\n"
              << "Next pla: " << PlayerIO::playerToString(position.pla) << "\n"
              << "Weight: " << sample.weight << "\n"
              << "HintLoc: " << Location::toString(sample.hintLoc, position.board) << "\n";
    Board::printBoard(std::cout, position.board, sample.hintLoc, &position.hist.moveHistory);
    std::cout << std::endl;
    if (bot == nullptr) continue;

    // The previous sample's hint must not steer the search for this one's komi.
    Search& search = bot->getSearchStopAndWait();
    search.setRootHintLoc(Board::NULL_LOC);
    makeKomiEven(search, logger, position, rand);
    search.setPosition(position.pla, position.board, position.hist);
    // Set only once the komi is settled, so the hint affects just the search whose tree is
    // printed.
    search.setRootHintLoc(sample.hintLoc);
    bot->genMoveSynchronous(position.pla, TimeControls());
    printTree(bot->getSearch());
  }
}

void viewAndSearchSamples(const Selection& selection, const std::string& modelFile, const ConfigParser& cfg,
                          Logger& logger, Rand& rand) {
  const Rules rules = Setup::loadSingleRules(cfg);
  const SearchParams params = Setup::loadSingleParams(cfg, Setup::MODE_GTP);
  const auto nnEval = loadMiningEvaluator(
      modelFile, cfg, logger, rand, {.mode = Setup::MODE_GTP, .expectedConcurrentEvals = params.numSearchThreads});
  const std::string seed = Setup::loadSearchRandSeed(cfg, rand);
  AsyncBot bot(params, *nnEval, logger, seed);
  viewSamples(selection, rules, &bot, logger, rand);
}

}  // namespace

int Subcommands::trystartposes(const Arguments& args) {
  // The board hashes and score tables have to be ready before any board is set up or searched.
  Board::initHash();
  ScoreValue::initTables();
  Selection selection;
  QuorinCommandLine commandLine("Try running searches starting from startposes");
  addEngineFlags(commandLine);
  commandLine.addRequired(&selection.files, "startposes", "DIR", "Startposes file");
  commandLine.addOptional(&selection.minWeight, "min-weight", "WEIGHT", "Minimum weight of startpos to try");
  commandLine.parse(args);
  const std::string modelFile = commandLine.getModelFile();
  const ConfigParser cfg = commandLine.getConfig();

  Logger logger;
  logger.setLogToStdout(true);
  trySamples(selection, modelFile, cfg, logger);
  // The evaluator and the search were local to trySamples and are gone by now, so the tables
  // outlive them.
  ScoreValue::freeTables();
  return 0;
}

int Subcommands::viewstartposes(const Arguments& args) {
  Board::initHash();
  ScoreValue::initTables();
  Selection selection;
  QuorinCommandLine commandLine("View startposes");
  addEngineFlags(commandLine);
  commandLine.addRequired(&selection.files, "start-poses-file", "DIR", "Startposes file");
  commandLine.addOptional(&selection.minWeight, "min-weight", "WEIGHT", "Min weight of startpos to view");
  commandLine.parse(args);
  const ConfigParser cfg = commandLine.getConfigAllowEmpty();

  Rand rand;
  Logger logger;
  logger.setLogToStdout(true);
  // Without a config file the samples are only shown, under default rules, and no model file is
  // asked for.
  if (cfg.getFileName().empty()) {
    viewSamples(selection, Rules(), nullptr, logger, rand);
  } else {
    viewAndSearchSamples(selection, commandLine.getModelFile(), cfg, logger, rand);
  }
  ScoreValue::freeTables();
  return 0;
}
