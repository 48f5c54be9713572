// The text forms of a search, for logs, tools and self-checks.

#include <algorithm>
#include <cinttypes>
#include <ostream>
#include <utility>

#include "core/global.h"
#include "game/location.h"
#include "search/search_internal.h"
#include "search/selection.h"

namespace {

using Global::strprintf;

// One line of a printed tree.
struct TreeLine {
  AnalysisData data;
  std::string prefix{};  // the moves from the start node
  int depth = 0;
};

// Rows run from y = 0 down, each value one decimal wide in a seven-character column, and an empty
// line closes the grid. Only points of the board are visited, so a pass has no place in it.
template <typename ValueAt>
void printGrid(std::ostream& out, const Board& board, ValueAt valueAt) {
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) out << strprintf("%6.1f ", valueAt(x, y));
    out << '\n';
  }
  out << std::endl;
}

void printValues(std::ostream& out, const TreeLine& line, Player perspective) {
  const AnalysisData& data = line.data;
  // Utilities print in hundredths, so 0.25 comes out as 25.00c, with the sign turned to the side
  // that the tree is printed for.
  const auto cents = [perspective](double utility) { return 100.0 * fromSideOf(perspective, utility); };
  if (data.numVisits > 0) {
    out << strprintf("T %6.2fc W %6.2fc S %6.2fc (%+5.1f L %+5.1f) ", cents(data.utility), cents(data.resultUtility),
                     cents(data.scoreUtility), fromSideOf(perspective, data.scoreMean),
                     fromSideOf(perspective, data.lead));
  }
  // The start node is not one candidate among others.
  if (line.depth > 0) {
    // These compare a move with its siblings.
    out << strprintf("LCB %7.2fc P %5.2f%% WF %5.1f PSV %7.0f ", cents(data.lcb), 100.0 * data.policyPrior,
                     data.weightFactor, data.playSelectionValue);
  }
}

void printSquares(std::ostream& out, const NodeStats& stats) {
  // The stats hold weighted sums, so each is divided by the total weight; a node without weight
  // prints 0 rather than dividing by zero.
  const auto mean = [&stats](double sum) { return stats.weightSum > 0 ? sum / stats.weightSum : 0.0; };
  out << strprintf("SMSQ %5.1f USQ %7.5f W %6.2f WSQ %8.2f ", mean(stats.scoreMeanSqSum), mean(stats.utilitySqSum),
                   stats.weightSum, stats.weightSqSum);
}

// Both limits have to be met. With minVisits 5, minProp 0.01 and origVisits 1000, a node needs 10
// visits.
bool hasVisits(const AnalysisData& data, int64_t minVisits, double minProp, int64_t origVisits) {
  return data.numVisits >= minVisits &&
         static_cast<double>(data.numVisits) >= static_cast<double>(origVisits) * minProp;
}

// Keeps the best child, and all up to the last that has enough visits.
void dropUnshown(std::vector<AnalysisData>& children, const TreePrintOptions& options, int64_t origVisits) {
  // The scan stops at the first child from the back with enough visits, so a weak one in the
  // middle stays: visits of 50, 2, 10, 1 with a minimum of 5 leave 50, 2, 10.
  while (children.size() > 1 &&
         !hasVisits(children.back(), options.minVisitsToShow, options.minVisitsPropToShow, origVisits)) {
    children.pop_back();
  }
  // The cap comes last and may leave nothing. A negative maximum counts as 0, since converted to
  // size_t it would be huge and cap nothing.
  children.resize(std::min<size_t>(children.size(), std::max(options.maxChildrenToShow, 0)));
}

// Moves are padded to three characters plus a space, so that prefixes of equal depth line up while
// move names stay that short.
std::string prefixStep(Loc move, const Board& board) {
  return strprintf("%-3s ", move == Board::PASS_LOC ? "pss" : Location::toString(move, board).c_str());
}

}  // namespace

void SearchCore::printPV(std::ostream& out, std::span<const Loc> moves) const {
  while (!moves.empty() && moves.front() == Board::NULL_LOC) moves = moves.subspan(1);
  AnalysisData{.pv = {moves.begin(), moves.end()}}.writePV(out, rootBoard);
}

void Search::printPV(std::ostream& out, const SearchNode* start, int maxDepth) const {
  printPVForMove(out, start, Board::NULL_LOC, maxDepth);
}

void SearchCore::printPVForMove(std::ostream& out, const SearchNode* start, Loc move, int maxDepth) const {
  AnalysisData data;
  appendPV(data, start, move, maxDepth);
  data.writePV(out, rootBoard);
}

