#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/config_parser.h"
#include "core/global.h"

// The values that a key in a table of settings may have, both ends included. Doubles hold the bounds of every numeric
// type exactly, so one table serves fields of all types. A bool, a string or an EnabledSetting has no use for it.
struct KeyRange {
  double min = 0.0;
  double max = 0.0;
};

// "A to B" as messages write the range of a real number: "-3.0 to 3.0", "0.01 to 100.0".
inline std::string describeRealBounds(KeyRange range) {
  const auto bound = [](double value) {
    const std::string text = Global::doubleToString(value);
    return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
  };
  return bound(range.min) + " to " + bound(range.max);
}

// The same for a whole number, with a bound of 2^40 or more that is a power of two written as one: "1 to 2^50".
inline std::string describeWholeBounds(KeyRange range) {
  const auto bound = [](double value) {
    const int exponent = std::ilogb(value);
    const bool isLargePowerOfTwo = exponent >= 40 && value == std::ldexp(1.0, exponent);
    return isLargePowerOfTwo ? "2^" + std::to_string(exponent) : Global::int64ToString(static_cast<int64_t>(value));
  };
  return bound(range.min) + " to " + bound(range.max);
}

// Reads a required key with the getter for T.
template <typename T>
T readKey(const ConfigParser& cfg, const std::string& key, KeyRange range) {
  if constexpr (std::is_same_v<T, bool>) {
    return cfg.getBool(key);
  } else if constexpr (std::is_same_v<T, EnabledSetting>) {
    return cfg.getEnabled(key);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return cfg.getString(key);
  } else if constexpr (std::is_same_v<T, double>) {
    return cfg.getDouble(key, range.min, range.max);
  } else if constexpr (std::is_same_v<T, float>) {
    return cfg.getFloat(key, static_cast<float>(range.min), static_cast<float>(range.max));
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return cfg.getInt64(key, static_cast<int64_t>(range.min), static_cast<int64_t>(range.max));
  } else {
    return static_cast<T>(cfg.getInt(key, static_cast<int>(range.min), static_cast<int>(range.max)));
  }
}

// A required comma-separated list of ints or doubles, each in the range.
template <typename T>
std::vector<T> readKeyList(const ConfigParser& cfg, const std::string& key, KeyRange range) {
  if constexpr (std::is_same_v<T, double>) {
    return cfg.getDoubles(key, range.min, range.max);
  } else {
    static_assert(std::is_same_v<T, int>);
    return cfg.getInts(key, static_cast<int>(range.min), static_cast<int>(range.max));
  }
}

// The same for an optional key: an absent key gives the fallback, which need not lie in the range.
template <typename T>
T readKeyOr(const ConfigParser& cfg, const std::string& key, KeyRange range, T fallback) {
  return cfg.contains(key) ? readKey<T>(cfg, key, range) : fallback;
}
