/*
 * Loads positions from SGF or hint files named in the configuration and draws them at random by
 * weight. Each loader reads its settings, fills the samples and then has them weighed, which turns
 * their weights into running sums. A draw first decides by the pool's probability whether to give
 * a position at all, and then picks one through those sums. The sums match the samples index by
 * index, so the weighing must come after the last sample is added. A pool left without samples
 * gets a probability of zero, which keeps draws away from the empty lists.
 */
#include "play/position_pool.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "play/key_table.h"

namespace {

constexpr double MAX_WEIGHT = 1e200;

std::vector<std::string> findFiles(const std::vector<std::string>& dirs, const std::string& suffix) {
  std::vector<std::string> files;
  for (const std::string& untrimmed : dirs) {
    const std::string dir = Global::trim(untrimmed);
    // Blank entries, as in "a,,b" or an empty setting, name no directory and are skipped.
    if (dir.empty()) continue;
    Global::collectFiles(
        dir, [&](const std::string& name) { return Global::isSuffix(name, suffix); }, files);
  }
  return files;
}

// Visits each distinct position of the files once, and returns the number of files that were excluded.
size_t visitSgfPositions(const std::vector<std::string>& files, const std::set<Hash128>& excludes, Logger& logger,
                         const Sgf::PositionVisitor& visit) {
  // Shared by all files, so a position that occurs in several games is visited only for the first
  // of them.
  std::set<Hash128> seen;
  size_t numExcluded = 0;
  for (const std::string& file : files) {
    // Caught per file, so one bad file does not stop the loading. Positions visited before the
    // error stay in, and the file is not counted as excluded.
    try {
      const Sgf sgf = Sgf::loadFile(file);
      if (excludes.contains(sgf.hash)) {
        numExcluded++;
      } else {
        sgf.iterAllUniquePositions(seen, /*hashComments=*/false, visit);
      }
    } catch (const StringError& error) {
      logger.write("Invalid SGF " + file + ": " + error.what());
    }
  }
  return numExcluded;
}

void readHintFile(const std::string& file, std::vector<Sgf::PositionSample>& samples, Logger& logger) {
  for (const std::string& untrimmed : Global::readFileLines(file, '\n')) {
    const std::string line = Global::trim(untrimmed);
    if (line.empty()) continue;
    // Caught per line, so the other samples of the file are still loaded.
    try {
      Sgf::PositionSample sample = Sgf::PositionSample::ofJsonLine(line);
      // Thrown only to reach the handler below, which logs the line and drops it. A negative
      // weight would make the running sums fall, and drawing relies on them never doing so. Zero
      // is accepted.
      if (sample.weight < 0.0) throw StringError("Negative weight in position sample\n" + line);
      samples.push_back(std::move(sample));
    } catch (const StringError& error) {
      logger.write(std::string("ERROR parsing hintpos: ") + error.what());
    }
  }
}

using StartPoseKeys = PositionPool::StartKeys;
using HintPoseKeys = PositionPool::HintKeys;

// Each table is read only when its directory key is given, in reading order, which decides the key that is reported
// when several are wrong.
constexpr SettingKey<StartPoseKeys> START_POSE_KEYS[] = {
    {.name = "startPosesProb", .field = &StartPoseKeys::prob, .range = {0.0, 1.0}},
    {.name = "startPosesFromSgfDir", .field = &StartPoseKeys::dirs, .fallback = Unchanged{}},
    {.name = "startPosesSgfExcludes", .field = &StartPoseKeys::excludeFiles, .fallback = Unchanged{}},
    {.name = "startPosesLoadProb", .field = &StartPoseKeys::loadProb, .range = {0.0, 1.0}},
    {.name = "startPosesTurnWeightLambda", .field = &StartPoseKeys::turnWeightLambda, .range = {-10.0, 10.0}},
};

constexpr SettingKey<HintPoseKeys> HINT_POSE_KEYS[] = {
    {.name = "hintPosesProb", .field = &HintPoseKeys::prob, .range = {0.0, 1.0}},
    {.name = "hintPosesDir", .field = &HintPoseKeys::dirs, .fallback = Unchanged{}},
};

}  // namespace

// The span refers to a table that lasts as long as the program, so callers may keep it.
std::span<const SettingKey<PositionPool::StartKeys>> PositionPool::startKeys() {
  return START_POSE_KEYS;
}

std::span<const SettingKey<PositionPool::HintKeys>> PositionPool::hintKeys() {
  return HINT_POSE_KEYS;
}

