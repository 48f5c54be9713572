#pragma once

// A record of the SGF checks, and what it must print.
struct SgfCase {
  const char* label;
  const char* record;
  // Whether the record's position samples follow its histories.
  bool printsSamples = false;
  const char* expected;
};
