#pragma once

#include <string>
#include <string_view>

// A switch that may also be left to the program.
class EnabledSetting {
 public:
  enum Value { False, True, Auto };

  constexpr EnabledSetting(Value value = False) : value_(value) {}

  bool operator==(const EnabledSetting&) const = default;

  std::string toString() const;
  // Accepts "auto" and the usual lower-case words for yes and no. Leaves `out` untouched on failure.
  static bool tryParse(std::string_view text, EnabledSetting& out);

 private:
  Value value_;
};
