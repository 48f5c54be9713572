#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "core/digest.h"
#include "core/errors.h"
#include "core/global.h"
#include "fileio/sgf.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool isLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// Unlike Global::isWhitespace, this takes in the zero byte.
bool isSgfWhitespace(char c) {
  return Sgf::WHITESPACE.find(c) != std::string_view::npos;
}

bool isUpperCase(char c) {
  return c >= 'A' && c <= 'Z';
}

// Before the fourth format a property's name could hold lower-case letters, which meant nothing: "AddBlack" was AB.
// Since then names are of upper-case letters only, so reading every record the old way changes no valid one, and
// reads a newer record that still writes the old names as its writer meant it. A name of lower-case letters only is
// kept, as no upper-case name could stand for it.
bool hasLettersThatMeanNothing(std::string_view name) {
  return std::ranges::any_of(name, isUpperCase) && !std::ranges::all_of(name, isUpperCase);
}

std::string withoutLowerCase(const std::string& name) {
  if (!hasLettersThatMeanNothing(name)) return name;
  std::string upperCase;
  std::ranges::copy_if(name, std::back_inserter(upperCase), isUpperCase);
  return upperCase;
}

void storeValue(SgfNode& node, const std::string& name, std::string value) {
  if (!node.move && (name == "B" || name == "W")) {
    node.move = Sgf::parsePointValue(name, value, [&](const std::string& point) {
      return Sgf::parseLocationForParse(point, name == "B" ? P_BLACK : P_WHITE);
    });
  } else {
    node.props[name].push_back(std::move(value));
  }
}

void dropLowerCaseOfNames(SgfNode& node) {
  if (std::ranges::none_of(node.props, [](const auto& entry) { return hasLettersThatMeanNothing(entry.first); })) {
    return;
  }
  for (auto& [name, values] : std::exchange(node.props, {})) {
    for (std::string& value : values) storeValue(node, withoutLowerCase(name), std::move(value));
  }
}

class SgfParser {
 public:
  explicit SgfParser(const std::string& text) : text_(text) {}

  // The levels of the first game tree in the order in which they open. The root level has a node.
  std::vector<Sgf::Level> parse() && {
    if (!text_.empty() && tryOpenLevel()) {
      while (!open_.empty()) {
        if (!tryOpenLevel()) closeLevel();
      }
    }
    if (levels_.empty() || levels_.front().nodes.empty()) {
      throwParseError("Empty or invalid sgf (is the opening parenthesis missing?)", 0);
    }
    for (Sgf::Level& level : levels_) std::ranges::for_each(level.nodes, dropLowerCaseOfNames);
    return std::move(levels_);
  }

 private:
  struct OpenLevel {
    size_t index;
    size_t entryPos;
  };

  [[noreturn]] void throwParseError(const std::string& message, size_t pos) const {
    throw IOError(message + " (pos " + std::to_string(pos) + "):\n" + text_);
  }

  [[noreturn]] void throwParseErrorEntry(const std::string& message, size_t entryPos, size_t pos) const {
    throwParseError(message + " (entryPos " + std::to_string(entryPos) + "):", pos);
  }

  char charAt(size_t pos) const {
    if (pos >= text_.size()) throwParseError("Unexpected end of str", pos);
    return text_[pos];
  }

  size_t nextSignificantPos() const {
    size_t pos = pos_ == 0 && text_.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : pos_;
    while (isSgfWhitespace(charAt(pos))) pos++;
    return pos;
  }

  bool tryTake(char expected) {
    const size_t pos = nextSignificantPos();
    if (text_[pos] != expected) return false;
    pos_ = pos + 1;
    return true;
  }

  // Reads "(" and the nodes after it.
  bool tryOpenLevel() {
    if (!tryTake('(')) return false;
    if (!open_.empty()) levels_[open_.back().index].children.push_back(levels_.size());
    open_.push_back({.index = levels_.size(), .entryPos = pos_});
    Sgf::Level& level = levels_.emplace_back();
    while (tryTake(';')) level.nodes.push_back(parseNode());
    return true;
  }

  void closeLevel() {
    if (!tryTake(')')) throwParseErrorEntry("Expected closing paren for sgf tree", open_.back().entryPos, pos_);
    Sgf::Level& level = levels_[open_.back().index];
    for (const size_t child : level.children) level.depth = std::max(level.depth, levels_[child].depth);
    level.depth += std::ssize(level.nodes);
    open_.pop_back();
  }

  SgfNode parseNode() {
    SgfNode node;
    for (std::string name = parseIdentifier(); !name.empty(); name = parseIdentifier()) {
      if (!tryTake('[')) throwParseError("No property values for property " + name, pos_);
      do {
        storeValue(node, name, parseValue());
      } while (tryTake('['));
    }
    return node;
  }

  std::string parseIdentifier() {
    std::string name;
    for (size_t pos = nextSignificantPos(); Global::isAlpha(text_[pos]); pos = nextSignificantPos()) {
      name += text_[pos];
      pos_ = pos + 1;
    }
    return name;
  }

  // Reads up to and including the closing bracket.
  std::string parseValue() {
    std::string value;
    while (true) {
      char c = charAt(pos_++);
      if (c == ']') return value;
      const bool escaped = c == '\\';
      if (escaped) c = charAt(pos_++);

      if (isLineBreak(c)) {
        while (isLineBreak(charAt(pos_))) pos_++;
        if (!escaped) value += '\n';
      } else {
        value += c == '\t' || c == '\v' || c == '\f' ? ' ' : c;
      }
    }
  }

  const std::string& text_;
  size_t pos_ = 0;
  std::vector<Sgf::Level> levels_;
  std::vector<OpenLevel> open_;
};

}  // namespace

Sgf Sgf::parse(const std::string& text) {
  Sgf sgf;
  sgf.levels_ = SgfParser(text).parse();
  const std::array<uint64_t, 4> digest = Sha2::sha256WordsOfCString(text.c_str());
  sgf.hash = Hash128(digest[0], digest[1]);
  return sgf;
}

Sgf Sgf::loadFile(const std::string& fileName, size_t maxBytes) {
  Sgf sgf = parse(Global::readFileUpTo(fileName, maxBytes));
  sgf.fileName = fileName;
  return sgf;
}
