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
void positionalAndSituationalKo(std::ostringstream& out);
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
void scoringInEachPhase(std::ostringstream& out);
void fillingSekiLiberties(std::ostringstream& out);
void button(std::ostringstream& out);
void variousKomis(std::ostringstream& out);
void groupTaxInSeki(std::ostringstream& out);
void preventEncore(std::ostringstream& out);

// whole_game_checks.cpp
void tinyBoardPlayouts(std::ostringstream& out);
void clearingIntoEncore(std::ostringstream& out);
void basicGame(std::ostringstream& out);

// send_two_checks.cpp
void sendingTwoUnderSimpleKo(std::ostringstream& out);
void sendingTwoUnderSuperko(std::ostringstream& out);

// double_ko_checks.cpp
void doubleKoUnderSuperko(std::ostringstream& out);
void doubleKoUnderSimpleKo(std::ostringstream& out);

}  // namespace RulesCases
