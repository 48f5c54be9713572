#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/rand.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/types.h"
#include "nn/nn_output.h"
#include "search/analysis_data.h"
#include "search/perspective.h"
#include "search/print_tree_options.h"
#include "search/reported_search_values.h"
#include "search/search_params.h"
#include "search/time_controls.h"

class Logger;
class NNEvaluator;
struct SearchNode;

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
  const SearchNode* child = nullptr;  // null for a move taken straight from the policy; see ChildSummary::node
  // The lower confidence bound of the mover's utility; these two are 0 unless the choice uses them.
  double lcb = 0.0;
  double radius = 0.0;
};

// A child of a node, copied as it stood when it was asked for.
struct ChildSummary {
  Loc move = Board::NULL_LOC;
  int64_t visits = 0;
  // A handle for the search's methods that take a node, valid until the tree changes. Only the search sees inside.
  const SearchNode* node = nullptr;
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
// One thread controls a search: it alone calls the methods that are not const. Once a search has begun, any thread
// may call the const methods; what they report is consistent for each node, not across the tree. Values are from
// white's side. A perspective is black, white, or empty for the player to move. The tree's nodes are handles, which
// only the search sees into: what may be read of them, while a search runs or not, these methods offer. This is the
// whole contract: SearchCore, which only the files of the search see, implements it.
class Search {
 public:
  // Starts on an empty 19x19 board with black to move. The evaluator must outlive its use by the search.
  static std::unique_ptr<Search> create(const SearchParams& params, NNEvaluator& evaluator,
                                        const std::string& randSeed);
  virtual ~Search() = default;

  // ---- Position and settings. Each of these clears the tree, unless it says otherwise. ----

  virtual void clearSearch() = 0;
  virtual void setPosition(Player pla, const Board& board, const BoardHistory& history) = 0;
  // Restarts the history from the current board.
  virtual void setPlayerAndClearHistory(Player pla) = 0;
  virtual void setKomiIfNew(float komi) = 0;
  // A move to be searched well whatever its prior, or the null location. Only a new hint clears the tree.
  virtual void setRootHintLoc(Loc loc) = 0;
  // Each list is empty, or holds for each location the depth below the root before which that player may not try the
  // move. The lists last until the root changes. Equal lists keep the tree.
  virtual void setAvoidMoveUntilByLoc(const std::vector<int>& black, const std::vector<int>& white) = 0;
  // Asks for ownership at every node. Only turning it on clears the tree.
  virtual void setAlwaysIncludeOwnerMap(bool include) = 0;
  virtual void setParams(const SearchParams& params) = 0;
  virtual void setParamsNoClearing(const SearchParams& params) = 0;
  virtual void setNNEval(NNEvaluator& evaluator) = 0;

  // Plays a move at the root and keeps its subtree where that is still valid. A move out of turn restarts the history.
  // Returns false, changing nothing, unless isLegalTolerant holds.
  virtual bool makeMove(Loc loc, Player pla, bool preventEncore = false) = 0;

  virtual bool isLegalStrict(Loc loc, Player pla) const = 0;
  // Also accepts moves out of turn, superko violations and multi-stone suicide.
  virtual bool isLegalTolerant(Loc loc, Player pla) const = 0;

  virtual Player getRootPla() const = 0;
  virtual const Board& getRootBoard() const = 0;
  virtual const BoardHistory& getRootHist() const = 0;
  // Null without a tree.
  virtual const SearchNode* getRootNode() const = 0;
  // The children of a node, in the order in which they were made, as they stand now.
  virtual std::vector<ChildSummary> getChildren(const SearchNode& node) const = 0;
  virtual int64_t getRootVisits() const = 0;
  // The move's policy position on the evaluator's grid.
  virtual int getPos(Loc loc) const = 0;
  virtual Player getPlayoutDoublingAdvantagePla() const = 0;

  // ---- Settings and what the last search left. ----

  // What the constructor and the setters gave. They change only while no search runs, so any thread may read them
  // while one does.
  virtual const SearchParams& getParams() const = 0;
  // Not owned: whoever gave it keeps it alive. Safe for concurrent use, as every evaluator is.
  virtual NNEvaluator& getNNEvaluator() const = 0;
  virtual Loc getRootHintLoc() const = 0;
  virtual bool getAlwaysIncludeOwnerMap() const = 0;

  // By location, the owner of each pass-alive area of the root when the last search began. Fixed while a search runs.
  virtual const Area& getRootSafeArea() const = 0;
  // These two change as a search ends: read them on the controlling thread, or while no search runs.
  // The playouts of the last search, 0 before the first.
  virtual int64_t getLastSearchNumPlayouts() const = 0;
  // The seconds of searching that the tree already holds: what the searches since the tree began took, scaled down as
  // moves are played.
  virtual double getEffectiveSearchTimeCarriedOver() const = 0;

  // ---- Searching. ----