PositionPool PositionPool::loadStartPositions(const ConfigParser& cfg, Rand& rand, Logger& logger) {
  PositionPool pool;
  // Checked before any other key is read, so the remaining settings of the table do not matter
  // without a directory.
  if (!cfg.contains("startPosesFromSgfDir")) return pool;
  StartPoseKeys keys;
  readSettings(cfg, START_POSE_KEYS, keys);
  pool.prob_ = keys.prob;

  const std::vector<std::string> files = findFiles(Global::split(keys.dirs, ','), ".sgf");
  const std::set<Hash128> excludes = Sgf::readExcludes(Global::split(keys.excludeFiles, ','));
  logger.write("Found " + std::to_string(files.size()) + " sgf files");
  logger.write("Loaded " + std::to_string(excludes.size()) + " excludes");

  const auto maybeKeep = [&](const Sgf::PositionSample& sample, const BoardHistory&, const std::string&) {
    // Each distinct position is kept or dropped on its own: with a load probability of 0.1, about
    // 1,000 out of 10,000 remain. This thins the pool once at loading and is separate from the
    // chance that a draw happens.
    if (rand.nextBool(keys.loadProb)) pool.samples_.push_back(sample);
  };
  const size_t numExcluded = visitSgfPositions(files, excludes, logger, maybeKeep);
  logger.write("Kept " + std::to_string(pool.samples_.size()) + " start positions");
  logger.write("Excluded " + std::to_string(numExcluded) + "/" + std::to_string(files.size()) + " sgf files");
  pool.weigh("start", keys.turnWeightLambda, logger);
  return pool;
}

PositionPool PositionPool::loadHintPositions(const ConfigParser& cfg, Logger& logger) {
  PositionPool pool;
  if (!cfg.contains("hintPosesDir")) return pool;
  HintPoseKeys keys;
  readSettings(cfg, HINT_POSE_KEYS, keys);
  pool.prob_ = keys.prob;
  for (const std::string& file : findFiles(Global::split(keys.dirs, ','), ".hintposes.txt")) {
    readHintFile(file, pool.samples_, logger);
  }
  logger.write("Loaded " + std::to_string(pool.samples_.size()) + " hint positions");
  // A lambda of 0 makes the turn factor exp(0) = 1, so hint positions keep the weights from their
  // files.
  pool.weigh("hint", 0.0, logger);
  return pool;
}

void PositionPool::weigh(const std::string& kind, double turnWeightLambda, Logger& logger) {
  if (samples_.empty()) {
    logger.write("No " + kind + " positions loaded, disabling " + kind + " position logic");
    prob_ = 0.0;
    return;
  }
  // An unusable weight throws from here and ends the loading, unlike a bad file or line, which is
  // only logged.
  Weights weights = computeStartPosWeights(samples_, turnWeightLambda);
  cumulativeWeights_ = std::move(weights.cumulative);
  logger.write("Cumulative unnormalized probability for " + kind +
               " poses: " + Global::doubleToString(cumulativeWeights_.back()));
  logger.write("Effective sample size for " + kind + " poses: " + Global::doubleToString(weights.effectiveSampleSize));
}

PositionPool::Weights PositionPool::computeStartPosWeights(std::span<const Sgf::PositionSample> samples,
                                                           double turnWeightLambda) {
  // In doubles, since a file may hold any turn number.
  double firstTurn = 0.0;
  // Starts at 0, so only negative turn numbers lower it. No sample's turn lies before this one,
  // and with a lambda of 0 or more the turn factor below is at most 1.
  for (const Sgf::PositionSample& sample : samples) firstTurn = std::min<double>(firstTurn, sample.initialTurnNumber);

  Weights weights;
  double sum = 0.0;
  double sumOfSquares = 0.0;
  for (const Sgf::PositionSample& sample : samples) {
    const double turn = sample.initialTurnNumber + static_cast<double>(sample.moves.size());
    // A positive lambda favours early positions. With a lambda of 0.02 and a first turn of 0, a
    // sample at turn 50 has its weight multiplied by exp(-1), about 0.37. A negative lambda
    // favours late ones, and the factor can then grow very large.
    const double weight = std::exp((firstTurn - turn) * turnWeightLambda) * sample.weight;
    // The negated comparison also catches NaN, which would spoil every sum after it.
    if (!(std::abs(weight) < MAX_WEIGHT)) {
      throw StringError("startPos found bad unnormalized probability: " + Global::doubleToString(weight));
    }
    sum += weight;
    sumOfSquares += weight * weight;
    weights.cumulative.push_back(sum);
  }
  // Equal weights give the number of samples, uneven ones less: 1, 1 and 2 give 16 / 6, about 2.7.
  // The tiny term avoids 0 / 0 when all weights are zero.
  weights.effectiveSampleSize = sum * sum / (sumOfSquares + 1e-200);
  return weights;
}

const Sgf::PositionSample* PositionPool::maybeDraw(Rand& rand) const {
  if (!rand.maybe(prob_)) return nullptr;
  // Weights of 1, 0 and 3 have the running sums 1, 1 and 4, so the third sample is drawn three
  // times out of four. The pointer leads into the pool and is valid only as long as the pool keeps
  // its samples.
  return &samples_[rand.nextIndexCumulative(cumulativeWeights_)];
}

int PositionPool::largestBoardSide() const {
  // A pool that never gives a position puts no demand on the board size, even if it holds samples.
  if (prob_ <= 0.0) return 0;
  int side = 0;
  for (const Sgf::PositionSample& sample : samples_) side = std::max({side, sample.board.x_size, sample.board.y_size});
  return side;
}
