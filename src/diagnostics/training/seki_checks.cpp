/*
 * Shows how seki positions are recorded and judged. Two finished game records are replayed under
 * six rule sets each, continued for at most one move, and printed as training rows. Then one
 * search bot estimates ownership and stone status on fixed boards, printed as a grid and as
 * percentages. Everything runs on one evaluator, so the order of the calls is the order of the
 * output.
 */
#include <iostream>

#include "diagnostics/common/printing.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/training/selfplay_harness.h"
#include "diagnostics/training/training_checks.h"
#include "diagnostics/training/training_data.h"
#include "fileio/compact_sgf.h"
#include "play/play_utils.h"

namespace {

using namespace TrainingCheckData;

constexpr int STATUS_VISITS = 50;

void runSekiTrainingWriteGame(SelfplayHarness& harness, const char* record, const std::string& seedBase,
                              const Rules& rules) {
  const CompactSgf sgf = CompactSgf::parse(record);
  // Passing the full move count replays the record to its end, under the rules given here and not
  // those of the record.
  const GamePosition end = replayUnderRules(sgf, static_cast<int>(sgf.moves.size()), rules);
  const PlaySettings settings{
      .compensateKomiVisits = 5, .forkGameMinChoices = 2, .earlyForkGameMaxChoices = 2, .forSelfPlay = true};
  const auto game = SelfplayCase(harness, {.maxVisits = 30}, seedBase).play({end}, settings, {.maxMovesPerGame = 1});

  std::cout << "seedBase: " << seedBase << "\n";
  printEndOfGame(*game);
  // The 13 by 13 data size equals the board size of both records.
  printTrainingRows(*game, {.inputsVersion = 6, .dataXLen = 13, .dataYLen = 13, .onlyWriteEvery = 1000}, seedBase);
  std::cout << std::endl;
}

// Three tax rules times two scoring rules give six games. All share one seed, so the rules are the
// only input that differs between them.
void writeUnderEveryScoring(SelfplayHarness& harness, const char* record, const std::string& seedBase) {
  for (TaxRule taxRule : {TaxRule::NONE, TaxRule::SEKI, TaxRule::ALL}) {
    for (ScoringRule scoringRule : {ScoringRule::AREA, ScoringRule::TERRITORY}) {
      const Rules rules{.koRule = KoRule::SIMPLE,
                        .scoringRule = scoringRule,
                        .taxRule = taxRule,
                        .multiStoneSuicideLegal = false,
                        .komi = 0.0f};
      runSekiTrainingWriteGame(harness, record, seedBase, rules);
    }
  }
}

void printSekiOwnershipAndStatus(Search* bot, const BoardDiagram& diagram, const char* rulesName, Player pla,
                                 Logger& logger) {
  const Board board = diagram.parse();
  const BoardHistory hist(board, pla, Rules::parseRules(rulesName), 0);
  const std::vector<double> ownership = PlayUtils::computeOwnership(*bot, board, hist, pla, STATUS_VISITS, logger);
  const std::vector<bool> isAlive =
      PlayUtils::computeAnticipatedStatusesWithOwnership(*bot, board, hist, pla, STATUS_VISITS, logger).isAlive;
  // The computations above need ownership from the search; this checks that they left the bot's
  // setting switched off afterwards.
  testAssert(bot->getAlwaysIncludeOwnerMap() == false);

  std::cout << "Search assumes " << PlayerIO::playerToString(pla) << " first\n";
  std::cout << "Rules " << hist.rules << "\n";
  std::cout << board << "\n";
  // Status is looked up by the same location index as the colours. Empty points print as '.'
  // whatever their status, so only stones show 'a' for alive or 'd' for dead.
  printGrid(std::cout, board, [&](Loc loc) { return board.colors[loc] == C_EMPTY ? '.' : isAlive[loc] ? 'a' : 'd'; });
  std::cout << "\n";
  printOwnershipPercents(board, ownership);
}

}  // namespace

void runSekiTrainWriteTests(const std::string& modelFile) {
  std::cout << "Running test for how a seki gets recorded" << std::endl;
  SelfplayHarness harness(modelFile);
  writeUnderEveryScoring(harness, SEKI_RECORD_1, "abc");
  writeUnderEveryScoring(harness, SEKI_RECORD_2, "def");

  const std::string separator(62, '=');
  std::cout << separator << "\nAlso testing status logic inference!" << std::endl;
  // Declared after the harness, so it is destroyed before the evaluator it searches with. All four
  // calls below reuse it.
  const std::unique_ptr<Search> bot = Search::create(SearchParams(), *harness.nnEval, "test statuses");
  printSekiOwnershipAndStatus(bot.get(), STATUS_BOARD_A, "tromp-taylor", P_BLACK, harness.logger);
  printSekiOwnershipAndStatus(bot.get(), STATUS_BOARD_A, "tromp-taylor", P_WHITE, harness.logger);
  printSekiOwnershipAndStatus(bot.get(), STATUS_BOARD_B, "tromp-taylor", P_WHITE, harness.logger);
  printSekiOwnershipAndStatus(bot.get(), STATUS_BOARD_B, "japanese", P_WHITE, harness.logger);
  std::cout << separator << std::endl;
}
