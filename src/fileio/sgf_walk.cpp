/*
 * Plays through the variations of a record and hands each new, unfinished position to a visitor.
 * PositionWalk goes depth first and keeps three things in step: the path of entered levels, the
 * current game, and a stack of saved games for branch points that still have branches to try. The
 * game is put back before the next branch is entered, and positions are sampled after setup stones
 * and after each move. The set of hashes belongs to the caller, so one set can serve several
 * records and drop the positions they share.
 */
#include "core/errors.h"
#include "core/hash.h"
#include "fileio/position_sample.h"
#include "fileio/sgf.h"
#include "game/board_history.h"
#include "game/location.h"

namespace {

// The walk does not read RU or KM, so a record with unusable rules or komi can still be walked.
constexpr Rules WALK_RULES{.koRule = KoRule::SITUATIONAL, .multiStoneSuicideLegal = true};
constexpr size_t MAX_MOVES = (size_t{1} << 30) - 1;
// A sample's board lies as many moves back as the sample has moves, and the current board takes
// one of the recent places itself.
constexpr size_t MAX_SAMPLE_MOVES = BoardHistory::NUM_RECENT_BOARDS - 1;
// Each branch point on the current line holds a copy of the game, so a small file could otherwise fill the memory.
// Both the number of the copies and the points and moves in them are bounded.
constexpr size_t MAX_OPEN_BRANCH_POINTS = 2000;
// At 2000 copies this leaves 2500 for each. A 19 x 19 game after 200 moves counts 361 + 200 = 561.
constexpr size_t MAX_COPIED_POINTS_AND_MOVES = 5'000'000;

// The game at one point of the tree. Setup stones restart its history.
struct Game {
  Board board;
  BoardHistory hist;
  Player nextPla;
  // The turn at which `hist` begins; the moves in `hist` come on top of it.
  int64_t initialTurnNumber = 0;
};

Game startGame(const Sgf& sgf) {
  const XYSize size = sgf.getXYSize();
  const Board board(size.x, size.y);
  // Black starts unless PL names White, so an absent or unreadable PL means Black.
  const Player nextPla = sgf.rootNode().getPLSpecifiedColor() == P_WHITE ? P_WHITE : P_BLACK;
  return {.board = board, .hist = BoardHistory(board, nextPla, WALK_RULES, 0), .nextPla = nextPla};
}

bool hasRoomForCopies(const Game& game, size_t numCopies) {
  // Every copy is reckoned at the size of the current game.
  const size_t pointsAndMoves = game.board.x_size * game.board.y_size + game.hist.moveHistory.size();
  return numCopies <= MAX_OPEN_BRANCH_POINTS && numCopies * pointsAndMoves <= MAX_COPIED_POINTS_AND_MOVES;
}

void placeStones(Game& game, const std::vector<Move>& placements) {
  int64_t netStonesAdded = 0;
  for (const auto& [loc, color] : placements) {
    // Adds 1 for a stone on an empty point, 0 for a change of color and -1 for a removal.
    netStonesAdded += (color != C_EMPTY) - (game.board.colors[loc] != C_EMPTY);
    game.board.setStone(loc, color);
  }
  game.board.clearSimpleKoLoc();
  // Must come before hist.clear, which drops the moves counted here.
  game.initialTurnNumber += std::ssize(game.hist.moveHistory);
  // Two added stones count as about one turn each side, rounded up: three new stones after 10
  // moves raise the number by 10 + 2. Removals do not lower it.
  if (netStonesAdded > 0) game.initialTurnNumber += (netStonesAdded + 1) / 2;
  game.hist.clear(game.board, game.nextPla, WALK_RULES, 0);
}

bool endsWithTwoPasses(const std::vector<Move>& moves) {
  return moves.size() >= 2 && moves.back().loc == Board::PASS_LOC && moves[moves.size() - 2].loc == Board::PASS_LOC;
}

// Keeps the last moves, as far back as the players took turns.
void fillSample(const Game& game, Sgf::PositionSample& sample) {
  const std::vector<Move>& moves = game.hist.moveHistory;
  sample.nextPla = game.nextPla;
  size_t first = moves.size();
  // Walks back while each move is by the other player than the one to move after it. For B W W B
  // with White next it takes the last B and the W before it, then stops at the earlier W, so
  // `first` is 2 and White is to play.
  while (first > 0 && moves.size() - first < MAX_SAMPLE_MOVES && moves[first - 1].pla != sample.nextPla) {
    sample.nextPla = moves[--first].pla;
  }
  sample.moves.assign(moves.begin() + static_cast<std::ptrdiff_t>(first), moves.end());
  // Playing sample.moves from this board leads to the current position.
  sample.board = game.hist.getRecentBoard(static_cast<int>(sample.moves.size()));
  sample.initialTurnNumber = static_cast<int>(game.initialTurnNumber + static_cast<int64_t>(first));
}

// A depth-first walk on a stack of its own, since a record may nest one level for every move.
class PositionWalk {
 public:
  PositionWalk(const Sgf& sgf, std::set<Hash128>& uniqueHashes, bool hashComments, const Sgf::PositionVisitor& visit)
      : sgf_(sgf), uniqueHashes_(uniqueHashes), hashComments_(hashComments), visit_(visit), game_(startGame(sgf)) {}

