#pragma once

#include "core/cache_line.h"
#include "nn/backend/kernels.h"

// The kernels, written once over an instruction set `Isa`, which gives:
//   Vector, NAME, LANES, NUM_REGISTERS (those of a VectorShape)
//   load, loadFirst, store, broadcast, multiplyAdd, max (which passes on a NaN in its second argument),
//   nonzeroLanes (a bit for each)
// `Isa` must be local to its translation unit, so that no code built for it is shared with another. For the same
// reason nothing here calls the standard library.
template <typename Isa>
class VectorKernels {
 public:
  static constexpr Kernels table() {
    return {
        .name = Isa::NAME,
        .lanes = LANES,
        .fill = fill,
        .normalize = normalize,
        .pool = pool,
        .convolveSparse = convolveSparse,
        .multiply = multiply,
        .deliverPoints = deliverPoints,
        .tiles = {tileKernels<SIX_FOR_3X3>(), tileKernels<SIX_FOR_5X5>(), tileKernels<FIVE_FOR_3X3>(),
                  tileKernels<SEVEN_FOR_3X3>()},
    };
  }

 private:
  using Vector = typename Isa::Vector;
  using Mode = Destination::Mode;
  static constexpr ptrdiff_t LANES = Isa::LANES;

  static float* at(Planes planes, int group, int item) {
    return planes.data + group * planes.groupStride + item * LANES;
  }

  static Planes planesOf(TilePlanes tiles, int element) {
    return {tiles.first.data + element * tiles.elementStride, tiles.first.groupStride};
  }

  // a * factor + b
  static Vector scaleAdd(Vector a, float factor, Vector b) { return Isa::multiplyAdd(a, Isa::broadcast(factor), b); }

  // The normalisation of one channel group, held in registers.
  struct Normalizer {
    Normalizer() = default;
    Normalizer(Normalization normalization, int group)
        : scale(Isa::load(normalization.scale + group * LANES)),
          offset(Isa::load(normalization.offset + group * LANES)),
          floor(Isa::broadcast(normalization.floor)) {}

    Vector operator()(Vector value) const { return Isa::max(floor, Isa::multiplyAdd(value, scale, offset)); }

    Vector scale{};
    Vector offset{};
    Vector floor{};
  };

  // Takes the sums of one channel group to their destination.
  template <Mode MODE>
  struct Sink {
    Sink(const Destination& destination, int group) : output(at(destination.output, group, 0)) {
      if constexpr (MODE != Mode::PLAIN) normalizer = Normalizer(destination.normalization, group);
      if constexpr (MODE == Mode::RESIDUAL) trunk = destination.trunk + group * destination.output.groupStride;
    }

    void put(int point, Vector sum) const {
      if constexpr (MODE == Mode::RESIDUAL) {
        sum += Isa::load(trunk + point * LANES);
        Isa::store(trunk + point * LANES, sum);
      }
      Isa::store(output + point * LANES, MODE == Mode::PLAIN ? sum : normalizer(sum));
    }

    float* output;
    float* trunk = nullptr;
    Normalizer normalizer;
  };

  // Calls run<MODE>() with the choice of mode made outside the loops.
  static void withMode(Mode mode, auto run) {
    switch (mode) {
      case Mode::PLAIN:
        return run.template operator()<Mode::PLAIN>();
      case Mode::NORMALIZED:
        return run.template operator()<Mode::NORMALIZED>();
      case Mode::RESIDUAL:
        return run.template operator()<Mode::RESIDUAL>();
    }
  }

  // Calls deliver(group, sink) for each group.
  static void forEachSink(const Destination& destination, int numGroups, auto deliver) {
    withMode(destination.mode, [&]<Mode MODE>() {
      for (int group = 0; group < numGroups; group++) deliver(group, Sink<MODE>(destination, group));
    });
  }

  // Calls body<INDEX>() for each index below COUNT in turn.
  template <int COUNT, int INDEX = 0>
  [[gnu::always_inline]] static void forEachIndex(auto body) {
    if constexpr (INDEX < COUNT) {
      body.template operator()<INDEX>();
      forEachIndex<COUNT, INDEX + 1>(body);
    }
  }

  static constexpr int min(int a, int b) { return a < b ? a : b; }
  static constexpr int max(int a, int b) { return a > b ? a : b; }

  static void fill(const float* values, Planes output, PlanePoints range) {
    for (int group = 0; group < range.numGroups; group++) {
      const Vector value = Isa::load(values + group * LANES);
      float* out = at(output, group, range.firstPoint);
      for (int i = 0; i < range.numPoints; i++) Isa::store(out + i * LANES, value);
    }
  }

