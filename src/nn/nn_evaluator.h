#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/enabled_setting.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/rules.h"
#include "nn/nn_inputs.h"
#include "nn/nn_output.h"

class ComputeContext;
class Logger;
class NNCacheTable;
class NNServerPool;
struct Kernels;
struct LoadedModel;

// One requester's slot, reused for all its evaluations. It serves one call at a time, and one grid and model version
// for its whole life.
class NNResultBuf {
 public:
  std::shared_ptr<NNOutput> result;  // shared with the cache: do not change it
  bool hasResult = false;
  int symmetry = EvalInputParams::ANY_SYMMETRY;  // the one under which the network last ran for this buffer

 private:
  friend class NNEvaluator;

  NNInputs::Features features_;
  int spatialRowLen_ = 0;
  int globalRowLen_ = 0;
  int lastServerIdx_ = 0;
  bool zeroPolicyWarned_ = false;
};

struct NNEvaluatorOptions {
  std::string modelName{};
  std::string modelFileName{};
  std::string expectedSha256{};  // empty for no check
  Logger* logger = nullptr;      // must outlive the evaluator
  int maxBatchSize = 4;
  int maxConcurrentEvals = 64;  // what the caller expects; requests beyond it wait their turn like any other
  int nnXLen = Board::MAX_LEN;
  int nnYLen = Board::MAX_LEN;
  bool requireExactNNLen = false;
  bool inputsUseNHWC = true;
  int nnCacheSizePowerOfTwo = 16;  // negative for no cache
  int nnMutexPoolSizePowerOfTwo = 12;
  bool debugSkipNeuralNet = false;  // load no model, and answer with random outputs
  EnabledSetting useFP16Mode = EnabledSetting::Auto;
  EnabledSetting useNHWCMode = EnabledSetting::Auto;
  int numThreads = 1;
  std::vector<int> gpuIdxByServerThread = {-1};  // one for each thread; the CPU backend ignores the values
  std::string randSeed{};
  bool doRandomize = false;  // draw a symmetry for requests that leave it open, in place of the default one
  int defaultSymmetry = 0;
  const Kernels* kernels = nullptr;  // by default those of the widest vectors that the processor has
};

// The evaluation service for one model. Any number of threads may evaluate at once; at most numThreads batches run at
// a time. Starting, stopping and setNumThreads belong to one controlling thread.
class NNEvaluator {
 public:
  // Loads the model and starts no thread. Throws StringError for bad options and for a model that cannot be loaded.
  explicit NNEvaluator(const NNEvaluatorOptions& options);
  ~NNEvaluator();

  // Leaves the evaluation in buf.result. Blocks until it is ready, and so while the servers are stopped. skipCache
  // bypasses the lookup, but the result is still stored. Throws StringError for a board that does not suit the grid and
  // for outputs that are not finite.
  void evaluate(const Board& board, const BoardHistory& history, Player nextPlayer, const EvalInputParams& params,
                NNResultBuf& buf, bool skipCache, bool includeOwnerMap);

  // Returns with all servers ready, or throws with none running. Every server ever started has a seed of its own.
  void spawnServerThreads();
  // Batches in progress finish; requests still queued wait for the next start. The cache and the counters stay.
  void killServerThreads();
  // One server for each entry. Throws StringError while servers run.
  void setNumThreads(const std::vector<int>& gpuIdxByServerThread);

  void clearCache();

  // What went through the network; random outputs are not counted.
  uint64_t numRowsProcessed() const;
  uint64_t numBatchesProcessed() const;
  double averageRowsPerBatch() const;
  void clearStats();

  bool getDoRandomize() const;
  void setDoRandomize(bool doRandomize);
  void setDefaultSymmetry(int symmetry);

  std::string getModelName() const { return options_.modelName; }
  std::string getModelFileName() const { return options_.modelFileName; }
  // The name inside the model file; "random" without a network.
  std::string getInternalModelName() const;
  int getNNXLen() const { return options_.nnXLen; }
  int getNNYLen() const { return options_.nnYLen; }
  bool getRequireExactNNLen() const { return options_.requireExactNNLen; }
  bool acceptsBoardSize(int xSize, int ySize) const;
  int getNumDevices() const { return 1; }
  bool isNeuralNetLess() const { return options_.debugSkipNeuralNet; }
  bool hasShorttermErrorOutputs() const;

  // The nearest rules that the model can play under; `supported` tells whether they are the desired ones.
  Rules getSupportedRules(const Rules& desiredRules, bool& supported) const;

 private:
  void checkBoardSize(const Board& board) const;
  void claimBuffer(NNResultBuf& buf) const;
  void warnOfZeroPolicy(NNResultBuf& buf) const;

  // The network, built for the servers: see the constructor.
  const ComputeContext& contextForServer(int serverIdx);

  const NNEvaluatorOptions options_;
  std::unique_ptr<NNCacheTable> nnCacheTable_;  // null without a cache
  std::unique_ptr<LoadedModel> loadedModel_;    // null without a network
  // The network as built, once for all servers, or for each server one; empty without a network.
  std::vector<std::unique_ptr<ComputeContext>> computeContexts_;
  bool buildsForEachServer_ = false;
  int modelVersion_;
  int inputsVersion_ = 0;
  int numThreads_;
  int numServerThreadsSpawned_ = 0;
  std::unique_ptr<NNServerPool> servers_;
};
