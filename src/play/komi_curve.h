#pragma once

#include <functional>
#include <map>

class Board;
class Rand;
struct Rules;

namespace PlayUtils {

// How far from zero a komi may lie: 40 points more than half of the board's area (Normal) or than all of it (Loose).
enum class KomiBound { Normal, Loose };

// The nearest half point within the bound; ties go away from zero.
float clampAndRoundKomi(double komi, const Board& board, KomiBound bound);

// A position's values from White's side.
struct LeadAndWinLoss {
  double lead = 0.0;
  double winLoss = 0.0;
};

// One position's values as a function of komi, and the estimates that follow from where they cross zero. Each komi is
// evaluated at most once, since an evaluation is a whole search. The board must outlive the curve.
class KomiCurve {
 public:
  using Evaluate = std::function<LeadAndWinLoss(float komi)>;

  KomiCurve(const Board& board, KomiBound bound, Evaluate evaluate);

  // The komi at which both sides are equally likely to win, looked for from `startKomi`. Neither clamped nor rounded.
  double searchKomiToEven(float startKomi);

  // One of the two half points around the even komi, drawn so that its expectation is the even komi, and clamped.
  float drawFairKomi(float startKomi, Rand& rand);

  // By how many points the rules' komi exceeds the even komi.
  float computeLead(const Rules& rules);

 private:
  // An interval of komi offsets with White's win/loss value at its ends.
  struct Bracket {
    double low = 0.0;
    double high = 0.0;
    double winLossAtLow = 0.0;
    double winLossAtHigh = 0.0;
  };

  LeadAndWinLoss getWhiteScoreAndWinLossAtKomi(float komi);
  double winLossNear(double komi);
  float stepByLead(float komi);
  Bracket bracketEven(float komi);
  double smoothOverParity(double evenKomi);

  const Board& board_;
  KomiBound bound_;
  Evaluate evaluate_;
  std::map<float, LeadAndWinLoss> cache_;
};

}  // namespace PlayUtils
