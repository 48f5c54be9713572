#pragma once

#include <string>

#include "nn/model_desc.h"

// Networks with seeded weights, scaled so that their outputs are of order one at any depth and width.
namespace SeededModel {

// The default is small enough to search with under a sanitiser.
struct Shape {
  int version = 10;
  int numBlocks = 2;
  int numChannels = 8;      // of the trunk; at least 2
  int poolingInterval = 2;  // every n-th block is a global-pooling block; 0 for none
  int numHeadChannels = 4;
  std::string seed = "seeded";  // the model is named after it, so it must be one word
};

// The networks that the benchmarks measure.
inline const Shape REFERENCE{.numBlocks = 10, .numChannels = 128, .poolingInterval = 0, .numHeadChannels = 32};
inline const Shape TINY{.version = 9, .numBlocks = 2, .numChannels = 16, .numHeadChannels = 8};

ModelDesc make(const Shape& shape = {});

// The uncompressed content of a model file. Both encodings read back as exactly the same floats.
std::string serialize(const ModelDesc& model, FloatEncoding encoding);
std::string gzip(const std::string& content);

// Writes the form that the name's ending asks for: .txt, .bin, .txt.gz, or else compressed binary.
void write(const std::string& fileName, const ModelDesc& model);

}  // namespace SeededModel