  static void normalize(Planes input, Normalization normalization, Planes output, PlanePoints range) {
    for (int group = 0; group < range.numGroups; group++) {
      const Normalizer normalizer(normalization, group);
      const float* in = at(input, group, range.firstPoint);
      float* out = at(output, group, range.firstPoint);
      for (int i = 0; i < range.numPoints; i++) Isa::store(out + i * LANES, normalizer(Isa::load(in + i * LANES)));
    }
  }

  static void pool(Planes input, PlanePoints range, float* sums, float* maxima) {
    for (int group = 0; group < range.numGroups; group++) {
      const float* in = at(input, group, range.firstPoint);
      Vector sum{};
      Vector maximum{};
      for (int i = 0; i < range.numPoints; i++) {
        const Vector value = Isa::load(in + i * LANES);
        sum += value;
        maximum = Isa::max(maximum, value);
      }
      Isa::store(sums + group * LANES, sum);
      Isa::store(maxima + group * LANES, maximum);
    }
  }

  static void listNonzeros(const SparseConvolution& job) {
    const int numPoints = job.xSize * job.ySize;
    NonzeroInput* next = job.nonzeros;
    const float* input = job.input;
    for (int point = 0; point < numPoints; point++, input += job.numChannels) {
      job.firstNonzeros[point] = static_cast<int>(next - job.nonzeros);
      for (int first = 0; first < job.numChannels; first += LANES) {
        const int count = min(job.numChannels - first, LANES);
        for (unsigned bits = Isa::nonzeroLanes(Isa::loadFirst(input + first, count)); bits != 0; bits &= bits - 1) {
          const int channel = first + __builtin_ctz(bits);
          *next++ = {channel, input[channel]};
        }
      }
    }
    job.firstNonzeros[numPoints] = static_cast<int>(next - job.nonzeros);
  }

  // A line of the board's inputs, and the row of the kernel that they meet.
  struct SparseLine {
    const NonzeroInput* nonzeros;
    const int* firstNonzeros;  // of the line's points
    int xSize;
    const float* kernelRow;  // of the first channel
    ptrdiff_t channelStride;
  };

  // Adds the input at `x` of the line, if it is on the board, to the sums of the points FIRST to LAST of a strip,
  // where it meets the kernel at `tap` - point. Each sum gets one multiply-add for each of the input's channels that
  // are not 0, in ascending order.
  template <int GROUPS, int POINTS, int FIRST, int LAST>
  [[gnu::always_inline]] static void addInput(Vector (&sums)[POINTS][GROUPS], const SparseLine& line, int x, int tap) {
    if (x < 0 || x >= line.xSize) return;
    const NonzeroInput* const end = line.nonzeros + line.firstNonzeros[x + 1];
    for (const NonzeroInput* input = line.nonzeros + line.firstNonzeros[x]; input != end; input++) {
      const Vector value = Isa::broadcast(input->value);
      const float* const weights = line.kernelRow + input->channel * line.channelStride;
#pragma GCC unroll 8
      for (int point = FIRST; point <= LAST; point++) {
#pragma GCC unroll 8
        for (int group = 0; group < GROUPS; group++) {
          const Vector weight = Isa::load(weights + ((tap - point) * GROUPS + group) * LANES);
          sums[point][group] = Isa::multiplyAdd(weight, value, sums[point][group]);
        }
      }
    }
  }