  // Searches on the calling thread and numSearchThreads - 1 others until a limit is reached or shouldStopNow is set,
  // and leaves that flag set. The first failure of any thread is rethrown once all have stopped.
  virtual void runWholeSearch(Logger& logger, std::atomic<bool>& shouldStopNow, const SearchRequest& request) = 0;
  // Without a clock. If it is not movePla's turn, setPlayerAndClearHistory makes it so.
  void runWholeSearch(Player movePla, Logger& logger, bool pondering = false);
  Loc runWholeSearchAndGetMove(Player movePla, Logger& logger, bool pondering = false);

  // Prepares the root as every search does first, and runs no playout. Throws StringError for a board that is
  // inconsistent or larger than the evaluator's grid.
  virtual void beginSearch(bool pondering) = 0;

  // The seconds that a search may take in all, given what it has found in timeUsed seconds and numVisits visits.
  virtual double recomputeSearchTimeLimit(const TimeControls& timeControls, double timeUsed, double searchFactor,
                                          int64_t numVisits) const = 0;

  // ---- Choosing a move. ----

  // Drawn from the play-selection values at the temperature of this turn; the null location if there are none.
  virtual Loc getChosenMoveLoc() = 0;

  // One entry for each child in order, scaled up if need be so that the largest value reaches scaleMaxToAtLeast. Empty
  // if no move has a value. A root without children offers its policy instead if allowDirectPolicyMoves is set, as it
  // is in the form without a node.
  std::vector<PlaySelectionValue> getPlaySelectionValues(double scaleMaxToAtLeast) const;
  virtual std::vector<PlaySelectionValue> getPlaySelectionValues(const SearchNode& node, double scaleMaxToAtLeast,
                                                                 bool allowDirectPolicyMoves) const = 0;

  // Draws an index with odds of value^(1 / temperature). Up to a temperature of 1e-4 it takes the first of the largest
  // values and draws nothing.
  static int chooseIndexWithTemperature(Rand& rand, std::span<const double> values, double temperature);

  // ---- Root noise. A policy here is any list of priors in which those of illegal moves are negative. ----

  // The share of the noise's concentration for each legal move, and -1 for the others. Throws StringError if no move is
  // legal.
  static std::vector<double> computeDirichletAlphaDistribution(std::span<const float> policy);
  static void addDirichletNoise(const SearchParams& params, Rand& rand, std::span<float> policy);

  // ---- Values. An absent result means that the root or the node has not been evaluated. ----

  virtual std::optional<ReportedSearchValues> getNodeValues(const SearchNode& node) const = 0;
  virtual std::optional<ReportedSearchValues> getNodeRawNNValues(const SearchNode& node) const = 0;
  // These two throw StringError instead.
  virtual ReportedSearchValues getRootValuesRequireSuccess() const = 0;
  virtual ReportedSearchValues getRootRawNNValuesRequireSuccess() const = 0;

  // Null until the root has been evaluated.
  virtual std::shared_ptr<const NNOutput> getRootNNOutput() const = 0;
  // Without temperature or noise.
  virtual std::optional<NNPolicy> getRootRawPolicy() const = 0;
  virtual std::optional<PolicySurpriseAndEntropy> getPolicySurpriseAndEntropy() const = 0;
  // 0 if it is not known.
  double getPolicySurprise() const;

  // ---- Analysis. ----

  // A record for each child, the best first, topped up to minMovesToTryToGet with the untried moves of highest prior.
  // Empty without children. A variation holds up to 1 + maxPVDepth moves.
  std::vector<AnalysisData> getAnalysisData(int minMovesToTryToGet, bool includeWeightFactors, int maxPVDepth) const;
  virtual std::vector<AnalysisData> getAnalysisData(const SearchNode& node, int minMovesToTryToGet,
                                                    bool includeWeightFactors, int maxPVDepth) const = 0;

  // The ownership averaged over the subtree of a node (null for the root), ignoring nodes lighter than
  // ownershipMinWeight. There is one value for each point of the BOARD, at x + y * its width, whatever the evaluator's
  // grid. Throws StringError unless alwaysIncludeOwnerMap is on.
  virtual std::vector<double> getAverageTreeOwnership(double ownershipMinWeight,
                                                      const SearchNode* node = nullptr) const = 0;

  // Sets "moveInfos", "rootInfo" and, on request, "policy" and "ownership" in `out`. Returns false, having set only the
  // first, while the root has no values. The board and the history are those of the root position.
  bool getAnalysisJson(const Board& board, const BoardHistory& history, const AnalysisJsonOptions& options,
                       nlohmann::json& out) const;

  // ---- Printing. Nothing is printed for a null node, or for a root that lacks what is asked for. ----

  virtual void printPV(std::ostream& out, std::span<const Loc> moves) const = 0;
  void printPV(std::ostream& out, const SearchNode* start, int maxDepth) const;
  virtual void printPVForMove(std::ostream& out, const SearchNode* start, Loc move, int maxDepth) const = 0;
  virtual void printRootEndingScoreValueBonus(std::ostream& out) const = 0;
  virtual void printRootOwnershipMap(std::ostream& out, Player perspective) const = 0;
  virtual void printRootPolicyMap(std::ostream& out) const = 0;
  virtual void printTree(std::ostream& out, const SearchNode* start, const TreePrintOptions& options,
                         Player perspective) const = 0;

 protected:
  Search() = default;
};
