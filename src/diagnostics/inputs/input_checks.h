#pragma once

// Check groups that print to standard output. They need Board::initHash, and the last also ScoreValue::initTables.

// The input features of every version for fixed positions. Fails if the two row layouts disagree.
void runNNInputsTests();
// Boards, planes and locations under the eight symmetries.
void runBasicSymmetryTests();
// What the search derives from a final score.
void runScoreAndUtilityTests();
