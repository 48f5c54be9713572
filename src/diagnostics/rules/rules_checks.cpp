/*
 * Runs the whole rules group: first the listed cases, then random games that test the ko hash
 * table, then round trips of rules through their text forms. The cases share one stream, and each
 * must leave it empty for the next. The two later checks write nothing to that stream and rely on
 * assertions alone.
 */
#include "diagnostics/rules/rules_checks.h"

#include <iostream>

#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/rule_set_data.h"
#include "diagnostics/rules/rules_harness.h"

namespace {

using Case = void (*)(std::ostringstream&);
// In the order of their stored texts' labels.
constexpr Case CASES[] = {
    RulesCases::areaRules,
    RulesCases::territoryRules,
    RulesCases::simpleKo,
    RulesCases::positionalKo,
    RulesCases::situationalKo,
    RulesCases::spightKo,
    RulesCases::suicideKo,
    RulesCases::eternalLife,
    RulesCases::tripleKoSimple,
    RulesCases::tripleKoSuperko,
    RulesCases::tripleKoEncore,
    RulesCases::ownThrowInKeepsBlock,
    RulesCases::blockAllowsOtherCaptures,
    RulesCases::fillingKoIsAllowed,
    RulesCases::areaScoringInMainPhase,
    RulesCases::territoryScoringInMainPhase,
    RulesCases::territoryScoringInFirstEncore,
    RulesCases::territoryScoringInSecondEncore,
    RulesCases::fillingSekiLibertiesInMainPhase,
    RulesCases::fillingSekiLibertiesInSecondEncore,
    RulesCases::button,
    RulesCases::passForKo,
    RulesCases::twoStepKo,
    RulesCases::throwInKeepsBlock,
    RulesCases::variousKomis,
    RulesCases::groupTaxInSeki,
    RulesCases::groupTaxInSeki2,
    RulesCases::preventEncore,
    RulesCases::tinyBoardPlayouts,
    RulesCases::clearingIntoEncore,
    RulesCases::fillAfterPassForKo,
    RulesCases::basicGame,
    RulesCases::sendingTwoWithPass,
    RulesCases::sendingTwoWithPassAndButton,
    RulesCases::sendingTwoUnderSuperko,
    RulesCases::sendingTwoUnderSuperkoWithButton,
    RulesCases::sendingTwoUnderSuperkoWithPassAndButton,
    RulesCases::doubleKoDeath1a,
    RulesCases::doubleKoDeath1b,
    RulesCases::doubleKoDeath1c,
    RulesCases::doubleKoDeath2a,
    RulesCases::doubleKoDeath2b,
    RulesCases::doubleKoDeath2c,
    RulesCases::doubleKoDeath2d,
    RulesCases::doubleKoDeath2e,
    RulesCases::doubleKoDeath2f,
};

// Draws again while the result is a pass, up to three draws in all. With the pass as one of four
// legal moves it is played once in 64 times; if it is the sole legal move, it is still returned.
Loc drawMoveAvoidingPass(Rand& rand, const std::vector<Loc>& moves) {
  constexpr int MAX_DRAWS = 3;
  const auto numLegal = static_cast<uint32_t>(moves.size());
  testAssert(numLegal > 0);
  // Starting from the pass is what lets the loop make its first draw.
  Loc move = Board::PASS_LOC;
  for (int draw = 0; draw < MAX_DRAWS && move == Board::PASS_LOC; draw++) move = moves[rand.nextUInt(numLegal)];
  return move;
}

// Plays one random game twice: plainly, and with a table that lags behind on most turns.
void checkGameWithKoHashTable(Board board, const Rules& rules, Rand& rand) {
  // Bounds games that would otherwise go on for long, since the draws avoid the passes that end a
  // game.
  constexpr int MAX_MOVES = 300;
  Board board2 = board;
  BoardHistory hist(board, P_BLACK, rules, 0);
  BoardHistory hist2(board2, P_BLACK, rules, 0);
  KoHashTable table;

  Player pla = P_BLACK;
  for (int turn = 0; turn < MAX_MOVES; turn++) {
    // Compared before the check for a finished game, so the final position is covered too. The
    // check must still precede the draw, which asserts that a legal move exists.
    const std::vector<Loc> moves = listLegalMoves(board, hist, pla);
    TestCommon::assertThat(moves == listLegalMoves(board2, hist2, pla), "isLegal == isLegal2");
    if (hist.isGameFinished) break;

    const Loc move = drawMoveAvoidingPass(rand, moves);
    makeMoveAssertLegal(hist, board, move, pla);
    // The table may lack the latest moves here; legality and the recorded hash must come out right
    // all the same.
    makeMoveAssertLegalWithTable(hist2, board2, move, pla, &table);
    pla = opponentOf(pla);

    // About one turn in ten brings the table up to date. In between, the second history must make
    // up for whatever the table has not yet seen.
    const bool recompute = rand.nextBool(0.1);
    if (recompute) table.recompute(hist2);
    for (Hash128 hash : hist.koHashHistory) {
      const int count = hist.numberOfKoHashOccurrencesInHistory(hash, nullptr);
      TestCommon::assertThat(
          count == hist2.numberOfKoHashOccurrencesInHistory(hash, &table),
          "hist.numberOfKoHashOccurrencesInHistory(hash,NULL) == hist2.numberOfKoHashOccurrencesInHistory(hash,table)");
      // The table's own count is comparable just after a recompute; on other turns the condition
      // passes without looking at it.
      TestCommon::assertThat(
          !recompute || count == table.numberOfOccurrencesOfHash(hash),
          "hist.numberOfKoHashOccurrencesInHistory(hash,NULL) == table->numberOfOccurrencesOfHash(hash)");
    }
  }
}

void checkKoHashTable() {
  Rand seeds("Brute force testing of ko hash table");
  // Six boards by twelve rule sets give 72 games. Small boards fill up quickly, so captures and
  // repeated positions come early.
  for (const Board& board : {Board(2, 2), Board(5, 1), Board(6, 1), Board(2, 3), Board(4, 2), Board()}) {
    for (const Rules& rules : RuleSetData::FOR_KO_HASH_TABLE) {
      Rand rand(seeds.nextUInt64());
      checkGameWithKoHashTable(board, rules, rand);
    }
  }
}

// Writes each rule set in five forms and parses it back, 60 round trips in all. Equality covers
// the komi as well; the komis are whole or half points, which a float holds exactly.
void checkRulesTexts() {
  struct Form {
    std::string (Rules::*write)() const;
    bool hasKomi;
    const char* condition;
  };
  constexpr Form FORMS[] = {
      {&Rules::toString, true, "rules[i] == parsed"},
      {&Rules::toStringNoKomi, false, "rules[i] == parsed2"},
      {&Rules::toJson, true, "rules[i] == parsed3"},
      {&Rules::toJsonNoKomi, false, "rules[i] == parsed4"},
      {&Rules::toJsonNoKomiOmitDefaults, false, "rules[i] == parsed5"},
  };
  for (const Rules& rules : RuleSetData::FOR_TEXT_FORMS) {
    for (const Form& form : FORMS) {
      const std::string text = (rules.*form.write)();
      // Made afresh for each form, so values left from an earlier parse cannot hide a field that
      // the text lost.
      Rules parsed;
      // A form without komi cannot restore it, so the original komi is handed to the parser.
      const bool suc =
          form.hasKomi ? Rules::tryParseRules(text, parsed) : Rules::tryParseRulesWithoutKomi(text, parsed, rules.komi);
      testAssert(suc);
      TestCommon::assertThat(rules == parsed, form.condition);
    }
  }
}

}  // namespace

void runRulesTests() {
  std::cout << "Running rules tests" << std::endl;
  std::ostringstream out;
  for (Case check : CASES) check(out);
  checkKoHashTable();
  checkRulesTexts();
}
