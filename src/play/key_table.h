#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "core/config_parser.h"
#include "play/key_range.h"

// A field that holds a whole number in a double.
template <typename Owner>
struct WholeNumber {
  double Owner::*field;
};

// What an absent key leaves in its field.
struct Required {};   // nothing: the read fails with the getter's message
struct Unchanged {};  // whatever the field held before the read, which may follow from other keys
template <typename Owner>
struct SameAs {  // the value of another field, as a row further up the table left it
  double Owner::*field;
};

// Fallbacks of bool keys.
constexpr double OFF = 0.0;
constexpr double ON = 1.0;

// One row of a table of settings, read into a field of Owner. A double holds the fallbacks of every numeric type and
// of a bool exactly; an EnabledSetting or a string falls back only to the value it held.
template <typename Owner>
struct SettingKey {
  const char* name;
  std::variant<bool Owner::*, EnabledSetting Owner::*, int Owner::*, int64_t Owner::*, float Owner::*, double Owner::*,
               std::string Owner::*, WholeNumber<Owner>>
      field;
  KeyRange range = {};
  std::variant<Required, double, Unchanged, SameAs<Owner>> fallback = Required{};
  // Read in its place when `name` is absent.
  const char* alias = nullptr;
};

// Reads the keys in table order, so that of several wrong keys the first in the table is reported. Only the key
// actually read counts as used.
template <typename Owner>
void readSettings(const ConfigParser& cfg, std::span<const SettingKey<Owner>> keys, Owner& owner) {
  for (const SettingKey<Owner>& key : keys) {
    const bool useAlias = key.alias != nullptr && !cfg.contains(key.name) && cfg.contains(key.alias);
    const std::string name = useAlias ? key.alias : key.name;
    const bool isAbsent = !cfg.contains(name);
    const auto assign = [&]<typename T>(T& field) {
      if (isAbsent && std::holds_alternative<Unchanged>(key.fallback)) return;
      if constexpr (std::is_arithmetic_v<T>) {
        if (const double* value = std::get_if<double>(&key.fallback); isAbsent && value != nullptr) {
          field = static_cast<T>(*value);
          return;
        }
        if (const SameAs<Owner>* same = std::get_if<SameAs<Owner>>(&key.fallback); isAbsent && same != nullptr) {
          field = static_cast<T>(owner.*same->field);
          return;
        }
      }
      field = readKey<T>(cfg, name, key.range);
    };
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), WholeNumber<Owner>>) {
            int value = static_cast<int>(owner.*member.field);
            assign(value);
            owner.*member.field = value;
          } else {
            assign(owner.*member);
          }
        },
        key.field);
  }
}

// The same for a table written as an array, whose length the call need not spell out.
template <typename Owner, size_t N>
void readSettings(const ConfigParser& cfg, const SettingKey<Owner> (&keys)[N], Owner& owner) {
  readSettings(cfg, std::span<const SettingKey<Owner>>(keys), owner);
}
