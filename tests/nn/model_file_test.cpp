/*
 * Turns models into text or binary files and reads them back into a ModelDesc. Most tests take a
 * small valid model, change its fields, its serialized bytes or the file around them, and expect
 * an equal model or a certain error text. Models are compared by their binary serialization. The
 * agreement of channel counts between layers gets the closest checks, because running a network
 * relies on it, and corrupted models that still parse are run as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "core/digest.h"
#include "core/global.h"
#include "nn/backend/nn_backend.h"
#include "nn/model_reader.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/network_row.h"
#include "support/seeded_model.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;

const std::string NOT_BINARY =
    ": could not read float weights. Invalid model - perhaps you are trying to load a .txt.gz model as a .bin.gz "
    "model?";
const std::string NOT_TEXT =
    ": could not read float weights. Invalid model - perhaps you are trying to load a .bin.gz model as a .txt.gz "
    "model?";
const std::string TOO_FEW_FLOATS = ": did not find the expected number of floats in binary float block";
const std::string NOT_FINITE = ": Nan or infinite neural net weight or parameter";

// A version 10 model with 22 spatial and 19 global inputs, a plain residual block and then a
// global pooling one. The 3 trunk and 2 head channels are the counts quoted in the messages
// expected further down.
ModelDesc smallModel() {
  return SeededModel::make({.numChannels = 3, .numHeadChannels = 2, .seed = "net"});
}

std::string binaryOf(const ModelDesc& model) {
  return SeededModel::serialize(model, FloatEncoding::BINARY);
}

std::string textOf(const ModelDesc& model) {
  return SeededModel::serialize(model, FloatEncoding::TEXT);
}

// When parsing succeeds the result is the text (nothing was thrown), so comparing it with an
// expected message fails then too.
std::string parseError(std::string_view content, FloatEncoding encoding = FloatEncoding::TEXT) {
  return errorOf([&] { ModelDesc::parse(content, encoding); });
}

// The loader's complaint, without the prefix that names the file.
std::string loadError(const std::string& path, const std::string& sha256 = "") {
  return Global::chopPrefix(errorOf([&] { ModelDesc::loadModelFile(path, sha256); }),
                            "Error loading or parsing model file " + path + ": ");
}

// A model written by hand, so that the reader and the seeded writer cannot share a misunderstanding of the order.
TEST(ModelFile, ReadsTheFieldsInTheFilesOrder) {
  // Version 6 with a single block. Neighbouring layers hold different numbers, so one read out of
  // turn would show up.
  std::string text = "hand 6 13 12\ntrunk 1 1 2 1 1 1\nfirst 1 1 13 1 1 1  1 2 3 4 5 6 7 8 9 10 11 12 13\n";
  text += R"(global 12 1  1 2 3 4 5 6 7 8 9 10 11 12
      ordinary_block block
        pre 1 0.5 1 1  1 2 3 4  preRelu
        regular 3 1 1 2 4 5  11 12  21 22  31 32
        mid 2 1e-20 0 0  1 2  3 4  midRelu
        final 1 3 2 1 1 1  11 12  21 22  31 32
      tip 1 0.5 0 1  1 2 3  tipRelu
      policy  p1 1 1 1 1 1 1 1  g1 1 1 1 1 1 1 2  g1BN 1 1 0 0 3 4 g1Relu  toBias 3 1 5 6 7  p1BN 1 1 0 0 8 9 p1Relu
        p2 1 1 1 1 1 1 10  toPass 3 1 11 12 13
      value  v1 1 1 1 1 1 1 1  v1BN 1 1 0 0 2 3 v1Relu  v2 3 1 4 5 6  v2Bias 1 7 v2Relu  v3 1 3 8 9 10  v3Bias 3 11 12 13
        sv3 1 2 14 15  sv3Bias 2 16 17  owner 1 1 1 1 1 1 18 and whatever follows)";
  const ModelDesc model = ModelDesc::parse(text, FloatEncoding::TEXT);

  const auto& block = std::get<ResidualBlockDesc>(model.trunk.blocks.at(0));
  EXPECT_THAT((std::vector{block.preBN.mean[0], block.preBN.variance[0], block.preBN.scale[0], block.preBN.bias[0]}),
              ElementsAre(1, 2, 3, 4));
  const ConvLayerDesc& conv = block.regularConv;
  EXPECT_THAT((std::vector{conv.convYSize, conv.convXSize, conv.dilationY, conv.dilationX}), ElementsAre(3, 1, 4, 5));
  // The file runs through row, column, input, output, with the output fastest; memory has output,
  // input, row, column. With 3 rows and 2 outputs, 11 12 21 22 31 32 becomes 11 21 31 for the
  // first output and 12 22 32 for the second. finalConv has 3 columns and 2 inputs and comes out
  // the same.
  EXPECT_THAT(conv.weights, ElementsAre(11, 21, 31, 12, 22, 32));
  EXPECT_THAT(block.finalConv.weights, ElementsAre(11, 21, 31, 12, 22, 32));
  // Both flags of mid are 0, so the file gives no scale or bias and they are filled with 1 and 0.
  // tip leaves out only the scale, which makes its third number the bias.
  EXPECT_THAT(block.midBN.scale, ElementsAre(1, 1));
  EXPECT_THAT(block.midBN.bias, ElementsAre(0, 0));
  EXPECT_THAT(model.trunk.trunkTipBN.bias, ElementsAre(3));
  EXPECT_THAT(model.policyHead.g1Conv.weights, ElementsAre(2));
  EXPECT_THAT(model.policyHead.gpoolToPassMul.weights, ElementsAre(11, 12, 13));
  EXPECT_THAT(model.valueHead.sv3Bias.weights, ElementsAre(16, 17));
  EXPECT_THAT(model.valueHead.vOwnershipConv.weights, ElementsAre(18));
}

TEST(ModelFile, EveryFormGivesBackTheSameModel) {
  const TempDir dir;
  const ModelDesc model = smallModel();
  for (const char* name : {"m.txt", "m.bin", "m.txt.gz", "m.bin.gz", "m.gz", "M.TXT", "m.Bin.GZ"}) {
    SeededModel::write(dir.path(name), model);
    EXPECT_TRUE(binaryOf(NNBackend::loadModelFile(dir.path(name), "")->desc) == binaryOf(model)) << name;
  }
  // Text behind a bare .gz, padded to end just before, at and after the edge of an inflated piece.
  for (const size_t size : {262143, 262144, 262145}) {
    const std::string text = textOf(model);
    // The spaces go in front, where the text reader skips them. The text must be shorter than
    // 262143 bytes, or the subtraction would wrap.
    const std::string path = dir.write("text.gz", SeededModel::gzip(std::string(size - text.size(), ' ') + text));
    EXPECT_TRUE(binaryOf(ModelDesc::loadModelFile(path, "")) == binaryOf(model)) << size;
  }
}

TEST(ModelFile, SaysWhatIsWrongWithAFile) {
  const TempDir dir;
  const std::string text = SeededModel::gzip(textOf(smallModel()));
  const std::string binary = SeededModel::gzip(binaryOf(smallModel()));
  const std::string cannotOpen = "Could not open file - does not exist or invalid permissions?";
  std::filesystem::create_directory(dir.path("directory.bin"));

  EXPECT_EQ(loadError(dir.path("absent.bin")), cannotOpen);
  EXPECT_EQ(loadError(dir.path("directory.bin")), cannotOpen);
  EXPECT_THAT(loadError(dir.write("m.zip", binary)), testing::StartsWith("Model file should end with .txt, .bin,"));
  EXPECT_EQ(loadError(dir.write("m.bin.gz", text)), "initialConv" + NOT_BINARY);
  EXPECT_EQ(loadError(dir.write("m.txt.gz", binary)), "initialConv" + NOT_TEXT);
  EXPECT_EQ(loadError(dir.write("m.gz", binary.substr(0, binary.size() - 1))),
            "Error while ungzipping file, reached unexpected end of input");
  EXPECT_EQ(loadError(dir.write("m.gz", "")), "Error while ungzipping file, reached unexpected end of input");
  EXPECT_EQ(loadError(dir.write("m.gz", "plain text")),
            "Error while ungzipping file, Z_DATA_ERROR. Invalid model file?");
  // 64 MiB of zeros take 64 KiB.
  EXPECT_EQ(loadError(dir.write("m.bin.gz", SeededModel::gzip(std::string((size_t{64} << 20) + 1, '\0')))),
            "Error while ungzipping file, it inflates to more than 64 times its size. Invalid model file?");
  // 200 bytes are too few for initialConv, whose 22 inputs and 3 outputs call for at least 66
  // floats, or 264 bytes. A bare .gz is tried as text, then as binary, and both errors are
  // reported.
  EXPECT_EQ(loadError(dir.write("m.gz", SeededModel::gzip(binaryOf(smallModel()).substr(0, 200)))),
            "Could neither parse .gz model as .txt.gz model nor as .bin.gz model, errors were:\ninitialConv" +
                NOT_TEXT + "\ninitialConv" + TOO_FEW_FLOATS);
}

TEST(ModelFile, ChecksTheDigestOfTheFileAsStored) {
  const TempDir dir;
  const std::string stored = SeededModel::gzip(binaryOf(smallModel()));
  const std::string path = dir.write("m.bin.gz", stored);
  // Taken over the compressed bytes on disk, not the inflated model. The expected digest may be
  // given in upper case.
  const std::string digest = Sha2::sha256Hex(stored);
  EXPECT_EQ(ModelDesc::loadModelFile(path, Global::toUpper(digest)).name, "net");
  EXPECT_EQ(loadError(path, "ABC"),
            "Model file " + path + " sha256 was " + digest + " which does not match the expected sha256 ABC");
}

TEST(ModelFile, FloatBlocks) {
  const auto read = [](const std::string& content, FloatEncoding encoding, std::initializer_list<int> extents) {
    return ModelReader(content, encoding).readFloatBlock(extents, "layer");
  };
  const auto errorIn = [&](const std::string& content, FloatEncoding encoding, std::initializer_list<int> extents) {
    return Global::chopPrefix(errorOf([&] { read(content, encoding, extents); }), "layer");
  };
  using enum FloatEncoding;
  // A token counts as far as it is a number, so 0.5abc is 0.5, and hexadecimal is accepted. 1e-60
  // is too small for a float and becomes 0, whereas 1e39 below exceeds the float maximum of about
  // 3.4e38 and is refused.
  EXPECT_THAT(read("0.5abc +2 -1e1\n0x10 1e-60", TEXT, {5}), ElementsAre(0.5, 2, -10, 16, 0));
  EXPECT_THAT(read("1 2", TEXT, {2}), ElementsAre(1, 2));
  EXPECT_EQ(errorIn("1 abc 3", TEXT, {3}), NOT_TEXT);
  for (const char* token : {"nan", "-inf", "1e39"}) EXPECT_EQ(errorIn(token, TEXT, {1}), NOT_FINITE) << token;

  // 1.0f is 0x3f800000, stored low byte first. The length is given because the literal starts with
  // zero bytes, which would otherwise end it.
  const std::string one("\x00\x00\x80\x3f", 4);
  // Up to 100 bytes may stand before the marker; the next line shows that 101 are refused.
  EXPECT_THAT(read(std::string(100, 'x') + "@BIN@" + one, BINARY, {1}), ElementsAre(1));
  EXPECT_EQ(errorIn(std::string(101, 'x') + "@BIN@" + one, BINARY, {1}), NOT_BINARY);
  EXPECT_EQ(errorIn("@BIX@" + one, BINARY, {1}), ": did not find expected header for binary float block");
  EXPECT_EQ(errorIn("@BIN@\xff\xff\xff\xff", BINARY, {1}), NOT_FINITE);

  // Too large to allocate, and large enough to wrap around to nothing.
  for (const int extent : {999, 1 << 16, std::numeric_limits<int>::max()}) {
    // 999^4 is about 10^12 floats, or 4 * 10^12 bytes. (2^16)^4 is 2^64, which wraps to 0 in 64
    // bits, so an unchecked product would ask for no floats and succeed.
    EXPECT_EQ(errorIn("@BIN@" + one, BINARY, {extent, extent, extent, extent}), TOO_FEW_FLOATS);
    EXPECT_EQ(errorIn("1 2 3", TEXT, {extent, extent, extent, extent}), NOT_TEXT);
  }
}

TEST(ModelFile, RefusesBadHeaders) {
  const std::string trunk = "net 10 22 19 trunk 1 96 96 64 32 32 ";
  // Parsing stops at the first bad item, so nothing valid has to follow it. Given a dilation of 0
  // and an even filter size, the dilation is reported. The last case gets by with 1 input channel
  // at version 10, as the version's feature counts are compared only after the blocks are read.
  const std::pair<std::string, std::string> cases[] = {
      {"(;GM[1])", "Is this a valid model file? You probably specified the wrong file."},
      {"net -1", "you probably specified the wrong file. Supposed model version: -1"},
      {"net 2", "extremely old version of Quorin and is no longer supported by the engine. Model version: 2"},
      {"net 11", "Obtain a newer Quorin at the project's README. Model version: 11"},
      {"net 10 x", "net: model failed to parse numInputChannels"},
      {"net 10 22 0", "net: model numInputGlobalChannels must be positive"},
      {"net 10 22 19 trunk 0 1 2 1 1 1", "trunk: trunk num blocks must be positive"},
      {"net 10 22 19 trunk 1 1 2 1 1 0", "trunk: all numbers of channels must be positive"},
      {"net 10 22 19 trunk 1 1 2 2147483647 2147483647 1", "midNumChannels != regularNumChannels + dilatedNumChannels"},
      {trunk + "conv 3 3 22", "conv: convlayer failed to parse sizes and channels and dilations"},
      {trunk + "conv 0 3 22 96 1 1", "conv: convolution filter sizes must be positive"},
      {trunk + "conv 3 3 22 -96 1 1", "conv: number of in and out channels must be positive"},
      {trunk + "conv 2 3 22 96 0 1", "conv: dilation factors must be positive"},
      {trunk + "conv 2 3 22 96 1 1", "conv: convolution filter sizes must be odd, found even sizes"},
      {"net 10 1 1 trunk 1 1 2 1 1 1 conv 1 1 1 1 1 1 0 mul 1 1 0 ordinary",
       "trunk: found unknown block kind: ordinary"},
  };
  for (const auto& [content, ending] : cases) EXPECT_THAT(parseError(content), EndsWith(ending));
}

// Gives a layer other channel counts, and as many weights as they call for.
void resize(ConvLayerDesc& conv, int numIn, int numOut) {
  conv.inChannels = numIn;
  conv.outChannels = numOut;
  conv.weights.resize(static_cast<size_t>(conv.convYSize) * conv.convXSize * numIn * numOut);
}

void resize(MatMulLayerDesc& mul, int numIn, int numOut) {
  mul = {mul.name, numIn, numOut, std::vector<float>(static_cast<size_t>(numIn * numOut))};
}

GlobalPoolingResidualBlockDesc& poolingBlockOf(ModelDesc& model) {
  return std::get<GlobalPoolingResidualBlockDesc>(model.trunk.blocks[1]);
}

// Replaces the global pooling block by a dilated one made of layers already in the model;
// poolingBlockOf throws from then on. The mid normalization has 3 channels and the regular
// convolution gives 2, so 1 dilated channel fits and 2 do not.
void makeLastBlockDilated(ModelDesc& model, int numDilatedChannels) {
  const auto ordinary = std::get<ResidualBlockDesc>(model.trunk.blocks[0]);
  const GlobalPoolingResidualBlockDesc pooling = poolingBlockOf(model);
  DilatedResidualBlockDesc block{"dilated",         ordinary.preBN, "relu", pooling.regularConv,
                                 pooling.gpoolConv, ordinary.midBN, "relu", ordinary.finalConv};
  resize(block.dilatedConv, 3, numDilatedChannels);
  model.trunk.blocks[1] = block;
}

TEST(ModelFile, NamesTheLayersThatDisagree) {
  // The case that throws nothing shows that the dilated block is valid in itself, so the failure
  // after it comes from the count alone. The last two change header and layer together, so these
  // agree and only the model version contradicts them.
  const std::pair<std::function<void(ModelDesc&)>, std::string> cases[] = {
      {[](ModelDesc& m) { m.trunk.trunkTipBN.epsilon = 0; }, "trunkTipBN: epsilon (0) <= 0"},
      {[](ModelDesc& m) { resize(m.trunk.initialConv, 22, 4); },
       "trunk: initialConv initialConv.outChannels (4) != trunkNumChannels (3)"},
      {[](ModelDesc& m) { resize(poolingBlockOf(m).gpoolToBiasMul, 2, 2); },
       "block2: gpoolBN.numChannels * 3 (3) != gpoolToBiasMul.inChannels (2)"},
      {[](ModelDesc& m) { resize(poolingBlockOf(m).finalConv, 2, 4); },
       "trunk: block2 finalConv.outChannels (4) != trunkNumChannels (3)"},
      {[](ModelDesc& m) { makeLastBlockDilated(m, 1); }, "(nothing was thrown)"},
      {[](ModelDesc& m) { makeLastBlockDilated(m, 2); },
       "dilated: midBN.numChannels (3) != regularConv.outChannels (2) + dilatedConv.outChannels (2)"},
      {[](ModelDesc& m) { resize(m.policyHead.gpoolToPassMul, 5, 1); },
       "policyHead: gpoolToPassMul.inChannels (5) != g1BN.numChannels*3 (6)"},
      {[](ModelDesc& m) { m.version = 8; }, "valueHead: sv3Mul.outChannels (6) != 4"},
      {[](ModelDesc& m) { resize(m.valueHead.v1Conv, 4, 2); },
       "net: trunk.trunkNumChannels (3) != valueHead.v1Conv.inChannels (4)"},
      {[](ModelDesc& m) { resize(m.trunk.initialConv, m.numInputChannels = 13, 3); },
       "net: numInputChannels (13) != spatial features of model version 10 (22)"},
      {[](ModelDesc& m) { resize(m.trunk.initialMatMul, m.numInputGlobalChannels = 20, 3); },
       "net: numInputGlobalChannels (20) != global features of model version 10 (19)"},
  };
  for (const auto& [change, message] : cases) {
    ModelDesc model = smallModel();
    change(model);
    EXPECT_EQ(parseError(textOf(model)), message);
  }
}

// The backend trusts the counts, so a single check that went missing would let it overrun a buffer.
TEST(ModelFile, NoLayerCanChangeItsChannelsAlone) {
  ModelDesc model = smallModel();
  auto& ordinary = std::get<ResidualBlockDesc>(model.trunk.blocks[0]);
  GlobalPoolingResidualBlockDesc& pooling = poolingBlockOf(model);
  PolicyHeadDesc& policy = model.policyHead;
  ValueHeadDesc& value = model.valueHead;
  // Tries one more output (extraIn 0: in + 0, out + 1), then one more input (extraIn 1: in + 1,
  // out + 0). Counts come from the copy, so changes do not add up, and the layer is restored to
  // leave a valid model for the next.
  const auto expectRefused = [&model](auto& layer) {
    const auto original = layer;
    for (const int extraIn : {0, 1}) {
      resize(layer, original.inChannels + extraIn, original.outChannels + 1 - extraIn);
      EXPECT_THAT(parseError(binaryOf(model), FloatEncoding::BINARY), testing::HasSubstr(" != ")) << layer.name;
    }
    layer = original;
  };
  // The layers have two types, so a fold over the comma calls expectRefused for each. A layer
  // missing from the list goes untested.
  [&](auto&... layers) { (expectRefused(layers), ...); }(
      model.trunk.initialConv, model.trunk.initialMatMul, ordinary.regularConv, ordinary.finalConv, pooling.regularConv,
      pooling.gpoolConv, pooling.gpoolToBiasMul, pooling.finalConv, policy.p1Conv, policy.g1Conv, policy.gpoolToBiasMul,
      policy.p2Conv, policy.gpoolToPassMul, value.v1Conv, value.v2Mul, value.v3Mul, value.sv3Mul, value.vOwnershipConv);
}

TEST(ModelFile, EveryTruncationIsAnError) {
  const std::string binary = binaryOf(smallModel());
  // Only the last line end can be spared.
  for (size_t size = 0; size + 1 < binary.size(); size += size < 200 || size > 6500 ? 1 : 97) {
    // Every length below 200 and above 6500 is tried, and steps of 97 in between. 97 leaves 1 when
    // divided by 4, so successive cuts within a float block fall on different bytes of a float.
    EXPECT_THROW(ModelDesc::parse(binary.substr(0, size), FloatEncoding::BINARY), StringError) << size;
  }
}

TEST(ModelFile, ACorruptedModelIsRefusedOrRuns) {
  Rand rand("corruption");
  int numRefused = 0;
  constexpr int NUM_TRIALS = 600;
  const std::string intact = binaryOf(smallModel());
  for (int trial = 0; trial < NUM_TRIALS; trial++) {
    std::string content = intact;
    // Most of the file is weights, so aim at the digits of the counts.
    const size_t digit = content.find_first_of("123456789", rand.nextUInt(content.size() - 20));
    // The set has 14 characters, so the terminating zero is never drawn, but the digit already
    // there can be. The digit found may also be a byte of a weight that happens to look like one.
    content.at(digit) = "0123456789-@ \xff"[rand.nextUInt(14)];
    try {
      // Parsing, building and running all stand inside the try. StringError is the one accepted
      // failure; another exception fails the test.
      const LoadedModel model{ModelDesc::parse(content, FloatEncoding::BINARY)};
      const ComputeContext context(model);
      NetworkRow row(model.desc, 3, 2, rand);
      ComputeHandle(context).getOutput(std::vector{row.view()});
    } catch (const StringError&) {
      numRefused++;
    }
  }
  EXPECT_THAT(numRefused, testing::AllOf(testing::Gt(0), testing::Lt(NUM_TRIALS)));
}

TEST(ModelDesc, SupportedRulesDependOnTheVersion) {
  using enum KoRule;
  const Rules territory{.koRule = SIMPLE, .scoringRule = ScoringRule::TERRITORY, .taxRule = TaxRule::SEKI, .komi = 3};
  Rules territoryWithButton = territory;
  territoryWithButton.hasButton = true;
  // Only what the version lacks is replaced: version 6 gives up simple ko and territory scoring
  // but keeps the komi of 3, and version 8 drops just the button.
  const struct {
    int version;
    Rules desired;
    Rules expected;
  } cases[] = {
      {6, territory, {.koRule = SITUATIONAL, .komi = 3}},
      {6, {.hasButton = true}, {}},
      {3, {.koRule = POSITIONAL}, {.koRule = POSITIONAL}},
      {7, territory, territory},
      {8, territoryWithButton, territory},
      {10, {.koRule = SPIGHT, .hasButton = true}, {.koRule = SITUATIONAL, .hasButton = true}},
  };
  for (const auto& [version, desired, expected] : cases) {
    // Starts as the opposite of the right answer, so the check below fails unless the call sets
    // it.
    bool supported = desired != expected;
    EXPECT_TRUE(ModelDesc{.version = version}.getSupportedRules(desired, supported) == expected) << version;
    EXPECT_EQ(supported, desired == expected) << version;
  }
}

}  // namespace
