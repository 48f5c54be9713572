/*
 * Loads settings from a file, a stream or a map, lets overrides and aliases change them, and turns
 * them into checked values on demand. Values stay text in keyValues_ until a getter asks: it
 * fetches the text through getString, which records the use, and a ValueReader then parses and
 * checks it. The set-up methods change keyValues_ without a lock, so they must be finished before
 * threads share the object. The const getters still change usedKeys_, which is why that set has a
 * mutex.
 */
#include "core/config_parser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "core/global.h"
#include "core/logger.h"

namespace {

// Ties a type to its name in messages, its parser and its printer. The printer serves just to show
// the bounds in a range error, so a type that is read without bounds can leave it null, as ENABLED
// does.
template <typename T>
struct ValueType {
  const char* name;
  bool (*tryParse)(std::string_view, T&);
  std::string (*toString)(T);
};

constexpr ValueType<bool> BOOL{"bool", Global::tryStringToBool, Global::boolToString};
constexpr ValueType<int> INT{"int", Global::tryStringToInt, Global::intToString};
constexpr ValueType<int64_t> INT64{"int64_t", Global::tryStringToInt64, Global::int64ToString};
constexpr ValueType<float> FLOAT{"float", Global::tryStringToFloat, Global::floatToString};
constexpr ValueType<double> DOUBLE{"double", Global::tryStringToDouble, Global::doubleToString};
constexpr ValueType<EnabledSetting> ENABLED{"bool or auto", EnabledSetting::tryParse, nullptr};

// Turns the texts of one key into values, naming key and file in every error.
struct ValueReader {
  // Both are references, so a reader must not outlive the key and file name it was made from. The
  // getters use it as a temporary within one statement.
  const std::string& key;
  const std::string& fileName;

  [[noreturn]] void fail(const std::string& problem) const { throw IOError(problem + " in config file " + fileName); }

  template <typename T>
  T parse(const ValueType<T>& type, const std::string& text) const {
    T value{};
    if (!type.tryParse(text, value))
      fail("Could not parse '" + Global::quoteInput(text) + "' as " + type.name + " for key '" + key + "'");
    return value;
  }

  template <typename T>
  T parse(const ValueType<T>& type, const std::string& text, T min, T max) const {
    const T value = parse(type, text);
    // Comparisons with nan are false, so the range check below would let it through.
    if (std::isnan(value)) fail("Key '" + key + "' is nan");
    if (value < min || value > max) {
      fail("Key '" + key + "' must be in the range " + type.toString(min) + " to " + type.toString(max));
    }
    return value;
  }

  // Without bounds this picks the plain parse, with two bounds the range-checked one. A single bad
  // element fails the whole list.
  template <typename T, typename... Bounds>
  std::vector<T> parseAll(const ValueType<T>& type, const std::vector<std::string>& texts, Bounds... bounds) const {
    std::vector<T> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) values.push_back(parse(type, text, bounds...));
    return values;
  }

  void requireAllowed(const std::string& text, const std::set<std::string>& allowed) const {
    if (!allowed.contains(text)) fail("Key '" + key + "' must be one of (" + Global::concat(allowed, "|") + ")");
  }
};

// Nothing if the text has no '='.
std::optional<std::pair<std::string, std::string>> splitKeyValue(std::string_view text) {
  // Splits at the first '=', so a value may hold more of them: "a=b=c" gives the key "a" and the
  // value "b=c". An empty key or value is accepted here.
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair(Global::trim(text.substr(0, equals)), Global::trim(text.substr(equals + 1)));
}

}  // namespace

// The members in the initialiser list no longer change once set-up is over, so they need no lock.
// usedKeys_ may be growing under a reader of the source and is copied under the source's mutex.
// From then on the copy records its own uses.
ConfigParser::ConfigParser(const ConfigParser& source)
    : initialized_(source.initialized_),
      fileName_(source.fileName_),
      contents_(source.contents_),
      keyValues_(source.keyValues_) {
  if (!initialized_) throw StringError("Can only copy a ConfigParser which has been initialized.");
  const MutexLock lock(source.usedKeysMutex_);
  usedKeys_ = source.usedKeys_;
}

void ConfigParser::requireUninitialized() const {
  if (initialized_) throw StringError("ConfigParser already initialized, cannot initialize again");
}

void ConfigParser::initialize(const std::string& fileName) {
  requireUninitialized();
  const std::optional<std::string> text = Global::tryReadFile(fileName);
  if (!text) throw IOError("Could not open config file: " + fileName);
  // Set before the text is parsed, so that errors in it can name the file. A parser fed from a
  // stream has an empty name.
  fileName_ = fileName;
  std::istringstream in(*text);
  initialize(in);
}

void ConfigParser::initialize(std::istream& in) {
  requireUninitialized();
  readStreamContent(in);
  // Set last, so that a parser whose input was rejected still counts as uninitialised and can be
  // given another.
  initialized_ = true;
}

