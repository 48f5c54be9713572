// Runs a whole GTP session over strings, with an engine that plays without a network and searches a few visits.
#include <sstream>

#include "commands/gtp/gtp_session.h"
#include "core/config_parser.h"
#include "fuzz_support.h"
#include "nn/score_value.h"

namespace {

const ConfigParser::KeyValues CONFIG = {
    {"rules", "tromp-taylor"},       {"maxVisits", "10"},
    {"numSearchThreads", "1"},       {"lagBuffer", "0"},
    {"allowResignation", "false"},   {"ponderingEnabled", "false"},
    {"nnCacheSizePowerOfTwo", "10"}, {"nnMutexPoolSizePowerOfTwo", "4"},
    {"defaultBoardSize", "9"},       {"forDeterministicTesting", "true"},
};

// Commands that name files, and thread counts that a session may ask for but a fuzzer cannot afford.
bool isAllowed(const std::string& line) {
  for (const char* word : {"loadsgf", "printsgf", "numSearchThreads"}) {
    if (line.find(word) != std::string::npos) return false;
  }
  return true;
}

std::string allowedLines(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (isAllowed(line)) kept += line + "\n";
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Board::initHash();
  ScoreValue::initTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ConfigParser cfg(CONFIG);
  GtpSettings settings;
  settings.nnModelFile = "/dev/null";
  settings.loadRules(cfg);
  settings.loadSearchParams(cfg);
  settings.loadRest(cfg);

  Logger logger;
  std::ostringstream out;
  std::ostringstream err;
  const GtpConsole console = {out, err, logger};
  GtpEngine engine(settings, cfg, console);
  std::istringstream in(allowedLines(Fuzz::textOf(data, size)));
  GtpSession(engine, console).run(in);
  return 0;
}
