#pragma once

#include <string>

// The network of a self-check and the layout and precision in which to run it, as the command line gives them.
struct TestModel {
  std::string file;
  bool inputsUseNHWC = true;
  bool useNHWC = true;
  bool useFP16 = false;
};
