#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
// that defines them. Search is the contract over it and forwards each of its methods to the one of the same name here,
// as search.h documents it; only the files of the search and TreeSurgery see this class.
class SearchCore {
 public:
  SearchCore(const SearchParams& params, NNEvaluator& evaluator, const std::string& randSeed);
  ~SearchCore();

  void clearSearch();
  void setPosition(Player pla, const Board& board, const BoardHistory& history);
  void setPlayerAndClearHistory(Player pla);
  void setKomiIfNew(float komi);
  void setRootHintLoc(Loc loc);
  void setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white);
  void setAlwaysIncludeOwnerMap(bool include);
  void setParams(const SearchParams& params);
  void setParamsNoClearing(const SearchParams& params);
  void setNNEval(NNEvaluator& evaluator);
  bool makeMove(Loc loc, Player pla, bool preventEncore);
  bool isLegalStrict(Loc loc, Player pla) const;
  bool isLegalTolerant(Loc loc, Player pla) const;

  Player getRootPla() const { return rootPla; }
  const Board& getRootBoard() const { return rootBoard; }
  const BoardHistory& getRootHist() const { return rootHistory; }
  const SearchNode* getRootNode() const { return rootNode.get(); }
  const SubtreeValueBiasTable* getSubtreeValueBiasTable() const { return subtreeValueBiasTable_.get(); }
  int64_t getRootVisits() const;
  int getPos(Loc loc) const;
  Player getPlayoutDoublingAdvantagePla() const;
  const SearchParams& getParams() const { return searchParams; }
  NNEvaluator& getNNEvaluator() const { return *nnEvaluator; }
  Loc getRootHintLoc() const { return rootHintLoc; }
  bool getAlwaysIncludeOwnerMap() const { return alwaysIncludeOwnerMap; }
  const Area& getRootSafeArea() const { return rootSafeArea; }
  int64_t getLastSearchNumPlayouts() const { return lastSearchNumPlayouts; }
  double getEffectiveSearchTimeCarriedOver() const { return effectiveSearchTimeCarriedOver; }

  void runWholeSearch(Logger& logger, std::atomic<bool>& shouldStopNow, const SearchRequest& request);
  void runWholeSearch(Player movePla, Logger& logger, bool pondering);
  Loc runWholeSearchAndGetMove(Player movePla, Logger& logger, bool pondering);
  // Prepares the root and drops the unused value-bias entries, all on the calling thread.
  void beginSearch(bool pondering);
  double recomputeSearchTimeLimit(const TimeControls& timeControls, double timeUsed, double searchFactor,
                                  int64_t numVisits) const;

  Loc getChosenMoveLoc();
  std::vector<PlaySelectionValue> getPlaySelectionValues(double scaleMaxToAtLeast) const;
  std::vector<PlaySelectionValue> getPlaySelectionValues(const SearchNode& node, double scaleMaxToAtLeast,
                                                         bool allowDirectPolicyMoves) const;
  static int chooseIndexWithTemperature(Rand& rand, std::span<const double> values, double temperature);

  static std::vector<double> computeDirichletAlphaDistribution(std::span<const float> policy);
  static void addDirichletNoise(const SearchParams& params, Rand& rand, std::span<float> policy);

  std::optional<ReportedSearchValues> getNodeValues(const SearchNode& node) const;
  std::optional<ReportedSearchValues> getNodeRawNNValues(const SearchNode& node) const;
  ReportedSearchValues getRootValuesRequireSuccess() const;
  ReportedSearchValues getRootRawNNValuesRequireSuccess() const;
  std::shared_ptr<const NNOutput> getRootNNOutput() const;
  std::optional<NNPolicy> getRootRawPolicy() const;
  std::optional<PolicySurpriseAndEntropy> getPolicySurpriseAndEntropy() const;
  double getPolicySurprise() const;

  std::vector<AnalysisData> getAnalysisData(int minMovesToTryToGet, bool includeWeightFactors, int maxPVDepth) const;
  std::vector<AnalysisData> getAnalysisData(const SearchNode& node, int minMovesToTryToGet, bool includeWeightFactors,
                                            int maxPVDepth) const;
  std::vector<double> getAverageTreeOwnership(double ownershipMinWeight, const SearchNode* node) const;

  void printPV(std::ostream& out, std::span<const Loc> moves) const;
  void printPV(std::ostream& out, const SearchNode* start, int maxDepth) const;
  void printPVForMove(std::ostream& out, const SearchNode* start, Loc move, int maxDepth) const;
  void printRootEndingScoreValueBonus(std::ostream& out) const;
  void printRootOwnershipMap(std::ostream& out, Player perspective) const;
  void printRootPolicyMap(std::ostream& out) const;
  void printTree(std::ostream& out, const SearchNode* start, const TreePrintOptions& options, Player perspective) const;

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
  struct PlaySelectionOptions {
    double scaleMaxToAtLeast = 1.0;
    bool allowDirectPolicyMoves = false;
    bool alwaysComputeLcb = false;
  };

  // Nodes share their mutexes, so a thread never holds two.
  std::unique_lock<std::mutex> lockNode(const SearchNode& node) const {
    return std::unique_lock(mutexPool_.getMutex(node.lockIdx));
  }
  std::shared_ptr<const NNOutput> getNNOutput(const SearchNode& node) const;
  bool isRoot(const SearchNode& node) const { return &node == rootNode.get(); }
  bool usesValueBias() const { return searchParams.subtreeValueBiasFactor != 0; }
  double getRootTurnNumber() const;
  void noteNewRootPosition();
  void keepOnlySubtreeOf(Loc move);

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

  // search_noise.cpp
  void maybeRecomputeExistingNNOutput(Rand& rand, std::shared_ptr<const NNOutput>& rootOutput) const;

  // search_playout.cpp. playoutDescend takes the node's mutex unless the thread's copy of the node is current; those
  // after it need it held, except enterChild and chooseLegalMove, which take it where they need it.
  void runSinglePlayout(SearchThread& thread, double upperBoundVisitsLeft);
  bool isTerminal(const SearchThread& thread, const SearchNode& node) const;
  void addTerminalValue(const BoardHistory& history, SearchNode& node) const;
  EvalInputParams getEvalInputParams(Player pla) const;
  std::shared_ptr<const NNOutput> evaluateRootSymmetries(SearchThread& thread) const;
  SearchNode* playoutDescend(SearchThread& thread, SearchNode& node);
  void initNodeNNOutput(SearchThread& thread, SearchNode& node, bool skipCache) const;
  void renewNode(SearchThread& thread, SearchNode& node) const;
  void adoptNNOutput(SearchThread& thread, SearchNode& node, std::shared_ptr<const NNOutput> output) const;
  Choice chooseLegalMove(SearchThread& thread, SearchNode& node, std::unique_lock<std::mutex>& nodeLock) const;
  // The mutex must be held for a new move.
  SearchNode& enterChild(SearchThread& thread, SearchNode& node, Choice choice, std::unique_lock<std::mutex>& nodeLock);

  // search_select.cpp. The parent's mutex is held where a node is passed, except for the first-play urgency, which
  // needs none; the others go by a snapshot of the children. The choice is made with the mutex held, or without it from
  // a current copy of the node; it lets the mutex go while it compares the children, and returns with it held unless it
  // chose a child that it had listed.
  Choice selectBestChildToDescend(SearchThread& thread, SearchNode& node, std::unique_lock<std::mutex>& nodeLock) const;
  SelectionContext makeSelectionContext(const SearchNode& parent, const NNOutput& parentOutput,
                                        std::span<const SearchChildStats> children, double policyProbMassVisited) const;
  ParentEstimate getFpuValueForChildrenAssumeVisited(const SearchNode& node, const NNOutput& output, bool asRoot,
                                                     double policyProbMassVisited) const;
  SearchNode::NewMove findBestNewMove(SearchThread& thread, const SearchNode& node) const;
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

  // search_backup.cpp. The node's mutex must be held for the first.
  void addCurrentNNOutputAsLeafValue(SearchNode& node) const;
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
  std::vector<PlaySelectionValue> getPlaySelectionValuesAlreadyLocked(const SearchNode& node,
                                                                      const PlaySelectionOptions& options) const;
  std::vector<PlaySelectionValue> getChildSelectionValues(const SearchNode& node, bool alwaysComputeLcb) const;
  std::vector<PlaySelectionValue> getDirectPolicyMoves() const;
  bool shouldSuppressPass(const SearchNode& node, std::span<const SearchChildStats> children) const;
  void discountExploration(std::span<const SearchChildStats> children, size_t bestIdx,
                           std::span<PlaySelectionValue> selections) const;
  void computeLcb(const SearchNode& parent, const SearchChildStats& child, PlaySelectionValue& selection) const;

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
};

// The one way from the contract to the core, for TreeSurgery.
struct SearchCoreAccess {
  static SearchCore& of(Search& search) { return *search.core_; }
  static const SearchCore& of(const Search& search) { return *search.core_; }
};
