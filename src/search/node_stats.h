#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

struct NNOutput;

inline double getStdev(double mean, double meanSq) {
  return std::sqrt(std::max(0.0, meanSq - mean * mean));
}

// One sample of the game's outcome, from white's side.
struct LeafValue {
  static LeafValue of(const NNOutput& output);

  double win = 0.0;
  double noResult = 0.0;
  double scoreMean = 0.0;
  double scoreMeanSq = 0.0;
  double lead = 0.0;
};

// Weighted sums over the samples at and below a node, from white's side. A plain copy: NodeStatsCell below keeps the
// ones that threads share.
struct NodeStats {
  // Leaves the visits alone.
  void addSample(const LeafValue& value, double utility, double weight);
  // Adds factor times a child's sums, and factor squared times its squared weights: the child's share in a parent whose
  // weight the caller sets. Leaves the visits and the weight alone.
  void addScaled(const NodeStats& child, double factor);

  // The means are defined only while there is weight.
  double utility() const { return utilitySum / weightSum; }
  double scoreMean() const { return scoreMeanSum / weightSum; }
  double scoreStdev() const { return getStdev(scoreMean(), scoreMeanSqSum / weightSum); }
  double lead() const { return leadSum / weightSum; }
  double winValue() const { return winValueSum / weightSum; }
  double lossValue() const { return (weightSum - winValueSum - noResultValueSum) / weightSum; }
  double winLossValue() const { return winValue() - lossValue(); }
  double noResultValue() const { return noResultValueSum / weightSum; }
  double effectiveSampleSize() const { return weightSum * weightSum / weightSqSum; }

  // A new field joins one of the lists below, or the assertions after them fail.
  int64_t visits = 0;
  // Each of these sums a sample's value times its weight; they are VALUE_SUMS.
  double winValueSum = 0.0;
  double noResultValueSum = 0.0;
  double scoreMeanSum = 0.0;
  double scoreMeanSqSum = 0.0;
  double leadSum = 0.0;
  double utilitySum = 0.0;
  double utilitySqSum = 0.0;
  double weightSum = 0.0;
  double weightSqSum = 0.0;
};

// A list of fields of one struct, for code that treats each of them alike. The calls unfold at compile time, so a loop
// over the list costs what the statements written out would.
template <auto... Fields>
struct FieldList {
  static constexpr size_t SIZE = sizeof...(Fields);

  template <auto Field>
  static constexpr bool contains() {
    return (isSame<Field, Fields>() || ...);
  }
  // Whether no field is listed twice, in place of another that the list then lacks.
  static constexpr bool areDistinct() { return ((countOf<Fields>() == 1) && ...); }
  // Whether each field is in at least one of the lists.
  template <typename... Lists>
  static constexpr bool eachIsInOneOf() {
    return (isInOneOf<Fields, Lists...>() && ...);
  }
  // Whether no field is in the list.
  template <typename List>
  static constexpr bool noneIsIn() {
    return (!List::template contains<Fields>() && ...);
  }

  template <typename Visit>
  static void forEach(Visit visit) {
    (visit(Fields), ...);
  }
  // As forEach, with the field's place in the list.
  template <typename Visit>
  static void forEachIndexed(Visit visit) {
    forEachIndexed(visit, std::make_index_sequence<SIZE>());
  }

 private:
  template <typename Visit, size_t... Indexes>
  static void forEachIndexed(Visit visit, std::index_sequence<Indexes...>) {
    (visit(Fields, Indexes), ...);
  }

  template <auto A, auto B>
  static constexpr bool isSame() {
    if constexpr (std::is_same_v<decltype(A), decltype(B)>) {
      return A == B;
    } else {
      return false;
    }
  }
  template <auto Field, typename... Lists>
  static constexpr bool isInOneOf() {
    return (Lists::template contains<Field>() || ...);
  }
  template <auto Field>
  static constexpr size_t countOf() {
    return (static_cast<size_t>(isSame<Field, Fields>()) + ...);
  }
};

// The sums of value times weight, in the order of the values that addSample gives them.
using NodeStatsValueSums =
    FieldList<&NodeStats::winValueSum, &NodeStats::noResultValueSum, &NodeStats::scoreMeanSum,
              &NodeStats::scoreMeanSqSum, &NodeStats::leadSum, &NodeStats::utilitySum, &NodeStats::utilitySqSum>;
