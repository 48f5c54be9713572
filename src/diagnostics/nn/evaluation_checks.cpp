/*
 * Runs a network on fixed positions and writes its answers to stdout. Two entry points print full
 * evaluations through evaluateAndPrint, while the third gathers three series of numbers over a
 * game record and either prints them or sums their squared distance from an earlier printout.
 * Printing and comparing walk the series in the same order, so changing that order, or which
 * values are kept, makes older printouts unusable.
 */
#include "diagnostics/nn/evaluation_checks.h"

#include <iostream>
#include <limits>
#include <sstream>
#include <vector>

#include "core/global.h"
#include "diagnostics/common/evaluators.h"
#include "diagnostics/common/game_record_data.h"
#include "diagnostics/common/positions.h"
#include "diagnostics/common/printing.h"
#include "diagnostics/nn/evaluation_data.h"
#include "fileio/compact_sgf.h"
#include "nn/symmetry.h"

namespace {

void evaluateAndPrint(NNEvaluator& nnEval, const GamePosition& position) {
  NNResultBuf buf;
  printEvaluation(position.board, evaluateAfresh(nnEval, position, {}, buf));
  std::cout << "\n" << std::endl;
}

// One kind of output, for all the positions of a game.
struct OutputSeries {
  const char* name;
  std::vector<float> values{};
};

std::vector<OutputSeries> evaluateEveryTurn(NNEvaluator& nnEval, const std::string& sgfText) {
  OutputSeries winProbs{"winProb"};
  OutputSeries scoreMeans{"scoreMean"};
  OutputSeries policyProbs{"policyProb"};
  NNResultBuf buf;
  const CompactSgf record = CompactSgf::parse(sgfText);
  const Rules rules = record.getRulesOrUseDefault(Rules());
  for (int turnIdx = 0; turnIdx < std::ssize(record.moves); turnIdx++) {
    // The numbers are copied out within the same pass, because buf is handed on to the next
    // evaluation. A record without moves gives three empty series.
    const NNOutput& output = evaluateAfresh(nnEval, replayUnderRules(record, turnIdx, rules), {}, buf);
    winProbs.values.push_back(output.whiteWinProb);
    scoreMeans.values.push_back(output.whiteScoreMean);
    const std::span<const float> policy = output.policyProbs.values();
    policyProbs.values.insert(policyProbs.values.end(), policy.begin(), policy.end() - 1);  // without the pass
  }
  return {winProbs, scoreMeans, policyProbs};
}

void printOutputs(const std::vector<OutputSeries>& outputs) {
  // Seventeen significant digits, more than a float needs, let a printed value read back as the
  // same float.
  std::cout.precision(std::numeric_limits<double>::max_digits10);
  for (const OutputSeries& series : outputs) {
    for (const float value : series.values) std::cout << value << "\n";
  }
}

// Prints nothing unless the file holds all its numbers.
void printSquaredErrors(const std::vector<OutputSeries>& outputs, const std::string& comparisonFile) {
  std::istringstream in(Global::readFile(comparisonFile));
  std::ostringstream report;
  for (const OutputSeries& series : outputs) {
    double sum = 0.0;
    for (const float value : series.values) {
      double expected = 0.0;
      // Extraction fails alike at the end of the text and at something that is not a number.
      // Numbers left over after the last series are not looked at.
      if (!(in >> expected)) {
        throw IOError("Missing or non-numeric " + std::string(series.name) + " in comparison file " + comparisonFile);
      }
      // This is a sum and not a mean: 0.5 expected against 0.25 adds 0.0625, and a longer game
      // adds more terms.
      sum += (expected - value) * (expected - value);
    }
    report << series.name << "Squerr " << sum << "\n";
  }
  std::cout << report.str();
}

}  // namespace

void runNNOnTinyBoardTest(const TestModel& model, int defaultSymmetry) {
  TestLogger logger;
  const auto nnEval =
      makeTestNNEvaluator(model, logger, {.nnXLen = 6, .nnYLen = 6, .defaultSymmetry = defaultSymmetry});
  evaluateAndPrint(*nnEval, diagramPosition(EvaluationData::TINY, P_WHITE));
}

void runNNSymmetriesTest(const TestModel& model) {
  TestLogger logger;
  // The grid has to cover the longer side, so the 9 columns of the board leave 4 of the grid's 13
  // unused.
  const auto nnEval = makeTestNNEvaluator(model, logger, {.nnXLen = 13, .nnYLen = 13});
  const GamePosition position = diagramPosition(EvaluationData::RECTANGLE, P_BLACK);
  for (int symmetry = 0; symmetry < SymmetryHelpers::NUM_SYMMETRIES; symmetry++) {
    nnEval->setDefaultSymmetry(symmetry);
    clearCacheAndStats(*nnEval);
    evaluateAndPrint(*nnEval, position);
  }
}

void runNNOnManyPosesTest(const TestModel& model, int defaultSymmetry, const std::string& comparisonFile) {
  // Log lines go to stderr because stdout carries the numbers, and a saved printout with words in
  // it would fail to parse as a comparison file.
  TestLogger logger(TestLogger::Sink::STDERR);
  const auto nnEval =
      makeTestNNEvaluator(model, logger, {.nnXLen = 19, .nnYLen = 19, .defaultSymmetry = defaultSymmetry});
  const std::vector<OutputSeries> outputs = evaluateEveryTurn(*nnEval, GameRecordData::GAME_2);
  if (comparisonFile.empty()) {
    printOutputs(outputs);
  } else {
    printSquaredErrors(outputs, comparisonFile);
  }
}
