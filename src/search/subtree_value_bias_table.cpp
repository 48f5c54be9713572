/*
 * Groups moves by local situation and hands out one shared entry per situation. The key is the XOR
 * of random 128-bit words for the player, the two moves, the nearby stones and the ko point. get
 * picks a shard with one half of the key and looks the entry up under that shard's mutex. Callers
 * keep entries alive by holding the shared pointers; clearUnusedSynchronous drops those that the
 * table alone holds.
 */
#include "search/subtree_value_bias_table.h"

#include <algorithm>
#include <span>

#include "core/rand.h"
#include "game/location.h"

namespace {

constexpr int MAX_SHARDS = 256;
constexpr int PATTERN_RADIUS = 2;
constexpr int PATTERN_LEN = 2 * PATTERN_RADIUS + 1;
constexpr int PATTERN_AREA = PATTERN_LEN * PATTERN_LEN;

struct Zobrist {
  Zobrist() {
    Rand rand("ValueBiasTable ZOBRIST STUFF");
    const auto fill = [&rand](std::span<Hash128> hashes) {
      for (Hash128& hash : hashes) {
        hash.hash0 = rand.nextUInt64();
        hash.hash1 = rand.nextUInt64();
      }
    };
    for (auto& ofColor : colors) fill(ofColor);
    fill(pla);
    fill(atari);
    for (auto& ofLoc : moveLocs) fill(ofLoc);
    // moveLocs uses up more or fewer draws as Board::MAX_ARR_SIZE changes, so without the restart
    // koBan's words would shift with it.
    rand.init("Reseed ValueBiasTable zobrist so that zobrists don't change when Board::MAX_ARR_SIZE changes");
    fill(koBan);
  }

  Hash128 colors[4][PATTERN_AREA];
  Hash128 pla[4];
  Hash128 atari[PATTERN_AREA];
  Hash128 moveLocs[Board::MAX_ARR_SIZE][2];  // the move before, and the move itself
  Hash128 koBan[Board::MAX_ARR_SIZE];
};

// The window is clipped at the edges while place stays relative to the center: for the corner at
// (0, 0), 9 of the 25 points count, at places 12 to 14, 17 to 19 and 22 to 24. Empty points are
// hashed too, which tells them from points off the board.
Hash128 patternHash(const Zobrist& zobrist, const Board& board, Loc center) {
  const int x = Location::getX(center, board.x_size);
  const int y = Location::getY(center, board.x_size);
  Hash128 hash;
  for (int dy = std::max(-PATTERN_RADIUS, -y); dy <= std::min(PATTERN_RADIUS, board.y_size - 1 - y); dy++) {
    for (int dx = std::max(-PATTERN_RADIUS, -x); dx <= std::min(PATTERN_RADIUS, board.x_size - 1 - x); dx++) {
      const Loc loc = Location::getLoc(x + dx, y + dy, board.x_size);
      const int place = (dy + PATTERN_RADIUS) * PATTERN_LEN + dx + PATTERN_RADIUS;
      hash ^= zobrist.colors[board.colors[loc]][place];
      if (isPlayer(board.colors[loc]) && board.getNumLiberties(loc) == 1) hash ^= zobrist.atari[place];
    }
  }
  return hash;
}

Hash128 situationKey(Player pla, Loc moveBefore, Loc move, const Board& board) {
  static const Zobrist zobrist;
  Hash128 key = zobrist.pla[pla] ^ zobrist.moveLocs[moveBefore][0] ^ zobrist.moveLocs[move][1];
  if (board.isOnBoard(move)) key ^= patternHash(zobrist, board, move);
  if (board.ko_loc != Board::NULL_LOC) key ^= zobrist.koBan[board.ko_loc];
  return key;
}

}  // namespace

// get takes a remainder by the number of shards, so there is at least one: 0 gives 1, and 1000
// gives 256.
SubtreeValueBiasTable::SubtreeValueBiasTable(int numShards) : shards_(std::clamp(numShards, 1, MAX_SHARDS)) {}

std::shared_ptr<SubtreeValueBiasEntry> SubtreeValueBiasTable::get(Player pla, Loc parentPrevMoveLoc, Loc prevMoveLoc,
                                                                  const Board& prevBoard) {
  const Hash128 key = situationKey(pla, parentPrevMoveLoc, prevMoveLoc, prevBoard);
  Shard& shard = shards_[key.hash0 % shards_.size()];
  const MutexLock lock(shard.mutex);
  // A new key gets a null pointer here, which is filled in through the reference without a second
  // lookup.
  std::shared_ptr<SubtreeValueBiasEntry>& entry = shard.entries[key];
  if (!entry) {
    entry = std::allocate_shared<SubtreeValueBiasEntry>(PoolAllocator<SubtreeValueBiasEntry>(shard.entryPool));
  }
  return entry;
}

void SubtreeValueBiasTable::clearUnusedSynchronous() {
  for (size_t shardIdx = 0; shardIdx < shards_.size(); shardIdx++) clearUnusedInShard(shardIdx);
}

void SubtreeValueBiasTable::clearUnusedInShard(size_t shardIdx) {
  Shard& shard = shards_[shardIdx];
  const MutexLock lock(shard.mutex);
  // A count of 1 is the map's own reference.
  std::erase_if(shard.entries, [](const auto& keyAndEntry) { return keyAndEntry.second.use_count() <= 1; });
}

size_t SubtreeValueBiasTable::numEntries() const {
  size_t numEntries = 0;
  for (const Shard& shard : shards_) {
    const MutexLock lock(shard.mutex);
    numEntries += shard.entries.size();
  }
  return numEntries;
}