  void run() {
    enter(sgf_.levels().front());
    while (!path_.empty()) {
      Step& step = path_.back();
      const std::vector<size_t>& children = step.level->children;
      if (step.numChildrenEntered == children.size()) {
        path_.pop_back();
        continue;
      }
      // Counted before enter, which grows path_ and can leave `step` dangling. `children` belongs
      // to the record and stays valid.
      const size_t branch = step.numChildrenEntered++;
      // An only child just continues the game, so a record that nests a level for every move needs
      // no copies.
      if (children.size() > 1) passBranchPoint(branch, children.size());
      enter(sgf_.levels()[children[branch]]);
    }
  }

 private:
  struct Step {
    const Sgf::Level* level;
    size_t numChildrenEntered = 0;
  };

  // Saves the game before the first branch and restores it before each of the others.
  void passBranchPoint(size_t branch, size_t numBranches) {
    if (branch == 0) {
      if (!hasRoomForCopies(game_, branchPoints_.size() + 1)) throw IOError("Variations in sgf are nested too deeply");
      branchPoints_.push_back(game_);
      return;
    }
    // Deeper branch points have dropped their copies by now, so the top one belongs to this point.
    game_ = branchPoints_.back();
    // The last branch needs no copy after it. With three branches the game is saved at 0, restored
    // at 1 and 2, and dropped at 2.
    if (branch + 1 == numBranches) branchPoints_.pop_back();
  }

  void enter(const Sgf::Level& level) {
    // Pushed before the nodes are played, because trace takes the last step for the current level.
    path_.push_back({.level = &level});
    for (size_t i = 0; i < level.nodes.size(); i++) playNode(level.nodes[i], i);
  }

  void playNode(const SgfNode& node, size_t nodeIdx) {
    const std::string& comment = node.getSinglePropertyOrEmpty("C");
    if (node.hasPlacements()) {
      // accumPlacements and accumMoves append, so the shared buffer is emptied before each use.
      moveBuffer_.clear();
      node.accumPlacements(moveBuffer_, game_.board.x_size, game_.board.y_size);
      placeStones(game_, moveBuffer_);
      samplePositionIfUnique(comment);
    }

    moveBuffer_.clear();
    node.accumMoves(moveBuffer_, game_.board.x_size, game_.board.y_size);
    for (int64_t turn = game_.initialTurnNumber; const auto& [loc, pla] : moveBuffer_) {
      if (!game_.hist.makeBoardMoveTolerant(game_.board, loc, pla, /*preventEncore=*/false, node.hasProperty("KO"))) {
        throw StringError("Illegal move in " + sgf_.fileName + " effective turn " + std::to_string(turn) + " move " +
                          Location::toString(loc, game_.board) + Sgf::whyMoveIsRefused(game_.board, loc) +
                          " SGF trace (branches 0-indexed): " + trace(nodeIdx));
      }
      if (game_.hist.moveHistory.size() > MAX_MOVES) throw StringError("too many moves in sgf");
      // Follows the move actually made, so two moves in a row by one player are accepted.
      game_.nextPla = opponentOf(pla);
      samplePositionIfUnique(comment);
      turn++;
    }
  }

  void samplePositionIfUnique(const std::string& comment) {
    // Two passes at the end count as finished even when the history does not say so.
    if (game_.hist.isGameFinished || endsWithTwoPasses(game_.hist.moveHistory)) return;
    Hash128 hash = game_.board.getSituationHashWithSimpleKo(game_.nextPla);
    if (hashComments_) hash.hash0 += Hash::simpleHash(comment.c_str());
    // Entered in the set before the visit, so a position stays marked as seen even if the visitor
    // throws.
    if (!uniqueHashes_.insert(hash).second) return;
    fillSample(game_, sample_);
    visit_(sample_, game_.hist, comment);
  }

  // The way from the root to a node of the current level.
  std::string trace(size_t nodeIdx) const {
    std::string text;
    // Levels above the current one give all their nodes and the branch taken, less 1 as the
    // counter has already moved on. The first node of the second variation after three root nodes
    // reads "forward 3 branch 1 forward 0".
    for (const Step& step : std::span(path_).first(path_.size() - 1)) {
      text += "forward " + std::to_string(step.level->nodes.size()) + " branch " +
              std::to_string(step.numChildrenEntered - 1) + " ";
    }
    return text + "forward " + std::to_string(nodeIdx);
  }

  // The record, the set and the visitor are held by reference and must outlive the walk.
  const Sgf& sgf_;
  std::set<Hash128>& uniqueHashes_;
  bool hashComments_;
  const Sgf::PositionVisitor& visit_;

  Game game_;
  std::vector<Step> path_;
  std::vector<Game> branchPoints_;
  std::vector<Move> moveBuffer_;
  Sgf::PositionSample sample_;
};

}  // namespace

void Sgf::iterAllUniquePositions(std::set<Hash128>& uniqueHashes, bool hashComments,
                                 const PositionVisitor& visit) const {
  PositionWalk(*this, uniqueHashes, hashComments, visit).run();
}

void Sgf::loadAllUniquePositions(std::set<Hash128>& uniqueHashes, bool hashComments,
                                 std::vector<PositionSample>& samples) const {
  // Samples gathered before an exception stay in `samples`.
  iterAllUniquePositions(
      uniqueHashes, hashComments,
      [&](const PositionSample& sample, const BoardHistory&, const std::string&) { samples.push_back(sample); });
}
