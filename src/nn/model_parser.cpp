/*
 * Parses the content of a model file into a ModelDesc and rejects it at the first inconsistency.
 * ModelDesc::parse drives one ModelReader front to back, so the order of the calls is the layout
 * of the file. The readLayer overloads check each layer by itself, the block and head readers
 * check that their layers fit each other, and checkPartsFit finally compares the parts with one
 * another and with the model version. Channel counts travel through these checks as Count values,
 * which carry the label used in messages. Failures surface as StringError, so a caller never
 * receives a half-filled description.
 */
#include <cstdint>
#include <string>
#include <utility>

#include "core/errors.h"
#include "core/global.h"
#include "nn/model_desc.h"
#include "nn/model_reader.h"
#include "nn/model_version.h"

namespace {

constexpr int POOLED_FEATURES_PER_CHANNEL = 3;

// The complaint is built by the caller even when the condition holds, so it must be computable in
// either case.
void require(bool holds, const std::string& name, const std::string& complaint) {
  if (!holds) throw StringError(name + ": " + complaint);
}

// A channel count, and how messages refer to it.
struct Count {
  std::string label;
  // Wider than the int fields it is filled from, so that tripled counts and sums of two counts
  // cannot overflow.
  int64_t value;

  std::string text() const { return label + " (" + std::to_string(value) + ")"; }
};

// The role is the member's name as messages should show it. The layer may be of any type with an
// inChannels field, so convolutions and matrix products share this helper.
Count inputsOf(const std::string& role, const auto& layer) {
  return {role + ".inChannels", layer.inChannels};
}

Count outputsOf(const std::string& role, const auto& layer) {
  return {role + ".outChannels", layer.outChannels};
}

Count channelsOf(const std::string& role, const auto& layer) {
  return {role + ".numChannels", layer.numChannels};
}

// Pooling turns each channel into several features, so a layer of 32 channels must feed a matrix
// with 96 inputs. The label comes from the caller and already spells out the factor 3, so a change
// of the constant has to reach those labels too.
Count pooledFeaturesOf(const std::string& label, const BatchNormLayerDesc& layer) {
  return {label, int64_t{POOLED_FEATURES_PER_CHANNEL} * layer.numChannels};
}

// A mismatch reads like "block1: midBN.numChannels (64) != regularConv.outChannels (96)", after
// the name of the part at fault.
void requireEqual(const std::string& name, const Count& left, const Count& right) {
  require(left.value == right.value, name, left.text() + " != " + right.text());
}

void requireEqual(const std::string& name, const Count& count, int expected) {
  require(count.value == expected, name, count.text() + " != " + std::to_string(expected));
}

// Moves the weights from the file's [y][x][in][out] to [out][in][y][x]. Both layouts walk y and x
// in the same order, so the two are treated as one index, the tap. The input must hold exactly
// taps * in * out values, since every one of them is visited once.
std::vector<float> reorderConvWeights(const ConvLayerDesc& conv, const std::vector<float>& inFileOrder) {
  const size_t numTaps = static_cast<size_t>(conv.convYSize) * static_cast<size_t>(conv.convXSize);
  const auto numIn = static_cast<size_t>(conv.inChannels);
  const auto numOut = static_cast<size_t>(conv.outChannels);
  std::vector<float> weights(inFileOrder.size());
  for (size_t in = 0; in < numIn; in++) {
    for (size_t out = 0; out < numOut; out++) {
      for (size_t tap = 0; tap < numTaps; tap++) {
        // With a 3x3 filter, 2 inputs and 4 outputs, tap 5 of input 1 and output 2 moves from (5 *
        // 2 + 1) * 4 + 2 = 46 to (2 * 2 + 1) * 9 + 5 = 50.
        weights[(out * numIn + in) * numTaps + tap] = inFileOrder[(tap * numIn + in) * numOut + out];
      }
    }
  }
  return weights;
}

// An activation. If it is missing, the layer after it reports the failure.
void readLayer(ModelReader& reader, std::string& activation) {
  reader.read(activation);
}

void readLayer(ModelReader& reader, ConvLayerDesc& conv) {
  // The arguments stand in file order, with y ahead of x. The name comes first so that the
  // complaints below can use it.
  const bool parsed = reader.read(conv.name, conv.convYSize, conv.convXSize, conv.inChannels, conv.outChannels,
                                  conv.dilationY, conv.dilationX);
  require(parsed, conv.name, "convlayer failed to parse sizes and channels and dilations");
  // The sizes have to pass these checks before the block of weights is read, because its
  // dimensions, and the indices used for reordering, are made from them.
  require(conv.convXSize > 0 && conv.convYSize > 0, conv.name, "convolution filter sizes must be positive");
  require(conv.inChannels > 0 && conv.outChannels > 0, conv.name, "number of in and out channels must be positive");
  require(conv.dilationX > 0 && conv.dilationY > 0, conv.name, "dilation factors must be positive");
  // An odd size has a centre tap with equally many on either side, for example two each for size
  // 5.
  require(conv.convXSize % 2 == 1 && conv.convYSize % 2 == 1, conv.name,
          "convolution filter sizes must be odd, found even sizes");
  conv.weights = reorderConvWeights(
      conv, reader.readFloatBlock({conv.convYSize, conv.convXSize, conv.inChannels, conv.outChannels}, conv.name));
}

void readLayer(ModelReader& reader, BatchNormLayerDesc& norm) {
  const bool parsed = reader.read(norm.name, norm.numChannels, norm.epsilon, norm.hasScale, norm.hasBias);
  require(parsed, norm.name, "bnlayer failed to parse num channels and epsilon and hasScale and hasBias");
  require(norm.numChannels >= 1, norm.name, "numChannels (" + std::to_string(norm.numChannels) + ") < 1");
  require(norm.epsilon > 0.0f, norm.name, "epsilon (" + Global::floatToString(norm.epsilon) + ") <= 0");

  const auto readBlock = [&] { return reader.readFloatBlock({norm.numChannels}, norm.name); };
  norm.mean = readBlock();
  norm.variance = readBlock();
  norm.scale = norm.hasScale ? readBlock() : std::vector<float>(norm.mean.size(), 1.0f);
  norm.bias = norm.hasBias ? readBlock() : std::vector<float>(norm.mean.size(), 0.0f);
}

void readLayer(ModelReader& reader, MatMulLayerDesc& mul) {
  const bool parsed = reader.read(mul.name, mul.inChannels, mul.outChannels);
  require(parsed, mul.name, "matmullayer failed to parse num channels");
  require(mul.inChannels > 0 && mul.outChannels > 0, mul.name, "number of in and out channels must be positive");
  // Unlike those of a convolution, these weights are kept in the order of the file.
  mul.weights = reader.readFloatBlock({mul.inChannels, mul.outChannels}, mul.name);
}

void readLayer(ModelReader& reader, MatBiasLayerDesc& bias) {
  const bool parsed = reader.read(bias.name, bias.numChannels);
  require(parsed, bias.name, "matbiaslayer failed to parse num channels");
  require(bias.numChannels > 0, bias.name, "number of channels must be positive");
  bias.weights = reader.readFloatBlock({bias.numChannels}, bias.name);
}

// A name, then the layers in the order given.
void readNamedLayers(ModelReader& reader, const std::string& kind, std::string& name, auto&... layers) {
  // The type of each argument picks its readLayer overload, a plain string being an activation.
  // The fold over the comma operator runs from left to right, so callers must list the members as
  // the file does. Checks between layers can only follow once all of them are read.
  const bool parsed = reader.read(name);
  require(parsed, name, kind + " failed to parse name");
  (readLayer(reader, layers), ...);
}

// The trunk reports a mismatch with one of its members under both names.
void requireFitsTrunk(const TrunkDesc& trunk, const std::string& member, const Count& count, const Count& expected) {
  // With a trunk named "trunk" this gives "trunk: block1 preBN.numChannels (64) !=
  // trunkNumChannels (96)".
  requireEqual(trunk.name, {member + " " + count.label, count.value}, expected);
}

Count widthOf(const TrunkDesc& trunk) {
  return {"trunkNumChannels", trunk.trunkNumChannels};
}

// First the layers are matched with each other, then with the trunk. Both ends must have the
// trunk's width, because a residual block adds its result to its input.
ResidualBlockDesc readOrdinaryBlock(ModelReader& reader, const TrunkDesc& trunk) {
  ResidualBlockDesc block;
  readNamedLayers(reader, "res block", block.name, block.preBN, block.preActivation, block.regularConv, block.midBN,
                  block.midActivation, block.finalConv);
  const Count pre = channelsOf("preBN", block.preBN);
  const Count regular = outputsOf("regularConv", block.regularConv);
  const Count mid = channelsOf("midBN", block.midBN);
  requireEqual(block.name, pre, inputsOf("regularConv", block.regularConv));
  requireEqual(block.name, mid, regular);
  requireEqual(block.name, mid, inputsOf("finalConv", block.finalConv));

  requireFitsTrunk(trunk, block.name, pre, widthOf(trunk));
  // The regular convolution here fills the whole middle width, not just the regular share: with 64
  // regular and 32 dilated channels it must have 96 outputs.
  requireFitsTrunk(trunk, block.name, regular, {"regularNumChannels+dilatedNumChannels", trunk.midNumChannels});
  requireFitsTrunk(trunk, block.name, outputsOf("finalConv", block.finalConv), widthOf(trunk));
  return block;
}

// Both convolutions take the output of preBN, and midBN covers their outputs side by side.
DilatedResidualBlockDesc readDilatedBlock(ModelReader& reader, const TrunkDesc& trunk) {
  DilatedResidualBlockDesc block;
  readNamedLayers(reader, "dilated res block", block.name, block.preBN, block.preActivation, block.regularConv,
                  block.dilatedConv, block.midBN, block.midActivation, block.finalConv);
  const Count pre = channelsOf("preBN", block.preBN);
  const Count regular = outputsOf("regularConv", block.regularConv);
  const Count dilated = outputsOf("dilatedConv", block.dilatedConv);
  const Count mid = channelsOf("midBN", block.midBN);
  requireEqual(block.name, pre, inputsOf("regularConv", block.regularConv));
  requireEqual(block.name, pre, inputsOf("dilatedConv", block.dilatedConv));
  // For example 64 regular and 32 dilated channels need a midBN of 96. The sum is taken in 64
  // bits, so huge counts cannot wrap around to a match.
  require(mid.value == regular.value + dilated.value, block.name,
          mid.text() + " != " + regular.text() + " + " + dilated.text());
  requireEqual(block.name, mid, inputsOf("finalConv", block.finalConv));

  requireFitsTrunk(trunk, block.name, pre, widthOf(trunk));
  requireFitsTrunk(trunk, block.name, regular, {"regularNumChannels", trunk.regularNumChannels});
  requireFitsTrunk(trunk, block.name, dilated, {"dilatedNumChannels", trunk.dilatedNumChannels});
  requireFitsTrunk(trunk, block.name, outputsOf("finalConv", block.finalConv), widthOf(trunk));
  return block;
}

// The pooling branch turns gpoolConv's channels into one bias for each regular channel. With 32
// pooled and 64 regular channels, gpoolToBiasMul maps 96 features to 64 outputs. The middle is
// therefore only as wide as the regular convolution, not midNumChannels as in an ordinary block.
GlobalPoolingResidualBlockDesc readPoolingBlock(ModelReader& reader, const TrunkDesc& trunk) {
  GlobalPoolingResidualBlockDesc block;
  readNamedLayers(reader, "gpool res block", block.name, block.preBN, block.preActivation, block.regularConv,
                  block.gpoolConv, block.gpoolBN, block.gpoolActivation, block.gpoolToBiasMul, block.midBN,
                  block.midActivation, block.finalConv);
  const Count pre = channelsOf("preBN", block.preBN);
  const Count regular = outputsOf("regularConv", block.regularConv);
  const Count pooled = outputsOf("gpoolConv", block.gpoolConv);
  const Count mid = channelsOf("midBN", block.midBN);
  requireEqual(block.name, pre, inputsOf("regularConv", block.regularConv));
  requireEqual(block.name, pre, inputsOf("gpoolConv", block.gpoolConv));
  requireEqual(block.name, channelsOf("gpoolBN", block.gpoolBN), pooled);
  requireEqual(block.name, pooledFeaturesOf("gpoolBN.numChannels * 3", block.gpoolBN),
               inputsOf("gpoolToBiasMul", block.gpoolToBiasMul));
  requireEqual(block.name, mid, regular);
  requireEqual(block.name, mid, outputsOf("gpoolToBiasMul", block.gpoolToBiasMul));
  requireEqual(block.name, mid, inputsOf("finalConv", block.finalConv));

  requireFitsTrunk(trunk, block.name, pre, widthOf(trunk));
  requireFitsTrunk(trunk, block.name, regular, {"regularNumChannels", trunk.regularNumChannels});
  requireFitsTrunk(trunk, block.name, pooled, {"gpoolNumChannels", trunk.gpoolNumChannels});
  requireFitsTrunk(trunk, block.name, outputsOf("finalConv", block.finalConv), widthOf(trunk));
  return block;
}

// The kind is a word ahead of the block's own name, so failures here can only name the trunk. A
// new kind needs a branch here and an alternative in BlockDesc.
BlockDesc readBlock(ModelReader& reader, const TrunkDesc& trunk) {
  std::string kind;
  require(reader.read(kind), trunk.name, "failed to parse block kind");
  if (kind == "ordinary_block") return readOrdinaryBlock(reader, trunk);
  if (kind == "dilated_block") return readDilatedBlock(reader, trunk);
  if (kind == "gpool_block") return readPoolingBlock(reader, trunk);
  throw StringError(trunk.name + ": found unknown block kind: " + kind);
}

TrunkDesc readTrunk(ModelReader& reader) {
  TrunkDesc trunk;
  int numBlocks = 0;
  const bool parsed = reader.read(trunk.name, numBlocks, trunk.trunkNumChannels, trunk.midNumChannels,
                                  trunk.regularNumChannels, trunk.dilatedNumChannels, trunk.gpoolNumChannels);
  require(parsed, trunk.name, "trunk failed to parse num blocks or various channel parameters");
  require(numBlocks >= 1, trunk.name, "trunk num blocks must be positive");
  // All of these must be positive even if the trunk has no dilated or pooling block that would use
  // them.
  require(trunk.trunkNumChannels > 0 && trunk.midNumChannels > 0 && trunk.regularNumChannels > 0 &&
              trunk.dilatedNumChannels > 0 && trunk.gpoolNumChannels > 0,
          trunk.name, "all numbers of channels must be positive");
  require(trunk.midNumChannels == int64_t{trunk.regularNumChannels} + trunk.dilatedNumChannels, trunk.name,
          "midNumChannels != regularNumChannels + dilatedNumChannels");

  // The layers outside the blocks are checked as soon as they are read, so a mismatch is reported
  // before the blocks are parsed.
  readLayer(reader, trunk.initialConv);
  requireFitsTrunk(trunk, trunk.initialConv.name, outputsOf("initialConv", trunk.initialConv), widthOf(trunk));
  readLayer(reader, trunk.initialMatMul);
  requireFitsTrunk(trunk, trunk.initialMatMul.name, outputsOf("initialMatMul", trunk.initialMatMul), widthOf(trunk));
  // Nothing is reserved from numBlocks, so a count that is far too high ends in a failed read and
  // not in a huge allocation.
  for (int i = 0; i < numBlocks; i++) trunk.blocks.push_back(readBlock(reader, trunk));

  readLayer(reader, trunk.trunkTipBN);
  // No further layer of the trunk would notice a missing activation, so the result is kept and
  // tested here, after the width, whose mismatch is thus reported first.
  const bool hasActivation = reader.read(trunk.trunkTipActivation);
  requireEqual(trunk.name, channelsOf("trunkTipBN", trunk.trunkTipBN), widthOf(trunk));
  require(hasActivation, trunk.name, "trunk istream fail after parsing tip");
  return trunk;
}

// The g1 branch is pooled and used twice: gpoolToBiasMul gives one bias per p1 channel, and
// gpoolToPassMul gives the single pass output. With 32 g1 channels both take 96 inputs. The p1
// branch ends in p2Conv, with a single output channel.
PolicyHeadDesc readPolicyHead(ModelReader& reader) {
  PolicyHeadDesc head;
  readNamedLayers(reader, "policy head", head.name, head.p1Conv, head.g1Conv, head.g1BN, head.g1Activation,
                  head.gpoolToBiasMul, head.p1BN, head.p1Activation, head.p2Conv, head.gpoolToPassMul);
  const Count p1 = channelsOf("p1BN", head.p1BN);
  const Count pooled = pooledFeaturesOf("g1BN.numChannels*3", head.g1BN);
  requireEqual(head.name, outputsOf("p1Conv", head.p1Conv), p1);
  requireEqual(head.name, outputsOf("g1Conv", head.g1Conv), channelsOf("g1BN", head.g1BN));
  requireEqual(head.name, inputsOf("gpoolToBiasMul", head.gpoolToBiasMul), pooled);
  requireEqual(head.name, outputsOf("gpoolToBiasMul", head.gpoolToBiasMul), p1);
  requireEqual(head.name, inputsOf("p2Conv", head.p2Conv), p1);
  requireEqual(head.name, outputsOf("p2Conv", head.p2Conv), 1);
  requireEqual(head.name, inputsOf("gpoolToPassMul", head.gpoolToPassMul), pooled);
  requireEqual(head.name, outputsOf("gpoolToPassMul", head.gpoolToPassMul), 1);
  return head;
}

// Two results fork twice here. The v1 channels go to the pooled v2Mul and, unpooled, to
// vOwnershipConv; the v2 channels go to v3Mul for the value and to sv3Mul for the score. The
// version matters only to the width of the score outputs, such as 4 for version 8.
ValueHeadDesc readValueHead(ModelReader& reader, int version) {
  ValueHeadDesc head;
  readNamedLayers(reader, "value head", head.name, head.v1Conv, head.v1BN, head.v1Activation, head.v2Mul, head.v2Bias,
                  head.v2Activation, head.v3Mul, head.v3Bias, head.sv3Mul, head.sv3Bias, head.vOwnershipConv);
  const Count v1 = outputsOf("v1Conv", head.v1Conv);
  const Count v2 = outputsOf("v2Mul", head.v2Mul);
  requireEqual(head.name, v1, channelsOf("v1BN", head.v1BN));
  requireEqual(head.name, inputsOf("v2Mul", head.v2Mul), pooledFeaturesOf("v1BN.numChannels*3", head.v1BN));
  requireEqual(head.name, v2, channelsOf("v2Bias", head.v2Bias));
  requireEqual(head.name, v2, inputsOf("v3Mul", head.v3Mul));
  requireEqual(head.name, outputsOf("v3Mul", head.v3Mul), ModelDesc::NUM_VALUE_CHANNELS);
  requireEqual(head.name, channelsOf("v3Bias", head.v3Bias), ModelDesc::NUM_VALUE_CHANNELS);
  requireEqual(head.name, inputsOf("sv3Mul", head.sv3Mul), v2);
  requireEqual(head.name, outputsOf("sv3Mul", head.sv3Mul), ModelDesc::numScoreValueChannelsOf(version));
  requireEqual(head.name, channelsOf("sv3Bias", head.sv3Bias), ModelDesc::numScoreValueChannelsOf(version));
  requireEqual(head.name, inputsOf("vOwnershipConv", head.vOwnershipConv), v1);
  requireEqual(head.name, outputsOf("vOwnershipConv", head.vOwnershipConv), 1);
  return head;
}

void checkVersion(int version) {
  const std::string number = std::to_string(version);
  // Negative numbers must be caught first, or they would be reported as an old version.
  if (version < 0) {
    throw StringError(
        "This neural net has an invalid version, you probably specified the wrong file. Supposed model version: " +
        number);
  }
  if (version < NNModelVersion::OLDEST_MODEL_VERSION) {
    throw StringError(
        "This neural net is from an extremely old version of Quorin and is no longer supported by the engine. "
        "Model version: " +
        number);
  }
  if (version > NNModelVersion::LATEST_MODEL_VERSION) {
    throw StringError(
        "This neural net requires a newer Quorin version. Obtain a newer Quorin at the project's README. "
        "Model version: " +
        number);
  }
}

// Runs last because it needs the layers of all parts. The heads both start from the trunk's
// output, so their first convolutions must accept its width.
void checkPartsFit(const ModelDesc& model) {
  const Count spatial{"numInputChannels", model.numInputChannels};
  const Count global{"numInputGlobalChannels", model.numInputGlobalChannels};
  const Count width{"trunk.trunkNumChannels", model.trunk.trunkNumChannels};
  requireEqual(model.name, spatial, inputsOf("trunk.initialConv", model.trunk.initialConv));
  requireEqual(model.name, global, inputsOf("trunk.initialMatMul", model.trunk.initialMatMul));
  requireEqual(model.name, width, inputsOf("policyHead.p1Conv", model.policyHead.p1Conv));
  requireEqual(model.name, width, inputsOf("policyHead.g1Conv", model.policyHead.g1Conv));
  requireEqual(model.name, width, inputsOf("valueHead.v1Conv", model.valueHead.v1Conv));

  // The version alone decides how many features the evaluator supplies.
  const std::string features = " features of model version " + std::to_string(model.version);
  // A file can agree with itself and still be unusable, so its input counts must also match what
  // its version prescribes.
  requireEqual(model.name, spatial, {"spatial" + features, NNModelVersion::numSpatialFeaturesOf(model.version)});
  requireEqual(model.name, global, {"global" + features, NNModelVersion::numGlobalFeaturesOf(model.version)});
}

}  // namespace

ModelDesc ModelDesc::parse(std::string_view content, FloatEncoding encoding) {
  ModelReader reader(content, encoding);
  ModelDesc model;
  if (!reader.read(model.name, model.version)) {
    throw StringError(
        "Model failed to parse name or version. Is this a valid model file? You probably specified the wrong file.");
  }
  // Has to come before the rest is read, as the value head and the feature counts are judged by
  // the version.
  checkVersion(model.version);
  require(reader.read(model.numInputChannels), model.name, "model failed to parse numInputChannels");
  require(model.numInputChannels > 0, model.name, "model numInputChannels must be positive");
  require(reader.read(model.numInputGlobalChannels), model.name, "model failed to parse numInputGlobalChannels");
  require(model.numInputGlobalChannels > 0, model.name, "model numInputGlobalChannels must be positive");

  model.trunk = readTrunk(reader);
  model.policyHead = readPolicyHead(reader);
  model.valueHead = readValueHead(reader, model.version);
  checkPartsFit(model);
  return model;
}