  // The outputs of the block of GROUPS groups that starts at `firstGroup`, computed for a strip of POINTS points of a
  // line at a time with their sums in registers. Every sum starts at 0 and takes its inputs line by line from the top
  // and, in each line, from the left, which is the order that the convolution promises. KERNEL_X_SIZE is the kernel's
  // width if the loops over it should be unrolled, or else 0, which takes one point at a time.
  template <Mode MODE, int GROUPS, int POINTS, int KERNEL_X_SIZE>
  static void convolveBlock(const SparseConvolution& job, const Destination& destination, int firstGroup) {
    static_assert(KERNEL_X_SIZE != 0 || POINTS == 1);
    const int kernelXSize = KERNEL_X_SIZE != 0 ? KERNEL_X_SIZE : job.kernelXSize;
    // How far above and to the left of an output its kernel begins.
    const int top = (job.kernelYSize - 1) / 2;
    const int left = (kernelXSize - 1) / 2;
    const ptrdiff_t rowStride = kernelXSize * GROUPS * LANES;
    const ptrdiff_t channelStride = job.kernelYSize * rowStride;
    const float* const weights =
        job.weights + ptrdiff_t{firstGroup} * LANES * job.numChannels * job.kernelYSize * kernelXSize;
    SparseLine line{job.nonzeros, nullptr, job.xSize, nullptr, channelStride};
    for (int y = 0; y < job.ySize; y++) {
      for (int x = 0; x < job.xSize; x += POINTS) {
        // Cleared one by one: `= {}` made the compiler clear the array in memory for every strip.
        Vector sums[POINTS][GROUPS];
        forEachIndex<POINTS>([&]<int POINT>() {
          for (Vector& sum : sums[POINT]) sum = Vector{};
        });
        const int firstX = x - left;  // the input under the first tap of the strip's first point
        for (int inputY = max(0, y - top); inputY < min(job.ySize, y - top + job.kernelYSize); inputY++) {
          line.firstNonzeros = job.firstNonzeros + inputY * job.xSize;
          line.kernelRow = weights + (inputY - y + top) * rowStride;
          if constexpr (KERNEL_X_SIZE == 0) {
            for (int tap = 0; tap < kernelXSize; tap++) addInput<GROUPS, 1, 0, 0>(sums, line, firstX + tap, tap);
          } else {
            // The input `offset` to the right of the first meets the points that it is under a tap of.
            forEachIndex<POINTS + KERNEL_X_SIZE - 1>([&]<int OFFSET>() {
              addInput<GROUPS, POINTS, max(0, OFFSET - KERNEL_X_SIZE + 1), min(POINTS - 1, OFFSET)>(
                  sums, line, firstX + OFFSET, OFFSET);
            });
          }
        }
        const int firstPoint = job.firstPoint + y * job.xSize + x;
#pragma GCC unroll 8
        for (int group = 0; group < GROUPS; group++) {
          const Sink<MODE> sink(destination, firstGroup + group);
          forEachIndex<POINTS>([&]<int POINT>() {
            if (x + POINT < job.xSize) sink.put(firstPoint + POINT, sums[POINT][group]);
          });
        }
      }
    }
  }

  // So many sums in registers give enough chains of multiply-adds to hide their latency.
  static constexpr int SPARSE_SUMS = Isa::NUM_REGISTERS - 4;

  // The blocks of GROUPS groups, and then the smaller ones. The strips are as long as the sums allow. The usual kernel
  // width is a constant in its copy of the loops.
  template <Mode MODE, int GROUPS>
  static void convolveBlocks(const SparseConvolution& job, const Destination& destination, int firstGroup) {
    constexpr int USUAL_SIDE = 5;
    for (; firstGroup + GROUPS <= job.numGroups; firstGroup += GROUPS) {
      if (job.kernelXSize == USUAL_SIDE) {
        convolveBlock<MODE, GROUPS, SPARSE_SUMS / GROUPS, USUAL_SIDE>(job, destination, firstGroup);
      } else {
        convolveBlock<MODE, GROUPS, 1, 0>(job, destination, firstGroup);
      }
    }
    if constexpr (GROUPS > 1) convolveBlocks<MODE, GROUPS / 2>(job, destination, firstGroup);
  }

  static void convolveSparse(const SparseConvolution& job, const Destination& destination) {
    listNonzeros(job);
    withMode(destination.mode,
             [&]<Mode MODE>() { convolveBlocks<MODE, MAX_SPARSE_BLOCK_GROUPS>(job, destination, 0); });
  }

  // One row or column of a tile.
  template <int SIDE>
  struct Line {
    Vector v[SIDE];
  };

  template <int SIDE>
  [[gnu::always_inline]] static Line<SIDE> lineOf(auto element) {
    if constexpr (SIDE == 5) {
      return {{element(0), element(1), element(2), element(3), element(4)}};
    } else if constexpr (SIDE == 6) {
      return {{element(0), element(1), element(2), element(3), element(4), element(5)}};
    } else {
      return {{element(0), element(1), element(2), element(3), element(4), element(5), element(6)}};
    }
  }

