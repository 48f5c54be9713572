#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/enabled_setting.h"
#include "core/errors.h"
#include "core/mutex.h"

class Logger;

// One configuration: "key = value" lines with '#' comments, changed by overrides and read through checked getters.
// It remembers which keys were read, so that typing errors can be reported.
// After set-up (initialize, overrideKeys, applyAlias) any number of threads may read and copy it.
class ConfigParser {
 public:
  using KeyValues = std::map<std::string, std::string>;
  // Pairs of key sets that must not be combined.
  using MutexKeySets = std::vector<std::pair<std::set<std::string>, std::set<std::string>>>;

  // Needs exactly one call of initialize before use.
  ConfigParser() = default;
  explicit ConfigParser(const std::string& fileName) { initialize(fileName); }
  explicit ConfigParser(std::istream& in) { initialize(in); }
  explicit ConfigParser(const KeyValues& keyValues) { initialize(keyValues); }
  ConfigParser(const ConfigParser& source);
  ConfigParser& operator=(const ConfigParser&) = delete;

  void initialize(const std::string& fileName);
  void initialize(std::istream& in);
  void initialize(const KeyValues& keyValues);

  // Reads "a=1,b=2".
  static KeyValues parseCommaSeparated(const std::string& text);
  // An empty value removes its key. Naming a key of one set of a pair first removes all keys of the other.
  void overrideKeys(const KeyValues& overrides, const MutexKeySets& mutexKeySets = {});
  void applyAlias(const std::string& mapThisKey, const std::string& toThisKey);

  // The name for messages, which also mentions any overrides.
  const std::string& getFileName() const { return fileName_; }
  // The text as it was read, without overrides.
  const std::string& getContents() const { return contents_; }

  // Does not count as a use of the key.
  bool contains(const std::string& key) const;

  // Every getter records its key as used, and throws IOError if the key is absent or its value unacceptable.
  // Bounds are inclusive. Lists are comma-separated.
  std::string getString(const std::string& key) const;
  std::string getString(const std::string& key, const std::set<std::string>& allowed) const;
  bool getBool(const std::string& key) const;
  EnabledSetting getEnabled(const std::string& key) const;
  int getInt(const std::string& key) const;
  int getInt(const std::string& key, int min, int max) const;
  int64_t getInt64(const std::string& key, int64_t min, int64_t max) const;
  float getFloat(const std::string& key, float min, float max) const;
  double getDouble(const std::string& key, double min, double max) const;
  std::vector<std::string> getStrings(const std::string& key) const;
  std::vector<std::string> getStrings(const std::string& key, const std::set<std::string>& allowed) const;
  std::vector<bool> getBools(const std::string& key) const;
  std::vector<int> getInts(const std::string& key, int min, int max) const;
  std::vector<double> getDoubles(const std::string& key, double min, double max) const;

  // The same for optional keys: an absent key gives the fallback.
  std::string getStringOr(const std::string& key, const std::string& fallback) const;
  bool getBoolOr(const std::string& key, bool fallback) const;
  EnabledSetting getEnabledOr(const std::string& key, EnabledSetting fallback) const;
  int getIntOr(const std::string& key, int min, int max, int fallback) const;
  float getFloatOr(const std::string& key, float min, float max, float fallback) const;
  double getDoubleOr(const std::string& key, double min, double max, double fallback) const;

  void markAllKeysUsedWithPrefix(const std::string& prefix) const;
  std::vector<std::string> unusedKeys() const;
  // Writes nothing if every key was used. The logger may be null.
  void warnUnusedKeys(std::ostream& out, Logger* logger) const;

 private:
  void requireUninitialized() const;
  void readStreamContent(std::istream& in);

  bool initialized_ = false;
  std::string fileName_;
  std::string contents_;
  KeyValues keyValues_;
  mutable Mutex usedKeysMutex_;
  mutable std::set<std::string> usedKeys_ GUARDED_BY(usedKeysMutex_);
};
