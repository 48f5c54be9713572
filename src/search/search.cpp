#include "search/search.h"

#include <algorithm>
#include <utility>

#include "nn/nn_evaluator.h"
#include "nn/nn_pos.h"
#include "search/subtree_value_bias_table.h"

Search::Search(const SearchParams& params, NNEvaluator& evaluator, const std::string& randSeed)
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

Search::~Search() = default;

void Search::clearSearch() {
  effectiveSearchTimeCarriedOver = 0.0;
  rootNode.reset();
}

void Search::noteNewRootPosition() {
  rootKoHashTable_.recompute(rootHistory);
  avoidMoveUntilByLocBlack_.clear();
  avoidMoveUntilByLocWhite_.clear();
  if (rootSafeArea.size() != rootBoard.arraySize()) rootSafeArea.assign(rootBoard.arraySize(), C_EMPTY);
}

void Search::setPosition(Player pla, const Board& board, const BoardHistory& history) {
  clearSearch();
  rootPla = pla;
  rootBoard = board;
  rootHistory = history;
  plaThatSearchIsFor_ = C_EMPTY;
  noteNewRootPosition();
}

void Search::setPlayerAndClearHistory(Player pla) {
  Board board = rootBoard;
  board.clearSimpleKoLoc();
  BoardHistory history(board, pla, rootHistory.rules, rootHistory.encorePhase);
  history.setAssumeMultipleStartingBlackMovesAreHandicap(rootHistory.assumeMultipleStartingBlackMovesAreHandicap);
  setPosition(pla, board, history);
}

void Search::setKomiIfNew(float komi) {
  if (komi == rootHistory.rules.komi) return;
  clearSearch();
  rootHistory.setKomi(komi);
}

void Search::setRootHintLoc(Loc loc) {
  if (loc != Board::NULL_LOC && loc != rootHintLoc) clearSearch();
  rootHintLoc = loc;
}

void Search::setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white) {
  if (black == avoidMoveUntilByLocBlack_ && white == avoidMoveUntilByLocWhite_) return;
  clearSearch();
  avoidMoveUntilByLocBlack_ = black;
  avoidMoveUntilByLocWhite_ = white;
}

void Search::setAlwaysIncludeOwnerMap(bool include) {
  if (include && !alwaysIncludeOwnerMap) clearSearch();
  alwaysIncludeOwnerMap = include;
}

void Search::setParams(const SearchParams& params) {
  clearSearch();
  searchParams = params;
}

void Search::setParamsNoClearing(const SearchParams& params) {
  searchParams = params;
}

void Search::setNNEval(NNEvaluator& evaluator) {
  clearSearch();
  nnEvaluator = &evaluator;
  nnXLen = evaluator.getNNXLen();
  nnYLen = evaluator.getNNYLen();
}

bool Search::makeMove(Loc loc, Player pla, bool preventEncore) {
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

void Search::keepOnlySubtreeOf(Loc move) {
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

bool Search::isLegalStrict(Loc loc, Player pla) const {
  return pla == rootPla && rootHistory.isLegal(rootBoard, loc, pla);
}

bool Search::isLegalTolerant(Loc loc, Player pla) const {
  if (pla == rootPla) return rootHistory.isLegalTolerant(rootBoard, loc, pla);
  return rootBoard.isLegalIgnoringKo(loc, pla, /*isMultiStoneSuicideLegal=*/true);
}

int64_t Search::getRootVisits() const {
  return rootNode ? rootNode->getVisits() : 0;
}

// A stored position may claim any turn, and what fades with the turn would blow up before the first.
double Search::getRootTurnNumber() const {
  return std::max(0.0, rootHistory.initialTurnNumber + static_cast<double>(rootHistory.moveHistory.size()));
}

int Search::getPos(Loc loc) const {
  return NNPos::locationToNNPos(loc, rootBoard.x_size, nnXLen, nnYLen);
}

Player Search::getPlayoutDoublingAdvantagePla() const {
  const Player pla = searchParams.playoutDoublingAdvantagePla;
  return pla == C_EMPTY ? plaThatSearchIsFor_ : pla;
}

std::shared_ptr<const NNOutput> Search::getNNOutput(const SearchNode& node) const {
  const auto lock = lockNode(node);
  return node.nnOutput;
}

std::shared_ptr<const NNOutput> Search::getRootNNOutput() const {
  return rootNode ? getNNOutput(*rootNode) : nullptr;
}

std::optional<NNPolicy> Search::getRootRawPolicy() const {
  const auto output = getRootNNOutput();
  if (!output) return std::nullopt;
  return output->policyProbs;
}
