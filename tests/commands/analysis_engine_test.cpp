#include "commands/analysis/analysis_engine.h"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "core/rand.h"
#include "support/captured_log.h"
#include "support/test_evaluator.h"

namespace {

// Hands out its text, and fails when asked for more.
class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(std::string text) : text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (handedOut_) throw std::runtime_error("input failed");
    handedOut_ = true;
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(text_.front());
  }

 private:
  std::string text_;
  bool handedOut_ = false;
};

// The search of the query is still running when the input fails, and the engine must end it before it goes.
TEST(AnalysisEngine, AFailedInputStopsAndJoinsTheSearchesBeforeItLeaves) {
  const auto evaluator = TestEvaluator::withoutNetwork();
  CapturedLog logger;
  Rand seedRand("engine");
  std::ostringstream out;
  const ConfigParser cfg;
  FailingInput buffer(R"({"id":"a","boardXSize":9,"boardYSize":9,"rules":"chinese","moves":[],"maxVisits":100000000})"
                      "\n");
  std::istream in(&buffer);
  in.exceptions(std::ios::badbit);

  AnalysisSettings settings;
  settings.defaults.analysisPVLen = 1;
  const auto serve = [&] {
    AnalysisEngine engine(settings, cfg, *evaluator, logger, seedRand, out);
    engine.analysisRequestLoop(in);
  };
  EXPECT_THROW(serve(), std::runtime_error);
}

}  // namespace
