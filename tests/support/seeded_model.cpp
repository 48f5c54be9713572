/*
 * Makes networks from a seed and turns them into model files. `Builder` fills a description with
 * random weights from one generator, bounded by each layer's number of inputs so that values
 * neither swell nor fade on their way through. `Writer` walks a description field by field and
 * appends it to one string, which `write` compresses or not as the file name asks. Two orders
 * carry meaning: that of the draws decides which weights a seed gives, and that of the puts is the
 * file format.
 */
#include "support/seeded_model.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <variant>
#include <vector>

#include "core/errors.h"
#include "core/global.h"
#include "core/output_file.h"
#include "core/rand.h"
#include "nn/model_version.h"

namespace {

// The layers of a model are made in braced lists, which fixes the order of their random draws.
class Builder {
 public:
  // From 32 channels up a quarter of them are pooled, below that half: 128 splits into 32 pooled
  // and 96 regular, 8 into 4 and 4. An odd count leaves the extra channel with the regular ones.
  explicit Builder(const SeededModel::Shape& shape)
      : shape_(shape),
        rand_(shape.seed),
        numPooled_(shape.numChannels >= 32 ? shape.numChannels / 4 : shape.numChannels / 2),
        numRegular_(shape.numChannels - numPooled_) {}

  ModelDesc model() {
    const int numSpatial = NNModelVersion::numSpatialFeaturesOf(shape_.version);
    const int numGlobal = NNModelVersion::numGlobalFeaturesOf(shape_.version);
    return {shape_.seed,  shape_.version, numSpatial, numGlobal, trunk(numSpatial, numGlobal),
            policyHead(), valueHead()};
  }

 private:
  // Makes up for the half of its input that a ReLU removes.
  static constexpr double RELU_GAIN = 1.4;

  // Takes one draw per value, so a change to the size of a layer also changes the weights of the
  // layers drawn after it.
  std::vector<float> uniform(int count, double low, double high) {
    std::vector<float> values(count);
    for (float& value : values) value = static_cast<float>(rand_.nextDouble(low, high));
    return values;
  }

  // Independent inputs of size 1 give outputs of size `gain`.
  std::vector<float> weights(int numIn, int numOut, double gain) {
    // A uniform value within ±b has variance b² / 3, and numIn such terms add up to numIn * b² /
    // 3, which this bound makes gain². With 12 inputs and gain 1 the bound is sqrt(3 / 12) = 0.5.
    const double bound = gain * std::sqrt(3.0 / numIn);
    return uniform(numIn * numOut, -bound, bound);
  }

  // Each tap of each input channel counts as an input: a 3 x 3 kernel on 8 channels has 72, which
  // makes the bound 1.4 * sqrt(3 / 72), about 0.29.
  ConvLayerDesc conv(const std::string& name, int side, int numIn, int numOut, double gain = RELU_GAIN) {
    return {name, side, side, numIn, numOut, 1, 1, weights(side * side * numIn, numOut, gain)};
  }

  // The default gain is lower than a convolution's, so that pooled and global features shift the
  // points' own values without drowning them.
  MatMulLayerDesc matMul(const std::string& name, int numIn, int numOut, double gain = 0.5) {
    return {name, numIn, numOut, weights(numIn, numOut, gain)};
  }

  MatBiasLayerDesc bias(const std::string& name, int count) { return {name, count, uniform(count, -0.1, 0.3)}; }

  // The scale is filled with ones even though it isn't flagged, because the reference forward pass
  // multiplies by it without looking at the flag. The variances stay well away from 0, as their
  // root is a divisor.
  BatchNormLayerDesc unscaledNorm(const std::string& name, int count) {
    return {.name = name,
            .numChannels = count,
            .hasBias = true,
            .mean = uniform(count, -0.2, 0.2),
            .variance = uniform(count, 0.7, 1.5),
            .scale = std::vector<float>(count, 1.0f),
            .bias = uniform(count, -0.1, 0.4)};
  }

  // The scale is drawn after the mean, variance and bias, which keeps those three equal to what an
  // unscaled norm would get from the same state of the generator.
  BatchNormLayerDesc scaledNorm(const std::string& name, int count) {
    BatchNormLayerDesc norm = unscaledNorm(name, count);
    norm.hasScale = true;
    norm.scale = uniform(count, 0.8, 1.2);
    return norm;
  }

