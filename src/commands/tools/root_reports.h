// What evalsgf can print about the position that it has searched. All values are from White's side.
#pragma once

#include <iosfwd>

class Board;
class BoardHistory;
struct NNOutput;

namespace RootReports {

void printNNValues(std::ostream& out, const NNOutput& output);

// Each of these is a heading, the board's rows with a placeholder for illegal moves, and a line for the pass.
void printPolicy(std::ostream& out, const NNOutput& output);
void printLogPolicy(std::ostream& out, const NNOutput& output);
void printDirichletShape(std::ostream& out, const NNOutput& output);

// The owner of each point and the result, if the game were scored as it stands.
void printScoreNow(std::ostream& out, const Board& board, BoardHistory hist);

}  // namespace RootReports
