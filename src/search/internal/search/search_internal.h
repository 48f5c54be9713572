#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/mutex.h"
#include "core/mutex_pool.h"
#include "core/rand.h"
#include "core/worker_threads.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/ko_hash_table.h"
#include "game/types.h"
#include "nn/nn_output.h"
#include "search/analysis_data.h"
#include "search/anti_mirror.h"
#include "search/print_tree_options.h"
#include "search/reported_search_values.h"
#include "search/search.h"
#include "search/search_node.h"
#include "search/search_params.h"
#include "search/time_controls.h"

class Logger;
class NNEvaluator;
class SubtreeValueBiasTable;
struct EvalInputParams;
struct NodeView;
struct ParentEstimate;
struct SearchChildStats;
struct SearchThread;
struct SelectionContext;

// What a search holds and does: its position, settings and tree, and the helpers of each step, grouped by the file
// that defines them. It implements the contract of search.h, which documents the methods that override it; only the
// files of the search and TreeSurgery see this class.
class SearchCore final : public Search {
 public:
  SearchCore(const SearchParams& params, NNEvaluator& evaluator, const std::string& randSeed);
  ~SearchCore() override;

  // The overloads that the contract defines on top of these.
  using Search::getAnalysisData;
  using Search::getPlaySelectionValues;
  using Search::printPV;
  using Search::runWholeSearch;

