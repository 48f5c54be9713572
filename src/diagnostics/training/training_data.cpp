/*
 * Holds constant inputs as text: two game records in SGF, board diagrams with one character per
 * point, and key-value settings for drawing game starts. Nothing is computed here, but printed
 * results depend on every character, since a changed stone or move gives a different position to
 * search.
 */
#include "diagnostics/training/training_data.h"

namespace TrainingCheckData {

// Coordinates are column then row, counted from the top left: B[aj] is the first column, tenth
// row. The compiler joins the pieces with nothing between them, so each later piece opens with its
// own ';'.
const char* const SEKI_RECORD_1 =
    "(;KM[0.0]PB[]SZ[13]PW[]AP[Sabaki:0.43.3]CA[UTF-8];B[aj];W[bi];B[bk];W[cj];B[cl];W[dk];B[dm];W[el];B[dl];W[ek]"
    ";B[ck];W[dj];B[bj];W[ci];B[al];W[bm];B[fm];W[em];B[fl];W[ai];B[fk];W[dh];B[fj];W[bl];B[gi];W[eg];B[hh];W[ff]"
    ";B[ig];W[ge];B[jf];W[hd];B[fi];W[di];B[gh];W[dg];B[hg];W[fe];B[ke];W[ic];B[ld];W[jb];B[fh];W[he];B[je];W[jc]"
    ";B[kd];W[ja];B[md];W[la];B[mb];W[ka];B[mc];W[gc];B[jh];W[cc];B[kk];W[cf];B[jk];W[dc];B[ej];W[ei];B[eh];W[fg]"
    ";B[gg];W[gf];B[hf];W[ie];B[if];W[id];B[jd];W[kc];B[lb];W[kb];B[lc])";

const char* const SEKI_RECORD_2 =
    "(;FF[4]CA[UTF-8]AP[GoGui:1.4.9]SZ[13]KM[0];B[jj];W[kd];B[lc];W[kc];B[ld];W[ke];B[lb];W[kb];B[la];W[mb];B[le]"
    ";W[kf];B[lf];W[lg];B[kg];W[lh];B[jg];W[mc];B[mf];W[md];B[ji];W[kk];B[jk];W[kj];B[jl];W[kl];B[ki];W[li];B[ie]"
    ";W[hd];B[id];W[hc];B[he];W[ic];B[ge];W[fc];B[fk];W[ee];B[fh];W[dg];B[dk];W[ci];B[cb];W[cc];B[bc];W[cd];B[bd]"
    ";W[db];B[bb];W[ce];B[aa];W[ck];B[dj];W[cj];B[ka];W[jb];B[ja];W[ia];B[mg];W[mh];B[kh];W[lk];B[be];W[bf];B[cf]"
    ";W[bg];B[ca];W[da];B[dc];W[ec];B[dd];W[de];B[ei];W[ff];B[ml];W[mk];B[lm];W[km];B[mj];W[lj];B[jm];W[dl];B[el]"
    ";W[cl];B[gf];W[mi];B[fg];W[eg];B[fe];W[ef];B[fd];W[ed];B[af];W[ag];B[ae];W[jf];B[if];W[em];B[fm];W[dm];B[di]"
    ";W[dh];B[gd];W[gc];B[jd];W[jc];B[eh];W[je];B[df];W[cg];B[ib])";

// The raw string starts with a line break before the first row. One x stone lies above the o wall
// and five o stones lie below the x wall.
const char* const STATUS_BOARD_A = R"(
.........
.o...o...
..x......
oooooooo.
xxxxxxxx.
ox.......
.ox.x..x.
oox.x....
.o.......
)";

const char* const STATUS_BOARD_B = R"(
o.o.xxo.x
oooooxxxx
xxxxxoooo
....x....
xxx..o.o.
ooxxx.o..
.ooox.o..
xo.ox.xoo
.xxox.xx.
)";

// The initial turn number in the hint game equals the ten stones here, so adding or removing
// stones affects both.
const char* const HINT_BOARD = R"(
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
)";

// Both walls stop one point short of the right edge, so the border there is still open.
const char* const BASIC_9X9_BOARD = R"(
.........
.o...o...
.........
oooooooo.
xxxxxxxx.
.........
....x..x.
..x......
.........
)";

// Two complete walls leave o just the top row and x the six rows at the bottom, so the result is
// lopsided at any komi from 7.5 to 9.5.
const char* const BLACK_CRUSHING_BOARD = R"(
.x.......
ooooooooo
xxxxxxxxx
.........
.x..o.xo.
.ox.oxx..
.x.xxo.x.
.oxo.xxo.
.x.....x.
)";

// Every value is text, numbers and lists included, as in a configuration file. Five moves a game
// keep a long series quick, since only the starts are of interest.
ConfigParser::KeyValues gameInitConfig() {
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
