/*
 * Plays seeded games on one shared harness and prints what they produced, so that a run can be
 * compared as text. Rows of switches become search parameters, play settings, a start position and
 * a move limit, which a fresh SelfplayCase turns into a finished game. Lead estimates follow on
 * fixed boards at rising komi. Last come a hundred short games whose starts are drawn by a single
 * GameRunner. Seeds are part of the expected output, so changing a seed string, or the order of
 * the runner's games, changes what is printed.
 */
#include <cmath>
#include <iostream>

#include "diagnostics/common/test_common.h"
#include "diagnostics/training/selfplay_harness.h"
#include "diagnostics/training/training_checks.h"
#include "diagnostics/training/training_data.h"
#include "play/forks.h"
#include "play/game_runner.h"
#include "play/play_utils.h"

namespace {

using namespace TrainingCheckData;

constexpr int GAME_BOARD_LEN = 11;

// What one game switches on.
struct Features {
  // Has no default, so each row must name it. It is printed as the heading and is also the stem of
  // the search and play seeds.
  const char* seedBase;
  bool button = false;
  bool asymmetric = false;
  bool lead = false;
  bool policySurprise = false;
  bool valueSurprise = false;
  bool hint = false;
  bool resign = false;
  bool scale = false;
  bool sgf = false;
};

constexpr Features SINGLE_FEATURES[] = {
    {.seedBase = "testasym!", .asymmetric = true},
    {.seedBase = "test lead!", .lead = true},
    {.seedBase = "test lead int button!", .button = true, .lead = true},
    {.seedBase = "test surprise!", .policySurprise = true},
    {.seedBase = "test value surprise!", .valueSurprise = true},
    {.seedBase = "test hint!", .hint = true},
    {.seedBase = "test resign!", .resign = true},
    {.seedBase = "test scale data weight!", .scale = true},
};

constexpr Features COMBINED_FEATURES[] = {
    {.seedBase = "test policy surprise and scale together!", .policySurprise = true, .scale = true},
    {.seedBase = "test value surprise and scale together!", .valueSurprise = true, .scale = true},
    {.seedBase = "test all three together!", .policySurprise = true, .valueSurprise = true, .scale = true, .sgf = true},
};

// Both kinds of game start from a copy of this and then apply their switches on top, so a change
// here reaches every row of both tables.
constexpr PlaySettings COMMON_SETTINGS = {
    .initGamesWithPolicy = true,
    .compensateKomiVisits = 10,
    .cheapSearchProb = 0.5,
    .cheapSearchVisits = 50,
    .forSelfPlay = true,
    .minAsymmetricCompensateKomiProb = 0.5,
};

// A board's lead at five komis, half a point apart.
struct LeadSeries {
  // The spelling of a seed matters as much as the komi: "komi + 1" and "komi + 1.0" mean the same
  // number but seed different searches, hence the separate onePoint text.
  const char* seedPrefix;
  BoardDiagram diagram;
  bool hasButton;
  // How the seeds spell a komi that is one point higher.
  const char* onePoint;
};

SearchParams getSingleFeatureParams(const Features& on) {
  // A resignation game may run for thousands of moves, so it gets 10 visits a move where the
  // others get 100.
  SearchParams params{.maxVisits = on.resign ? 10 : 100};
  if (on.lead) params.chosenMoveTemperature = params.chosenMoveTemperatureEarly = 1.0;
  // The excess over 1 is 1e-12, which a double can hold but a float would round away to exactly 1.
  if (on.hint) params.rootPolicyTemperature = 1.000000000001;
  return params;
}

PlaySettings getSingleFeatureSettings(const Features& on) {
  PlaySettings settings = COMMON_SETTINGS;
  settings.policyInitAreaProp = 0.04;
  settings.cheapSearchTargetWeight = 0.456f;
  if (on.lead) settings.estimateLeadProb = 0.7;
  if (on.policySurprise) settings.policySurpriseDataWeight = 0.8;
  if (on.valueSurprise) {
    settings.valueSurpriseDataWeight = 0.15;
    settings.keepFractionalTargetWeights = true;
  }
  if (on.resign) {
    // The common 50 cheap visits would exceed this game's full search of 10, so they drop to 5 and
    // the cheap search stays the smaller one.
    settings.cheapSearchVisits = 5;
    settings.allowResignation = true;
    settings.resignThreshold = -0.9;
    settings.resignConsecTurns = 3;
    // Overrides the common value; no other switch turns self-play mode off.
    settings.forSelfPlay = false;
  }
  if (on.scale) {
    settings.sidePositionProb = 0.2;
    settings.scaleDataWeight = 4.0;
  }
  return settings;
}

GameStart getSingleFeatureStart(const Features& on) {
  GameStart start{emptyPosition(GAME_BOARD_LEN, GAME_BOARD_LEN, {.hasButton = on.button})};
  if (on.asymmetric) {
    // Change of base to get log2(3), about 1.585. Two to that power is 3, so the advantage
    // expresses a playout ratio of three to one for White.
    start.gameProps = {.playoutDoublingAdvantage = std::log(3.0) / std::log(2.0),
                       .playoutDoublingAdvantagePla = P_WHITE};
  }
  if (on.hint) {
    start.position = diagramPosition(HINT_BOARD, P_BLACK);
    const Board& board = start.position.board;
    // The diagram already holds ten stones, five of each colour, so the game is numbered as if ten
    // turns had been played.
    start.position.hist.setInitialTurnNumber(10);
    // The hash comes from the very board that was just placed in the start, so hint and position
    // agree. Opening moves from the policy are disabled because they would leave that position
    // before the hint applies. A1 is the lower left corner, which is empty in the diagram.
    start.gameProps = {.isHintPosition = true,
                       .allowPolicyInit = false,
                       .hintTurn = 0,
                       .hintPosHash = board.pos_hash,
                       .hintLoc = Location::ofString("A1", board)};
  }
  return start;
}

// Resignation is tested first, as its game needs room to reach its own end. The conditional binds
// more loosely than the || chain, so lead and both surprise switches give 30, while asymmetric,
// hint and scale games give 15.
int getSingleFeatureMoveLimit(const Features& on) {
  if (on.resign) return 10000;
  return on.lead || on.policySurprise || on.valueSurprise ? 30 : 15;
}

// Starts with a space because it can finish a line that printStartOfGame left open.
void printForkCounts(const ForkData& forkData) {
  std::cout << " Forkstuff " << forkData.numForks() << " " << forkData.numSekiForks() << "\n";
}

// Needs the same properties the game was started with, since they carry the hint. The fork store
// is new here, so the counts concern this game alone.
void printHintForks(const FinishedGameData& game, const GameInitProperties& gameProps) {
  ForkData forkData;
  Play::maybeHintForkGame(game, forkData, gameProps);
  printForkCounts(forkData);
  for (const InitialPosition& fork : forkData.forks()) std::cout << fork.position.board << "\n";
}

void runSelfplayTestGame(SelfplayHarness& harness, const Features& on) {
  printCaseHeading(on.seedBase);
  const GameStart start = getSingleFeatureStart(on);
  const GameOptions options{.maxMovesPerGame = getSingleFeatureMoveLimit(on),
                            .logSearchInfo = on.policySurprise || on.hint};
  // play() takes its start by value, so the local one keeps its properties for the hint forks
  // below. The temporary case ends with this statement and only the finished game is kept.
  const auto game =
      SelfplayCase(harness, getSingleFeatureParams(on), on.seedBase).play(start, getSingleFeatureSettings(on), options);

  if (on.hint) printHintForks(*game, start.gameProps);
  game->printDebug(std::cout);
  if (on.resign) {
    // Prints the record twice, first complete and then with the resigning player's move omitted,
    // so the two can be compared.
    for (bool omitResignPlayerMove : {false, true}) {
      printSgf(*game, omitResignPlayerMove);
      std::cout << "\n";
    }
  }
  std::cout << std::endl;
}

// Uses milder weights than the single-feature games (0.5, 0.1 and 1.5 against 0.8, 0.15 and 4.0),
// gives every row side positions, and leaves fractional target weights at their default.
void runSelfplayGamePrint(SelfplayHarness& harness, const Features& on) {
  PlaySettings settings = COMMON_SETTINGS;
  settings.sidePositionProb = 0.2;
  if (on.policySurprise) settings.policySurpriseDataWeight = 0.5;
  if (on.valueSurprise) settings.valueSurpriseDataWeight = 0.1;
  if (on.scale) settings.scaleDataWeight = 1.5;

  printCaseHeading(on.seedBase);
  const auto game = SelfplayCase(harness, {.maxVisits = 100}, on.seedBase)
                        .play({emptyPosition(GAME_BOARD_LEN, GAME_BOARD_LEN, {})}, settings, {.maxMovesPerGame = 20});
  game->printDebug(std::cout);
  if (on.sgf) {
    printSgf(*game);
    std::cout << "\n";
  }
  std::cout << std::endl;
}

void printLeadTest(SelfplayHarness& harness, const std::string& seedBase, const LeadSeries& series, float komi) {
  SelfplayCase selfplay(harness, SearchParams(), seedBase);
  const Board board = series.diagram.parse();
  BoardHistory hist(board, P_BLACK, {.hasButton = series.hasButton, .komi = komi}, 0);
  const float lead =
      PlayUtils::computeLead({.botB = selfplay.bot(), .numVisits = 50, .logger = harness.logger}, board, hist, P_BLACK);
  // computeLead takes a history it may modify, so this checks that the komi came back unchanged.
  // Exact comparison works because the same float is expected, not a recomputed one.
  testAssert(hist.rules.komi == komi);
  std::cout << board << "\nLEAD: " << lead << std::endl;
}

void printLeads(SelfplayHarness& harness) {
  const LeadSeries allSeries[] = {
      {"basic9x9 lead", BASIC_9X9_BOARD, false, " komi + 1"},
      {"black crushing lead", BLACK_CRUSHING_BOARD, false, " komi + 1.0"},
      {"basic9x9 lead button", BASIC_9X9_BOARD, true, " komi + 1"},
  };
  for (const LeadSeries& series : allSeries) {
    float komi = 7.5f;
    // Suffix and komi advance together: the bare prefix goes with 7.5, " komi + 0.5" with 8.0, and
    // so on to 9.5. The suffix must be a std::string, as seedPrefix is a plain pointer and two
    // pointers cannot be joined with +.
    for (const std::string suffix : {"", " komi + 0.5", series.onePoint, " komi + 1.5", " komi + 2.0"}) {
      printLeadTest(harness, series.seedPrefix + suffix, series, komi);
      komi += 0.5f;
    }
  }
}

// Leaves the line open on purpose; the fork counts that follow complete it.
void printStartOfGame(const FinishedGameData& game) {
  std::cout << game.startHist.rules << "\n";
  std::cout << "Start moves size " << game.startHist.moveHistory.size();
  std::cout << " Start pla " << PlayerIO::playerToString(game.startPla);
  std::cout << " XY " << game.startBoard.x_size << " " << game.startBoard.y_size;
  std::cout << " Extra black " << game.numExtraBlack;
  std::cout << " Draw equiv " << game.drawEquivalentWinsForWhite;
  std::cout << " Mode " << static_cast<int>(game.mode);
  std::cout << " BeganInEncorePhase " << game.beganInEncorePhase;
  std::cout << " UsedInitialPosition " << game.usedInitialPosition;
}

void printGameInitializations(SelfplayHarness& harness) {
  // No SelfplayCase is built here to reset the evaluator, so results from the lead searches are
  // cleared by hand, once for the whole series.
  clearCacheAndStats(*harness.nnEval);
  const PlaySettings settings{.sekiForkHackProb = 0.04, .fancyKomiVarying = true, .forSelfPlay = true};
  const BotSpec bot{
      .botName = harness.nnEval->getModelFileName(), .nnEval = harness.nnEval.get(), .baseParams = {.maxVisits = 10}};
  // One store serves all the games, so what one game leaves in it is there for the next, and the
  // printed counts are not per game.
  ForkData forkData;
  GameRunner runner(ConfigParser(gameInitConfig()), settings, harness.logger, "game init test game seed");
  for (int i = 0; i < 100; i++) {
    // Each game has its own search seed, but the starts come from the runner's single seed. To
    // reproduce a later game, run the ones before it too.
    const std::string seed = "game init test search seed:" + std::to_string(i);
    printStartOfGame(*runner.runGame({seed, bot, bot, &forkData}, harness.logger));
    printForkCounts(forkData);
  }
}

}  // namespace

void runMoreSelfplayTests(const std::string& modelFile) {
  std::cout << "Running more tests for selfplay" << std::endl;
  SelfplayHarness harness(modelFile);
  for (const Features& features : SINGLE_FEATURES) runSelfplayTestGame(harness, features);
  for (const Features& features : COMBINED_FEATURES) runSelfplayGamePrint(harness, features);
  printLeads(harness);
  printGameInitializations(harness);
}
