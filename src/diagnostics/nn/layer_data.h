#pragma once

#include <string>
#include <variant>
#include <vector>

#include "nn/model_desc.h"

// Tensors are written in NCHW order: batch, channel, row, column.

struct TensorShape {
  int batchSize;
  int numChannels;
  int numRows;
  int numColumns;
};

struct LayerCase {
  std::string name;
  int batchSize;
  int nnXLen;
  int nnYLen;
  std::variant<ConvLayerDesc, BatchNormLayerDesc, ResidualBlockDesc, GlobalPoolingResidualBlockDesc> layer;
  std::vector<float> input;
  std::vector<float> mask{};  // one plane for each batch entry; a convolution has none
  std::vector<float> expected;
};

struct SymmetryCopyCase {
  std::string name;
  TensorShape shape;
  std::vector<float> input;
};

std::vector<LayerCase> makeLayerCases();
std::vector<SymmetryCopyCase> makeSymmetryCopyCases();
