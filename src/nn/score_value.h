#pragma once

#include "game/board.h"
#include "game/board_history.h"
#include "game/types.h"

// The value of a score (white minus black) to the search: (2 / pi) atan((score - center) / (scale sqrt(board area))),
// so that points matter much in a close game and little in a decided one.
namespace ScoreValue {

// These bracket a program's use of expectedWhiteScoreValue, whose table starts out empty and fills as it is read.
// Both take no noticeable time, and neither may run while another thread reads the table.
void initTables();
void freeTables();

double valueOfScore(double score, double center, double scale, const Board& board);
double valueDerivative(double score, double center, double scale, const Board& board);
// The inverse of valueOfScore, kept finite at -1 and 1.
double approxWhiteScoreOfScoreValueSmooth(double scoreValue, double center, double scale, const Board& board);

// The expected value of a normally distributed score, interpolated in a table. A mean or a deviation beyond the table,
// infinite ones included, counts as its edge; a NaN gives NaN. Safe for concurrent use, and takes no lock.
double expectedWhiteScoreValue(double whiteScoreMean, double whiteScoreStdev, double center, double scale,
                               const Board& board);

// The score shifted by what a draw is worth, if the game can end in one.
double drawAdjustedScore(double score, double drawEquivalentWinsForWhite, const BoardHistory& hist);
double valueOfDrawAdjustedScore(double score, double center, double scale, double drawEquivalentWinsForWhite,
                                const Board& board, const BoardHistory& hist);

// The mean square of a final score, a whole score counting as half a point more with probability drawFraction and as
// half a point less otherwise.
double squaredScoreWithDrawFraction(double score, double drawFraction);

// 1 for white, 0 for black and drawValue for nobody.
double winValueOfWinner(Player winner, double drawValue);

}  // namespace ScoreValue
