#pragma once

#include <iosfwd>
#include <span>
#include <vector>

// The results of one ordered pairing. A draw counts half for each.
struct WinRecord {
  double firstWins = 0.0;
  double secondWins = 0.0;
};

// Maximum-likelihood Elo ratings. Cell [i * numPlayers + j] of a win matrix holds the games with i first and j second.
// Every player also gets priorWL virtual wins and as many losses against a player rated 0.
namespace ComputeElos {

using WinMatrix = std::span<const WinRecord>;

double probWin(double eloDiff);

// The part of the log-likelihood that depends on this player's rating.
double computeLocalLogLikelihood(int player, const std::vector<double>& elos, WinMatrix winMatrix, int numPlayers,
                                 double priorWL);

// Stops when every player's step is below the tolerance. progressOut may be null.
std::vector<double> computeElos(WinMatrix winMatrix, int numPlayers, double priorWL, int maxIters, double tolerance,
                                std::ostream* progressOut);

// The spread of each player's likelihood around the given rating, with the other ratings held fixed.
std::vector<double> computeApproxEloStdevs(const std::vector<double>& elos, WinMatrix winMatrix, int numPlayers,
                                           double priorWL);

}  // namespace ComputeElos
