#pragma once

// The SGF records of the search and evaluation checks. They are synthetic: seeded legal play, whatever the headings
// that are printed above them say. A record names no rules unless its comment does.
namespace GameRecordData {

// 19 x 19, 217 moves, Chinese rules.
inline constexpr const char* GAME_1 =
    "(;FF[3]SZ[19]RU[Chinese]KM[7.5]RE[B+R]"
    ";B[qn];W[di];B[qp];W[mg];B[qh];W[ch];B[ij];W[nc];B[od];W[hk];B[bg];W[dg];B[dm];W[dk];B[cj];W[dj];B[mk];W[lk]"
    ";B[dd];W[de];B[kp];W[el];B[ej];W[gj];B[gk];W[fl];B[fd];W[ed];B[ec];W[ee];B[gd];W[gc];B[hq];W[fq];B[fo];W[en]"
    ";B[dn];W[dp];B[pf];W[sj];B[kc];W[cd];B[dc];W[eb];B[nr];W[qq];B[pq];W[hl];B[pe];W[pd];B[qe];W[lq];B[mr];W[nq]"
    ";B[or];W[bk];B[ql];W[pl];B[qm];W[iq];B[ip];W[po];B[pp];W[np];B[nn];W[il];B[pj];W[gn];B[oc];W[ng];B[pg];W[on]"
    ";B[oo];W[op];B[no];W[ld];B[md];W[nd];B[jn];W[kq];B[mp];W[cn];B[cl];W[bm];B[rf];W[rd];B[sq];W[pm];B[cc];W[bn]"
    ";B[co];W[df];B[ce];W[bd];B[lo];W[mn];B[lm];W[rl];B[an];W[hc];B[fc];W[hh];B[ig];W[ie];B[id];W[hd];B[ll];W[nk]"
    ";B[oj];W[nj];B[mc];W[ep];B[cp];W[do];B[js];W[hp];B[go];W[gp];B[jc];W[jb];B[kk];W[lj];B[jj];W[jd];B[ic];W[hb]"
    ";B[gq];W[mf];B[fg];W[ff];B[gr];W[qj];B[ph];W[qg];B[qf];W[rg];B[kn];W[oh];B[le];W[lc];B[qc];W[qd];B[qk];W[hf]"
    ";B[if];W[ih];B[ii];W[qo];B[pn];W[om];B[nm];W[qr];B[rq];W[rb];B[sb];W[aq];B[oq];W[mq];B[mo];W[bp];B[cq];W[eq]"
    ";B[fp];W[ho];B[jo];W[jq];B[fk];W[ck];B[pi];W[qi];B[rh];W[sg];B[cs];W[mb];B[me];W[io];B[jp];W[lp];B[kl];W[kj]"
    ";B[li];W[lg];B[lf];W[ci];B[bj];W[ad];B[fn];W[bi];B[aj];W[bf];B[cf];W[cg];B[ge];W[gg];B[qa];W[ki];B[kg];W[kh]"
    ";B[kf];W[jf];B[sc];W[of];B[oe];W[dh];B[kr];W[og];B[nh];W[ni];B[mh];W[pa];B[pb];W[oa];B[rm];W[rn];B[he];W[je]"
    ";B[ke])";

// 19 x 19, 254 moves, komi 0.
inline constexpr const char* GAME_2 =
    "(;FF[3]SZ[19]KM[0]RE[W+R]"
    ";B[pf];W[pn];B[iq];W[jp];B[fq];W[dm];B[lp];W[ke];B[jd];W[cm];B[dh];W[qi];B[nd];W[hq];B[jq];W[lq];B[mp];W[nq]"
    ";B[gq];W[ol];B[pk];W[pj];B[dn];W[dl];B[kc];W[jc];B[ck];W[dj];B[ci];W[jj];B[ic];W[jb];B[od];W[pe];B[pg];W[di]"
    ";B[po];W[op];B[or];W[gj];B[ej];W[ek];B[dk];W[kg];B[qg];W[pm];B[cc];W[bd];B[df];W[cg];B[ch];W[il];B[ik];W[jl]"
    ";B[pl];W[qm];B[qn];W[qp];B[pq];W[fj];B[ei];W[eh];B[fi];W[fn];B[eo];W[fs];B[ip];W[ho];B[bm];W[co];B[qf];W[bo]"
    ";B[qo];W[pp];B[lc];W[nc];B[mc];W[ld];B[lf];W[jr];B[mg];W[mf];B[ne];W[qj];B[pi];W[oj];B[dd];W[dc];B[ec];W[db]"
    ";B[jo];W[kp];B[jm];W[kd];B[id];W[gd];B[gc];W[fd];B[hd];W[eq];B[dp];W[cq];B[mj];W[ni];B[mh];W[ql];B[hp];W[hr]"
    ";B[cf];W[rk];B[la];W[kb];B[mb];W[md];B[rn];W[lk];B[ph];W[oh];B[of];W[gr];B[gp];W[gn];B[go];W[qa];B[rb];W[ed]"
    ";B[eb];W[mm];B[mn];W[kn];B[jg];W[qq];B[pr];W[oq];B[be];W[ce];B[hb];W[ib];B[ln];W[nn];B[lm];W[ro];B[kq];W[ko]"
    ";B[no];W[lo];B[do];W[cp];B[cn];W[cl];B[bl];W[am];B[oc];W[nb];B[lb];W[ef];B[rr];W[rq];B[qd];W[pd];B[pc];W[qc]"
    ";B[np];W[mq];B[mo];W[ih];B[hi];W[nf];B[cd];W[mi];B[ki];W[kj];B[gb];W[en];B[hf];W[ge];B[gg];W[gh];B[fh];W[eg]"
    ";B[fg];W[gl];B[dr];W[es];B[oi];W[nj];B[hc];W[he];B[if];W[gf];B[hm];W[hl];B[mk];W[lj];B[bs];W[fa];B[ea];W[nm]"
    ";B[nl];W[nk];B[rh];W[ri];B[ka];W[dq];B[kf];W[lg];B[ng];W[me];B[jk];W[sn];B[gm];W[bh];B[ag];W[lr];B[kr];W[ir]"
    ";B[ab];W[bb];B[fm];W[fo];B[ep];W[hs];B[ob];W[na];B[oa];W[hg];B[ig];W[hh];B[qe];W[mr];B[nr];W[ns];B[ls];W[ad]"
    ";B[ae];W[kk];B[kl];W[ll];B[km];W[ar];B[cr];W[bk];B[cj];W[ak];B[bj];W[ai];B[bi];W[fr];B[gk];W[on];B[oo];W[rc]"
    ";B[sc];W[sd])";

// 19 x 19, 333 moves under area scoring. After 330 of them one dame is left, and Black ends 7 points ahead on the
// board.
inline constexpr const char* GAME_3 =
    "(;FF[4]GM[1]SZ[19]HA[0]KM[7.5]RU[koPOSITIONALscoreAREAsui1]RE[W+0.5]"
    ";B[mp];W[qi];B[pm];W[dq];B[ml];W[em];B[jd];W[hp];B[jp];W[kc];B[df];W[oc];B[pj];W[kd];B[kp];W[ip];B[jq];W[iq]"
    ";B[kq];W[eq];B[oq];W[ig];B[ih];W[fi];B[ij];W[dp];B[ec];W[di];B[cf];W[cq];B[fd];W[bg];B[cc];W[qf];B[nq];W[dh]"
    ";B[qm];W[hg];B[ff];W[cn];B[de];W[cl];B[bf];W[cg];B[mg];W[fj];B[np];W[fg];B[gf];W[nf];B[nh];W[dn];B[ql];W[pe]"
    ";B[rm];W[ar];B[qq];W[dk];B[ge];W[qh];B[lh];W[io];B[oi];W[ph];B[qo];W[ch];B[gd];W[dj];B[id];W[mc];B[pk];W[rk]"
    ";B[dd];W[hh];B[hd];W[gg];B[il];W[oh];B[cd];W[kb];B[hl];W[qj];B[oj];W[dm];B[jl];W[fq];B[jc];W[cr];B[jg];W[fh]"
    ";B[om];W[gp];B[rn];W[ep];B[jr];W[ir];B[kr];W[fn];B[lk];W[qc];B[pn];W[pf];B[hk];W[gk];B[ol];W[qg];B[ed];W[dg]"
    ";B[lm];W[eo];B[jb];W[gl];B[lr];W[co];B[jk];W[ek];B[km];W[dl];B[op];W[ld];B[lf];W[mf];B[hf];W[sf];B[on];W[md]"
    ";B[db];W[gq];B[jo];W[ho];B[ja];W[pd];B[lg];W[qd];B[qn];W[ag];B[if];W[bq];B[ke];W[of];B[mk];W[od];B[mq];W[pb]"
    ";B[jf];W[en];B[fc];W[el];B[mm];W[gj];B[qr];W[fp];B[kj];W[la];B[fb];W[nd];B[kg];W[sc];B[lq];W[cp];B[po];W[ng]"
    ";B[in];W[hn];B[ee];W[eg];B[mj];W[ck];B[hc];W[hi];B[lo];W[bo];B[pq];W[qe];B[so];W[al];B[cb];W[qb];B[no];W[bi]"
    ";B[lj];W[pc];B[jj];W[se];B[ni];W[si];B[rl];W[hr];B[ok];W[nb];B[rp];W[sk];B[qp];W[dr];B[nj];W[go];B[pl];W[es]"
    ";B[jm];W[ao];B[ie];W[is];B[mi];W[bm];B[ln];W[nc];B[li];W[br];B[ic];W[ci];B[ki];W[do];B[mh];W[fl];B[ef];W[ma]"
    ";B[nm];W[ei];B[lp];W[rb];B[jn];W[gm];B[mo];W[er];B[ks];W[rf];B[ii];W[rj];B[rq];W[fk];B[gc];W[ej];B[pp];W[na]"
    ";B[af];W[oe];B[ca];W[ne];B[js];W[fr];B[bc];W[sj];B[sl];W[bl];B[be];W[cs];B[oo];W[fm];B[je];W[og];B[ls];W[qa]"
    ";B[ko];W[lb];B[ll];W[pg];B[jh];W[gh];B[ga];W[gn];B[im];W[sd];B[kh];W[ri];B[ac];W[bj];B[nn];W[re];B[hb];W[eh]"
    ";B[he];W[fo];B[ss];W[rh];B[nl];W[gr];B[ib];W[gi];B[ia];W[ob];B[or];W[gs];B[kl];W[aj];B[mr];W[sg];B[nk];W[rg]"
    ";B[ns];W[ah];B[kf];W[sa];B[rs];W[bk];B[ji];W[hs];B[ik];W[ak];B[sr];W[ap];B[ba];W[fs];B[fe];W[an];B[sn];W[rd]"
    ";B[kk];W[bh];B[kn];W[bn];B[mn];W[me];B[fa];W[sh];B[sq];W[ai];B[aa];W[am];B[ea];W[as];B[ab];W[oa];B[ad];W[ra]"
    ";B[sm];W[le];B[ka];W[hj];B[hm];W[pi];B[qk];W[];B[])";

// 19 x 19, 205 moves, Chinese rules.
inline constexpr const char* GAME_4 =
    "(;FF[3]SZ[19]RU[Chinese]KM[7.5]RE[B+R]"
    ";B[ij];W[qm];B[ho];W[do];B[ec];W[lm];B[ne];W[cc];B[qd];W[pd];B[od];W[dp];B[dn];W[bo];B[co];W[fd];B[de];W[dc]"
    ";B[pq];W[qp];B[op];W[nq];B[oq];W[mq];B[fq];W[hq];B[cd];W[kq];B[np];W[mp];B[pj];W[pi];B[qh];W[jm];B[mn];W[mo]"
    ";B[lo];W[lq];B[hc];W[fc];B[gd];W[gc];B[pm];W[pn];B[hp];W[mc];B[hj];W[hl];B[hm];W[oc];B[qc];W[qe];B[pe];W[pc]"
    ";B[nc];W[nb];B[nd];W[md];B[jk];W[cg];B[ic];W[hd];B[ge];W[hf];B[gg];W[gp];B[ep];W[cp];B[cn];W[cl];B[lp];W[id]"
    ";B[qo];W[qq];B[ln];W[jp];B[jn];W[km];B[ko];W[kp];B[jj];W[kj];B[mj];W[dd];B[dh];W[di];B[cj];W[ch];B[dg];W[cf]"
    ";B[pg];W[ph];B[dl];W[dj];B[ej];W[oo];B[po];W[qn];B[mk];W[pk];B[qk];W[df];B[ce];W[kn];B[go];W[bc];B[dk];W[lg]"
    ";B[kh];W[gj];B[gl];W[rr];B[jc];W[kb];B[lc];W[qi];B[jf];W[jd];B[kc];W[kd];B[nr];W[cm];B[dm];W[ss];B[sj];W[rk]"
    ";B[ql];W[qj];B[oj];W[ni];B[nh];W[ng];B[of];W[og];B[pf];W[gh];B[eh];W[fi];B[dq];W[cq];B[eq];W[lj];B[aj];W[bk]"
    ";B[jl];W[kk];B[ll];W[mm];B[ml];W[bd];B[dr];W[fr];B[er];W[gr];B[fo];W[en];B[oi];W[bh];B[bj];W[ci];B[ck];W[ak]"
    ";B[sf];W[qf];B[rf];W[qg];B[rh];W[ip];B[jo];W[in];B[il];W[hk];B[mg];W[bb];B[ed];W[bi];B[jq];W[iq];B[jr];W[kr]"
    ";B[lr];W[es];B[ob];W[pb];B[oa];W[lh];B[mi];W[ek];B[nj];W[cr];B[fj];W[gi];B[ii];W[db];B[ca];W[cb];B[on];W[no]"
    ";B[nn];W[nl];B[om];W[nm];B[ol];W[gk];B[fl])";

// 19 x 19, 41 moves.
inline constexpr const char* GAME_5 =
    "(;FF[4]CA[UTF-8]KM[7.5]"
    ";B[dl];W[qh];B[bb];W[pc];B[qp];W[pk];B[dk];W[dc];B[qe];W[pf];B[gq];W[iq];B[kq];W[dn];B[cn];W[do];B[dm];W[pi]"
    ";B[pj];W[id];B[hd];W[bf];B[hp];W[jp];B[lq];W[mq];B[jd];W[jc];B[kd];W[ic];B[hr];W[qd];B[eq];W[dp];B[co];W[lf]"
    ";B[nn];W[pn];B[qn];W[on];B[op])";

// The first 43 moves of game 7.
inline constexpr const char* GAME_6 =
    "(;FF[4]CA[UTF-8]SZ[11]KM[7.5]"
    ";B[ed];W[hf];B[cc];W[hh];B[fh];W[hc];B[cg];W[ii];B[dh];W[fc];B[ec];W[fd];B[ff];W[ig];B[df];W[ie];B[eh];W[gb]"
    ";B[fi];W[ic];B[de];W[gd];B[dd];W[hg];B[fg];W[fb];B[fj];W[gk];B[gf];W[if];B[ci];W[hi];B[dg];W[jh];B[bj];W[hd]"
    ";B[be];W[he];B[fk];W[gj];B[cj];W[je];B[gg])";

// 11 x 11, 96 moves, played until no dame is left.
inline constexpr const char* GAME_7 =
    "(;FF[4]CA[UTF-8]SZ[11]KM[7.5]"
    ";B[ed];W[hf];B[cc];W[hh];B[fh];W[hc];B[cg];W[ii];B[dh];W[fc];B[ec];W[fd];B[ff];W[ig];B[df];W[ie];B[eh];W[gb]"
    ";B[fi];W[ic];B[de];W[gd];B[dd];W[hg];B[fg];W[fb];B[fj];W[gk];B[gf];W[if];B[ci];W[hi];B[dg];W[jh];B[bj];W[hd]"
    ";B[be];W[he];B[fk];W[gj];B[cj];W[je];B[gg];W[jj];B[ej];W[hj];B[bb];W[jc];B[dc];W[hk];B[dj];W[kb];B[ad];W[ia]"
    ";B[db];W[ke];B[af];W[ki];B[cf];W[jb];B[ee];W[kk];B[bd];W[jf];B[eg];W[ik];B[ae];W[ji];B[bf];W[ga];B[da];W[jg]"
    ";B[cd];W[fa];B[ab];W[ka];B[ag];W[hb];B[aa];W[kh];B[ef];W[kg];B[dk];W[kj];B[bk];W[kf];B[ai];W[kc];B[bc];W[jk]"
    ";B[gh];W[gi];B[eb];W[ge];B[fe];W[ea])";

// The first 89 moves of game 7, and two others.
inline constexpr const char* GAME_8 =
    "(;FF[4]CA[UTF-8]SZ[11]KM[7.5]"
    ";B[ed];W[hf];B[cc];W[hh];B[fh];W[hc];B[cg];W[ii];B[dh];W[fc];B[ec];W[fd];B[ff];W[ig];B[df];W[ie];B[eh];W[gb]"
    ";B[fi];W[ic];B[de];W[gd];B[dd];W[hg];B[fg];W[fb];B[fj];W[gk];B[gf];W[if];B[ci];W[hi];B[dg];W[jh];B[bj];W[hd]"
    ";B[be];W[he];B[fk];W[gj];B[cj];W[je];B[gg];W[jj];B[ej];W[hj];B[bb];W[jc];B[dc];W[hk];B[dj];W[kb];B[ad];W[ia]"
    ";B[db];W[ke];B[af];W[ki];B[cf];W[jb];B[ee];W[kk];B[bd];W[jf];B[eg];W[ik];B[ae];W[ji];B[bf];W[ga];B[da];W[jg]"
    ";B[cd];W[fa];B[ab];W[ka];B[ag];W[hb];B[aa];W[kh];B[ef];W[kg];B[dk];W[kj];B[bk];W[kf];B[ai];W[kc];B[bc];W[ge]"
    ";B[eb])";

// 15 x 15, 114 moves.
inline constexpr const char* GAME_9 =
    "(;FF[4]CA[UTF-8]SZ[15]KM[7.5]"
    ";B[ch];W[ld];B[dj];W[mn];B[fk];W[fl];B[gl];W[cj];B[lg];W[mg];B[me];W[lf];B[lh];W[lj];B[kk];W[dg];B[cg];W[di]"
    ";B[ci];W[ck];B[dk];W[bk];B[mf];W[jb];B[jd];W[kd];B[jc];W[lc];B[mc];W[ml];B[mk];W[gj];B[gk];W[hj];B[cf];W[ef]"
    ";B[de];W[cd];B[dd];W[ce];B[fh];W[ge];B[hd];W[ic];B[kc];W[kn];B[jm];W[im];B[gm];W[hl];B[cc];W[fd];B[ed];W[gd]"
    ";B[fc];W[dc];B[fm];W[el];B[fb];W[hc];B[id];W[ib];B[lk];W[mj];B[mh];W[ng];B[kh];W[jh];B[cl];W[bm];B[cn];W[nl]"
    ";B[hm];W[dm];B[dl];W[em];B[cm];W[db];B[je];W[mi];B[li];W[kb];B[bj];W[bd];B[mb];W[kl];B[il];W[in];B[ik];W[ig]"
    ";B[fn];W[hn];B[jn];W[gh];B[jf];W[kf];B[mm];W[lm];B[nm];W[ll];B[if];W[hg];B[ji];W[jk];B[fe];W[ff];B[ee];W[df]"
    ";B[ec];W[md];B[ei];W[dh];B[cb];W[fj])";

// 19 x 19 with six handicap stones. Of its 252 moves the 235th is White's O3.
inline constexpr const char* GAME_10 =
    "(;GM[1]FF[4]CA[UTF-8]SZ[19]HA[6]KM[0.5]AB[dc][oc][qd][ce][qo][pq]"
    ";W[qg];B[dj];W[dl];B[ch];W[cj];B[cl];W[ec];B[lc];W[ol];B[qe];W[pd];B[oe];W[pe];B[qf];W[qh];B[pk];W[ok];B[mk]"
    ";W[cm];B[oj];W[pi];B[gq];W[fq];B[ep];W[en];B[cn];W[md];B[nd];W[od];B[kd];W[jd];B[hd];W[ip];B[gp];W[ff];B[df]"
    ";W[cg];B[ci];W[fd];B[fe];W[ed];B[de];W[dd];B[dg];W[dq];B[do];W[mq];B[lq];W[kq];B[ql];W[qn];B[fk];W[mp];B[lp]"
    ";W[jp];B[iq];W[kg];B[dm];W[bm];B[bn];W[gn];B[hc];W[ho];B[fo];W[bf];B[bg];W[cf];B[pf];W[pc];B[qi];W[ld];B[dp]"
    ";W[mm];B[os];W[hp];B[gd];W[po];B[pj];W[lj];B[ki];W[ih];B[cp];W[cq];B[kc];W[ic];B[id];W[qc];B[pb];W[br];B[ef]"
    ";W[eg];B[fh];W[fg];B[gf];W[ei];B[fj];W[nr];B[gc];W[ii];B[ji];W[kh];B[pp];W[op];B[or];W[oo];B[pn];W[rk];B[gr]"
    ";W[er];B[fm];W[hm];B[kb];W[hl];B[hj];W[oi];B[ni];W[nj];B[jh];W[ig];B[gg];W[eh];B[ps];W[db];B[cc];W[bc];B[me]"
    ";W[rf];B[re];W[je];B[ck];W[bj];B[bi];W[di];B[dk];W[el];B[nl];W[pl];B[jl];W[ik];B[kk];W[kj];B[li];W[ek];B[fi]"
    ";W[jg];B[nh];W[nm];B[nk];W[mj];B[rd];W[le];B[lf];W[mc];B[jr];W[bs];B[ee];W[qk];B[qj];W[eq];B[fp];W[ia];B[ib]"
    ";W[jc];B[im];W[il];B[in];W[jm];B[pm];W[om];B[qm];W[rn];B[hq];W[oq];B[gm];W[hn];B[rb];W[rc];B[ph];W[pg];B[oh]"
    ";W[of];B[ne];W[nc];B[ob];W[al];B[dn];W[og];B[oi];W[rp];B[qp];W[qr];B[qq];W[gj];B[ll];W[lm];B[lo];W[mg];B[eb]"
    ";W[nf];B[mf];W[mh];B[lh];W[bl];B[no];W[mo];B[jj];W[ij];B[rg];W[sf];B[ds];W[da];B[hs];W[rh];B[rj];W[ri];B[qb]"
    ";W[sc];B[ge];W[he];B[kp];W[hk];B[hi];W[mb];B[nb];W[na];B[np];W[nn];B[if];W[bp];B[ks];W[cr];B[mi];W[ej];B[lr]"
    ";W[nq];B[mr];W[gh];B[hg];W[bo];B[ao];W[ka];B[bh];W[pr];B[qs];W[rr];B[eo];W[co];B[gb];W[sr];B[cd];W[ad];B[])";

}  // namespace GameRecordData
