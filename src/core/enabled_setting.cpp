/*
 * Converts a three-way switch to text and back; each word that toString writes is one that
 * tryParse reads.
 */
#include "core/enabled_setting.h"

#include <utility>

std::string EnabledSetting::toString() const {
  if (value_ == Auto) return "auto";
  return value_ == True ? "true" : "false";
}

bool EnabledSetting::tryParse(std::string_view text, EnabledSetting& out) {
  static constexpr std::pair<std::string_view, Value> WORDS[] = {
      {"1", True},   {"t", True},   {"true", True}, {"enabled", True}, {"y", True},
      {"yes", True}, {"0", False},  {"f", False},   {"false", False},  {"disabled", False},
      {"n", False},  {"no", False}, {"auto", Auto},
  };
  // The match is exact, without trimming or case folding, so "True" and " yes" both fail.
  for (const auto& [word, value] : WORDS) {
    if (text == word) {
      out = value;
      return true;
    }
  }
  return false;
}
