/*
 * Reads the Markdown tables of a page into maps by key, and spells and finds values the way such
 * pages show them. `read` goes line by line and remembers whether it is in the wanted section and
 * which header the current table has; a line outside a table clears that header. A row is then
 * filed under the keys in its first cell, under those that head its columns, or both.
 */
#include "support/settings_page.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "core/global.h"
#include "support/files.h"

namespace SettingsPage {
namespace {

// The line must begin and end with a bar, as its first and last characters are dropped unseen.
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  for (const std::string& cell : Global::split(line.substr(1, line.size() - 2), '|'))
    cells.push_back(Global::trim(cell));
  return cells;
}

bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Keeps only names made of letters and digits: from `a1` and `b c` it takes a1.
std::vector<std::string> namesIn(const std::string& cell) {
  std::vector<std::string> names;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string name = cell.substr(open + 1, close - open - 1);
    if (!name.empty() &&
        std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
      names.push_back(name);
    }
    // Continues after the closing quote, which would otherwise open a false name out of the text
    // between two real ones.
    open = close;
  }
  return names;
}

// The level of a heading line, or 0.
size_t headingLevel(const std::string& line) {
  // A space must follow the signs: "## a" gives 2, while "#a" and a bare "##" give 0.
  const size_t level = line.find_first_not_of('#');
  return level != std::string::npos && level > 0 && line[level] == ' ' ? level : 0;
}

std::string withoutBackquotes(std::string text) {
  std::erase(text, '`');
  return text;
}

}  // namespace

Page read(const std::string& relativePath, const std::string& section) {
  std::ifstream in(sourcePath(relativePath));
  Page page;
  page.path = section.empty() ? relativePath : relativePath + " " + section;
  std::vector<std::string> header;
  bool isInSection = section.empty();
  bool foundSection = section.empty();
  for (std::string line; std::getline(in, line);) {
    if (!section.empty() && headingLevel(line) > 0) {
      if (line == section) {
        isInSection = foundSection = true;
      } else if (headingLevel(line) <= headingLevel(section)) {
        // Under "## a", a "### b" stays inside, but "## c" or "# d" ends the section.
        isInSection = false;
      }
    }
    if (!isInSection) continue;
    if (!line.starts_with("|")) {
      header.clear();
      continue;
    }
    const std::vector<std::string> cells = cellsOf(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    if (cells.front().starts_with("---")) continue;
    const auto fallback = std::ranges::find(header, "Default");
    if (header[0] == "Key" && fallback != header.end()) {
      // A row may have fewer cells than the header; its fallback is then empty.
      const size_t fallbackIdx = fallback - header.begin();
      for (const std::string& name : namesIn(cells[0])) {
        page.rows[name] = {.cells = Global::concat(cells, " | "),
                           .fallback = fallbackIdx < cells.size() ? withoutBackquotes(cells[fallbackIdx]) : ""};
      }
    }
    for (size_t i = 1; i < cells.size() && i < header.size(); i++) {
      for (const std::string& name : namesIn(header[i])) page.columns[name].push_back(cells[i]);
    }
  }
  // Fails the running test without stopping it, and the page comes back with no rows.
  EXPECT_TRUE(foundSection) << relativePath << " has no heading " << section;
  return page;
}

std::string numberText(double value) {
  std::string text = Global::doubleToString(value);
  const size_t exponent = text.find("e+");
  if (exponent != std::string::npos) {
    // Drops the plus sign and the zeros after it: 1e+05 becomes 1e5. Negative exponents stay as
    // they are.
    const size_t digits = text.find_first_not_of('0', exponent + 2);
    text.erase(exponent + 1, digits - exponent - 1);
  }
  return text;
}

// A point or minus sign in front rules a match out, so "25" isn't found in "0.25". A point behind
// is accepted only at the end of a sentence: "1" is in "1. Then" but not in "1.5". A failed match
// moves on by one character, so "1" is still found in "10 or 1".
bool hasWord(const std::string& text, const std::string& words) {
  for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    const size_t end = at + words.size();
    const bool startsWord = at == 0 || !(isWordChar(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == '-');
    const bool endsSentence = end < text.size() && text[end] == '.' &&
                              (end + 1 == text.size() || std::isspace(static_cast<unsigned char>(text[end + 1])));
    const bool endsWord = end == text.size() || endsSentence || !(isWordChar(text[end]) || text[end] == '.');
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The key must have a row, or `at` throws; a column of its own is optional.
std::string fallbackCells(const Page& page, const std::string& name) {
  std::string text = page.rows.at(name).fallback;
  if (page.columns.contains(name)) text += " | " + Global::concat(page.columns.at(name), " | ");
  return text;
}

}  // namespace SettingsPage
