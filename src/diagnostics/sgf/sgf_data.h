#pragma once

#include <array>

// The records of the SGF self-checks, and what they must print.
namespace SgfData {

struct Case {
  const char* label;
  const char* record;
  // Whether the record's position samples follow its histories.
  bool printsSamples = false;
  const char* expected;
};

// One game under four rule sets.
extern const std::array<Case, 4> RULE_SET_CASES;
// Unusual boards and nodes.
extern const std::array<Case, 5> FORM_CASES;
extern const char* const LONG_RECTANGULAR_GAME;

}  // namespace SgfData
