// Reads a configuration, changes it by overrides taken from its own first line, and reads every key with every getter.
#include <functional>
#include <limits>
#include <sstream>

#include "core/config_parser.h"
#include "fuzz_support.h"

namespace {

using Getter = std::function<void(const ConfigParser& cfg, const std::string& key)>;

const std::set<std::string> ALLOWED = {"a", "true", "1"};
// Negated as the lower bound, this leaves out the smallest int64_t, which is -MAX_INT64 - 1.
constexpr int64_t MAX_INT64 = std::numeric_limits<int64_t>::max();

// Each entry reads one key in one way and drops the value, since only a crash or an unexpected
// exception matters. The bounded ones have ranges that input can fall inside or outside, so both
// acceptance and rejection can be reached.
const Getter GETTERS[] = {
    [](const ConfigParser& cfg, const std::string& key) { cfg.getString(key); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getString(key, ALLOWED); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getBool(key); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getEnabled(key); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getInt(key); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getInt(key, -5, 5); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getInt64(key, -MAX_INT64, MAX_INT64); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getFloat(key, -1e30f, 1e30f); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getDouble(key, 0.0, 1.0); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getStrings(key); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getStrings(key, ALLOWED); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getBools(key); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getInts(key, -100, 100); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getDoubles(key, -1e300, 1e300); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getStringOr(key, ""); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getBoolOr(key, false); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getEnabledOr(key, EnabledSetting::Auto); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getIntOr(key, 0, 9, 0); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getFloatOr(key, -2.0f, 2.0f, 0.0f); },
    [](const ConfigParser& cfg, const std::string& key) { cfg.getDoubleOr(key, -2.0, 2.0, 0.0); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = Fuzz::textOf(data, size);
  // If the constructor rejects the text, this outer guard ends the run, as there is no cfg to go
  // on with.
  Fuzz::rejectionAllowed([&] {
    std::istringstream in(text);
    ConfigParser cfg(in);
    // Guarded on its own, so that a rejected override still leaves cfg to be aliased and read.
    Fuzz::rejectionAllowed([&] {
      // Without a newline, find gives npos and substr takes the whole text.
      const std::string firstLine = text.substr(0, text.find('\n'));
      cfg.overrideKeys(ConfigParser::parseCommaSeparated(firstLine), {{{"a"}, {"b"}}});
    });
    Fuzz::rejectionAllowed([&] { cfg.applyAlias("alias", "a"); });
    // Const, so the reads below go through const getters alone, and a copy, so that the copy
    // constructor is exercised as well.
    const ConfigParser copy(cfg);
    for (const std::string& key : copy.unusedKeys()) {
      // One guard for each call: if getInt rejects a key's value, getDouble and the other getters
      // after it still read that key.
      for (const Getter& getter : GETTERS) Fuzz::rejectionAllowed([&] { getter(copy, key); });
    }
    std::ostringstream warnings;
    copy.warnUnusedKeys(warnings, nullptr);
  });
  return 0;
}
