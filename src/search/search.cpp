#include <algorithm>
#include <utility>

#include "nn/nn_evaluator.h"
#include "nn/nn_pos.h"
#include "search/search_internal.h"
#include "search/subtree_value_bias_table.h"

SearchCore::SearchCore(const SearchParams& params, NNEvaluator& evaluator, const std::string& randSeed)
    : searchParams(params),
      nnEvaluator(&evaluator),
      nnXLen(evaluator.getNNXLen()),
      nnYLen(evaluator.getNNYLen()),
      randSeed_(randSeed),
      nonSearchRand_(randSeed + "$nonSearchRand"),
      mutexPool_(params.mutexPoolSize) {
  rootHistory.clear(rootBoard, rootPla, Rules(), 0);
  noteNewRootPosition();
}

SearchCore::~SearchCore() = default;

void SearchCore::clearSearch() {
  effectiveSearchTimeCarriedOver = 0.0;
  rootNode.reset();
}

void SearchCore::noteNewRootPosition() {
  rootKoHashTable_.recompute(rootHistory);
  avoidMoveUntilByLocBlack_.clear();
  avoidMoveUntilByLocWhite_.clear();
  if (rootSafeArea.size() != rootBoard.arraySize()) rootSafeArea.assign(rootBoard.arraySize(), C_EMPTY);
}

void SearchCore::setPosition(Player pla, const Board& board, const BoardHistory& history) {
  clearSearch();
  rootPla = pla;
  rootBoard = board;
  rootHistory = history;
  plaThatSearchIsFor_ = C_EMPTY;
  noteNewRootPosition();
}

void SearchCore::setPlayerAndClearHistory(Player pla) {
  Board board = rootBoard;
  board.clearSimpleKoLoc();
  BoardHistory history(board, pla, rootHistory.rules, rootHistory.encorePhase);
  history.setAssumeMultipleStartingBlackMovesAreHandicap(rootHistory.assumeMultipleStartingBlackMovesAreHandicap);
  setPosition(pla, board, history);
}

void SearchCore::setKomiIfNew(float komi) {
  if (komi == rootHistory.rules.komi) return;
  clearSearch();
  rootHistory.setKomi(komi);
}

void SearchCore::setRootHintLoc(Loc loc) {
  if (loc != Board::NULL_LOC && loc != rootHintLoc) clearSearch();
  rootHintLoc = loc;
}

void SearchCore::setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white) {
  if (black == avoidMoveUntilByLocBlack_ && white == avoidMoveUntilByLocWhite_) return;
  clearSearch();
  avoidMoveUntilByLocBlack_ = black;
  avoidMoveUntilByLocWhite_ = white;
}

void SearchCore::setAlwaysIncludeOwnerMap(bool include) {
  if (include && !alwaysIncludeOwnerMap) clearSearch();
  alwaysIncludeOwnerMap = include;
}

void SearchCore::setParams(const SearchParams& params) {
  clearSearch();
  searchParams = params;
}

void SearchCore::setParamsNoClearing(const SearchParams& params) {
  searchParams = params;
}

void SearchCore::setNNEval(NNEvaluator& evaluator) {
  clearSearch();
  nnEvaluator = &evaluator;
  nnXLen = evaluator.getNNXLen();
  nnYLen = evaluator.getNNYLen();
}

bool SearchCore::makeMove(Loc loc, Player pla, bool preventEncore) {
  if (!isLegalTolerant(loc, pla)) return false;
  if (pla != rootPla) setPlayerAndClearHistory(pla);
  if (rootNode) keepOnlySubtreeOf(loc);

  const float oldHandicapBonus = rootHistory.whiteHandicapBonusScore;
  rootHistory.makeBoardMoveAssumeLegal(rootBoard, loc, pla, &rootKoHashTable_, preventEncore);
  rootPla = opponentOf(pla);
  noteNewRootPosition();

  // The subtree was searched with the old bonus, and took a pass from here to end the game or the phase.
  if (rootHistory.whiteHandicapBonusScore != oldHandicapBonus ||
      (searchParams.conservativePass && rootHistory.passWouldEndGame(rootBoard, rootPla)) ||
      (preventEncore && rootHistory.passWouldEndPhase(rootBoard, rootPla))) {
    clearSearch();
  }
  return true;
}

void SearchCore::keepOnlySubtreeOf(Loc move) {
  auto& children = rootNode->children;
  const auto slot = std::ranges::find(children, move, &SearchNode::prevMoveLoc);
  if (slot == children.end() || !(*slot)->nnOutput) return clearSearch();

  std::unique_ptr<SearchNode> child = std::move(*slot);
  children.erase(slot);
  child->parent = nullptr;
  effectiveSearchTimeCarriedOver = static_cast<double>(child->stats.visits) * effectiveSearchTimeCarriedOver /
                                   static_cast<double>(rootNode->stats.visits) *
                                   searchParams.treeReuseCarryOverTimeFactor;
  removeSubtreeValueBias(*rootNode);
  rootNode = std::move(child);
}

