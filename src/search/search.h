#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/mutex_pool.h"
#include "core/rand.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/ko_hash_table.h"
#include "game/types.h"
#include "nn/nn_output.h"
#include "search/analysis_data.h"
#include "search/anti_mirror.h"
#include "search/print_tree_options.h"
#include "search/reported_search_values.h"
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

// How one search is to run, within the limits of its parameters.
struct SearchRequest {
  bool pondering = false;  // use the pondering limits, and go on searching for the player of the last search
  TimeControls timeControls{};
  double searchFactor = 1.0;              // scales every limit
  std::function<void()> onSearchBegun{};  // called once the root is prepared, before any playout
};

// How much the search wants to play one move.
struct PlaySelectionValue {
  Loc move = Board::NULL_LOC;
  double value = 0.0;
  int64_t visits = 0;
  const SearchNode* child = nullptr;  // null for a move taken straight from the policy
  // The lower confidence bound of the mover's utility; these two are 0 unless the choice uses them.
  double lcb = 0.0;
  double radius = 0.0;
};

// In nats.
struct PolicySurpriseAndEntropy {
  double surprise = 0.0;  // the divergence of the play-selection values from the policy
  double selectionEntropy = 0.0;
  double policyEntropy = 0.0;
};

struct AnalysisJsonOptions {
  Player perspective = C_EMPTY;
  int analysisPVLen = 0;  // moves of a variation after its first
  double ownershipMinWeight = 0.0;
  bool preventEncore = false;  // cut variations where the encore phase changes
  bool includePolicy = false;
  bool includeOwnership = false;
  bool includeMovesOwnership = false;
  bool includePVVisits = false;
};

// A failure of a search thread or of a bot thread as one log line. A thrown text is taken as the failure's message.
std::string describeSearchFailure(const std::string& subject, const std::exception_ptr& failure);

// A Monte-Carlo tree search that follows a game from move to move, keeping the subtree of the move played.
//
// One thread controls a search: it alone calls the methods that are not const, and changes the public fields, and only
// while no search runs. Once a search has begun, any thread may call the const methods; what they report is consistent
// for each node, not across the tree. Values are from white's side. A perspective is black, white, or empty for the
// player to move.
class Search {
 public:
  // Starts on an empty 19x19 board with black to move. The evaluator must outlive its use by the search.
  Search(const SearchParams& params, NNEvaluator& evaluator, const std::string& randSeed);
  ~Search();

  // ---- Position and settings. Each of these clears the tree, unless it says otherwise. ----