void SearchCore::printRootEndingScoreValueBonus(std::ostream& out) const {
  if (!rootNode) return;
  const NodeLock lock(mutexPool_, *rootNode);
  // The test for children comes first because a node gets them after its network output is in
  // place, which makes the output fit to dereference here.
  if (rootNode->children(lock).empty() || !rootNode->nnOutput(lock)->whiteOwnerMap) return;
  std::vector<SearchChildStats> children;
  snapshotChildren(*rootNode, lock, children);
  const AnalysisData untried =
      getUntriedMoveData(*rootNode, *rootNode->nnOutput(lock), getPolicyProbMassVisited(children));

  for (const SearchChildStats& child : children) {
    const bool hasWeight = child.stats.weightSum > 0;
    const double bonus = getEndingWhiteScoreBonus(*rootNode, *rootNode->nnOutput(lock), child.prevMoveLoc);
    // A child may exist before a playout has given it any weight. It then shows the estimate for
    // an untried move, with no gain, so both utilities print alike. With weight, a utility of 0.10
    // and a gain of 0.02 print as 10.00c and 12.00c.
    const double utility = hasWeight ? child.stats.utility() : untried.utility;
    const double gain = hasWeight ? getScoreUtilityDiff(child.stats, bonus) : 0.0;
    out << Location::toString(child.prevMoveLoc, rootBoard)
        << strprintf(" visits %" PRId64 " utilityNoBonus %.2fc utilityWithBonus %.2fc endingScoreBonus %.2f",
                     child.stats.visits, 100.0 * utility, 100.0 * (utility + gain), bonus)
        << std::endl;
  }
}

void SearchCore::printRootOwnershipMap(std::ostream& out, Player perspective) const {
  const auto output = getRootNNOutput();
  if (!output || !output->whiteOwnerMap) return;
  const Player side = sideOf(perspective, rootPla);
  printGrid(out, rootBoard, [&](int x, int y) { return 100.0 * fromSideOf(side, output->whiteOwnerMap->atXY(x, y)); });
}

void SearchCore::printRootPolicyMap(std::ostream& out) const {
  const auto output = getRootNNOutput();
  if (!output) return;
  printGrid(out, rootBoard, [&](int x, int y) { return 100.0f * output->getPolicyProbsMaybeNoised().atXY(x, y); });
}

// Walks the tree depth first with a stack of its own instead of recursion. It follows
// options.branch one move at a time, then spreads out below its end within the depth and visit
// limits.
void SearchCore::printTree(std::ostream& out, const SearchNode* start, const TreePrintOptions& options,
                           Player perspective) const {
  if (!start) return;
  perspective = sideOf(perspective, start->nextPla);
  // The move that led to the root was played before the search, so it is left out of the line.
  const Loc startMove = isRoot(*start) ? Board::NULL_LOC : start->prevMoveLoc;
  std::vector<TreeLine> pending = {{getAnalysisDataOfSingleChild(start, startMove, 0.0, {}, options.maxPVDepth)}};
  // Proportional limits are measured against the start node's visits at every depth, not against
  // those of the parent.
  const int64_t origVisits = pending.front().data.numVisits;

  while (!pending.empty()) {
    // The line is moved out before pop_back destroys its slot, and the pushes below may reallocate
    // the vector.
    const TreeLine line = std::move(pending.back());
    pending.pop_back();
    const SearchNode& node = *line.data.node;
    out << line.prefix << ": ";
    printValues(out, line, perspective);
    if (options.printSqs) printSquares(out, node.stats.snapshot());
    out << strprintf("N %7" PRId64 "  --  ", line.data.numVisits);
    printPV(out, line.data.pv);
    out << std::endl;

    // Negative while still on the way along the branch: with two moves in it, the start node is at
    // -2 and the node after both at 0. std::ssize keeps the subtraction signed.
    const int64_t depthBelowBranch = line.depth - std::ssize(options.branch);
    const bool expands = depthBelowBranch < options.maxDepth &&
                         hasVisits(line.data, options.minVisitsToExpand, options.minVisitsPropToExpand, origVisits);
    // The visit limits do not stop the walk along the branch, so a rarely visited line can still
    // be asked for.
    if (depthBelowBranch >= 0 && !expands) continue;
    if (depthBelowBranch == 0) {
      out << "---" << PlayerIO::playerToString(node.nextPla) << (node.nextPla == perspective ? "(^)" : "(v)") << "---"
          << std::endl;
    }

    std::vector<AnalysisData> children = getAnalysisData(node, 0, /*includeWeightFactors=*/true, options.maxPVDepth);
    // If the branch names a move without a child here, nothing is pushed and the printing ends.
    if (depthBelowBranch < 0) {
      std::erase_if(children, [&](const AnalysisData& child) { return child.move != options.branch[line.depth]; });
    } else {
      dropUnshown(children, options, origVisits);
    }
    // Pushed in reverse, so the first child is popped first and its whole subtree is printed
    // before the next child.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      std::string prefix = line.prefix + prefixStep(child->move, rootBoard);
      pending.push_back({.data = std::move(*child), .prefix = std::move(prefix), .depth = line.depth + 1});
    }
  }
}
