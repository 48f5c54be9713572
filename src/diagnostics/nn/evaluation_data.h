/*
 * Holds the fixed inputs of the evaluation checks as compile-time constants: two board diagrams
 * and two game records in SGF. A diagram gives its number of columns, then its number of rows,
 * then the rows as text, where the two sizes have to agree with the text. Printed evaluations
 * depend on each stone, so editing a diagram makes earlier printouts incomparable.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// The boards and records of the evaluation checks. The records are synthetic: seeded legal play.
namespace EvaluationData {

// Three x stones and two o stones. The side to move is not part of a diagram; the caller passes it
// along. The raw string opens with a line break, so the first row starts on the second line of the
// text.
inline constexpr BoardDiagram TINY = {5, 5, R"(
.....
...x.
..o..
.xxo.
.....
)"};

// Taller than wide, with 9 columns and 13 rows, so that swapped coordinates show up in an
// evaluation. Both sides have five stones.
inline constexpr BoardDiagram RECTANGLE = {9, 13, R"(
.........
.........
..x.o....
......o..
..x......
.........
......o..
.........
..x......
....x....
...xoo...
.........
.........
)"};

// 82 moves.
inline constexpr const char* SQUARE_GAME =
    "(;FF[4]SZ[19]RU[koPOSITIONALscoreAREAtaxALLsui0button1]KM[7]RE[W+R]"
    ";B[cd];W[qo];B[nq];W[qp];B[eq];W[lp];B[jo];W[io];B[gp];W[fo];B[fq];W[oo];B[op];W[po];B[qq];W[ne];B[pg];W[oe]"
    ";B[og];W[me];B[mg];W[mh];B[oi];W[mk];B[kl];W[qn];B[kj];W[dn];B[do];W[fn];B[eo];W[cm];B[ao];W[cq];B[qb];W[ee]"
    ";B[fd];W[he];B[rf];W[rd];B[sb];W[qa];B[pb];W[cg];B[cf];W[cb];B[ph];W[rh];B[hk];W[jk];B[hi];W[fh];B[gi];W[ei]"
    ";B[di];W[fg];B[kc];W[mb];B[lb];W[lr];B[kr];W[jg];B[kf];W[lf];B[lh];W[nj];B[li];W[mi];B[lj];W[ki];B[gj];W[ij]"
    ";B[jl];W[hm];B[ci];W[bk];B[ak];W[bl];B[hj];W[ik];B[gm];W[fm])";

// 210 moves, the last two of them passes.
inline constexpr const char* WIDE_GAME =
    "(;FF[4]SZ[19:10]RU[koPOSITIONALscoreAREAtaxNONEsui0]KM[6]RE[W+2]"
    ";B[hc];W[ne];B[id];W[pf];B[ee];W[cd];B[gd];W[gf];B[ef];W[cf];B[dh];W[fh];B[ff];W[df];B[ch];W[cg];B[eg];W[ce]"
    ";B[ld];W[ge];B[he];W[jf];B[le];W[rd];B[re];W[pg];B[of];W[mf];B[kh];W[hh];B[jh];W[ih];B[pa];W[ra];B[pi];W[oe]"
    ";B[di];W[sg];B[ri];W[rh];B[qg];W[og];B[qh];W[oh];B[qj];W[gh];B[hf];W[hg];B[oc];W[mg];B[ki];W[ig];B[jg];W[if]"
    ";B[ke];W[ie];B[kf];W[kd];B[lb];W[md];B[rg];W[ph];B[ni];W[ic];B[kc];W[qb];B[od];W[pe];B[pd];W[qc];B[se];W[rc]"
    ";B[pc];W[qd];B[bj];W[oi];B[me];W[eh];B[bd];W[ae];B[bg];W[ci];B[sh];W[jd];B[lc];W[je];B[ec];W[gb];B[cb];W[ed]"
    ";B[fe];W[dc];B[eb];W[ea];B[cc];W[aa];B[qi];W[mc];B[kb];W[hb];B[hd];W[jb];B[rh];W[qf];B[rf];W[qe];B[db];W[pb]"
    ";B[ab];W[dg];B[fi];W[ei];B[bi];W[ah];B[sj];W[ob];B[nc];W[lg];B[mi];W[li];B[ji];W[hi];B[ba];W[de];B[fg];W[lf]"
    ";B[lh];W[kg];B[nh];W[mh];B[gg];W[jc];B[nb];W[nd];B[ag];W[be];B[bc];W[ib];B[gi];W[ej];B[gc];W[dd];B[bb];W[da]"
    ";B[mb];W[fd];B[fc];W[fb];B[gf];W[lj];B[mj];W[oj];B[pj];W[nj];B[af];W[ad];B[ma];W[ga];B[ii];W[ij];B[sf];W[oa]"
    ";B[ac];W[rb];B[sd];W[sc];B[na];W[nf];B[ge];W[ng];B[bf];W[dd];B[de];W[cf];B[ed];W[cd];B[df];W[ce];B[dg];W[be]"
    ";B[dc];W[fa];B[ni];W[nh];B[ai];W[jj];B[cg];W[of];B[fd];W[sb];B[cj];W[dj];B[bh];W[mj];B[rj];W[ja];B[ca];W[fj]"
    ";B[ci];W[mi];B[aa];W[gj];B[ae];W[cd];B[cf];W[ce];B[dd];W[fi];B[];W[])";

}  // namespace EvaluationData