  void clearSearch() override;
  void setPosition(Player pla, const Board& board, const BoardHistory& history) override;
  void setPlayerAndClearHistory(Player pla) override;
  void setKomiIfNew(float komi) override;
  void setRootHintLoc(Loc loc) override;
  void setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white) override;
  void setAlwaysIncludeOwnerMap(bool include) override;
  void setParams(const SearchParams& params) override;
  void setParamsNoClearing(const SearchParams& params) override;
  void setNNEval(NNEvaluator& evaluator) override;
  bool makeMove(Loc loc, Player pla, bool preventEncore) override;
  bool isLegalStrict(Loc loc, Player pla) const override;
  bool isLegalTolerant(Loc loc, Player pla) const override;

  Player getRootPla() const override { return rootPla; }
  const Board& getRootBoard() const override { return rootBoard; }
  const BoardHistory& getRootHist() const override { return rootHistory; }
  const SearchNode* getRootNode() const override { return rootNode.get(); }
  std::vector<ChildSummary> getChildren(const SearchNode& node) const override;
  int64_t getRootVisits() const override;
  int getPos(Loc loc) const override;
  Player getPlayoutDoublingAdvantagePla() const override;
  const SearchParams& getParams() const override { return searchParams; }
  NNEvaluator& getNNEvaluator() const override { return *nnEvaluator; }
  Loc getRootHintLoc() const override { return rootHintLoc; }
  bool getAlwaysIncludeOwnerMap() const override { return alwaysIncludeOwnerMap; }
  const Area& getRootSafeArea() const override { return rootSafeArea; }
  int64_t getLastSearchNumPlayouts() const override { return lastSearchNumPlayouts; }
  double getEffectiveSearchTimeCarriedOver() const override { return effectiveSearchTimeCarriedOver; }

  void runWholeSearch(Logger& logger, std::atomic<bool>& shouldStopNow, const SearchRequest& request) override;
  // Prepares the root and drops the unused value-bias entries, all on the calling thread.
  void beginSearch(bool pondering) override;
  double recomputeSearchTimeLimit(const TimeControls& timeControls, double timeUsed, double searchFactor,
                                  int64_t numVisits) const override;

  Loc getChosenMoveLoc() override;
  std::vector<PlaySelectionValue> getPlaySelectionValues(const SearchNode& node, double scaleMaxToAtLeast,
                                                         bool allowDirectPolicyMoves) const override;

  std::optional<ReportedSearchValues> getNodeValues(const SearchNode& node) const override;
  std::optional<ReportedSearchValues> getNodeRawNNValues(const SearchNode& node) const override;
  ReportedSearchValues getRootValuesRequireSuccess() const override;
  ReportedSearchValues getRootRawNNValuesRequireSuccess() const override;
  std::shared_ptr<const NNOutput> getRootNNOutput() const override;
  std::optional<NNPolicy> getRootRawPolicy() const override;
  std::optional<PolicySurpriseAndEntropy> getPolicySurpriseAndEntropy() const override;

  std::vector<AnalysisData> getAnalysisData(const SearchNode& node, int minMovesToTryToGet, bool includeWeightFactors,
                                            int maxPVDepth) const override;
  std::vector<double> getAverageTreeOwnership(double ownershipMinWeight, const SearchNode* node) const override;

  void printPV(std::ostream& out, std::span<const Loc> moves) const override;
  void printPVForMove(std::ostream& out, const SearchNode* start, Loc move, int maxDepth) const override;
  void printRootEndingScoreValueBonus(std::ostream& out) const override;
  void printRootOwnershipMap(std::ostream& out, Player perspective) const override;
  void printRootPolicyMap(std::ostream& out) const override;
  void printTree(std::ostream& out, const SearchNode* start, const TreePrintOptions& options,
                 Player perspective) const override;

  // The setters keep these consistent with each other and with the tree.
  Player rootPla = P_BLACK;
  Board rootBoard;
  BoardHistory rootHistory;
  Loc rootHintLoc = Board::NULL_LOC;
  bool alwaysIncludeOwnerMap = false;
  SearchParams searchParams;
  NNEvaluator* nnEvaluator;
  int nnXLen;
  int nnYLen;
  std::unique_ptr<SearchNode> rootNode;

  // By location, the owner of each pass-alive area when the last search began.
  Area rootSafeArea;
  int64_t lastSearchNumPlayouts = 0;
  double effectiveSearchTimeCarriedOver = 0.0;  // seconds of searching that the tree already holds

 private:
  static constexpr double UNBOUNDED = 1e30;  // of seconds and of visits
  static constexpr double MIN_TIME_TO_JUDGE_SPEED = 0.1;
  // The effective sample sizes for which confidence bounds are tabulated.
  static constexpr int MIN_LCB_SAMPLE_SIZE = 3;
  static constexpr int MAX_LCB_SAMPLE_SIZE = 514;

  class Run;

  struct Choice {
    Loc move = Board::NULL_LOC;
    SearchNode* child = nullptr;  // null for a new move
  };
  // Where one step of a playout leads.
  struct Step {
    SearchNode* child = nullptr;  // the child to go on to, which then carries the playout's virtual loss
    // The node is under another thread's evaluation, and the playout goes round it, from the root.
    bool turnsBack = false;
  };
  struct PlaySelectionOptions {
    double scaleMaxToAtLeast = 1.0;
    bool allowDirectPolicyMoves = false;
    bool alwaysComputeLcb = false;
  };

  // Nodes share their mutexes, so a thread never holds two. Each node's lock is a NodeLock on this pool.
  const MutexPool& nodeMutexes() const { return mutexPool_; }
  std::shared_ptr<const NNOutput> getNNOutput(const SearchNode& node) const;
  bool isRoot(const SearchNode& node) const { return &node == rootNode.get(); }
  bool usesValueBias() const { return searchParams.subtreeValueBiasFactor != 0; }
  double getRootTurnNumber() const;
  void noteNewRootPosition();
  void keepOnlySubtreeOf(Loc move);
  // Withdraws what the nodes of a tree that a move lets go gave to the value bias, and frees them. A search on several
  // threads does that on a thread of its own, so that the reply to the move waits for neither: a short search with a
  // cheap network would spend a few percent of its time on them. Whatever next reads the bias or searches waits first.
  void letGoOf(std::unique_ptr<SearchNode> tree);
  void waitForTreeLetGo() const;
  // Once no thread searches.
  void letGoOfOutputsGivenUp() const;

  friend struct SearchCoreAccess;

  // search_root.cpp
  // All that beginSearch does but drop the unused value-bias entries, which a search leaves to its threads.
  void prepareRoot(bool pondering);
  void choosePlaThatSearchIsFor(bool pondering);
  void computeRootValues();
  double getExpectedRootScore();
  void computeNormToTApproxTable();
  void pruneKeptRoot();
  bool isAllowedRootMove(Loc loc) const;
  void removeSubtreeValueBias(SearchNode& top);
  // Takes `share` of what each node of the tree gave to its entry out of the entry.
  static void withdrawValueBias(SearchNode& top, double share);

  // search_noise.cpp
  void maybeRecomputeExistingNNOutput(Rand& rand, std::shared_ptr<const NNOutput>& rootOutput) const;

  // search_playout.cpp. playoutDescend takes the node's mutex unless the thread's copy of the node is current; those
  // after it need it held, except enterChild and chooseLegalMove, which take it where they need it, and
  // evaluateNewNode, which lets it go while the network runs.
  void runSinglePlayout(SearchThread& thread, double upperBoundVisitsLeft);
  // The node where the playout ends, or null if it turned back, with its virtual losses taken back.
  SearchNode* descendFromRoot(SearchThread& thread);
  void resetToRoot(SearchThread& thread) const;
  bool isTerminal(const SearchThread& thread, const SearchNode& node) const;
  void addTerminalValue(const BoardHistory& history, SearchNode& node) const;
  EvalInputParams getEvalInputParams(Player pla) const;
  std::shared_ptr<const NNOutput> evaluateRootSymmetries(SearchThread& thread) const;
  Step playoutDescend(SearchThread& thread, SearchNode& node);
  void evaluateNewNode(SearchThread& thread, SearchNode& node, NodeLock& nodeLock) const;
  void initNodeNNOutput(SearchThread& thread, SearchNode& node, const NodeLock& held, bool skipCache) const
      REQUIRES(node.mutex);
  // Needs no mutex.
  std::shared_ptr<const NNOutput> evaluate(SearchThread& thread, const SearchNode& node, bool skipCache) const;
  void renewNode(SearchThread& thread, SearchNode& node, const NodeLock& held) const REQUIRES(node.mutex);
  void adoptNNOutput(SearchThread& thread, SearchNode& node, const NodeLock& held,
                     std::shared_ptr<const NNOutput> output) const REQUIRES(node.mutex);
  // Other threads' copies of the node may still show it.
  void keepUntilSearchEnds(std::shared_ptr<const NNOutput> givenUp) const;
  Choice chooseLegalMove(SearchThread& thread, SearchNode& node, NodeLock& nodeLock) const;
  // The mutex must be held for a new move.
  SearchNode& enterChild(SearchThread& thread, SearchNode& node, Choice choice, NodeLock& nodeLock);

  // search_select.cpp. The parent's mutex is held where a node is passed, except for the first-play urgency, which
  // needs none; the others go by a snapshot of the children. The choice is made with the mutex held, or without it from
  // a current copy of the node; it lets the mutex go while it compares the children, and returns with it held unless it
  // chose a child that it had listed.
  Choice selectBestChildToDescend(SearchThread& thread, SearchNode& node, NodeLock& nodeLock) const;
  // The child of the highest value, and its value, among those that the playout does not pass by.
  [[gnu::noinline]] std::pair<Choice, double> selectBestChildPassingBy(
      SearchThread& thread, const SelectionContext& context, std::span<const SearchChildStats> children) const;
  SelectionContext makeSelectionContext(const SearchNode& parent, const NNOutput& parentOutput,
                                        std::span<const SearchChildStats> children, double policyProbMassVisited) const;
  ParentEstimate getFpuValueForChildrenAssumeVisited(const SearchNode& node, const NNOutput& output, bool asRoot,
                                                     double policyProbMassVisited) const;
  SearchNode::NewMove findBestNewMove(SearchThread& thread, const SearchNode& node, const NodeLock& held) const
      REQUIRES(node.mutex);
  double getNewMoveSelectionValue(SearchThread& thread, const SelectionContext& context, float prior) const;
  double getExploreSelectionValueOfChild(const SelectionContext& context, const SearchChildStats& child,
                                         SearchThread* searchingThread) const;
  std::optional<double> getRootOverride(const SearchThread& thread, const SelectionContext& context,
                                        const SearchChildStats& child, double childWeight) const;
  double getSelfUtilityWithEndingBonus(const SearchNode& parent, const NNOutput& parentOutput,
                                       const SearchChildStats& child) const;
  double getEndingWhiteScoreBonus(const SearchNode& parent, const NNOutput& parentOutput, Loc move) const;
  double getEndingPenalty(const NNOwnerMap& whiteOwnerMap, Loc move) const;

  // search_values.cpp
  double getResultUtility(double win, double noResult) const;
  double getScoreUtility(double scoreMean, double scoreStdev) const;
  double getScoreUtilityDiff(const NodeStats& stats, double delta) const;
  double getStaticScoreValue(double scoreMean, double scoreStdev) const;
  double getDynamicScoreValue(double scoreMean, double scoreStdev) const;
  double getUtility(const LeafValue& value) const;
  bool weighsByUncertainty() const;
  double getUncertaintyWeight(const NNOutput& output) const;
  SearchNode::OwnValue getOwnValue(const NNOutput& output) const;
  double interpolateEarly(double earlyValue, double value) const;
  double getChosenMoveTemperature() const;
  ReportedSearchValues completeValues(ReportedSearchValues values) const;

  // search_backup.cpp
  void addCurrentNNOutputAsLeafValue(SearchNode& node, const NodeLock& held) const REQUIRES(node.mutex);
  // The first takes the node's mutex to fill the view; the second goes by a view that a choice filled, and takes the
  // mutex only to add the children made since. The buffers are the caller's scratch.
  void recomputeNodeStats(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf,
                          bool endsPlayout) const;
  void backUpFromView(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf,
                      bool endsPlayout) const;
  bool backUpOnce(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf, bool addsVisit) const;
  void recursivelyRecomputeStats();
  double weighChildren(std::span<SearchChildStats> children, double totalChildWeight, bool hasRootNoise) const;

  // search_move_choice.cpp. The node's mutex is held.
  std::vector<PlaySelectionValue> getPlaySelectionValuesAlreadyLocked(const SearchNode& node, const NodeLock& held,
                                                                      const PlaySelectionOptions& options) const
      REQUIRES(node.mutex);
  std::vector<PlaySelectionValue> getChildSelectionValues(const SearchNode& node, const NodeLock& held,
                                                          bool alwaysComputeLcb) const REQUIRES(node.mutex);
  // Of the root, which is the node.
  std::vector<PlaySelectionValue> getDirectPolicyMoves(const SearchNode& root, const NodeLock& held) const
      REQUIRES(root.mutex);
  bool shouldSuppressPass(const SearchNode& node, const NodeLock& held,
                          std::span<const SearchChildStats> children) const REQUIRES(node.mutex);
  // Of the root, which is the node.
  void discountExploration(const SearchNode& root, const NodeLock& held, std::span<const SearchChildStats> children,
                           size_t bestIdx, std::span<PlaySelectionValue> selections) const REQUIRES(root.mutex);
  void computeLcb(const SearchNode& parent, const NodeLock& held, const SearchChildStats& child,
                  PlaySelectionValue& selection) const REQUIRES(parent.mutex);

  // search_time.cpp
  double getUpperBoundVisitsLeft(int64_t numVisits, double timeUsed, double timeLimit) const;
  double getMidgameTimeFactor() const;
  double getObviousMoveTimeFactor() const;
  bool isMoveDecided(int64_t numVisits, double visitsLeft) const;

  // search_analysis.cpp
  AnalysisData getUntriedMoveData(const SearchNode& node, const NNOutput& output, double policyProbMassVisited) const;
  AnalysisData getAnalysisDataOfSingleChild(const SearchNode* child, Loc move, double policyPrior,
                                            const AnalysisData& untried, int maxPVDepth) const;
  void appendPV(AnalysisData& data, const SearchNode* start, Loc firstMove, int maxDepth) const;

  const std::string randSeed_;
  Rand nonSearchRand_;
  MutexPool mutexPool_;
  KoHashTable rootKoHashTable_;
  std::vector<int> avoidMoveUntilByLocBlack_;
  std::vector<int> avoidMoveUntilByLocWhite_;
  std::unique_ptr<SubtreeValueBiasTable> subtreeValueBiasTable_;  // made by the first search that uses the bias

  // Set when a search begins.
  uint64_t numSearchesBegun_ = 0;
  uint32_t searchNodeAge_ = 0;
  Player plaThatSearchIsFor_ = C_EMPTY;
  Player plaThatSearchIsForLastSearch_ = C_EMPTY;
  double recentScoreCenter_ = 0.0;
  AntiMirror antiMirror_;
  double normToTApproxZ_ = 0.0;
  std::vector<double> normToTApproxTable_;  // what stands for normToTApproxZ_ deviations, by sample size

  // Kept from one search to the next. A search on eight threads with a cheap network takes a few milliseconds, and
  // starting and ending its threads would take a few percent of that.
  WorkerThreads searchThreads_;
  // Frees a tree that a move let go, with searches on several threads; joined by waitForTreeLetGo. Until then the tree
  // is the thread's.
  mutable std::thread treeLetGo_;
  std::unique_ptr<SearchNode> treeBeingLetGo_;
  // The evaluations that nodes gave up for new ones during the search, which the threads' copies of those nodes may
  // still show. Let go once the threads have stopped.
  mutable Mutex outputsGivenUpMutex_;
  mutable std::vector<std::shared_ptr<const NNOutput>> outputsGivenUp_ GUARDED_BY(outputsGivenUpMutex_);
};

// The one way from the contract to the core, for TreeSurgery. Every Search is a SearchCore. What it reads of the value
// bias is complete: a tree that the last move let go has given back its share.
struct SearchCoreAccess {
  static SearchCore& of(Search& search) {
    auto& core = static_cast<SearchCore&>(search);
    core.waitForTreeLetGo();
    return core;
  }
  static const SearchCore& of(const Search& search) { return of(const_cast<Search&>(search)); }
  static const SubtreeValueBiasTable* valueBiasTable(const Search& search) {
    return of(search).subtreeValueBiasTable_.get();
  }
};
