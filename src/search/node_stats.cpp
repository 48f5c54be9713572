/*
 * Turns network outputs into samples and counts finished playouts in a node's shared statistics,
 * each within one write.
 */
#include "search/node_stats.h"

#include "nn/nn_output.h"

LeafValue LeafValue::of(const NNOutput& output) {
  return {.win = output.whiteWinProb,
          .noResult = output.whiteNoResultProb,
          .scoreMean = output.whiteScoreMean,
          .scoreMeanSq = output.whiteScoreMeanSq,
          .lead = output.whiteLead};
}

void NodeStatsCell::addLeafValue(const LeafValue& value, double utility, double weight) {
  update([&](NodeStats current) {
    current.visits++;
    current.addSample(value, utility, weight);
    return current;
  });
  // The caller must have added this playout's virtual loss beforehand, or the count drops below
  // zero.
  addVirtualLosses(-1);
}

void NodeStatsCell::addVisit() {
  update([](NodeStats current) {
    current.visits++;
    return current;
  });
}