// The fields that addSample and addScaled add to by rules of their own, written out there.
using NodeStatsOwnRules = FieldList<&NodeStats::visits, &NodeStats::weightSum, &NodeStats::weightSqSum>;
// Every field, for what copies them one by one. The visits come first and the weight after the values, so that a
// reader who takes a snapshot field by field fills it in the order of its memory.
using NodeStatsFields =
    FieldList<&NodeStats::visits, &NodeStats::winValueSum, &NodeStats::noResultValueSum, &NodeStats::scoreMeanSum,
              &NodeStats::scoreMeanSqSum, &NodeStats::leadSum, &NodeStats::utilitySum, &NodeStats::utilitySqSum,
              &NodeStats::weightSum, &NodeStats::weightSqSum>;

namespace NodeStatsLayout {
// Stands for any field in a brace-initialiser, so that the number of fields of an aggregate can be counted.
struct AnyField {
  template <typename T>
  operator T() const;  // implicit, as a field's initialiser converts
};
template <typename T, typename... Taken>
constexpr size_t countFields() {
  if constexpr (requires { T{Taken{}..., AnyField{}}; }) {
    return countFields<T, Taken..., AnyField>();
  } else {
    return sizeof...(Taken);
  }
}
}  // namespace NodeStatsLayout

static_assert(NodeStatsLayout::countFields<NodeStats>() == NodeStatsFields::SIZE,
              "NodeStats has a field that NodeStatsFields does not list: the lock-free copies would lose it");
static_assert(NodeStatsFields::areDistinct() && NodeStatsValueSums::areDistinct() && NodeStatsOwnRules::areDistinct(),
              "A list of NodeStats's fields names one twice, and so lacks another");
static_assert(
    NodeStatsValueSums::noneIsIn<NodeStatsOwnRules>(),
    "A field is in both NodeStatsValueSums and NodeStatsOwnRules: samples and children would add to it twice");
static_assert(NodeStatsFields::eachIsInOneOf<NodeStatsValueSums, NodeStatsOwnRules>() &&
                  NodeStatsFields::SIZE == NodeStatsValueSums::SIZE + NodeStatsOwnRules::SIZE,
              "NodeStatsFields lists a field that neither NodeStatsValueSums nor NodeStatsOwnRules lists: add it to "
              "NodeStatsValueSums, or write its rule in addSample and addScaled and add it to NodeStatsOwnRules");

// The statistics of one node, which every playout through the node writes and which any thread reads without a lock.
//
// - One thread at a time writes, through a Writer, which holds the cell's sequence word odd while it lives. A second
//   writer waits for the first to finish. Writers spin, since a write is a few stores.
// - Any thread reads with snapshot(), read() or visits(), takes no lock and writes nothing to the cell: it copies the
//   fields one by one, and copies again if a write began or ended meanwhile. What it gets is one state that the cell
//   held, though perhaps a moment old.
// - Only snapshots leave the search. While no search runs, the search's own setup reads and writes the fields plainly,
//   through plainWhileNoSearch(), which says so where it happens.
// - The virtual losses count the playouts now at or below the node. They stand apart from the sequence: any thread adds
//   to them at any time, and selection reads them as a hint.
class NodeStatsCell {
 public:
  class Writer;

  // Consistent; may be a moment old.
  NodeStats snapshot() const;
  // The same, into place: choosing a child reads every child, and filling the caller's record field by field takes
  // fewer instructions than holding all of them in registers until the read is known to be whole.
  void read(NodeStats& out) const;
  // One field is whole at any moment, so this needs no sequence.
  int64_t visits() const { return loadField(stats_.visits); }

  // Replaces the statistics; update() is given the current ones and returns the new ones.
  template <typename Update>
  void update(Update update);
  // Ends a playout here: its virtual loss turns into a visit with this sample.
  void addLeafValue(const LeafValue& value, double utility, double weight);
  // Counts a playout's visit, leaving the values for another thread's recomputation to take in.
  void addVisit();

  // Relaxed: the count orders nothing else, and a reader may see it a moment late, which costs a little selection.
  int virtualLosses() const { return virtualLosses_.load(std::memory_order_relaxed); }
  void addVirtualLosses(int count) { virtualLosses_.fetch_add(count, std::memory_order_relaxed); }

  // For the search's own setup and for tests, only while no other thread may touch the node.
  NodeStats& plainWhileNoSearch() { return stats_; }
  const NodeStats& plainWhileNoSearch() const { return stats_; }