  // Multiplies by the input matrix of the interpolation points 0, 1, -1, 2, -2 and infinity, of 0, 1, -1, 2 and
  // infinity for the smaller tile, or of 0, 1, -1, 2, -2, 1/2 and infinity for the larger one.
  [[gnu::always_inline]] static Line<6> spread(const Line<6>& line) {
    const Vector* d = line.v;
    const Vector evenAtOne = scaleAdd(d[2], -4.0f, d[4]);
    const Vector oddAtOne = scaleAdd(d[1], -4.0f, d[3]);
    const Vector evenAtTwo = d[4] - d[2];
    const Vector oddAtTwo = d[3] - d[1];
    return {{
        scaleAdd(d[0] - d[2], 4.0f, evenAtTwo),
        evenAtOne + oddAtOne,
        evenAtOne - oddAtOne,
        scaleAdd(oddAtTwo, 2.0f, evenAtTwo),
        scaleAdd(oddAtTwo, -2.0f, evenAtTwo),
        scaleAdd(oddAtTwo, -4.0f, d[5] - d[3]),
    }};
  }

  // The larger tile's polynomial is the 6x6 tile's times (x - 1/2), so its rows are those of the 6x6 tile applied to
  // the differences d[i + 1] - d[i] / 2, but for the row of 1/2 itself, which is the 6x6 tile's row of infinity.
  [[gnu::always_inline]] static Line<7> spread(const Line<7>& line) {
    const Vector* d = line.v;
    const Line<6> atOthers = spread(lineOf<6>([&](int i) { return scaleAdd(d[i], -0.5f, d[i + 1]); }));
    const Vector* s = atOthers.v;
    return {{s[0], s[1], s[2], s[3], s[4], scaleAdd(d[1], 4.0f, scaleAdd(d[3], -5.0f, d[5])), s[5]}};
  }

  [[gnu::always_inline]] static Line<5> spread(const Line<5>& line) {
    const Vector* d = line.v;
    const Vector oddAtOne = d[3] - d[1];
    return {{
        scaleAdd(d[0] - d[2], 2.0f, oddAtOne),
        oddAtOne - (d[1] + d[2]),
        scaleAdd(d[1] - d[2], 3.0f, oddAtOne),
        oddAtOne,
        scaleAdd(oddAtOne, -2.0f, d[4] - d[2]),
    }};
  }

  // Multiplies by the output matrix, which leaves the outputs of one line of a tile: four of a 3x3 kernel on the 6x6
  // tile, two of a 5x5 one, three of a 3x3 kernel on the small tile and five on the large one.
  template <int KERNEL_SIDE>
  [[gnu::always_inline]] static Line<6> gather(const Line<6>& line) {
    const Vector* m = line.v;
    const Vector evenAtOne = m[1] + m[2];
    const Vector oddAtOne = m[1] - m[2];
    const Vector evenAtTwo = m[3] + m[4];
    const Vector oddAtTwo = m[3] - m[4];
    const Vector first = m[0] + evenAtOne + evenAtTwo;
    const Vector second = scaleAdd(oddAtTwo, 2.0f, oddAtOne);
    if constexpr (KERNEL_SIDE == 5) return {{first, second + m[5]}};
    return {{first, second, scaleAdd(evenAtTwo, 4.0f, evenAtOne), scaleAdd(oddAtTwo, 8.0f, oddAtOne) + m[5]}};
  }

  template <int KERNEL_SIDE>
  [[gnu::always_inline]] static Line<7> gather(const Line<7>& line) {
    static_assert(KERNEL_SIDE == 3);
    const Vector* m = line.v;
    const Vector evenAtOne = m[1] + m[2];
    const Vector oddAtOne = m[1] - m[2];
    const Vector evenAtTwo = m[3] + m[4];
    const Vector oddAtTwo = m[3] - m[4];
    const Vector atHalf = m[5];
    return {{
        m[0] + evenAtOne + evenAtTwo + atHalf,
        scaleAdd(atHalf, 0.5f, scaleAdd(oddAtTwo, 2.0f, oddAtOne)),
        scaleAdd(atHalf, 0.25f, scaleAdd(evenAtTwo, 4.0f, evenAtOne)),
        scaleAdd(atHalf, 0.125f, scaleAdd(oddAtTwo, 8.0f, oddAtOne)),
        scaleAdd(atHalf, 0.0625f, scaleAdd(evenAtTwo, 16.0f, evenAtOne)) + m[6],
    }};
  }

  template <int KERNEL_SIDE>
  [[gnu::always_inline]] static Line<5> gather(const Line<5>& line) {
    static_assert(KERNEL_SIDE == 3);
    const Vector* m = line.v;
    const Vector evenAtOne = m[1] + m[2];
    return {{m[0] + evenAtOne + m[3], scaleAdd(m[3], 2.0f, m[1] - m[2]), scaleAdd(m[3], 4.0f, evenAtOne) + m[4]}};
  }

