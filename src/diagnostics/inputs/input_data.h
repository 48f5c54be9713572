/*
 * Holds the constant inputs of the checks: game records in SGF, a list of moves as plain text, and
 * boards drawn as diagrams. The records stay text until a check parses them, and a diagram becomes
 * a Board through its parse(). In the diagrams x is Black, o is White and a dot is an empty point.
 * The checks print what they derive from these texts, and some also test fixed coordinates, so
 * moving a stone here changes their results.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// The records and boards of the input-feature, symmetry and score checks. The long and the finished record are
// synthetic games.
namespace InputData {

// Has no SZ property, which in SGF means a 19x19 board, so its grid length has to be 19.
inline constexpr const char* LONG_RECORD =
    "(;FF[4]KM[7.5];B[pd];W[dp];B[qp];W[dc];B[eb];W[gl];B[gk];W[hj];B[qf];W[pe];B[of];W[og];B[ph];W[oh];B[ni];W[oj]"
    ";B[pj];W[qi];B[fd];W[ge];B[fe];W[gd];B[id];W[ie];B[hd];W[hc];B[gc];W[gb];B[fc];W[mo];B[np];W[nq];B[op];W[pp]"
    ";B[fg];W[ef];B[eg];W[ff];B[ok];W[pl];B[pm];W[qm];B[rm];W[ql];B[qk];W[pk];B[ic];W[ej];B[fi];W[gh];B[li];W[mh]"
    ";B[lh];W[kh];B[kg];W[lf];B[kf];W[le];B[ld];W[lc];B[lb];W[mb];B[nb];W[oc];B[cn];W[bn];B[bo];W[bp];B[aq];W[bq]"
    ";B[dl];W[dk];B[el];W[fm];B[fn];W[em];B[fl];W[pc];B[od];W[ne];B[oe];W[pf];B[qg];W[ec];B[ed];W[de];B[df];W[jc]"
    ";B[kb];W[je];B[jd];W[eo];B[mc];W[nd];B[me];W[hk];B[hl];W[gm];B[hm];W[hn];B[mk];W[md];B[kd];W[ek];B[fk];W[fj]"
    ";B[gi];W[ep];B[eq];W[fq];B[er];W[fr];B[gq];W[gr];B[im];W[in];B[ho];W[hp];B[gp];W[fp];B[fo];W[en];B[dn];W[co]"
    ";B[ao];W[ap];B[jh];W[ki];B[jj];W[ij];B[ii];W[hi];B[hh];W[ig];B[ih];W[jg];B[if];W[jf];B[hf];W[hg];B[ji];W[kj]"
    ";B[jk];W[jl];B[kk];W[lj];B[mi];W[mj];B[nj];W[oi];B[nh];W[ng];B[nf];W[nc];B[dj];W[ei];B[di];W[dh];B[ch])";

// Ends in a ko fight: Black's gg captures fg, White's fg takes gg back, and after the exchange of
// sh and sk Black's last move at gg captures again.
inline constexpr const char* KO_RECORD =
    "(;FF[4]KM[0.5];B[rj];W[ri];B[si];W[rh];B[sh];W[sg];B[rk];W[sk];B[sl];W[sj];B[eg];W[fg];B[ff];W[gf];B[fh];W[gh]"
    ";B[gg];W[hg];B[si];W[fg];B[sh];W[sk];B[gg])";

// AB places three black stones before the first move, and White starts. The final move, White's
// de, retakes a ko by capturing the black stone on ee.
inline constexpr const char* HANDICAP_7X7_RECORD =
    "(;GM[1]FF[4]CA[UTF-8]ST[2]RU[Tromp-Taylor]SZ[7]HA[3]KM[-4.50]PW[White]PB[Black]AB[fb][bf][ff];W[ed];B[ee];W[de]"
    ";B[dd];W[ef];B[df];W[fe];B[ce];W[dc];B[ee];W[eg];B[fd];W[de])";

// Empty values such as B[] are passes. The record opens with two of them and then goes on, so a
// replay has to continue past consecutive passes.
inline constexpr const char* ENCORE_RECORD =
    "(;GM[1]FF[4]SZ[6]KM[0.00];B[];W[];B[ab];W[bb];B[ba];W[ca];B[ec];W[ed];B[fd];W[fe];B[fb];W[dc];B[db];W[ae];B[ea]"
    ";W[bf];B[be];W[ad];B[cf];W[dd];B[af];W[aa];B[];W[fc];B[bd];W[eb];B[];W[];B[ec];W[bf];B[ac];W[eb];B[af];W[eb])";

inline constexpr const char* FINISHED_13X13_RECORD =
    "(;FF[4]GM[1]SZ[13]HA[0]KM[7.5]RU[koPOSITIONALscoreAREAsui0]RE[B+11.5];B[fh];W[ik];B[fa];W[hf];B[gc];W[id];B[hd]"
    ";W[hg];B[hl];W[hi];B[hk];W[gb];B[hm];W[jf];B[gd];W[kb];B[bj];W[je];B[cl];W[kk];B[fk];W[if];B[al];W[lk];B[ge]"
    ";W[ib];B[df];W[kl];B[bm];W[kd];B[ac];W[im];B[ak];W[ga];B[ed];W[ji];B[fm];W[gh];B[aa];W[il];B[ab];W[lg];B[dd]"
    ";W[mf];B[aj];W[ki];B[he];W[ij];B[gi];W[jh];B[ff];W[ie];B[gf];W[la];B[eg];W[jj];B[bf];W[kf];B[db];W[hc];B[gm]"
    ";W[hb];B[fe];W[mc];B[fj];W[ke];B[el];W[ml];B[ec];W[ma];B[fb];W[kh];B[ea];W[mm];B[bd];W[lb];B[fd];W[jc];B[hj]"
    ";W[jb];B[gg];W[mh];B[ba];W[kc];B[ee];W[me];B[ci];W[mg];B[bc];W[kj];B[bh];W[mk];B[dl];W[ii];B[bi];W[mi];B[gl]"
    ";W[ig];B[gk];W[ja];B[ag];W[md];B[de];W[kg];B[ei];W[lh];B[bg];W[ll];B[bb];W[lc];B[ai];W[hh];B[cf];W[jl];B[ce]"
    ";W[ia];B[be];W[ld];B[fl];W[ha];B[ck];W[lm];B[ah];W[ih];B[cc];W[le];B[cj];W[ka];B[cd];W[jg];B[ad];W[lj];B[eh]"
    ";W[jd];B[dc];W[km];B[fg];W[];B[cg];W[];B[gj];W[];B[ca];W[];B[am];W[];B[di];W[];B[bl];W[];B[da];W[];B[bk];W[]"
    ";B[ef];W[];B[fi];W[];B[ae];W[];B[dh];W[];B[dj];W[];B[])";

// The columns run from A to J without I, as is usual in Go, so the board must be nine wide. Points
// such as F1 come up twice, which needs the earlier stone to be captured first.
inline constexpr const char* ONE_LINE_MOVES =
    "pass A1 D1 F1 H1 E1 G1 B1 J1 F1 J1 G1 C1 E1 B1 pass pass H1 J1 E1 G1 pass pass A1 pass D1 C1 B1";

inline constexpr BoardDiagram AREA_KOMI_BOARD = {7, 7, R"(
.xo.oo.
xxo.xox
ooooooo
xxx..xx
..xoox.
..xxxxx
..xo.ox
)"};

// No rotation or reflection maps this shape onto itself, so the eight images all differ.
inline constexpr BoardDiagram SQUARE_SYMMETRY_BOARD = {7, 7, R"(
.......
.......
.xxx...
....o..
....o..
....o..
.......
)"};

// The width comes first: seven columns by five rows.
inline constexpr BoardDiagram OBLONG_SYMMETRY_BOARD = {7, 5, R"(
.......
.x.....
.x.....
.oo....
.......
)"};

inline constexpr BoardDiagram AREA_FEATURE_BOARD = {7, 7, R"(
...oxx.
oooox.x
xxxxoxx
o.xoooo
.oxox.o
oxxo.x.
o.xoo.x
)"};

// Each wall and the rows behind it make 27 points, with 27 empty points between the walls, so the
// sides are equal before komi.
inline constexpr BoardDiagram EVEN_9X9_BOARD = {9, 9, R"(
.........
.........
ooooooooo
.........
.........
.........
xxxxxxxxx
.........
.........
)"};

// Seven more black stones in front of the wall make Black's area 34 against 27, which a komi of 7
// cancels exactly.
inline constexpr BoardDiagram BLACK_AHEAD_9X9_BOARD = {9, 9, R"(
.........
.........
ooooooooo
.........
.........
xxxxxxx..
xxxxxxxxx
.........
.........
)"};

inline constexpr BoardDiagram EVEN_5X5_BOARD = {5, 5, R"(
.....
ooooo
.....
xxxxx
.....
)"};

}  // namespace InputData
