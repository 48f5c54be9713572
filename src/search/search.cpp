/*
 * Keeps the root position, the settings and the tree of a search in step with one another. A
 * setter drops the tree where it would no longer fit the new value, and a change of root ends in
 * noteNewRootPosition, which renews what hangs on the history. makeMove can save work: it lifts
 * one child out of the old root, makes it the new root and passes the rest to letGoOf, which may
 * free it on a separate thread. Reads of a node's children or output hold that node's lock, so
 * they can run during a search.
 */
#include <algorithm>
#include <system_error>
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

SearchCore::~SearchCore() {
  // The freeing thread works on members of this object, and destroying a std::thread that is still
  // joinable would end the program.
  waitForTreeLetGo();
}

void SearchCore::clearSearch() {
  effectiveSearchTimeCarriedOver = 0.0;
  rootNode.reset();
}

void SearchCore::noteNewRootPosition() {
  rootKoHashTable_.recompute(rootHistory);
  avoidMoveUntilByLocBlack_.clear();
  avoidMoveUntilByLocWhite_.clear();
  // Only a change of board size resets the areas; otherwise the old contents stay.
  if (rootSafeArea.size() != rootBoard.arraySize()) rootSafeArea.assign(rootBoard.arraySize(), C_EMPTY);
}

void SearchCore::setPosition(Player pla, const Board& board, const BoardHistory& history) {
  clearSearch();
  rootPla = pla;
  rootBoard = board;
  rootHistory = history;
  // Until this is set again, getPlayoutDoublingAdvantagePla returns the empty player unless the
  // parameters name one.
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

// Stones and moves stay as they are, so noteNewRootPosition is not needed and the avoid-move lists
// survive.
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
  // This also drops the tree, so after a move out of turn the next step finds no root and is
  // skipped.
  if (pla != rootPla) setPlayerAndClearHistory(pla);
  if (rootNode) keepOnlySubtreeOf(loc);

  const float oldHandicapBonus = rootHistory.whiteHandicapBonusScore;
  rootHistory.makeBoardMoveAssumeLegal(rootBoard, loc, pla, &rootKoHashTable_, preventEncore);
  rootPla = opponentOf(pla);
  // The move was made with the ko table of the position before it; only now is the table rebuilt,
  // from the history that includes the move.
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
  auto& children = rootNode->childrenWhileNoSearch();
  const auto slot = std::ranges::find(children, move, &SearchNode::prevMoveLoc);
  if (slot == children.end() || !(*slot)->nnOutputWhileNoSearch()) return clearSearch();

  std::unique_ptr<SearchNode> child = std::move(*slot);
  children.erase(slot);
  child->parent = nullptr;
  // Must run while rootNode is still the old root, whose visits it divides by. With 8 seconds
  // held, 100 of 400 visits in the child and a factor of 0.5, 100 * 8 / 400 * 0.5 leaves 1 second.
  effectiveSearchTimeCarriedOver =
      static_cast<double>(child->stats.plainWhileNoSearch().visits) * effectiveSearchTimeCarriedOver /
      static_cast<double>(rootNode->stats.plainWhileNoSearch().visits) * searchParams.treeReuseCarryOverTimeFactor;
  letGoOf(std::exchange(rootNode, std::move(child)));
}

// There is one slot for a tree and one for its thread, so an earlier tree must be gone before
// either is reused. A share of 0 skips the walk that withdraws the value bias. The thread gets a
// copy of the closure, which leaves the local one usable if no thread can be started.
void SearchCore::letGoOf(std::unique_ptr<SearchNode> tree) {
  waitForTreeLetGo();
  treeBeingLetGo_ = std::move(tree);
  const double share = usesValueBias() ? searchParams.subtreeValueBiasFreeProp : 0.0;
  const auto withdrawAndFree = [this, share] {
    if (share != 0.0) withdrawValueBias(*treeBeingLetGo_, share);
    treeBeingLetGo_.reset();
  };
  if (searchParams.numSearchThreads > 1) {
    try {
      treeLetGo_ = std::thread(withdrawAndFree);
      return;
    } catch (const std::system_error&) {
      // Without a thread to spare, the tree is let go here and now.
    }
  }
  withdrawAndFree();
}

// After a join the thread is no longer joinable, so further calls return at once. Two threads must
// not call this together, as both could try to join.
void SearchCore::waitForTreeLetGo() const {
  if (treeLetGo_.joinable()) treeLetGo_.join();
}

bool SearchCore::isLegalStrict(Loc loc, Player pla) const {
  return pla == rootPla && rootHistory.isLegal(rootBoard, loc, pla);
}

bool SearchCore::isLegalTolerant(Loc loc, Player pla) const {
  return rootHistory.isLegalTolerant(rootBoard, loc, pla, rootPla, /*koMarked=*/false);
}

int64_t SearchCore::getRootVisits() const {
  return rootNode ? rootNode->stats.visits() : 0;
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

// The shared pointer is copied while the lock is held, so the output stays alive for the caller
// after the lock is released.
std::shared_ptr<const NNOutput> SearchCore::getNNOutput(const SearchNode& node) const {
  const NodeLock lock(mutexPool_, node);
  return node.nnOutput(lock);
}

std::shared_ptr<const NNOutput> SearchCore::getRootNNOutput() const {
  return rootNode ? getNNOutput(*rootNode) : nullptr;
}

std::optional<NNPolicy> SearchCore::getRootRawPolicy() const {
  const auto output = getRootNNOutput();
  if (!output) return std::nullopt;
  return output->policyProbs;
}

// The lock keeps a running search from adding children during the copy. The handles point at the
// nodes themselves, not into the list, so later growth of the list does not disturb them.
std::vector<ChildSummary> SearchCore::getChildren(const SearchNode& node) const {
  const NodeLock lock(mutexPool_, node);
  std::vector<ChildSummary> children;
  children.reserve(node.children(lock).size());
  for (const auto& child : node.children(lock)) {
    children.push_back({.move = child->prevMoveLoc, .visits = child->stats.visits(), .node = child.get()});
  }
  return children;
}

std::unique_ptr<Search> Search::create(const SearchParams& params, NNEvaluator& evaluator,
                                       const std::string& randSeed) {
  return std::make_unique<SearchCore>(params, evaluator, randSeed);
}
