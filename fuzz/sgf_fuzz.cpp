// Reads a game record, asks it everything, plays its main line and walks all its variations.
#include <set>
#include <vector>

#include "fileio/compact_sgf.h"
#include "fileio/sgf.h"
#include "fuzz_support.h"
#include "game/board_history.h"

namespace {

// The first question that is rejected ends the rest, since the caller guards this function as a
// whole.
void askEverything(const Sgf& sgf) {
  sgf.nodeCount();
  sgf.numBranchesExtra();
  sgf.getKomi();
  sgf.getHandicapValue();
  for (const Player pla : {P_BLACK, P_WHITE}) {
    sgf.getPlayerName(pla);
    sgf.getRank(pla);
  }
  sgf.getSgfWinner();
  if (sgf.hasRules()) sgf.getRulesOrFail();
}

void playMainLine(const Sgf& sgf) {
  const CompactSgf mainLine(sgf);
  Board board;
  Player nextPla = C_EMPTY;
  BoardHistory hist;
  // Fills board, nextPla and hist, so it must come before the moves are played.
  mainLine.setupInitialBoardAndHist(Rules(), board, nextPla, hist);
  mainLine.playMovesTolerant(board, nextPla, hist, std::ssize(mainLine.moves), /*preventEncore=*/false);
  board.checkConsistency();
}

void walk(const Sgf& sgf, bool hashComments) {
  // New for each walk, so positions recorded by the walk without comments cannot make the second
  // one skip them.
  std::set<Hash128> uniqueHashes;
  sgf.iterAllUniquePositions(uniqueHashes, hashComments,
                             [](const Sgf::PositionSample& sample, const BoardHistory&, const std::string&) {
                               // A mismatch throws std::logic_error, which rejectionAllowed does
                               // not catch, so it escapes the target as a fault.
                               Fuzz::requireRoundTrip(sample);
                             });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Board::initHash();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::rejectionAllowed([&] {
    // Text that does not parse ends the run here. The steps below have a guard each, so a
    // rejection in one does not stop the next.
    const Sgf sgf = Sgf::parse(Fuzz::textOf(data, size));
    Fuzz::rejectionAllowed([&] { askEverything(sgf); });
    Fuzz::rejectionAllowed([&] { playMainLine(sgf); });
    Fuzz::rejectionAllowed([&] { walk(sgf, false); });
    Fuzz::rejectionAllowed([&] { walk(sgf, true); });
  });
  return 0;
}
