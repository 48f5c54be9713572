/*
 * Answers evaluation requests from a cache or from a pool of servers that run the network. The
 * constructor checks the options, makes the cache, loads the model and builds its first compute
 * context; spawnServerThreads then makes the servers and starts them. evaluate runs on the
 * caller's thread: it looks up the position's hash, and failing that computes features, passes a
 * request to the pool, postprocesses the outputs and stores them. Without a network the same path
 * runs, minus the features.
 */
#include "nn/nn_evaluator.h"

#include <utility>
#include <variant>

#include "core/errors.h"
#include "core/logger.h"
#include "core/setting_need.h"
#include "nn/backend/nn_backend.h"
#include "nn/model_version.h"
#include "nn/nn_cache.h"
#include "nn/nn_server_pool.h"
#include "nn/postprocess.h"

namespace {

// Called while options_, the first member, is initialised, so bad options throw before a cache,
// model or server pool exists.
const NNEvaluatorOptions& checked(const NNEvaluatorOptions& options) {
  if (options.nnXLen > Board::MAX_LEN || options.nnYLen > Board::MAX_LEN) {
    throw StringError("Maximum supported nnEval board size is " + std::to_string(Board::MAX_LEN));
  }
  if (options.maxConcurrentEvals <= 0) {
    throw StringError("maxConcurrentEvals is negative: " + std::to_string(options.maxConcurrentEvals));
  }
  if (options.maxBatchSize <= 0) throw StringError("maxBatchSize is negative: " + std::to_string(options.maxBatchSize));
  if (std::ssize(options.gpuIdxByServerThread) != options.numThreads) {
    throw StringError("gpuIdxByServerThread.size() != numThreads");
  }
  return options;
}

// The owner map is present only when asked for, and evaluate later tests its presence to decide
// whether there is ownership to convert.
std::shared_ptr<NNOutput> makeBlankOutput(const BoardOnGrid& shape, bool includeOwnerMap) {
  auto output = std::make_shared<NNOutput>(shape);
  if (includeOwnerMap) output->whiteOwnerMap.emplace(shape);
  return output;
}

// A position keeps its values when it is evaluated again for its ownership, perhaps under another symmetry.
std::shared_ptr<NNOutput> withOwnership(const NNOutput& earlier, NNOwnerMap&& ownership) {
  // Works on a copy because the earlier output may be in the hands of other threads through the
  // cache.
  auto output = std::make_shared<NNOutput>(earlier);
  output->whiteOwnerMap.emplace(std::move(ownership));
  return output;
}

// A network whose trunk's convolutions have at most this many weights (256 KB) is built for each server. The built-in
// network has about a quarter of that; one of 10 blocks of 128 channels has 45 times as many.
constexpr size_t MAX_WEIGHTS_BUILT_FOR_EACH_SERVER = size_t{1} << 16;

// Nearly all of a network's weights.
size_t trunkConvWeights(const TrunkDesc& trunk) {
  size_t count = trunk.initialConv.weights.size();
  for (const BlockDesc& block : trunk.blocks) {
    std::visit(
        [&count](const auto& desc) {
          count += desc.regularConv.weights.size() + desc.finalConv.weights.size();
          // The block types differ in which of these convolutions they have, so each is counted
          // only where the member exists. A block type with a convolution of another name would
          // need its own line here.
          if constexpr (requires { desc.dilatedConv; }) count += desc.dilatedConv.weights.size();
          if constexpr (requires { desc.gpoolConv; }) count += desc.gpoolConv.weights.size();
        },
        block);
  }
  return count;
}

ComputeOptions computeOptions(const NNEvaluatorOptions& options, Logger* logger) {
  return {.useFP16Mode = options.useFP16Mode,
          .useNHWCMode = options.useNHWCMode,
          .kernels = options.kernels,
          .logger = logger};
}

}  // namespace

NNEvaluator::NNEvaluator(const NNEvaluatorOptions& options)
    : options_(checked(options)),
      modelVersion_(NNModelVersion::LATEST_MODEL_VERSION),
      numThreads_(options.numThreads),
      servers_(std::make_unique<NNServerPool>(
          options.maxBatchSize,
          SymmetryChoice{.doRandomize = options.doRandomize, .defaultSymmetry = options.defaultSymmetry})) {
  // The memory estimate is passed on before the table is allocated. It derives its sizes from the
  // same masks as the table, so invalid powers already throw here.
  if (options.nnCacheSizePowerOfTwo >= 0) {
    requireMachineFits(
        {.setting = "nnCacheSizePowerOfTwo = " + std::to_string(options.nnCacheSizePowerOfTwo),
         .memoryBytes = NNCacheTable::bytesUpFront(options.nnCacheSizePowerOfTwo, options.nnMutexPoolSizePowerOfTwo)});
    nnCacheTable_ = std::make_unique<NNCacheTable>(options.nnCacheSizePowerOfTwo, options.nnMutexPoolSizePowerOfTwo);
  }
  if (!options.debugSkipNeuralNet) {
    loadedModel_ = NNBackend::loadModelFile(options.modelFileName, options.expectedSha256);
    modelVersion_ = loadedModel_->desc.version;
  }
  // Throws for a version outside the supported range, before the costly building of the network
  // below. Without a network the version is still the latest one, set in the initialiser list.
  inputsVersion_ = NNModelVersion::inputsVersionOf(modelVersion_);
  if (loadedModel_ != nullptr) {
    // A small network is built again for each server, so that no two servers read the same weights: with a network
    // whose evaluations are cheap, a search on several threads then spends less processor time a visit. A larger one
    // is shared, since each copy would cost its whole size and crowd the caches.
    buildsForEachServer_ = trunkConvWeights(loadedModel_->desc.trunk) <= MAX_WEIGHTS_BUILT_FOR_EACH_SERVER;
    computeContexts_.push_back(
        std::make_unique<ComputeContext>(*loadedModel_, computeOptions(options, options.logger)));
    if (!buildsForEachServer_) {
      // The context holds the weights in its own layout; only the model's name and version are of further use.
      ModelDesc& desc = loadedModel_->desc;
      // The new value copies the name before the old description is overwritten. When each server
      // gets its own build, the description must stay whole, since contextForServer reads it again
      // later.
      desc = ModelDesc{.name = desc.name, .version = desc.version};
    }
  }
}