bool SearchCore::isLegalStrict(Loc loc, Player pla) const {
  return pla == rootPla && rootHistory.isLegal(rootBoard, loc, pla);
}

bool SearchCore::isLegalTolerant(Loc loc, Player pla) const {
  return rootHistory.isLegalTolerant(rootBoard, loc, pla, rootPla, /*koMarked=*/false);
}

int64_t SearchCore::getRootVisits() const {
  return rootNode ? rootNode->getVisits() : 0;
}

// A stored position may claim any turn, and what fades with the turn would blow up before the first.
double SearchCore::getRootTurnNumber() const {
  return std::max(0.0, rootHistory.initialTurnNumber + static_cast<double>(rootHistory.moveHistory.size()));
}

int SearchCore::getPos(Loc loc) const {
  return NNPos::locationToNNPos(loc, rootBoard.x_size, nnXLen, nnYLen);
}

Player SearchCore::getPlayoutDoublingAdvantagePla() const {
  const Player pla = searchParams.playoutDoublingAdvantagePla;
  return pla == C_EMPTY ? plaThatSearchIsFor_ : pla;
}

std::shared_ptr<const NNOutput> SearchCore::getNNOutput(const SearchNode& node) const {
  const auto lock = lockNode(node);
  return node.nnOutput;
}

std::shared_ptr<const NNOutput> SearchCore::getRootNNOutput() const {
  return rootNode ? getNNOutput(*rootNode) : nullptr;
}

std::optional<NNPolicy> SearchCore::getRootRawPolicy() const {
  const auto output = getRootNNOutput();
  if (!output) return std::nullopt;
  return output->policyProbs;
}

// The contract, each method handing over to the core.

Search::Search(const SearchParams& params, NNEvaluator& evaluator, const std::string& randSeed)
    : core_(std::make_unique<SearchCore>(params, evaluator, randSeed)) {}

Search::~Search() = default;

void Search::clearSearch() {
  core_->clearSearch();
}

void Search::setPosition(Player pla, const Board& board, const BoardHistory& history) {
  core_->setPosition(pla, board, history);
}

void Search::setPlayerAndClearHistory(Player pla) {
  core_->setPlayerAndClearHistory(pla);
}

void Search::setKomiIfNew(float komi) {
  core_->setKomiIfNew(komi);
}

void Search::setRootHintLoc(Loc loc) {
  core_->setRootHintLoc(loc);
}

void Search::setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white) {
  core_->setAvoidMoveUntilByLoc(black, white);
}

void Search::setAlwaysIncludeOwnerMap(bool include) {
  core_->setAlwaysIncludeOwnerMap(include);
}

void Search::setParams(const SearchParams& params) {
  core_->setParams(params);
}

void Search::setParamsNoClearing(const SearchParams& params) {
  core_->setParamsNoClearing(params);
}

void Search::setNNEval(NNEvaluator& evaluator) {
  core_->setNNEval(evaluator);
}

bool Search::makeMove(Loc loc, Player pla, bool preventEncore) {
  return core_->makeMove(loc, pla, preventEncore);
}

bool Search::isLegalStrict(Loc loc, Player pla) const {
  return core_->isLegalStrict(loc, pla);
}

bool Search::isLegalTolerant(Loc loc, Player pla) const {
  return core_->isLegalTolerant(loc, pla);
}

Player Search::getRootPla() const {
  return core_->getRootPla();
}

const Board& Search::getRootBoard() const {
  return core_->getRootBoard();
}

const BoardHistory& Search::getRootHist() const {
  return core_->getRootHist();
}

const SearchNode* Search::getRootNode() const {
  return core_->getRootNode();
}

int64_t Search::getRootVisits() const {
  return core_->getRootVisits();
}

int Search::getPos(Loc loc) const {
  return core_->getPos(loc);
}

Player Search::getPlayoutDoublingAdvantagePla() const {
  return core_->getPlayoutDoublingAdvantagePla();
}

const SearchParams& Search::getParams() const {
  return core_->getParams();
}

NNEvaluator& Search::getNNEvaluator() const {
  return core_->getNNEvaluator();
}

Loc Search::getRootHintLoc() const {
  return core_->getRootHintLoc();
}

bool Search::getAlwaysIncludeOwnerMap() const {
  return core_->getAlwaysIncludeOwnerMap();
}

const Area& Search::getRootSafeArea() const {
  return core_->getRootSafeArea();
}

int64_t Search::getLastSearchNumPlayouts() const {
  return core_->getLastSearchNumPlayouts();
}

double Search::getEffectiveSearchTimeCarriedOver() const {
  return core_->getEffectiveSearchTimeCarriedOver();
}

