// Reads the content of a model file in both of its forms.
#include "fuzz_support.h"
#include "nn/model_desc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content = Fuzz::textOf(data, size);
  for (const FloatEncoding encoding : {FloatEncoding::TEXT, FloatEncoding::BINARY}) {
    Fuzz::rejectionAllowed([&] { ModelDesc::parse(content, encoding); });
  }
  return 0;
}