// There is no source text here, so getContents stays empty.
void ConfigParser::initialize(const KeyValues& keyValues) {
  requireUninitialized();
  keyValues_ = keyValues;
  initialized_ = true;
}

// Gathers everything in local variables and moves it to the members at the end, so that an error
// half-way leaves contents_ and keyValues_ as they were.
void ConfigParser::readStreamContent(std::istream& in) {
  std::string contents;
  KeyValues keyValues;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); lineNumber++) {
    contents += line + "\n";
    // Without a '#', find returns npos and substr keeps the whole line. A '#' cuts the line
    // wherever it stands, even inside a value: "a=x#1" is read as "a=x".
    const std::string setting = Global::trim(line.substr(0, line.find('#')));
    if (setting.empty()) continue;

    const auto keyValue = splitKeyValue(setting);
    if (!keyValue) {
      throw IOError("Could not parse kv pair, line " + Global::intToString(lineNumber) +
                    " does not have a non-commented '=' in " + fileName_);
    }
    if (!keyValues.insert(*keyValue).second) {
      throw IOError("Key '" + Global::quoteInput(keyValue->first) + "' + was specified multiple times in " + fileName_ +
                    ", you probably didn't mean to do this, please delete one of them");
    }
  }
  // getline stops the loop at the end of the text and on a read error alike. Only bad() tells the
  // second, which would otherwise pass for a shorter config.
  if (in.bad()) throw IOError("Could not open config file: " + fileName_);
  contents_ = std::move(contents);
  keyValues_ = std::move(keyValues);
}

ConfigParser::KeyValues ConfigParser::parseCommaSeparated(const std::string& text) {
  KeyValues keyValues;
  for (const std::string& piece : Global::split(text, ',')) {
    const std::string setting = Global::trim(piece);
    if (setting.empty()) continue;
    const auto keyValue = splitKeyValue(setting);
    if (!keyValue) throw IOError("Could not parse kv pair, could not find '=' in:" + Global::quoteInput(setting));
    // A repeated key takes its last value, so "a=1,a=2" gives 2, whereas readStreamContent rejects
    // repeats.
    keyValues[keyValue->first] = keyValue->second;
  }
  return keyValues;
}

void ConfigParser::overrideKeys(const KeyValues& overrides, const MutexKeySets& mutexKeySets) {
  // Naming a key is enough to displace the other set, even if the override gives it an empty
  // value.
  const auto displace = [&](const std::set<std::string>& named, const std::set<std::string>& displaced) {
    if (std::none_of(named.begin(), named.end(), [&](const std::string& key) { return overrides.contains(key); }))
      return;
    for (const std::string& key : displaced) keyValues_.erase(key);
  };
  // Must run before the overrides are stored, or it could erase them. With the pair {a}, {b}, a
  // loaded b=1 and the override a=2, b is dropped and a becomes 2. If the overrides name both a
  // and b, both old values go and both new ones are stored.
  for (const auto& [first, second] : mutexKeySets) {
    displace(first, second);
    displace(second, first);
  }

  for (const auto& [key, value] : overrides) {
    if (value.empty()) {
      keyValues_.erase(key);
    } else {
      keyValues_[key] = value;
    }
  }
  fileName_ += " and/or command-line and query overrides";
}

// Moves the value to the other key, and does nothing if mapThisKey is absent. If both are present
// it throws rather than choose between them.
void ConfigParser::applyAlias(const std::string& mapThisKey, const std::string& toThisKey) {
  if (!contains(mapThisKey)) return;
  if (contains(toThisKey)) {
    throw IOError("Cannot specify both " + mapThisKey + " and " + toThisKey + " in the same config");
  }
  keyValues_[toThisKey] = keyValues_.at(mapThisKey);
  keyValues_.erase(mapThisKey);

  const MutexLock lock(usedKeysMutex_);
  // The used mark moves along, so that a key read before the renaming is not reported as unused
  // under its new name.
  if (usedKeys_.erase(mapThisKey) > 0) usedKeys_.insert(toThisKey);
}

bool ConfigParser::contains(const std::string& key) const {
  return keyValues_.contains(key);
}

// The other getters all obtain their text here, so none of them has to record the use itself.
std::string ConfigParser::getString(const std::string& key) const {
  const auto found = keyValues_.find(key);
  // fail does not return, so found points at an entry from here on.
  if (found == keyValues_.end()) ValueReader{key, fileName_}.fail("Could not find key '" + key + "'");
  const MutexLock lock(usedKeysMutex_);
  // This happens before the value is parsed, so a key with an unacceptable value counts as used
  // too.
  usedKeys_.insert(key);
  return found->second;
}

std::string ConfigParser::getString(const std::string& key, const std::set<std::string>& allowed) const {
  std::string value = getString(key);
  ValueReader{key, fileName_}.requireAllowed(value, allowed);
  return value;
}