// Defined here because the header only declares the types that the unique_ptr members own, and
// deleting them needs their definitions.
NNEvaluator::~NNEvaluator() = default;

// There are three outcomes. A cached result with all that was asked for is returned at once; one
// that lacks a wanted owner map keeps its values and gains the map from a new run; otherwise
// everything comes from the new run.
void NNEvaluator::evaluate(const Board& board, const BoardHistory& history, Player nextPlayer,
                           const EvalInputParams& params, NNResultBuf& buf, bool skipCache, bool includeOwnerMap) {
  // Cleared first, so that a throw further down leaves the buffer marked as having no result.
  buf.hasResult = false;
  checkBoardSize(board);
  const Hash128 hash = NNInputs::computeNNHash(board, history, nextPlayer, params);
  std::shared_ptr<NNOutput> cached = nnCacheTable_ != nullptr && !skipCache ? nnCacheTable_->lookup(hash) : nullptr;
  if (cached != nullptr && (!includeOwnerMap || cached->whiteOwnerMap)) {
    buf.result = std::move(cached);
    buf.hasResult = true;
    return;
  }

  buf.result = nullptr;
  if (!isNeuralNetLess()) {
    claimBuffer(buf);
    NNInputs::computeFeatures(inputsVersion_, board, history, nextPlayer, params, buf.features_);
  }
  std::shared_ptr<NNOutput> output =
      makeBlankOutput({board.x_size, board.y_size, options_.nnXLen, options_.nnYLen}, includeOwnerMap);
  NNRequest request{.features = buf.features_, .output = *output, .symmetry = params.symmetry};
  servers_->serve(request, buf.lastServerIdx_);
  // The request may have left the symmetry open, so the one used is read back from it.
  buf.symmetry = request.symmetry;

  // Reaching this point with a cached result means that ownership was wanted and missing, so the
  // new output is sure to hold a map to move from. Its new policy and values are dropped.
  if (cached != nullptr) {
    output = withOwnership(*cached, std::move(*output->whiteOwnerMap));
  } else {
    const NNPostprocess::Position position{board, history, nextPlayer};
    if (!NNPostprocess::normalisePolicy(output->policyProbs, position, params)) warnOfZeroPolicy(buf);
    NNPostprocess::convertValues(request.values, modelVersion_, position, *output);
  }
  // On both paths the map is fresh from this run, never from the cache, so it is converted exactly
  // once.
  if (output->whiteOwnerMap) NNPostprocess::convertOwnership(*output->whiteOwnerMap, nextPlayer);
  // Must precede the store, which takes its key from this field. Once stored, the output is shared
  // and must not change any more.
  output->nnHash = hash;

  if (nnCacheTable_ != nullptr) nnCacheTable_->store(output);
  buf.result = std::move(output);
  buf.hasResult = true;
}

bool NNEvaluator::acceptsBoardSize(int xSize, int ySize) const {
  if (options_.requireExactNNLen) return xSize == options_.nnXLen && ySize == options_.nnYLen;
  return xSize <= options_.nnXLen && ySize <= options_.nnYLen;
}

void NNEvaluator::checkBoardSize(const Board& board) const {
  if (acceptsBoardSize(board.x_size, board.y_size)) return;
  // If neither side is too large, only requireExactNNLen can have refused the board, as with 9x9
  // on a 13x13 grid.
  const bool tooLarge = board.x_size > options_.nnXLen || board.y_size > options_.nnYLen;
  throw StringError("NNEvaluator was configured with nnXLen = " + std::to_string(options_.nnXLen) +
                    " nnYLen = " + std::to_string(options_.nnYLen) +
                    (tooLarge ? " but was asked to evaluate board with larger x or y size"
                              : " and requireExactNNLen, but was asked to evaluate board with different x or y size"));
}