 private:
  // The word counts the writes begun and finished, so it is odd while one is under way.
  class Sequence {
   public:
    // Acquire on success, so that the writer's stores of the fields come after its claim of the word, where a reader
    // who sees one of them sees the word odd or changed.
    void beginWrite() {
      uint32_t count = count_.load(std::memory_order_relaxed);
      for (int spins = 0; (count & 1) || !count_.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
                                                                       std::memory_order_relaxed);
           spins++) {
        waitAfter(spins);
        count = count_.load(std::memory_order_relaxed);
      }
    }
    // Release, so that a reader who sees the even count sees every field that the write stored. Only the writer
    // changes an odd word, so its own load of it may be relaxed.
    void endWrite() { count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Calls read() until it ran while no write was under way, and returns what it returned.
    template <typename Read>
    auto read(Read read) const {
      // The first try is kept out of the loop, so that a reader of many nodes compiles to straight loads.
      if (const auto result = tryRead(read)) return *result;
      return readAgain(read);
    }

   private:
    // The first load is acquire, so that the fields read after it are no older than the write that it saw end. The
    // second may be relaxed: every field was loaded with acquire order, so it cannot come before them, and a write
    // that stored any of them has made the word odd or moved it on.
    template <typename Read>
    auto tryRead(Read read) const -> std::optional<decltype(read())> {
      const uint32_t before = count_.load(std::memory_order_acquire);
      if (before & 1) return std::nullopt;
      auto result = read();
      if (count_.load(std::memory_order_relaxed) != before) return std::nullopt;
      return result;
    }

    template <typename Read>
    [[gnu::noinline]] auto readAgain(Read read) const {
      for (int spins = 0;; spins++) {
        waitAfter(spins);
        if (const auto result = tryRead(read)) return *result;
      }
    }

    // The writer may have lost its core.
    static void waitAfter(int spins) {
      if (spins >= SPINS_BEFORE_YIELDING) std::this_thread::yield();
    }
    static constexpr int SPINS_BEFORE_YIELDING = 100;

    std::atomic<uint32_t> count_ = 0;
  };

  // Acquire, so that the second look at the sequence word, which follows, cannot be made before this load.
  template <typename T>
  static T loadField(const T& field) {
    return std::atomic_ref(const_cast<T&>(field)).load(std::memory_order_acquire);
  }
  // Release, so that a reader who sees this value also sees the odd sequence word stored before it.
  template <typename T>
  static void storeField(T& field, T value) {
    std::atomic_ref(field).store(value, std::memory_order_release);
  }

  Sequence sequence_;
  std::atomic<int> virtualLosses_ = 0;
  // Reached only through loadField and storeField while a search runs, and through plainWhileNoSearch otherwise.
  NodeStats stats_;
};

// Holds the cell's sequence word while it lives: the one thread that may write the statistics.
class NodeStatsCell::Writer {
 public:
  explicit Writer(NodeStatsCell& cell) : cell_(cell) { cell_.sequence_.beginWrite(); }
  ~Writer() { cell_.sequence_.endWrite(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The statistics as they stand. No other thread writes them meanwhile, so a plain read is whole.
  const NodeStats& current() const { return cell_.stats_; }
  void store(const NodeStats& stats) {
    NodeStatsFields::forEach([&](auto field) { storeField(cell_.stats_.*field, stats.*field); });
  }

 private:
  NodeStatsCell& cell_;
};

inline void NodeStatsCell::read(NodeStats& out) const {
  sequence_.read([&] {
    NodeStatsFields::forEach([&](auto field) { out.*field = loadField(stats_.*field); });
    return true;
  });
}

inline NodeStats NodeStatsCell::snapshot() const {
  NodeStats copy;
  read(copy);
  return copy;
}

template <typename Update>
void NodeStatsCell::update(Update update) {
  Writer writer(*this);
  writer.store(update(writer.current()));
}

inline void NodeStats::addSample(const LeafValue& value, double utility, double weight) {
  const double values[] = {value.win,  value.noResult, value.scoreMean,  value.scoreMeanSq,
                           value.lead, utility,        utility * utility};
  static_assert(std::size(values) == NodeStatsValueSums::SIZE, "addSample gives no value to a sum of NodeStats");
  NodeStatsValueSums::forEachIndexed([&](auto sum, size_t i) { this->*sum += values[i] * weight; });
  weightSum += weight;
  weightSqSum += weight * weight;
}

inline void NodeStats::addScaled(const NodeStats& child, double factor) {
  NodeStatsValueSums::forEach([&](auto sum) { this->*sum += factor * (child.*sum); });
  weightSqSum += factor * factor * child.weightSqSum;
}