  // Numbers count from 1, so an interval of 2 makes blocks 2, 4 and so on pool. The test for 0
  // must come first, because a remainder by 0 is undefined.
  BlockDesc block(int number) {
    const std::string name = "block" + std::to_string(number);
    const int width = shape_.numChannels;
    // The blocks' results are summed in the trunk and their variances add up. With 4 blocks each
    // gets gain 0.5, and 4 * 0.5² = 1 whatever the depth.
    const double finalGain = 1.0 / std::sqrt(shape_.numBlocks);
    if (shape_.poolingInterval == 0 || number % shape_.poolingInterval != 0) {
      return ResidualBlockDesc{name,
                               unscaledNorm(name + "/preBN", width),
                               name + "/preRelu",
                               conv(name + "/regularConv", 3, width, width),
                               scaledNorm(name + "/midBN", width),
                               name + "/midRelu",
                               conv(name + "/finalConv", 3, width, width, finalGain)};
    }
    // Both first convolutions read the full width. With 8 channels, the 4 pooled ones give 12
    // features, which become 4 biases for the 4 regular ones, and the final convolution restores
    // the width of 8 that the sum with the trunk needs.
    return GlobalPoolingResidualBlockDesc{name,
                                          unscaledNorm(name + "/preBN", width),
                                          name + "/preRelu",
                                          conv(name + "/regularConv", 3, width, numRegular_),
                                          conv(name + "/gpoolConv", 3, width, numPooled_),
                                          unscaledNorm(name + "/gpoolBN", numPooled_),
                                          name + "/gpoolRelu",
                                          matMul(name + "/gpoolToBiasMul", 3 * numPooled_, numRegular_),
                                          scaledNorm(name + "/midBN", numRegular_),
                                          name + "/midRelu",
                                          conv(name + "/finalConv", 3, numRegular_, width, finalGain)};
  }

  TrunkDesc trunk(int numSpatial, int numGlobal) {
    const int width = shape_.numChannels;
    TrunkDesc desc{.name = "trunk",
                   .trunkNumChannels = width,
                   .midNumChannels = width,
                   .regularNumChannels = numRegular_,
                   .dilatedNumChannels = numPooled_,
                   .gpoolNumChannels = numPooled_,
                   // Only a few of a point's features are set.
                   .initialConv = conv("initialConv", 5, numSpatial, width, 2.0),
                   .initialMatMul = matMul("initialMatMul", numGlobal, width),
                   .trunkTipBN = unscaledNorm("trunkTipBN", width),
                   .trunkTipActivation = "trunkTipRelu"};
    // The blocks are drawn after the tip's norm, although they run before it. The first layers and
    // the tip therefore keep their weights when only the number of blocks changes.
    for (int number = 1; number <= shape_.numBlocks; number++) desc.blocks.push_back(block(number));
    return desc;
  }

  // Matrices that follow pooling take 3 * width inputs, as pooling gives three features per
  // channel. The point and pass outputs are a single channel each.
  PolicyHeadDesc policyHead() {
    const int width = shape_.numHeadChannels;
    return {"policyHead",
            conv("p1Conv", 1, shape_.numChannels, width),
            conv("g1Conv", 1, shape_.numChannels, width),
            unscaledNorm("g1BN", width),
            "g1Relu",
            matMul("gpoolToBiasMul", 3 * width, width),
            unscaledNorm("p1BN", width),
            "p1Relu",
            conv("p2Conv", 1, width, 1),
            matMul("gpoolToPassMul", 3 * width, 1)};
  }

  ValueHeadDesc valueHead() {
    const int width = shape_.numHeadChannels;
    // One and a half times the width, rounded up: 4 gives 6 and 5 gives 8.
    const int numHidden = width + (width + 1) / 2;
    const int numScoreValues = ModelDesc::numScoreValueChannelsOf(shape_.version);
    return {"valueHead",
            conv("v1Conv", 1, shape_.numChannels, width),
            unscaledNorm("v1BN", width),
            "v1Relu",
            matMul("v2Mul", 3 * width, numHidden, RELU_GAIN),
            bias("v2Bias", numHidden),
            "v2Relu",
            matMul("v3Mul", numHidden, ModelDesc::NUM_VALUE_CHANNELS, 1.0),
            bias("v3Bias", ModelDesc::NUM_VALUE_CHANNELS),
            matMul("sv3Mul", numHidden, numScoreValues),
            bias("sv3Bias", numScoreValues),
            conv("vOwnershipConv", 1, width, 1, 1.0)};
  }

