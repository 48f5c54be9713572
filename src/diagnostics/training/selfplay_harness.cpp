/*
 * Sets up and runs seeded self-play, then prints the results. The harness starts one evaluator;
 * each case clears it, builds its bots and random source from one seed base, and hands them to
 * Play::runGame. The print helpers work only from the finished game, so they can be called after
 * the case is gone.
 */
#include "diagnostics/training/selfplay_harness.h"

#include <iostream>

#include "fileio/training_data_writer.h"
#include "fileio/write_sgf.h"
#include "play/play_game.h"

namespace {

std::unique_ptr<NNEvaluator> makeSelfplayTestNNEvaluator(const std::string& modelFile, const std::string& seed,
                                                         Logger& logger) {
  // The path "/dev/null" is a switch, not a file to load: it makes the evaluator skip the network.
  // The seed must be set before the evaluator is built from these options.
  NNEvaluatorOptions options =
      testEvaluatorOptions({modelFile}, logger, {.debugSkipNeuralNet = modelFile == "/dev/null"});
  options.randSeed = seed;
  auto nnEval = std::make_unique<NNEvaluator>(options);
  nnEval->spawnServerThreads();
  return nnEval;
}

GameBots makeSelfplayBots(NNEvaluator& nnEval, const SearchParams& params, const std::string& seed) {
  const BotSpec spec{.botName = "test", .nnEval = &nnEval, .baseParams = params};
  return GameBots(spec, spec, seed);
}

}  // namespace

// The logger is declared before nnEval in the class and so is constructed first; swapping the
// members would pass an unconstructed logger here.
SelfplayHarness::SelfplayHarness(const std::string& modelFile, const std::string& seed)
    : nnEval(makeSelfplayTestNNEvaluator(modelFile, seed, logger)) {}

// Base "abc" gives the seeds "abcsearch" and "abcplay". Clearing the evaluator keeps positions
// cached by an earlier case from affecting this one.
SelfplayCase::SelfplayCase(SelfplayHarness& harness, const SearchParams& params, const std::string& seedBase)
    : logger_(harness.logger),
      bots_(makeSelfplayBots(*harness.nnEval, params, seedBase + "search")),
      rand_(seedBase + "play") {
  clearCacheAndStats(*harness.nnEval);
}

std::unique_ptr<FinishedGameData> SelfplayCase::play(GameStart start, const PlaySettings& settings,
                                                     const GameOptions& options) {
  // Copies the position's komi into both the drawn value and its mean, so callers set komi only in
  // the rules.
  start.extraBlackAndKomi.komi = start.extraBlackAndKomi.komiMean = start.position.hist.rules.komi;
  return Play::runGame(std::move(start),
                       {.bots = bots_, .settings = settings, .options = options, .rand = rand_, .logger = logger_});
}

void printCaseHeading(const std::string& seedBase) {
  for (int i = 0; i < 3; i++) std::cout << std::string(100, '=') << "\n";
  std::cout << "seedBase: " << seedBase << "\n";
}

void printEndOfGame(const FinishedGameData& game) {
  game.endHist.printDebugInfo(std::cout, game.endHist.getRecentBoard(0));
}

void printSgf(const FinishedGameData& game, bool omitResignPlayerMove) {
  WriteSgf::writeSgf(
      std::cout, game.endHist,
      {.bName = "Black", .wName = "White", .gameData = &game, .omitResignPlayerMove = omitResignPlayerMove});
}

void printTrainingRows(const FinishedGameData& game, const PrintedRows& rows, const std::string& seedBase) {
  const TrainingDataWriter::Settings settings{.inputsVersion = rows.inputsVersion,
                                              .maxRowsPerFile = 256,
                                              .firstFileMinRandProp = 1.0,
                                              .dataXLen = rows.dataXLen,
                                              .dataYLen = rows.dataYLen,
                                              .randSeed = seedBase + "dwriter"};
  TrainingDataWriter writer(std::cout, settings, rows.onlyWriteEvery);
  writer.writeGame(game);
  // Fewer rows than the 256 of a full file would otherwise stay in the writer and never be
  // printed.
  writer.flushIfNonempty();
}
