#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "core/config_parser.h"
#include "game/types.h"
#include "play/key_range.h"
#include "play/setup.h"

// A field that holds a whole number in a double.
template <typename Owner>
struct WholeNumber {
  double Owner::*field;
};

// A field that holds a colour, written as a colour word.
template <typename Owner>
struct PlayerWord {
  Player Owner::*field;
};

// What an absent key leaves in its field.
struct Required {};   // nothing: the read fails with the getter's message
struct Unchanged {};  // whatever the field held before the read, which may follow from other keys
template <typename Owner>
struct SameAs {  // the value of another field, as a row further up the table left it
  double Owner::*field;
};
// A value worked out from the rows further up and from what the whole read was given, such as the kind of subcommand;
// none where that makes the key required. Every fallback that differs between subcommands is one of these.
template <typename Owner, typename Context>
struct Derived {
  std::optional<double> (*compute)(const Owner& owner, const Context& context);
};

// What a command or a query field needs of a row in order to change its setting while the program runs.
template <typename Owner>
struct WhileRunning {
  // Stores a value that a query gives, and whatever follows from it; null where no query field changes the setting.
  void (*apply)(Owner& owner, double value) = nullptr;
  // What may be given then, where that is narrower than what the configuration accepts.
  std::optional<KeyRange> range = std::nullopt;
};

// Fallbacks of bool keys.
constexpr double OFF = 0.0;
constexpr double ON = 1.0;

// One row of a table of settings, read into a field of Owner. A double holds the fallbacks of every numeric type, of a
// bool and of a colour exactly; an EnabledSetting or a string falls back only to the value it held. Context is what a
// Derived fallback may consult besides the owner.
template <typename Owner, typename Context = std::monostate>
struct SettingKey {
  const char* name;
  std::variant<bool Owner::*, EnabledSetting Owner::*, int Owner::*, uint32_t Owner::*, int64_t Owner::*,
               float Owner::*, double Owner::*, std::string Owner::*, WholeNumber<Owner>, PlayerWord<Owner>>
      field;
  KeyRange range = {};
  std::variant<Required, double, Unchanged, SameAs<Owner>, Derived<Owner, Context>> fallback = Required{};
  // Read in its place when `name` is absent.
  const char* alias = nullptr;
  // Empty for a setting that nothing changes while the program runs, or that a command changes within the range.
  WhileRunning<Owner> whileRunning = {};

  // The values that may be given while the program runs.
  KeyRange rangeWhileRunning() const { return whileRunning.range.value_or(range); }
};

// What one read of a table is given besides the configuration.
template <typename Context = std::monostate>
struct SettingsRead {
  // When the configuration holds a key followed by this, that is read in place of the key, as one bot of several
  // reads its own keys. Empty for none.
  std::string ownSuffix = {};
  Context context = {};
};

namespace KeyTableDetail {

// The key as it stands in the configuration: with the read's suffix, under its alias, or as it is.
template <typename Owner, typename Context>
std::string nameToRead(const ConfigParser& cfg, const SettingKey<Owner, Context>& key, const std::string& ownSuffix) {
  if (!ownSuffix.empty() && cfg.contains(key.name + ownSuffix)) return key.name + ownSuffix;
  const bool useAlias = key.alias != nullptr && !cfg.contains(key.name) && cfg.contains(key.alias);
  return useAlias ? key.alias : key.name;
}

// The value of an absent key as its row's fallback gives it, or nothing if the key must be read after all.
template <typename T, typename Owner, typename Context>
std::optional<T> fallbackOf(const SettingKey<Owner, Context>& key, const T& current, const Owner& owner,
                            const Context& context) {
  if (std::holds_alternative<Unchanged>(key.fallback)) return current;
  if constexpr (std::is_arithmetic_v<T>) {
    if (const double* value = std::get_if<double>(&key.fallback)) return static_cast<T>(*value);
    if (const SameAs<Owner>* same = std::get_if<SameAs<Owner>>(&key.fallback)) {
      return static_cast<T>(owner.*same->field);
    }
    if (const Derived<Owner, Context>* derived = std::get_if<Derived<Owner, Context>>(&key.fallback)) {
      if (const std::optional<double> value = derived->compute(owner, context)) return static_cast<T>(*value);
    }
  }
  return std::nullopt;
}

}  // namespace KeyTableDetail

// Reads the keys in table order, so that of several wrong keys the first in the table is reported. Only the key
// actually read counts as used. A colour that is no colour word is reported under the row's own name.
template <typename Owner, typename Context>
void readSettings(const ConfigParser& cfg, std::span<const SettingKey<Owner, Context>> keys, Owner& owner,
                  const SettingsRead<Context>& read = {}) {
  for (const SettingKey<Owner, Context>& key : keys) {
    const std::string name = KeyTableDetail::nameToRead(cfg, key, read.ownSuffix);
    const bool isAbsent = !cfg.contains(name);
    const auto valueOf = [&]<typename T>(const T& current) -> T {
      if (isAbsent) {
        if (std::optional<T> value = KeyTableDetail::fallbackOf(key, current, owner, read.context)) return *value;
      }
      return readKey<T>(cfg, name, key.range);
    };
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (std::is_same_v<Member, WholeNumber<Owner>>) {
            owner.*member.field = valueOf(static_cast<int>(owner.*member.field));
          } else if constexpr (std::is_same_v<Member, PlayerWord<Owner>>) {
            const std::optional<Player> value =
                isAbsent ? KeyTableDetail::fallbackOf(key, owner.*member.field, owner, read.context) : std::nullopt;
            owner.*member.field = value ? *value : Setup::parsePlayer(key.name, cfg.getString(name));
          } else {
            owner.*member = valueOf(owner.*member);
          }
        },
        key.field);
  }
}

// The same for a table written as an array, whose length the call need not spell out.
template <typename Owner, typename Context, size_t N>
void readSettings(const ConfigParser& cfg, const SettingKey<Owner, Context> (&keys)[N], Owner& owner,
                  const SettingsRead<Context>& read = {}) {
  readSettings(cfg, std::span<const SettingKey<Owner, Context>>(keys), owner, read);
}

// The row of the table named `name`, or null.
template <typename Owner, typename Context>
const SettingKey<Owner, Context>* findSetting(std::span<const SettingKey<Owner, Context>> keys,
                                              const std::string& name) {
  for (const SettingKey<Owner, Context>& key : keys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}