void Search::runWholeSearch(Logger& logger, std::atomic<bool>& shouldStopNow, const SearchRequest& request) {
  core_->runWholeSearch(logger, shouldStopNow, request);
}

void Search::runWholeSearch(Player movePla, Logger& logger, bool pondering) {
  core_->runWholeSearch(movePla, logger, pondering);
}

Loc Search::runWholeSearchAndGetMove(Player movePla, Logger& logger, bool pondering) {
  return core_->runWholeSearchAndGetMove(movePla, logger, pondering);
}

void Search::beginSearch(bool pondering) {
  core_->beginSearch(pondering);
}

double Search::recomputeSearchTimeLimit(const TimeControls& timeControls, double timeUsed, double searchFactor,
                                        int64_t numVisits) const {
  return core_->recomputeSearchTimeLimit(timeControls, timeUsed, searchFactor, numVisits);
}

Loc Search::getChosenMoveLoc() {
  return core_->getChosenMoveLoc();
}

std::vector<PlaySelectionValue> Search::getPlaySelectionValues(double scaleMaxToAtLeast) const {
  return core_->getPlaySelectionValues(scaleMaxToAtLeast);
}

std::vector<PlaySelectionValue> Search::getPlaySelectionValues(const SearchNode& node, double scaleMaxToAtLeast,
                                                               bool allowDirectPolicyMoves) const {
  return core_->getPlaySelectionValues(node, scaleMaxToAtLeast, allowDirectPolicyMoves);
}

int Search::chooseIndexWithTemperature(Rand& rand, std::span<const double> values, double temperature) {
  return SearchCore::chooseIndexWithTemperature(rand, values, temperature);
}

std::vector<double> Search::computeDirichletAlphaDistribution(std::span<const float> policy) {
  return SearchCore::computeDirichletAlphaDistribution(policy);
}

void Search::addDirichletNoise(const SearchParams& params, Rand& rand, std::span<float> policy) {
  SearchCore::addDirichletNoise(params, rand, policy);
}

std::optional<ReportedSearchValues> Search::getNodeValues(const SearchNode& node) const {
  return core_->getNodeValues(node);
}

std::optional<ReportedSearchValues> Search::getNodeRawNNValues(const SearchNode& node) const {
  return core_->getNodeRawNNValues(node);
}

ReportedSearchValues Search::getRootValuesRequireSuccess() const {
  return core_->getRootValuesRequireSuccess();
}

ReportedSearchValues Search::getRootRawNNValuesRequireSuccess() const {
  return core_->getRootRawNNValuesRequireSuccess();
}

std::shared_ptr<const NNOutput> Search::getRootNNOutput() const {
  return core_->getRootNNOutput();
}

std::optional<NNPolicy> Search::getRootRawPolicy() const {
  return core_->getRootRawPolicy();
}

std::optional<PolicySurpriseAndEntropy> Search::getPolicySurpriseAndEntropy() const {
  return core_->getPolicySurpriseAndEntropy();
}

double Search::getPolicySurprise() const {
  return core_->getPolicySurprise();
}

std::vector<AnalysisData> Search::getAnalysisData(int minMovesToTryToGet, bool includeWeightFactors,
                                                  int maxPVDepth) const {
  return core_->getAnalysisData(minMovesToTryToGet, includeWeightFactors, maxPVDepth);
}

std::vector<AnalysisData> Search::getAnalysisData(const SearchNode& node, int minMovesToTryToGet,
                                                  bool includeWeightFactors, int maxPVDepth) const {
  return core_->getAnalysisData(node, minMovesToTryToGet, includeWeightFactors, maxPVDepth);
}

std::vector<double> Search::getAverageTreeOwnership(double ownershipMinWeight, const SearchNode* node) const {
  return core_->getAverageTreeOwnership(ownershipMinWeight, node);
}

void Search::printPV(std::ostream& out, std::span<const Loc> moves) const {
  core_->printPV(out, moves);
}

void Search::printPV(std::ostream& out, const SearchNode* start, int maxDepth) const {
  core_->printPV(out, start, maxDepth);
}

void Search::printPVForMove(std::ostream& out, const SearchNode* start, Loc move, int maxDepth) const {
  core_->printPVForMove(out, start, move, maxDepth);
}

void Search::printRootEndingScoreValueBonus(std::ostream& out) const {
  core_->printRootEndingScoreValueBonus(out);
}

void Search::printRootOwnershipMap(std::ostream& out, Player perspective) const {
  core_->printRootOwnershipMap(out, perspective);
}

void Search::printRootPolicyMap(std::ostream& out) const {
  core_->printRootPolicyMap(out);
}

void Search::printTree(std::ostream& out, const SearchNode* start, const TreePrintOptions& options,
                       Player perspective) const {
  core_->printTree(out, start, options, perspective);
}