  // Only a reference, so the shape must outlive the builder. `make` meets this by using the
  // builder up in one expression.
  const SeededModel::Shape& shape_;
  Rand rand_;
  // Must stay declared before numRegular_, whose initialiser reads it: members are initialised in
  // the order of their declarations.
  int numPooled_;
  int numRegular_;
};

// Each `put` appends one kind of field, and those for compound layers pass their parts to `putAll`
// in file order. Nothing marks where a layer ends, so sizes and flags have to precede the data
// they describe. Names and numbers are lines of text in both encodings; only the float blocks
// differ.
class Writer {
 public:
  explicit Writer(FloatEncoding encoding) : encoding_(encoding) {}

  // Can be called only on an rvalue, since it moves the content out and leaves the writer spent.
  std::string write(const ModelDesc& model) && {
    putAll(model.name, model.version, model.numInputChannels, model.numInputGlobalChannels, model.trunk,
           model.policyHead, model.valueHead);
    return std::move(content_);
  }

 private:
  // A fold over the comma operator runs from left to right, so the arguments land in the content
  // in the order given.
  void putAll(const auto&... fields) { (put(fields), ...); }

  void put(const std::string& token) { content_ += token + "\n"; }
  // Flags come here too, by promotion from bool, and are written as 0 or 1.
  void put(int value) { put(std::to_string(value)); }
  void put(float value) { put(shortestText(value)); }

  // Without a precision, to_chars gives the shortest text that reads back as the same float, such
  // as 0.1 for 0.1f. It writes no terminator, hence the string made from two pointers.
  static std::string shortestText(float value) {
    char text[32];
    return {text, std::to_chars(text, std::end(text), value).ptr};
  }

  // In binary, the raw bytes follow the marker at once, in the machine's own byte order: 10 floats
  // take 5 + 40 + 1 = 46 bytes with the newline. Such bytes may contain a newline themselves, so a
  // reader has to go by the count and not by lines.
  void put(const std::vector<float>& block) {
    if (encoding_ == FloatEncoding::BINARY) {
      content_ += "@BIN@";
      content_.append(reinterpret_cast<const char*>(block.data()), block.size() * sizeof(float));
    } else {
      for (size_t i = 0; i < block.size(); i++) content_ += (i == 0 ? "" : " ") + shortestText(block[i]);
    }
    content_ += '\n';
  }

  void put(const ConvLayerDesc& conv) {
    const int numTaps = conv.convYSize * conv.convXSize;
    std::vector<float> inFileOrder;
    for (int tap = 0; tap < numTaps; tap++) {
      for (int in = 0; in < conv.inChannels; in++) {
        for (int out = 0; out < conv.outChannels; out++) {
          // Memory holds [out][in][tap] and the file [tap][in][out]. With 2 inputs, 2 outputs and
          // 9 taps, the file's second value (tap 0, in 0, out 1) comes from index (1 * 2 + 0) * 9
          // = 18.
          inFileOrder.push_back(conv.weights.at((out * conv.inChannels + in) * numTaps + tap));
        }
      }
    }
    putAll(conv.name, conv.convYSize, conv.convXSize, conv.inChannels, conv.outChannels, conv.dilationY, conv.dilationX,
           inFileOrder);
  }

  // The two flags go out before the lists, as they tell whether a scale and a bias follow at all.
  void put(const BatchNormLayerDesc& norm) {
    putAll(norm.name, norm.numChannels, norm.epsilon, norm.hasScale, norm.hasBias, norm.mean, norm.variance);
    if (norm.hasScale) put(norm.scale);
    if (norm.hasBias) put(norm.bias);
  }