  void clearSearch();
  void setPosition(Player pla, const Board& board, const BoardHistory& history);
  // Restarts the history from the current board.
  void setPlayerAndClearHistory(Player pla);
  void setKomiIfNew(float komi);
  // A move to be searched well whatever its prior, or the null location. Only a new hint clears the tree.
  void setRootHintLoc(Loc loc);
  // Each list is empty, or holds for each location the depth below the root before which that player may not try the
  // move. The lists last until the root changes. Equal lists keep the tree.
  void setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white);
  // Asks for ownership at every node. Only turning it on clears the tree.
  void setAlwaysIncludeOwnerMap(bool include);
  void setParams(const SearchParams& params);
  void setParamsNoClearing(const SearchParams& params);
  void setNNEval(NNEvaluator& evaluator);

  // Plays a move at the root and keeps its subtree where that is still valid. A move out of turn restarts the history.
  // Returns false, changing nothing, unless isLegalTolerant holds.
  bool makeMove(Loc loc, Player pla, bool preventEncore = false);

  bool isLegalStrict(Loc loc, Player pla) const;
  // Also accepts moves out of turn, superko violations and multi-stone suicide.
  bool isLegalTolerant(Loc loc, Player pla) const;

  Player getRootPla() const { return rootPla; }
  const Board& getRootBoard() const { return rootBoard; }
  const BoardHistory& getRootHist() const { return rootHistory; }
  // Null without a tree.
  const SearchNode* getRootNode() const { return rootNode.get(); }
  int64_t getRootVisits() const;
  // The move's policy position on the evaluator's grid.
  int getPos(Loc loc) const;
  Player getPlayoutDoublingAdvantagePla() const;

  // ---- Settings and what the last search left. ----

  // What the constructor and the setters gave. They change only while no search runs, so any thread may read them
  // while one does.
  const SearchParams& getParams() const { return searchParams; }
  // Not owned: whoever gave it keeps it alive. Safe for concurrent use, as every evaluator is.
  NNEvaluator& getNNEvaluator() const { return *nnEvaluator; }
  Loc getRootHintLoc() const { return rootHintLoc; }
  bool getAlwaysIncludeOwnerMap() const { return alwaysIncludeOwnerMap; }

  // By location, the owner of each pass-alive area of the root when the last search began. Fixed while a search runs.
  const Area& getRootSafeArea() const { return rootSafeArea; }
  // These two change as a search ends: read them on the controlling thread, or while no search runs.
  // The playouts of the last search, 0 before the first.
  int64_t getLastSearchNumPlayouts() const { return lastSearchNumPlayouts; }
  // The seconds of searching that the tree already holds: what the searches since the tree began took, scaled down as
  // moves are played.
  double getEffectiveSearchTimeCarriedOver() const { return effectiveSearchTimeCarriedOver; }

  // ---- Searching. ----

  // Searches on the calling thread and numSearchThreads - 1 others until a limit is reached or shouldStopNow is set,
  // and leaves that flag set. The first failure of any thread is rethrown once all have stopped.
  void runWholeSearch(Logger& logger, std::atomic<bool>& shouldStopNow, const SearchRequest& request);
  // Without a clock. If it is not movePla's turn, setPlayerAndClearHistory makes it so.
  void runWholeSearch(Player movePla, Logger& logger, bool pondering = false);
  Loc runWholeSearchAndGetMove(Player movePla, Logger& logger, bool pondering = false);

  // Prepares the root as every search does first, and runs no playout. Throws StringError for a board that is
  // inconsistent or larger than the evaluator's grid.
  void beginSearch(bool pondering);

  // The seconds that a search may take in all, given what it has found in timeUsed seconds and numVisits visits.
  double recomputeSearchTimeLimit(const TimeControls& timeControls, double timeUsed, double searchFactor,
                                  int64_t numVisits) const;

  // ---- Choosing a move. ----

  // Drawn from the play-selection values at the temperature of this turn; the null location if there are none.
  Loc getChosenMoveLoc();

  // One entry for each child in order, scaled up if need be so that the largest value reaches scaleMaxToAtLeast. Empty
  // if no move has a value. A root without children offers its policy instead if allowDirectPolicyMoves is set, as it
  // is in the form without a node.
  std::vector<PlaySelectionValue> getPlaySelectionValues(double scaleMaxToAtLeast) const;
  std::vector<PlaySelectionValue> getPlaySelectionValues(const SearchNode& node, double scaleMaxToAtLeast,
                                                         bool allowDirectPolicyMoves) const;

  // Draws an index with odds of value^(1 / temperature). Up to a temperature of 1e-4 it takes the first of the largest
  // values and draws nothing.
  static int chooseIndexWithTemperature(Rand& rand, std::span<const double> values, double temperature);

  // ---- Root noise. A policy here is any list of priors in which those of illegal moves are negative. ----

  // The share of the noise's concentration for each legal move, and -1 for the others. Throws StringError if no move is
  // legal.
  static std::vector<double> computeDirichletAlphaDistribution(std::span<const float> policy);
  static void addDirichletNoise(const SearchParams& params, Rand& rand, std::span<float> policy);

  // ---- Values. An absent result means that the root or the node has not been evaluated. ----

  std::optional<ReportedSearchValues> getNodeValues(const SearchNode& node) const;
  std::optional<ReportedSearchValues> getNodeRawNNValues(const SearchNode& node) const;
  // These two throw StringError instead.
  ReportedSearchValues getRootValuesRequireSuccess() const;
  ReportedSearchValues getRootRawNNValuesRequireSuccess() const;

  // Null until the root has been evaluated.
  std::shared_ptr<const NNOutput> getRootNNOutput() const;
  // Without temperature or noise.
  std::optional<NNPolicy> getRootRawPolicy() const;
  std::optional<PolicySurpriseAndEntropy> getPolicySurpriseAndEntropy() const;
  // 0 if it is not known.
  double getPolicySurprise() const;

  // ---- Analysis. ----

  // A record for each child, the best first, topped up to minMovesToTryToGet with the untried moves of highest prior.
  // Empty without children. A variation holds up to 1 + maxPVDepth moves.
  std::vector<AnalysisData> getAnalysisData(int minMovesToTryToGet, bool includeWeightFactors, int maxPVDepth) const;
  std::vector<AnalysisData> getAnalysisData(const SearchNode& node, int minMovesToTryToGet, bool includeWeightFactors,
                                            int maxPVDepth) const;

  // The ownership averaged over the subtree of a node (null for the root), ignoring nodes lighter than
  // ownershipMinWeight. There is one value for each point of the BOARD, at x + y * its width, whatever the evaluator's
  // grid. Throws StringError unless alwaysIncludeOwnerMap is on.
  std::vector<double> getAverageTreeOwnership(double ownershipMinWeight, const SearchNode* node = nullptr) const;

  // Sets "moveInfos", "rootInfo" and, on request, "policy" and "ownership" in `out`. Returns false, having set only the
  // first, while the root has no values. The board and the history are those of the root position.
  bool getAnalysisJson(const Board& board, const BoardHistory& history, const AnalysisJsonOptions& options,
                       nlohmann::json& out) const;

  // ---- Printing. Nothing is printed for a null node, or for a root that lacks what is asked for. ----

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
  double getRootTurnNumber() const;
  void noteNewRootPosition();
  void keepOnlySubtreeOf(Loc move);

  // search_root.cpp
  void choosePlaThatSearchIsFor(bool pondering);
  void computeRootValues();
  double getExpectedRootScore();
  void computeNormToTApproxTable();
  void pruneKeptRoot();
  bool isAllowedRootMove(Loc loc) const;
  void removeSubtreeValueBias(SearchNode& top);

  // search_noise.cpp
  void maybeRecomputeExistingNNOutput(Rand& rand, std::shared_ptr<const NNOutput>& rootOutput) const;

  // search_playout.cpp. playoutDescend takes the node's mutex; those after it need it held.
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
  SearchNode& enterChild(SearchThread& thread, SearchNode& node, Choice choice);

  // search_select.cpp. The parent's mutex is held where a node is passed, except for the first-play urgency, which
  // needs none; the others go by a snapshot of the children. The choice takes the mutex, lets it go while it compares
  // the children, and returns with it held.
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

  // search_backup.cpp
  void addCurrentNNOutputAsLeafValue(SearchNode& node) const;
  // The first takes the node's mutex to fill the view; the second goes by a view that a choice filled. The buffers are
  // the caller's scratch.
  void recomputeNodeStats(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf,
                          bool endsPlayout) const;
  void backUpFromView(SearchNode& node, const NodeView& view, std::vector<SearchChildStats>& statsBuf,
                      bool endsPlayout) const;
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
};
