// Reads a line of a start-position or hint-position file, and checks that the sample writes back as it was read.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Board::initHash();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::rejectionAllowed([&] { Fuzz::requireRoundTrip(Sgf::PositionSample::ofJsonLine(Fuzz::textOf(data, size))); });
  return 0;
}