bool ConfigParser::getBool(const std::string& key) const {
  return ValueReader{key, fileName_}.parse(BOOL, getString(key));
}

EnabledSetting ConfigParser::getEnabled(const std::string& key) const {
  // The text is lower-cased and trimmed first, so case and outer blanks do not matter.
  return ValueReader{key, fileName_}.parse(ENABLED, Global::trim(Global::toLower(getString(key))));
}

int ConfigParser::getInt(const std::string& key) const {
  return getInt(key, INT_MIN, INT_MAX);
}

int ConfigParser::getInt(const std::string& key, int min, int max) const {
  return ValueReader{key, fileName_}.parse(INT, getString(key), min, max);
}

int64_t ConfigParser::getInt64(const std::string& key, int64_t min, int64_t max) const {
  return ValueReader{key, fileName_}.parse(INT64, getString(key), min, max);
}

float ConfigParser::getFloat(const std::string& key, float min, float max) const {
  return ValueReader{key, fileName_}.parse(FLOAT, getString(key), min, max);
}

double ConfigParser::getDouble(const std::string& key, double min, double max) const {
  return ValueReader{key, fileName_}.parse(DOUBLE, getString(key), min, max);
}

std::vector<std::string> ConfigParser::getStrings(const std::string& key) const {
  return Global::split(getString(key), ',');
}

std::vector<std::string> ConfigParser::getStrings(const std::string& key, const std::set<std::string>& allowed) const {
  std::vector<std::string> values = getStrings(key);
  for (const std::string& value : values) ValueReader{key, fileName_}.requireAllowed(value, allowed);
  return values;
}

std::vector<bool> ConfigParser::getBools(const std::string& key) const {
  return ValueReader{key, fileName_}.parseAll(BOOL, getStrings(key));
}

std::vector<int> ConfigParser::getInts(const std::string& key, int min, int max) const {
  return ValueReader{key, fileName_}.parseAll(INT, getStrings(key), min, max);
}

std::vector<double> ConfigParser::getDoubles(const std::string& key, double min, double max) const {
  return ValueReader{key, fileName_}.parseAll(DOUBLE, getStrings(key), min, max);
}

std::string ConfigParser::getStringOr(const std::string& key, const std::string& fallback) const {
  return contains(key) ? getString(key) : fallback;
}

bool ConfigParser::getBoolOr(const std::string& key, bool fallback) const {
  return contains(key) ? getBool(key) : fallback;
}

EnabledSetting ConfigParser::getEnabledOr(const std::string& key, EnabledSetting fallback) const {
  return contains(key) ? getEnabled(key) : fallback;
}

// The fallback is not held to min and max, so a caller can pass a value outside them to recognise
// an absent key: with the range 1 to 8 and the fallback -1, an absent key gives -1. A key that is
// present but unacceptable still throws.
int ConfigParser::getIntOr(const std::string& key, int min, int max, int fallback) const {
  return contains(key) ? getInt(key, min, max) : fallback;
}

float ConfigParser::getFloatOr(const std::string& key, float min, float max, float fallback) const {
  return contains(key) ? getFloat(key, min, max) : fallback;
}

double ConfigParser::getDoubleOr(const std::string& key, double min, double max, double fallback) const {
  return contains(key) ? getDouble(key, min, max) : fallback;
}

// Keeps the matching keys out of the unused report without reading them.
void ConfigParser::markAllKeysUsedWithPrefix(const std::string& prefix) const {
  const MutexLock lock(usedKeysMutex_);
  for (const auto& [key, value] : keyValues_) {
    if (Global::isPrefix(key, prefix)) usedKeys_.insert(key);
  }
}

// Walks the sorted map, so the result is in key order.
std::vector<std::string> ConfigParser::unusedKeys() const {
  const MutexLock lock(usedKeysMutex_);
  std::vector<std::string> unused;
  for (const auto& [key, value] : keyValues_) {
    if (!usedKeys_.contains(key)) unused.push_back(key);
  }
  return unused;
}

void ConfigParser::warnUnusedKeys(std::ostream& out, Logger* logger) const {
  // This is a snapshot, so call it after the last setting has been read, or keys still to be read
  // are reported as well.
  const std::vector<std::string> unused = unusedKeys();
  if (unused.empty()) return;

  const std::string rule = "--------------";
  std::vector<std::string> lines = {
      rule, "WARNING: Config had unused keys! You may have a typo, an option you specified is being unused from " +
                fileName_};
  for (const std::string& key : unused)
    lines.push_back("WARNING: Unused key '" + Global::quoteInput(key) + "' in " + fileName_);
  lines.push_back(rule);

  if (logger != nullptr) {
    for (const std::string& line : lines) logger->write(line);
  }
  for (const std::string& line : lines) out << line << std::endl;
}
