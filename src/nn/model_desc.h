#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/rules.h"

// A network as a model file states it. The members of each description are in the file's order; an activation is only
// a name there, and always stands for a ReLU. A description that was read from a file has been checked: counts are
// positive, weights are finite and neighbouring layers agree on their channels. See docs/model-files.md.

struct ConvLayerDesc {
  std::string name{};
  int convYSize = 0;
  int convXSize = 0;
  int inChannels = 0;
  int outChannels = 0;
  int dilationY = 1;
  int dilationX = 1;
  std::vector<float> weights{};  // [out][in][y][x], whereas the file has [y][x][in][out]
};

struct BatchNormLayerDesc {
  std::string name{};
  int numChannels = 0;
  float epsilon = 0.001f;
  bool hasScale = false;
  bool hasBias = false;
  std::vector<float> mean{};
  std::vector<float> variance{};
  std::vector<float> scale{};  // all 1 when the file has none
  std::vector<float> bias{};   // all 0 when the file has none
};

struct MatMulLayerDesc {
  std::string name{};
  int inChannels = 0;
  int outChannels = 0;
  std::vector<float> weights{};  // [in][out]
};

struct MatBiasLayerDesc {
  std::string name{};
  int numChannels = 0;
  std::vector<float> weights{};
};

// "ordinary_block"
struct ResidualBlockDesc {
  std::string name{};
  BatchNormLayerDesc preBN{};
  std::string preActivation{};
  ConvLayerDesc regularConv{};
  BatchNormLayerDesc midBN{};
  std::string midActivation{};
  ConvLayerDesc finalConv{};
};

// "dilated_block". It can be read, but the backend does not run it.
struct DilatedResidualBlockDesc {
  std::string name{};
  BatchNormLayerDesc preBN{};
  std::string preActivation{};
  ConvLayerDesc regularConv{};
  ConvLayerDesc dilatedConv{};
  BatchNormLayerDesc midBN{};
  std::string midActivation{};
  ConvLayerDesc finalConv{};
};

// "gpool_block"
struct GlobalPoolingResidualBlockDesc {
  std::string name{};
  BatchNormLayerDesc preBN{};
  std::string preActivation{};
  ConvLayerDesc regularConv{};
  ConvLayerDesc gpoolConv{};
  BatchNormLayerDesc gpoolBN{};
  std::string gpoolActivation{};
  MatMulLayerDesc gpoolToBiasMul{};
  BatchNormLayerDesc midBN{};
  std::string midActivation{};
  ConvLayerDesc finalConv{};
};

using BlockDesc = std::variant<ResidualBlockDesc, DilatedResidualBlockDesc, GlobalPoolingResidualBlockDesc>;

struct TrunkDesc {
  std::string name{};
  int trunkNumChannels = 0;    // carried between blocks
  int midNumChannels = 0;      // inside an ordinary block; regular + dilated
  int regularNumChannels = 0;  // from the regular convolution of a dilated or pooling block
  int dilatedNumChannels = 0;
  int gpoolNumChannels = 0;
  ConvLayerDesc initialConv{};
  MatMulLayerDesc initialMatMul{};
  std::vector<BlockDesc> blocks{};
  BatchNormLayerDesc trunkTipBN{};
  std::string trunkTipActivation{};
};

struct PolicyHeadDesc {
  std::string name{};
  ConvLayerDesc p1Conv{};
  ConvLayerDesc g1Conv{};
  BatchNormLayerDesc g1BN{};
  std::string g1Activation{};
  MatMulLayerDesc gpoolToBiasMul{};
  BatchNormLayerDesc p1BN{};
  std::string p1Activation{};
  ConvLayerDesc p2Conv{};
  MatMulLayerDesc gpoolToPassMul{};
};

struct ValueHeadDesc {
  std::string name{};
  ConvLayerDesc v1Conv{};
  BatchNormLayerDesc v1BN{};
  std::string v1Activation{};
  MatMulLayerDesc v2Mul{};
  MatBiasLayerDesc v2Bias{};
  std::string v2Activation{};
  MatMulLayerDesc v3Mul{};
  MatBiasLayerDesc v3Bias{};
  MatMulLayerDesc sv3Mul{};
  MatBiasLayerDesc sv3Bias{};
  ConvLayerDesc vOwnershipConv{};
};

// How a model file stores its blocks of weights.
enum class FloatEncoding { TEXT, BINARY };

struct ModelDesc {
  static constexpr int NUM_VALUE_CHANNELS = 3;  // win, loss, no result
  static constexpr int MAX_SCORE_VALUE_CHANNELS = 6;

  // 1 for version 3, 2 up to version 7, 4 for version 8 and 6 from version 9 on.
  static int numScoreValueChannelsOf(int version);

  // Reads the uncompressed content of a model file. Throws StringError at the first fault.
  static ModelDesc parse(std::string_view content, FloatEncoding encoding);

  // Reads a .txt, .bin, .txt.gz, .bin.gz or .gz file. A digest that is not empty must be that of the file as stored.
  // Throws a StringError that names the file.
  static ModelDesc loadModelFile(const std::string& fileName, const std::string& expectedSha256);

  // The nearest rules that this model can play; `supported` tells whether they are the desired ones.
  Rules getSupportedRules(const Rules& desiredRules, bool& supported) const;

  std::string name{};
  int version = -1;
  int numInputChannels = 0;
  int numInputGlobalChannels = 0;
  TrunkDesc trunk{};
  PolicyHeadDesc policyHead{};
  ValueHeadDesc valueHead{};
};
