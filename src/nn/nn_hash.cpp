/*
 * Builds the 128-bit cache key of an evaluation by folding constants and table entries into the
 * board's own position hash. computeNNHash first gathers the parts that combine by xor, whose
 * order is free, and then hands the result to withSettings, whose sums and remixing depend on what
 * is already in the key. Because xor cancels equal terms, a fact must not enter twice. Fractional
 * settings are cut to whole steps first, so values within one step share a key.
 */
#include <cstdint>
#include <cstring>

#include "nn/nn_inputs.h"

namespace NNInputs {
namespace {

// The enum values index this table and the next two directly, so the rows must stay in the order
// of the enumerators.
constexpr Hash128 KO_RULE_HASHES[] = {
    {0x3cc7e0bf846820f6, 0x1fb7fbde5fc6ba4e},  // SIMPLE
    {0xcc18f5d47188554a, 0x3a63152c23e4128d},  // POSITIONAL
    {0x3bc55e42b23b35bf, 0xc75fa1e615621dcd},  // SITUATIONAL
    {0x5b2096e48241d21b, 0x23cc18d4e85cd67f},  // SPIGHT
};
constexpr Hash128 SCORING_RULE_HASHES[] = {
    {0xf9d01b9ea312b173, 0x10ef224864dedbd3},  // AREA
    {0x2a48bb94916e8b57, 0x05a23375d4bbe12f},  // TERRITORY
};
constexpr Hash128 TAX_RULE_HASHES[] = {
    {0x72eeccc72c82a5e7, 0x0d1265e413623e2b},  // NONE
    {0x125bfe48a41042d5, 0x061866b5f2b98a79},  // SEKI
    {0xa384ece9d8ee713c, 0xfdc9f3b5d1f3732b},  // ALL
};
constexpr Hash128 SUICIDE_HASH = {0xf9b475b3bbf35e37, 0xefa19d8b1e5b3e5a};
constexpr Hash128 BUTTON_HASH = {0xb8b914c9234ece84, 0x3d759cddebe29c14};
constexpr Hash128 PASS_ENDS_PHASE_HASH = {0x853e097c279ebf4e, 0xe3153def9e14a62c};
constexpr Hash128 CONSERVATIVE_PASS_HASH = {0x0c2b96f4b8ae2da9, 0x5a14dee208fec0ed};
constexpr Hash128 GAME_OVER_HASH = {0xb6f9e465597a77ee, 0xf1d583d960a4ce7f};
constexpr Hash128 PLAYOUT_DOUBLING_HASH = {0xa5e6114d380bfc1d, 0x4160557f1222f4ad};
constexpr Hash128 POLICY_TEMPERATURE_HASH = {0xebcbdfeec6f4334b, 0xb85e43ee243b5ad2};
constexpr Hash128 DAGGER_HASH = {0x612d22ec402ce054, 0x0db915c49de527ae};

// Komi and the advantage enter the key in steps of 1/256, the temperature in steps of 1/2048.
constexpr float POINT_STEPS = 256.0f;
constexpr float TEMPERATURE_STEPS = 2048.0f;

// Cuts toward zero, then wraps negatives modulo 2^64: a komi of -7.5 is -1920 steps, stored as
// 2^64 - 1920. The detour through int64_t is needed because converting a negative double straight
// to an unsigned type is undefined.
uint64_t truncatedToWord(double value) {
  return static_cast<uint64_t>(static_cast<int64_t>(value));
}

// Flags are rarely set, and memchr passes over the rest many at a time.
template <typename Visitor>
void forEachFlagged(const LocArray<bool>& flags, Visitor visit) {
  for (const bool* next = flags.begin(); next != flags.end(); next++) {
    // A null result must return before the loop increments the pointer. After a hit the increment
    // steps past it, so the same flag is not found again.
    next = static_cast<const bool*>(std::memchr(next, true, flags.end() - next));
    if (next == nullptr) return;
    visit(static_cast<Loc>(next - flags.begin()));
  }
}

Hash128 koStateHash(const Board& board, const BoardHistory& hist) {
  Hash128 hash;
  const Loc simpleKoLoc = hist.encorePhase == 0 ? board.ko_loc : Board::NULL_LOC;
  if (simpleKoLoc != Board::NULL_LOC) hash ^= Board::ZOBRIST_KO_LOC_HASH[simpleKoLoc];
  forEachFlagged(hist.superKoBanned, [&](Loc loc) {
    // A point barred by both simple ko and superko would otherwise be xored twice and vanish from
    // the key. The features likewise show both bans in one channel.
    if (loc != simpleKoLoc) hash ^= Board::ZOBRIST_KO_LOC_HASH[loc];
  });
  if (hist.encorePhase > 0) {
    forEachFlagged(hist.koRecapBlocked, [&](Loc loc) {
      hash ^= Board::ZOBRIST_KO_MARK_HASH[loc][P_BLACK] ^ Board::ZOBRIST_KO_MARK_HASH[loc][P_WHITE];
    });
  }
  if (hist.encorePhase == 2) {
    // The entry for an empty point is zero.
    for (Loc loc : board.points())
      hash ^= Board::ZOBRIST_SECOND_ENCORE_START_HASH[loc][hist.secondEncoreStartColors[loc]];
  }
  return hash;
}

Hash128 komiHash(float selfKomi) {
  // A komi of 7.5 gives 1920 steps, and so does 7.501, so the two share an entry.
  const uint64_t mixed = Hash::murmurMix(truncatedToWord(selfKomi * POINT_STEPS));
  return {mixed, Hash::basicLCong2(mixed)};
}

Hash128 rulesHash(const Rules& rules) {
  Hash128 hash = KO_RULE_HASHES[static_cast<int>(rules.koRule)];
  hash ^= SCORING_RULE_HASHES[static_cast<int>(rules.scoringRule)];
  hash ^= TAX_RULE_HASHES[static_cast<int>(rules.taxRule)];
  if (rules.multiStoneSuicideLegal) hash ^= SUICIDE_HASH;
  return hash;
}

// These steps add as well as xor, so their order matters.
Hash128 withSettings(Hash128 hash, const EvalInputParams& params) {
  // A nonzero advantage smaller than one step truncates to 0 but still brings in the constant
  // below.
  if (params.playoutDoublingAdvantage != 0.0) {
    const uint64_t advantage = truncatedToWord(params.playoutDoublingAdvantage * POINT_STEPS);
    hash.hash0 += Hash::splitMix64(advantage);
    hash.hash1 += Hash::basicLCong2(advantage);
    hash ^= PLAYOUT_DOUBLING_HASH;
  }
  if (params.nnPolicyTemperature != 1.0f) {
    const uint64_t temperature = truncatedToWord(params.nnPolicyTemperature * TEMPERATURE_STEPS);
    hash.hash0 ^= Hash::basicLCong(temperature);
    // hash1 is remixed first because hash0 then takes in the new value; swapping the two lines
    // would change the keys.
    hash.hash1 = Hash::splitMix64(hash.hash1 + temperature);
    hash.hash0 += hash.hash1;
    hash ^= POLICY_TEMPERATURE_HASH;
  }
  if (params.avoidQXVDaggerHack) hash ^= DAGGER_HASH;
  return hash;
}

}  // namespace

Hash128 computeNNHash(const Board& board, const BoardHistory& hist, Player nextPla, const EvalInputParams& params) {
  Hash128 hash = board.pos_hash ^ Board::ZOBRIST_PLAYER_HASH[nextPla] ^ Board::ZOBRIST_ENCORE_HASH[hist.encorePhase];
  hash ^= koStateHash(board, hist);
  hash ^= komiHash(hist.selfKomi(nextPla, params.drawEquivalentWinsForWhite));
  hash ^= rulesHash(hist.rules);
  if (hist.hasButton) hash ^= BUTTON_HASH;
  if (hist.passWouldEndPhase(board, nextPla)) {
    hash ^= PASS_ENDS_PHASE_HASH;
    // When a pass would not end the phase, conservativePass leaves the key alone and both settings
    // share an entry.
    if (params.conservativePass) hash ^= CONSERVATIVE_PASS_HASH;
  }
  if (hist.isGameFinished || hist.isPastNormalPhaseEnd) hash ^= GAME_OVER_HASH;
  return withSettings(hash, params);
}

}  // namespace NNInputs