  template <Tiling TILING>
  static constexpr Kernels::TileKernels tileKernels() {
    return {.transformInput = transformInput<TILE_SHAPES[TILING].side>, .deliver = deliverTiles<TILING>};
  }

  template <int SIDE>
  static void transformInput(Planes input, TileRange tiles, TilePlanes output) {
    for (int group = 0; group < tiles.numGroups; group++) {
      const float* in = at(input, group, 0);
      for (int tile = 0; tile < tiles.numTiles; tile++) {
        const int* points = tiles.points + tile * SIDE * SIDE;
        Line<SIDE> columns[SIDE];
#pragma GCC unroll 7
        for (int x = 0; x < SIDE; x++) {
          columns[x] = spread(lineOf<SIDE>([&](int y) { return Isa::load(in + points[y * SIDE + x] * LANES); }));
        }
        float* out = at(output.first, group, tile);
#pragma GCC unroll 7
        for (int y = 0; y < SIDE; y++) {
          const Line<SIDE> row = spread(lineOf<SIDE>([&](int x) { return columns[x].v[y]; }));
#pragma GCC unroll 7
          for (int x = 0; x < SIDE; x++) Isa::store(out + (y * SIDE + x) * output.elementStride, row.v[x]);
        }
      }
    }
  }

  template <Tiling TILING>
  static void deliverTiles(TilePlanes products, TileRange tiles, const Destination& destination) {
    // Static, since clang 14 will not let the lambda below use a local constant as an array size without capture.
    static constexpr int SIDE = TILE_SHAPES[TILING].side;
    static constexpr int KERNEL_SIDE = TILE_SHAPES[TILING].kernelSide;
    static constexpr int MARGIN = KERNEL_SIDE / 2;
    static constexpr int OUTPUT_SIDE = SIDE - 2 * MARGIN;
    forEachSink(destination, tiles.numGroups, [products, tiles](int group, const auto sink) {
      for (int tile = 0; tile < tiles.numTiles; tile++) {
        const float* in = at(products.first, group, tile);
        Line<SIDE> rows[SIDE];
#pragma GCC unroll 7
        for (int y = 0; y < SIDE; y++) {
          rows[y] = gather<KERNEL_SIDE>(
              lineOf<SIDE>([&](int x) { return Isa::load(in + (y * SIDE + x) * products.elementStride); }));
        }
        const int* points = tiles.points + tile * SIDE * SIDE + MARGIN * SIDE + MARGIN;
#pragma GCC unroll 5
        for (int x = 0; x < OUTPUT_SIDE; x++) {
          const Line<SIDE> column = gather<KERNEL_SIDE>(lineOf<SIDE>([&](int y) { return rows[y].v[x]; }));
#pragma GCC unroll 5
          for (int y = 0; y < OUTPUT_SIDE; y++) sink.put(points[y * SIDE + x], column.v[y]);
        }
      }
    });
  }

  static void deliverPoints(Planes products, PlanePoints range, const Destination& destination) {
    forEachSink(destination, range.numGroups, [products, range](int group, const auto sink) {
      const float* in = at(products, group, 0);
      for (int i = 0; i < range.numPoints; i++) sink.put(range.firstPoint + i, Isa::load(in + i * LANES));
    });
  }

  // The product of one element.
  struct Matrices {
    Planes input;
    const float* weights;
    Planes output;
    int depth;
  };

  // The weights of a large network come from main memory, each for just a few multiplications. Fetching those of the
  // next panel at an even pace, over all the strips of this one, hides the wait.
  struct Prefetcher {
    const char* next;
    ptrdiff_t step;
  };

  // The most items whose sums fit in the registers beside one row of weights and one input.
  static constexpr int maxStripItems(int numGroups) {
    constexpr int ENOUGH_TO_HIDE_LATENCY = 13;
    const int fitting = (Isa::NUM_REGISTERS - numGroups - 1) / numGroups;
    return fitting < ENOUGH_TO_HIDE_LATENCY ? fitting : ENOUGH_TO_HIDE_LATENCY;
  }

