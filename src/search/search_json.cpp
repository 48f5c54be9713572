// The body of one response of the analysis engine.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "game/location.h"
#include "nn/symmetry.h"
#include "search/search.h"

namespace {

using nlohmann::json;

// Turns the statistics of a search tree into the JSON of one analysis response: a list of moves, a
// summary of the root and, on request, the policy and ownership maps. Search::getAnalysisJson
// makes one writer per call, which shapes figures that come from the search's own getters. The
// writer keeps references to its arguments, so they must outlive it. The side whose view is
// reported is fixed when the writer is made.
class AnalysisJsonWriter {
 public:
  AnalysisJsonWriter(const Search& search, const Board& board, const BoardHistory& history,
                     const AnalysisJsonOptions& options)
      : search_(search),
        board_(board),
        history_(history),
        options_(options),
        side_(sideOf(options.perspective, search.getRootPla())) {}

  json moveInfo(const AnalysisData& data) const {
    // A win-loss value runs from -1 to 1 and a winrate from 0 to 1, so 0.2 becomes (0.2 + 1) * 0.5
    // = 0.6 before the change of side. The deviation, prior and visits favour neither side and go
    // out unchanged.
    json info = {
        {"move", Location::toString(data.move, board_)},
        {"visits", data.numVisits},
        {"utility", fromSideOf(side_, data.utility)},
        {"winrate", winrateFromSideOf(side_, (data.winLossValue + 1.0) * 0.5)},
        // The older name of the lead, which clients still read.
        {"scoreMean", fromSideOf(side_, data.lead)},
        {"scoreSelfplay", fromSideOf(side_, data.scoreMean)},
        {"scoreLead", fromSideOf(side_, data.lead)},
        {"scoreStdev", data.scoreStdev},
        {"prior", data.policyPrior},
        {"lcb", winrateFromSideOf(side_, data.getWinrateWithLcbMargin(search_.getParams(), search_.getRootPla()))},
        {"utilityLcb", fromSideOf(side_, data.lcb)},
        {"order", data.order},
    };

    // With preventEncore, a line that contains a pass is cut where the phase ends. pvVisits below
    // is cut to the same length, so that both arrays match index by index.
    const size_t pvLen = options_.preventEncore && data.pvContainsPass()
                             ? data.getPVLenUpToPhaseEnd(board_, history_, search_.getRootPla())
                             : data.pv.size();
    json& pv = info["pv"] = json::array();
    for (size_t i = 0; i < pvLen; i++) pv.push_back(Location::toString(data.pv[i], board_));
    if (options_.includePVVisits) info["pvVisits"] = std::span(data.pvVisits).first(pvLen);
    if (options_.includeMovesOwnership) info["ownership"] = getJsonOwnershipMap(data.node);
    return info;
  }

  json rootInfo(const ReportedSearchValues& values) const {
    const Hash128 thisHash = board_.getSituationHashWithSimpleKo(search_.getRootPla());
    // The least hash among the board's symmetric images, so that rotations and reflections of one
    // position report the same symHash. The loop starts at 1 because thisHash already stands for
    // the unchanged board.
    Hash128 symHash = thisHash;
    for (int symmetry = 1; symmetry < SymmetryHelpers::NUM_SYMMETRIES; symmetry++) {
      const Board image = SymmetryHelpers::applySymmetryToBoard(board_, symmetry);
      symHash = std::min(symHash, image.getSituationHashWithSimpleKo(search_.getRootPla()));
    }
    return {
        {"visits", values.visits},
        {"winrate", winrateFromSideOf(side_, (values.winLossValue + 1.0) * 0.5)},
        {"scoreSelfplay", fromSideOf(side_, values.expectedScore)},
        {"scoreLead", fromSideOf(side_, values.lead)},
        {"scoreStdev", values.expectedScoreStdev},
        {"utility", fromSideOf(side_, values.utility)},
        {"thisHash", thisHash.toString()},
        {"symHash", symHash.toString()},
    };
  }

  json getJsonOwnershipMap(const SearchNode* node) const {
    std::vector<double> ownership = search_.getAverageTreeOwnership(options_.ownershipMinWeight, node);
    for (double& value : ownership) value = fromSideOf(side_, value);
    return ownership;
  }

 private:
  const Search& search_;
  const Board& board_;
  const BoardHistory& history_;
  const AnalysisJsonOptions& options_;
  const Player side_;
};

}  // namespace

bool Search::getAnalysisJson(const Board& board, const BoardHistory& history, const AnalysisJsonOptions& options,
                             nlohmann::json& out) const {
  const AnalysisJsonWriter writer(*this, board, history, options);
  json moveInfos = json::array();
  for (const AnalysisData& data : getAnalysisData(0, /*includeWeightFactors=*/false, options.analysisPVLen)) {
    moveInfos.push_back(writer.moveInfo(data));
  }
  out["moveInfos"] = std::move(moveInfos);

  const SearchNode* root = getRootNode();
  const auto values = root ? getNodeValues(*root) : std::nullopt;
  // The move list is already in the output at this point, so a caller must go by the result and
  // not by the presence of moveInfos.
  if (!values) return false;
  out["rootInfo"] = writer.rootInfo(*values);
  if (options.includePolicy) out["policy"] = getRootNNOutput()->policyProbs.values();
  if (options.includeOwnership) out["ownership"] = writer.getJsonOwnershipMap(root);
  return true;
}
