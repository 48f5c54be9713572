/*
 * Declares the entry point of the rules checks and the cases it runs, grouped by the source file
 * that defines them. The cases share one signature because the runner keeps them as function
 * pointers in a table and passes the same stream to each. A new case needs a declaration here, a
 * definition and a row in that table; without the row it still compiles but is not run.
 */
#pragma once

#include <sstream>

// The check group of the rules and the game history. Prints its banner, and ends the process at the first failure.
void runRulesTests();

// Its cases. Each prints into the group's stream and compares that with its stored text, which empties the stream.
namespace RulesCases {

// ko_checks.cpp
void areaRules(std::ostringstream& out);
void territoryRules(std::ostringstream& out);
void simpleKo(std::ostringstream& out);
void positionalKo(std::ostringstream& out);
void situationalKo(std::ostringstream& out);
void spightKo(std::ostringstream& out);
void suicideKo(std::ostringstream& out);
void eternalLife(std::ostringstream& out);
void tripleKoSimple(std::ostringstream& out);
void tripleKoSuperko(std::ostringstream& out);
void tripleKoEncore(std::ostringstream& out);

// encore_checks.cpp
void ownThrowInKeepsBlock(std::ostringstream& out);
void blockAllowsOtherCaptures(std::ostringstream& out);
void fillingKoIsAllowed(std::ostringstream& out);
void passForKo(std::ostringstream& out);
void twoStepKo(std::ostringstream& out);
void throwInKeepsBlock(std::ostringstream& out);
void fillAfterPassForKo(std::ostringstream& out);

// scoring_checks.cpp
void areaScoringInMainPhase(std::ostringstream& out);
void territoryScoringInMainPhase(std::ostringstream& out);
// Plays one pair of passes halfway, yet expects the same stored text as
// territoryScoringInMainPhase.
void territoryScoringInFirstEncore(std::ostringstream& out);
// Two pairs of passes halfway lead to the second encore, whose scores have a stored text of their
// own.
void territoryScoringInSecondEncore(std::ostringstream& out);
void fillingSekiLibertiesInMainPhase(std::ostringstream& out);
void fillingSekiLibertiesInSecondEncore(std::ostringstream& out);
void button(std::ostringstream& out);
void variousKomis(std::ostringstream& out);
void groupTaxInSeki(std::ostringstream& out);
// Runs the same six rule combinations as groupTaxInSeki, on a second board.
void groupTaxInSeki2(std::ostringstream& out);
void preventEncore(std::ostringstream& out);

// whole_game_checks.cpp
void tinyBoardPlayouts(std::ostringstream& out);
void clearingIntoEncore(std::ostringstream& out);
void basicGame(std::ostringstream& out);

// send_two_checks.cpp
void sendingTwoWithPass(std::ostringstream& out);
void sendingTwoWithPassAndButton(std::ostringstream& out);
void sendingTwoUnderSuperko(std::ostringstream& out);
void sendingTwoUnderSuperkoWithButton(std::ostringstream& out);
void sendingTwoUnderSuperkoWithPassAndButton(std::ostringstream& out);

// double_ko_checks.cpp
void doubleKoDeath1a(std::ostringstream& out);
void doubleKoDeath1b(std::ostringstream& out);
void doubleKoDeath1c(std::ostringstream& out);
void doubleKoDeath2a(std::ostringstream& out);
void doubleKoDeath2b(std::ostringstream& out);
void doubleKoDeath2c(std::ostringstream& out);
void doubleKoDeath2d(std::ostringstream& out);
void doubleKoDeath2e(std::ostringstream& out);
void doubleKoDeath2f(std::ostringstream& out);

}  // namespace RulesCases