  // Memory already has the file's order, input by input, so nothing is rearranged as it is for a
  // convolution.
  void put(const MatMulLayerDesc& mul) { putAll(mul.name, mul.inChannels, mul.outChannels, mul.weights); }
  void put(const MatBiasLayerDesc& bias) { putAll(bias.name, bias.numChannels, bias.weights); }

  // A block starts with a word for its kind, which lets a reader choose the layout before it meets
  // the name.
  void put(const ResidualBlockDesc& block) {
    putAll("ordinary_block", block.name, block.preBN, block.preActivation, block.regularConv, block.midBN,
           block.midActivation, block.finalConv);
  }

  // `Builder` makes no such block; this is for descriptions that come from elsewhere.
  void put(const DilatedResidualBlockDesc& block) {
    putAll("dilated_block", block.name, block.preBN, block.preActivation, block.regularConv, block.dilatedConv,
           block.midBN, block.midActivation, block.finalConv);
  }

  void put(const GlobalPoolingResidualBlockDesc& block) {
    putAll("gpool_block", block.name, block.preBN, block.preActivation, block.regularConv, block.gpoolConv,
           block.gpoolBN, block.gpoolActivation, block.gpoolToBiasMul, block.midBN, block.midActivation,
           block.finalConv);
  }

  // The number of blocks comes before the widths, and the tip's norm follows the last block.
  void put(const TrunkDesc& trunk) {
    putAll(trunk.name, static_cast<int>(trunk.blocks.size()), trunk.trunkNumChannels, trunk.midNumChannels,
           trunk.regularNumChannels, trunk.dilatedNumChannels, trunk.gpoolNumChannels, trunk.initialConv,
           trunk.initialMatMul);
    for (const BlockDesc& block : trunk.blocks) std::visit([this](const auto& desc) { put(desc); }, block);
    putAll(trunk.trunkTipBN, trunk.trunkTipActivation);
  }

  void put(const PolicyHeadDesc& head) {
    putAll(head.name, head.p1Conv, head.g1Conv, head.g1BN, head.g1Activation, head.gpoolToBiasMul, head.p1BN,
           head.p1Activation, head.p2Conv, head.gpoolToPassMul);
  }

  void put(const ValueHeadDesc& head) {
    putAll(head.name, head.v1Conv, head.v1BN, head.v1Activation, head.v2Mul, head.v2Bias, head.v2Activation, head.v3Mul,
           head.v3Bias, head.sv3Mul, head.sv3Bias, head.vOwnershipConv);
  }

  FloatEncoding encoding_;
  std::string content_;
};

}  // namespace

ModelDesc SeededModel::make(const Shape& shape) {
  return Builder(shape).model();
}

std::string SeededModel::serialize(const ModelDesc& model, FloatEncoding encoding) {
  return Writer(encoding).write(model);
}

std::string SeededModel::gzip(const std::string& content) {
  // 15 is the largest window; the added 16 makes zlib write a gzip header and trailer in place of
  // its own.
  constexpr int WINDOW_BITS_GZIP = 15 + 16;
  constexpr int MEMORY_LEVEL = 8;
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, WINDOW_BITS_GZIP, MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw StringError("Could not start compressing");
  }
  // The bound covers the worst case, so one call with Z_FINISH can complete the stream. It has to
  // be asked for after the initialisation, whose settings it depends on.
  std::string compressed(deflateBound(&stream, content.size()), '\0');
  // zlib's input pointer isn't const by default, but deflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  // Comes before the check so that a throw doesn't leak the stream's memory. The total stays
  // readable, as it is a field of the struct itself.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw StringError("Could not compress");
  compressed.resize(stream.total_out);
  return compressed;
}

void SeededModel::write(const std::string& fileName, const ModelDesc& model) {
  // Only the tests ignore case; the file keeps the name as given. A name ending in .txt passes
  // both tests, .txt.gz only the first and .bin only the second, while .bin.gz passes neither and
  // becomes compressed binary.
  const std::string lower = Global::toLower(fileName);
  const bool isText = lower.ends_with(".txt") || lower.ends_with(".txt.gz");
  const bool isPlain = lower.ends_with(".txt") || lower.ends_with(".bin");
  const std::string content = serialize(model, isText ? FloatEncoding::TEXT : FloatEncoding::BINARY);
  replaceFile(fileName, isPlain ? content : gzip(content));
}
