/*
 * Checks that the backend computes correctly by running a small built-in network on one position
 * and comparing its outputs with stored tables. The model bytes go through a temporary file into a
 * new evaluator, which a TinyModelChecker first tests on the calling thread and then from several
 * threads at once. Any value out of tolerance throws, and only an evaluator that passed is
 * returned. The checker keeps a reference to the evaluator, which must therefore outlive it.
 */
#include "diagnostics/nn/tiny_model_check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <syncstream>

#include "core/logger.h"
#include "core/rand.h"
#include "core/thread_group.h"
#include "diagnostics/common/evaluators.h"
#include "diagnostics/common/positions.h"
#include "diagnostics/nn/base64.h"
#include "diagnostics/nn/tiny_model_case.h"
#include "nn/nn_evaluator.h"
#include "play/gtp_config.h"
#include "play/setup.h"
#include "tiny_model_base64.h"

namespace {

using namespace TinyModelCase;

// The workers make 4 * 10 = 40 checks in all, on top of the single one before them.
constexpr int NUM_WORKERS = 4;
constexpr int NUM_CHECKS_PER_WORKER = 10;

struct CheckedValue {
  float NNOutput::*field;
  double tolerance;
};

// Entries are matched by index with EXPECTED_VALUES, so the two have to keep the same order and
// length.
constexpr CheckedValue CHECKED_VALUES[] = {
    {&NNOutput::whiteWinProb, 0.01},  {&NNOutput::whiteLossProb, 0.01},         {&NNOutput::whiteNoResultProb, 0.002},
    {&NNOutput::whiteScoreMean, 0.2}, {&NNOutput::whiteScoreMeanSq, 0.5},       {&NNOutput::whiteLead, 0.2},
    {&NNOutput::varTimeLeft, 0.5},    {&NNOutput::shorttermWinlossError, 0.01}, {&NNOutput::shorttermScoreError, 0.05},
};

// These two are in the units of the tables.
constexpr double OWNERSHIP_TOLERANCE = 200.0;
// One unit plus a tenth of the expected value, capped at 40: 0 allows 1, 100 allows 11, and from
// 390 upwards the limit stays at 40.
double policyTolerance(int expected) {
  return std::min(1.0 + 0.1 * expected, 40.0);
}

// A file of a known name in a directory that others may write to. It is always a new one, so that neither a link nor
// a stale file can stand in for it.
class TemporaryFile {
 public:
  TemporaryFile(std::string path, std::string_view contents, Logger& logger) : path_(std::move(path)), logger_(logger) {
    // The result of this removal is not examined: if an old file survives, the exclusive open
    // below fails and reports it.
    std::error_code reportedByOpen;
    std::filesystem::remove(path_, reportedByOpen);
    // The x makes fopen fail if the path exists, and the b keeps the bytes unchanged on platforms
    // that translate line ends.
    std::FILE* file = std::fopen(path_.c_str(), "wbx");
    if (file == nullptr) throw failureTo("create");

    const bool isWritten = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // The file is closed even after a short write, which releases the handle. Buffered bytes may
    // reach the disk only now, so closing can fail too.
    const bool isClosed = std::fclose(file) == 0;
    if (isWritten && isClosed) return;
    // The error is built before the removal, which could overwrite errno. The removal is explicit
    // because the destructor does not run for an object whose constructor throws.
    const IOError failure = failureTo("write");
    remove();
    throw IOError(failure);
  }
  ~TemporaryFile() { remove(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  IOError failureTo(const char* action) const {
    const std::string reason = std::generic_category().message(errno);
    return IOError(std::string("Could not ") + action + " file " + path_ + ": " + reason);
  }

  void remove() const {
    std::error_code error;
    // This overload reports through the error code instead of throwing, as suits a call from the
    // destructor. A file that is already gone is no error.
    std::filesystem::remove(path_, error);
    if (error) logger_.write("Warning: could not delete " + path_ + ": " + error.message());
  }

  std::string path_;
  Logger& logger_;
};

void checkTinyModelValue(double actual, double expected, double tolerance, const NNResultBuf& buf, const Board& board) {
  // False also when either is infinite or NaN.
  if (std::abs(actual - expected) <= tolerance) return;
  // Workers may fail at the same time; the synchronized stream writes each dump as one piece when
  // it is destroyed, also while the exception unwinds.
  std::osyncstream out(std::cout);
  buf.result->debugPrint(out, board);
  throw StringError("Tiny neural net test got invalid values - is the GPU working?");
}

void tinyModelWorker(const TinyModelChecker& checker) {
  try {
    for (int i = 0; i < NUM_CHECKS_PER_WORKER; i++) checker.checkTinyModelOutputs();
  } catch (const std::exception& error) {
    std::osyncstream(std::cout) << "Tiny model test exception: " << error.what() << std::endl;
    throw;
  }
}

}  // namespace

std::string builtInTinyModel() {
  std::string text;
  // The pieces are joined before decoding, so a piece may end anywhere in the text.
  for (const char* piece : TINY_MODEL_BASE64_PIECES) text += piece;
  return decodeBase64(text);
}

ConfigParser makeTinyModelConfig() {
  std::istringstream text(GtpConfig::makeConfig({.maxVisits = 500,
                                                 .maxPlayouts = 500,
                                                 .maxTime = 1.0,
                                                 .maxPonderTime = 1.0,
                                                 .nnCacheSizePowerOfTwo = 12,
                                                 .nnMutexPoolSizePowerOfTwo = 10,
                                                 .numSearchThreads = 3}));
  return ConfigParser(text);
}

// Randomization is turned off and the symmetry fixed so that results can be compared with the
// tables. These settings stay on the evaluator after the checker is gone.
TinyModelChecker::TinyModelChecker(NNEvaluator& evaluator)
    : evaluator_(evaluator), position_(diagramPosition({BOARD_LEN, BOARD_LEN, BOARD}, P_BLACK)) {
  evaluator_.setDoRandomize(false);
  evaluator_.setDefaultSymmetry(SYMMETRY);
}

// Workers call this concurrently on one checker: each call has its own buffer, and the shared
// position is only read.
void TinyModelChecker::checkTinyModelOutputs() const {
  NNResultBuf buf;
  const NNOutput& output = evaluateAfresh(evaluator_, position_, {}, buf);
  const Board& board = position_.board;

  for (size_t i = 0; i < EXPECTED_VALUES.size(); i++) {
    const auto& [field, tolerance] = CHECKED_VALUES[i];
    checkTinyModelValue(output.*field, EXPECTED_VALUES[i], tolerance, buf, board);
  }
  for (size_t i = 0; i < EXPECTED_POLICY.size(); i++) {
    const int expected = EXPECTED_POLICY[i];
    if (expected == NOT_CHECKED) continue;
    // Outputs are scaled up to the units of the tables before comparison, and the tolerance is in
    // those units as well.
    checkTinyModelValue(output.policyProbs.values()[i] * TABLE_SCALE, expected, policyTolerance(expected), buf, board);
  }
  for (size_t i = 0; i < EXPECTED_OWNERSHIP.size(); i++) {
    const double actual = output.whiteOwnerMap.value().values()[i] * TABLE_SCALE;
    checkTinyModelValue(actual, EXPECTED_OWNERSHIP[i], OWNERSHIP_TOLERANCE, buf, board);
  }
}

void TinyModelChecker::checkFromWorkers() const {
  ThreadGroup workers;
  for (int i = 0; i < NUM_WORKERS; i++) workers.spawn([this] { tinyModelWorker(*this); });
  // The workers use this object through the captured pointer, so they have to finish before the
  // function returns.
  workers.join();
}

std::unique_ptr<NNEvaluator> runTinyModelTest(const std::string& tmpDir, Logger& logger, const ConfigParser& cfg,
                                              const std::string& modelBytes) {
  logger.write("Running tiny net to sanity-check that GPU is working");
  std::unique_ptr<NNEvaluator> evaluator;
  {
    // The file lasts to the end of this block, through loading and checking, and is removed on an
    // exception too. The evaluator is declared outside so that it can outlive the file.
    const TemporaryFile modelFile(tmpDir + "/tmpTinyModel.bin.gz", modelBytes, logger);
    Rand seedRand;
    evaluator = Setup::initializeNNEvaluator({.name = "tinyModel", .file = modelFile.path()}, cfg, logger, seedRand,
                                             {.mode = Setup::MODE_TINY_NN, .maxConcurrentEvals = 8});
    const TinyModelChecker checker(*evaluator);
    // A plainly wrong result already throws here, before any worker thread starts.
    checker.checkTinyModelOutputs();
    checker.checkFromWorkers();
  }
  logger.write("Tiny net sanity check complete");
  return evaluator;
}