  template <int GROUPS, int ITEMS>
  [[gnu::always_inline]] static void multiplyStrip(const Matrices& matrices, int firstItem, Prefetcher& prefetcher) {
    Vector sums[ITEMS][GROUPS] = {};
    const float* weights = matrices.weights;
    const float* inputs = at(matrices.input, 0, firstItem);
    for (ptrdiff_t depthLeft = matrices.depth; depthLeft > 0;
         depthLeft -= LANES, inputs += matrices.input.groupStride) {
      const float* const end = inputs + (depthLeft < LANES ? depthLeft : LANES);
      for (const float* in = inputs; in != end; in++, weights += GROUPS * LANES) {
        __builtin_prefetch(prefetcher.next);
        if constexpr (GROUPS * sizeof(Vector) > CACHE_LINE_SIZE) __builtin_prefetch(prefetcher.next + CACHE_LINE_SIZE);
        prefetcher.next += prefetcher.step;
#pragma GCC unroll 16
        for (int item = 0; item < ITEMS; item++) {
          const Vector input = Isa::broadcast(in[item * LANES]);
#pragma GCC unroll 2
          for (int group = 0; group < GROUPS; group++) {
            sums[item][group] = Isa::multiplyAdd(input, Isa::load(weights + group * LANES), sums[item][group]);
          }
        }
      }
    }
#pragma GCC unroll 2
    for (int group = 0; group < GROUPS; group++) {
      float* out = at(matrices.output, group, firstItem);
#pragma GCC unroll 16
      for (int item = 0; item < ITEMS; item++) Isa::store(out + item * LANES, sums[item][group]);
    }
  }

  // The product of one element's panel: strips of ITEMS items, and then of ITEMS - 1.
  template <int GROUPS, int ITEMS>
  static void multiplyInStrips(const Matrices& matrices, int numItems, int numStrips) {
    const int itemsInLongStrips = (numItems - numStrips * (ITEMS - 1)) * ITEMS;
    const ptrdiff_t rowBytes = GROUPS * sizeof(Vector);
    // The next panel's weights follow this one's.
    Prefetcher prefetcher{reinterpret_cast<const char*>(matrices.weights + matrices.depth * LANES * GROUPS),
                          (rowBytes + numStrips - 1) / numStrips};
    int item = 0;
    for (; item < itemsInLongStrips; item += ITEMS) multiplyStrip<GROUPS, ITEMS>(matrices, item, prefetcher);
    if constexpr (ITEMS > 1) {
      for (; item < numItems; item += ITEMS - 1) multiplyStrip<GROUPS, ITEMS - 1>(matrices, item, prefetcher);
    }
  }

  // How the products of a panel of GROUPS groups are cut into strips.
  struct Strips {
    void (*multiply)(const Matrices& matrices, int numItems, int numStrips);
    int count;
  };

  // The items are cut into strips as evenly as possible, because a short strip cannot keep the processor busy, and as
  // long as the sums allow. The choice is made once for all the elements, each of which may be only a little work.
  template <int GROUPS, int ITEMS>
  static Strips stripsOf(int numItems, int numStrips) {
    if constexpr (ITEMS > 1) {
      if (numItems <= numStrips * (ITEMS - 1)) return stripsOf<GROUPS, ITEMS - 1>(numItems, numStrips);
    }
    return {multiplyInStrips<GROUPS, ITEMS>, numStrips};
  }

  template <int GROUPS>
  static Strips stripsFor(int numItems) {
    constexpr int MAX_ITEMS = maxStripItems(GROUPS);
    return stripsOf<GROUPS, MAX_ITEMS>(numItems, (numItems + MAX_ITEMS - 1) / MAX_ITEMS);
  }

  // Each element's inputs go through all the panels while they are in the cache.
  static void multiply(const Product& product) {
    const Strips fullPanel = stripsFor<GROUPS_PER_PANEL>(product.numItems);
    const Strips lastPanel = stripsFor<1>(product.numItems);
    const ptrdiff_t weightsPerElement = ptrdiff_t{product.depth} * LANES * product.numGroups;
    for (int element = 0; element < product.numElements; element++) {
      const Planes input = planesOf(product.input, element);
      const Planes output = planesOf(product.output, element);
      for (int firstGroup = 0; firstGroup < product.numGroups; firstGroup += GROUPS_PER_PANEL) {
        const Matrices matrices{
            input,
            product.weights + element * weightsPerElement + ptrdiff_t{firstGroup} * product.depth * LANES,
            {at(output, firstGroup, 0), output.groupStride},
            product.depth};
        const Strips& strips = product.numGroups - firstGroup >= GROUPS_PER_PANEL ? fullPanel : lastPanel;
        strips.multiply(matrices, product.numItems, strips.count);
      }
    }
  }
};
