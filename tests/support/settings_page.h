// Holds a page of docs/ to tables of settings: every key of a table has a row on the page that gives the table's range
// and fallback.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "play/key_table.h"

namespace SettingsPage {

// The rows of the page's tables whose first column is "Key", by each key that the first cell names in backquotes, and
// the cells of each column of any table by the key that heads it.
struct Page {
  struct Row {
    std::string cells;     // all of them, in one text
    std::string fallback;  // the one under "Default", without backquotes
  };
  std::string path;
  std::map<std::string, Row> rows;
  std::map<std::string, std::vector<std::string>> columns;
};

// The whole page, or only the part under the heading `section`, such as "## selfplay", down to the next heading of that
// level or higher: where one key has other fallbacks for other subcommands.
Page read(const std::string& relativePath, const std::string& section = "");

// A number as the pages write it: 0.25, 16384, 1e20.
std::string numberText(double value);

// Whether the text holds the words, as a whole: "1" is in "1, or 2." but not in "10" or "-1".
bool hasWord(const std::string& text, const std::string& words);

// How a table's values are written where the pages write them in words, as "no limit" for a search without a limit.
using ValueNames = std::map<double, std::string>;

// The names of a table's values, and of the colours that its colour words may stand for.
struct Names {
  ValueNames values = {};
  ValueNames players = {};
};

template <typename Owner, typename Context>
std::string fallbackText(const SettingKey<Owner, Context>& key, std::optional<double> value, const Names& names) {
  if (!value) return "required";
  if (std::holds_alternative<bool Owner::*>(key.field)) return *value != 0.0 ? "true" : "false";
  const ValueNames& named = std::holds_alternative<PlayerWord<Owner>>(key.field) ? names.players : names.values;
  return named.contains(*value) ? named.at(*value) : numberText(*value);
}

template <typename Owner, typename Context>
std::string rangeText(const SettingKey<Owner, Context>& key) {
  const bool isWhole = std::holds_alternative<int Owner::*>(key.field) ||
                       std::holds_alternative<int64_t Owner::*>(key.field) ||
                       std::holds_alternative<uint32_t Owner::*>(key.field);
  return isWhole ? describeWholeBounds(key.range) : numberText(key.range.min) + " to " + numberText(key.range.max);
}

// What the page shows as a key's fallback: its own cell, and the cells of a column that the key heads.
std::string fallbackCells(const Page& page, const std::string& name);

// What a check of a table is given besides the page and the table.
template <typename Owner, typename Context>
struct Check {
  // A Derived fallback is tried on each of these: a record as the rows further up leave it, and what the read is given.
  std::vector<std::pair<Owner, Context>> probes = {};
  Names names = {};
  // "key value" for a value of a Derived fallback that the page gives in words.
  std::set<std::string> valuesInWords = {};
  // Keys that another page shows.
  std::set<std::string> elsewhere = {};
};

template <typename Owner, typename Context>
void checkTable(const Page& page, std::span<const SettingKey<Owner, Context>> keys,
                const Check<Owner, Context>& check = {}) {
  for (const SettingKey<Owner, Context>& key : keys) {
    if (check.elsewhere.contains(key.name)) continue;
    SCOPED_TRACE(page.path + ": " + key.name);
    ASSERT_TRUE(page.rows.contains(key.name)) << "The page has no row for the key";
    const Page::Row& row = page.rows.at(key.name);
    if (key.range.min != key.range.max) {
      EXPECT_TRUE(hasWord(row.cells, rangeText(key))) << rangeText(key) << " in " << row.cells;
    }

    if (const double* value = std::get_if<double>(&key.fallback)) {
      EXPECT_EQ(row.fallback, fallbackText(key, *value, check.names));
    } else if (std::holds_alternative<Required>(key.fallback)) {
      EXPECT_EQ(row.fallback, "required");
    } else if (const SameAs<Owner>* same = std::get_if<SameAs<Owner>>(&key.fallback)) {
      const auto isSource = [&](const SettingKey<Owner, Context>& other) {
        const auto* field = std::get_if<double Owner::*>(&other.field);
        return field != nullptr && *field == same->field;
      };
      const auto source = std::ranges::find_if(keys, isSource);
      ASSERT_NE(source, keys.end());
      EXPECT_EQ(row.fallback, source->name);
    } else if (const Derived<Owner, Context>* derived = std::get_if<Derived<Owner, Context>>(&key.fallback)) {
      std::set<std::string> texts;
      for (const auto& [owner, context] : check.probes) {
        texts.insert(fallbackText(key, derived->compute(owner, context), check.names));
      }
      const std::string shown = fallbackCells(page, key.name);
      for (const std::string& text : texts) {
        if (!check.valuesInWords.contains(std::string(key.name) + " " + text)) {
          EXPECT_TRUE(hasWord(shown, text)) << text << " in " << shown;
        }
      }
    }
  }
}

template <typename Owner, typename Context, size_t N>
void checkTable(const Page& page, const SettingKey<Owner, Context> (&keys)[N],
                const Check<Owner, Context>& check = {}) {
  checkTable(page, std::span<const SettingKey<Owner, Context>>(keys), check);
}

}  // namespace SettingsPage