void NNEvaluator::claimBuffer(NNResultBuf& buf) const {
  const int spatialRowLen = NNInputs::numSpatialFeatures(inputsVersion_) * options_.nnXLen * options_.nnYLen;
  const int globalRowLen = NNInputs::numGlobalFeatures(inputsVersion_);
  // A global row length of 0 marks a buffer that no network evaluation has claimed yet. The first
  // claim fixes both lengths, and later ones must match them.
  const bool usedBefore = buf.globalRowLen_ != 0;
  if (usedBefore && (buf.spatialRowLen_ != spatialRowLen || buf.globalRowLen_ != globalRowLen)) {
    throw StringError("Cannot reuse an nnResultBuf with different dimensions or model version");
  }
  buf.spatialRowLen_ = spatialRowLen;
  buf.globalRowLen_ = globalRowLen;
}

void NNEvaluator::warnOfZeroPolicy(NNResultBuf& buf) const {
  // Without a logger the exchange is not reached, so the flag stays unset; with one, each buffer
  // warns at most once.
  if (options_.logger == nullptr || std::exchange(buf.zeroPolicyWarned_, true)) return;
  options_.logger->write("Warning: all legal moves rounded to 0 probability for " + options_.modelFileName);
}

void NNEvaluator::spawnServerThreads() {
  if (servers_->isStarted()) {
    throw StringError("NNEvaluator::spawnServerThreads called when threads were already running!");
  }
  // The servers are made before any thread starts, so a failure leaves nothing running.
  std::vector<std::unique_ptr<NNServer>> servers;
  for (int i = 0; i < numThreads_; i++) {
    // The counter is not reset when servers stop, so seeds do not repeat: two servers started
    // twice get 0 and 1, then 2 and 3.
    const std::string seed = options_.randSeed + ":NNEvalServerThread:" + std::to_string(numServerThreadsSpawned_++);
    const ComputeHandleOptions handleOptions{
        .logger = options_.logger, .serverThreadIdx = i, .inputsUseNHWC = options_.inputsUseNHWC};
    servers.push_back(isNeuralNetLess()
                          ? std::make_unique<NNServer>(seed)
                          : std::make_unique<NNServer>(seed, contextForServer(i), handleOptions, inputsVersion_));
  }
  servers_->start(std::move(servers));
}

// Contexts are added on demand and kept across restarts, so a later start reuses them. The vector
// holds pointers, so references handed out earlier stay valid as it grows.
const ComputeContext& NNEvaluator::contextForServer(int serverIdx) {
  if (!buildsForEachServer_) return *computeContexts_.front();
  // The first was built, and logged, by the constructor; the others are built alike, without the log.
  while (std::ssize(computeContexts_) <= serverIdx) {
    computeContexts_.push_back(std::make_unique<ComputeContext>(*loadedModel_, computeOptions(options_, nullptr)));
  }
  return *computeContexts_[serverIdx];
}

void NNEvaluator::killServerThreads() {
  servers_->stop();
}

// Only the length of the list is used, and it takes effect at the next spawnServerThreads.
void NNEvaluator::setNumThreads(const std::vector<int>& gpuIdxByServerThread) {
  if (servers_->isStarted()) throw StringError("NNEvaluator::setNumThreads called when threads were already running!");
  numThreads_ = static_cast<int>(gpuIdxByServerThread.size());
}

void NNEvaluator::clearCache() {
  if (nnCacheTable_ != nullptr) nnCacheTable_->clear();
}

uint64_t NNEvaluator::numRowsProcessed() const {
  return servers_->numRowsProcessed();
}

uint64_t NNEvaluator::numBatchesProcessed() const {
  return servers_->numBatchesProcessed();
}

double NNEvaluator::averageRowsPerBatch() const {
  // Before any batch is counted this is 0.0 / 0.0, which gives NaN. The two counters are read one
  // after the other, so they may be slightly out of step while servers run.
  return static_cast<double>(numRowsProcessed()) / static_cast<double>(numBatchesProcessed());
}

void NNEvaluator::clearStats() {
  servers_->clearStats();
}

bool NNEvaluator::getDoRandomize() const {
  // The pool holds the current choice; options_ is const and keeps only the initial one.
  return servers_->symmetryChoice().doRandomize;
}

void NNEvaluator::setDoRandomize(bool doRandomize) {
  servers_->setDoRandomize(doRandomize);
}

void NNEvaluator::setDefaultSymmetry(int symmetry) {
  servers_->setDefaultSymmetry(symmetry);
}

std::string NNEvaluator::getInternalModelName() const {
  return loadedModel_ != nullptr ? loadedModel_->desc.name : "random";
}

bool NNEvaluator::hasShorttermErrorOutputs() const {
  // Without a network this is true, because the version is then the latest, 10.
  return NNModelVersion::hasShorttermErrorOutputs(modelVersion_);
}

Rules NNEvaluator::getSupportedRules(const Rules& desiredRules, bool& supported) const {
  if (loadedModel_ != nullptr) return loadedModel_->desc.getSupportedRules(desiredRules, supported);
  // With no model to limit them, any rules are accepted unchanged.
  supported = true;
  return desiredRules;
}
