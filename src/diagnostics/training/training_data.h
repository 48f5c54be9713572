/*
 * Supplies the records, diagrams and settings that the checks feed to their games and searches. A
 * diagram carries its width and height beside its text, and becomes a board when a check parses it
 * or builds a position from it. Records are replayed move by move instead. The constants are
 * inline, so every source file that includes them refers to the same objects.
 */
#pragma once

#include "core/config_parser.h"
#include "diagnostics/common/board_diagram.h"

// The fixed inputs of the training checks.
namespace TrainingCheckData {

// Two 13 x 13 games that end in seki.
inline constexpr const char* SEKI_RECORD_1 =
    "(;KM[0.0]PB[]SZ[13]PW[]AP[Sabaki:0.43.3]CA[UTF-8];B[aj];W[bi];B[bk];W[cj];B[cl];W[dk];B[dm];W[el];B[dl];W[ek]"
    ";B[ck];W[dj];B[bj];W[ci];B[al];W[bm];B[fm];W[em];B[fl];W[ai];B[fk];W[dh];B[fj];W[bl];B[gi];W[eg];B[hh];W[ff]"
    ";B[ig];W[ge];B[jf];W[hd];B[fi];W[di];B[gh];W[dg];B[hg];W[fe];B[ke];W[ic];B[ld];W[jb];B[fh];W[he];B[je];W[jc]"
    ";B[kd];W[ja];B[md];W[la];B[mb];W[ka];B[mc];W[gc];B[jh];W[cc];B[kk];W[cf];B[jk];W[dc];B[ej];W[ei];B[eh];W[fg]"
    ";B[gg];W[gf];B[hf];W[ie];B[if];W[id];B[jd];W[kc];B[lb];W[kb];B[lc])";

// The check replays every move and plays on from the last position, so the end of the record
// matters most: cutting or adding a move changes the position that is recorded. Its komi is zero,
// as in the rules it is replayed under.
inline constexpr const char* SEKI_RECORD_2 =
    "(;FF[4]CA[UTF-8]AP[GoGui:1.4.9]SZ[13]KM[0];B[jj];W[kd];B[lc];W[kc];B[ld];W[ke];B[lb];W[kb];B[la];W[mb];B[le]"
    ";W[kf];B[lf];W[lg];B[kg];W[lh];B[jg];W[mc];B[mf];W[md];B[ji];W[kk];B[jk];W[kj];B[jl];W[kl];B[ki];W[li];B[ie]"
    ";W[hd];B[id];W[hc];B[he];W[ic];B[ge];W[fc];B[fk];W[ee];B[fh];W[dg];B[dk];W[ci];B[cb];W[cc];B[bc];W[cd];B[bd]"
    ";W[db];B[bb];W[ce];B[aa];W[ck];B[dj];W[cj];B[ka];W[jb];B[ja];W[ia];B[mg];W[mh];B[kh];W[lk];B[be];W[bf];B[cf]"
    ";W[bg];B[ca];W[da];B[dc];W[ec];B[dd];W[de];B[ei];W[ff];B[ml];W[mk];B[lm];W[km];B[mj];W[lj];B[jm];W[dl];B[el]"
    ";W[cl];B[gf];W[mi];B[fg];W[eg];B[fe];W[ef];B[fd];W[ed];B[af];W[ag];B[ae];W[jf];B[if];W[em];B[fm];W[dm];B[di]"
    ";W[dh];B[gd];W[gc];B[jd];W[jc];B[eh];W[je];B[df];W[cg];B[ib])";

// With dead stones.
inline constexpr BoardDiagram STATUS_BOARD_A = {9, 9, R"(
.........
.o...o...
..x......
oooooooo.
xxxxxxxx.
ox.......
.ox.x..x.
oox.x....
.o.......
)"};

// With a seki.
inline constexpr BoardDiagram STATUS_BOARD_B = {9, 9, R"(
o.o.xxo.x
oooooxxxx
xxxxxoooo
....x....
xxx..o.o.
ooxxx.o..
.ooox.o..
xo.ox.xoo
.xxox.xx.
)"};

// The two numbers must match the rows below: eleven rows of eleven points. The lower left point
// has to stay empty, because the hint move is played there.
inline constexpr BoardDiagram HINT_BOARD = {11, 11, R"(
...........
...........
..x...x....
........o..
...........
...........
...........
.......oo..
......oxx..
.....ox....
...........
)"};

// An even game.
inline constexpr BoardDiagram BASIC_9X9_BOARD = {9, 9, R"(
.........
.o...o...
.........
oooooooo.
xxxxxxxx.
.........
....x..x.
..x......
.........
)"};

// A hopeless one.
inline constexpr BoardDiagram BLACK_CRUSHING_BOARD = {9, 9, R"(
.x.......
ooooooooo
xxxxxxxxx
.........
.x..o.xo.
.ox.oxx..
.x.xxo.x.
.oxo.xxo.
.x.....x.
)"};

// For a game runner that draws many kinds of start.
inline ConfigParser::KeyValues gameInitConfig() {
  // Board sizes and their weights pair up by position and must have equal length: 10 has weight 1,
  // 11 has 2, 12 has 2 and 13 has 1, so size 11 has two chances in six. Other lists carry no
  // weights and repeat a value instead; in an even draw, "false,false,true" gives the button one
  // time in three.
  return {
      {"maxMovesPerGame", "5"},
      {"logSearchInfo", "false"},
      {"logMoves", "false"},
      {"komiAuto", "true"},
      {"komiStdev", "3.0"},
      {"handicapProb", "0.2"},
      {"handicapCompensateKomiProb", "1.0"},
      {"forkCompensateKomiProb", "1.0"},
      {"komiBigStdevProb", "0.15"},
      {"komiBigStdev", "40.0"},
      {"drawRandRadius", "0.5"},
      {"noResultStdev", "0.16"},
      {"bSizes", "10,11,12,13"},
      {"bSizeRelProbs", "1,2,2,1"},
      {"koRules", "SIMPLE,POSITIONAL,SITUATIONAL"},
      {"scoringRules", "AREA,TERRITORY"},
      {"taxRules", "NONE,NONE,SEKI,SEKI,ALL"},
      {"multiStoneSuicideLegals", "false,true"},
      {"hasButtons", "false,false,true"},
      {"allowRectangleProb", "0.2"},
  };
}

}  // namespace TrainingCheckData
