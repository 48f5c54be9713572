/*
 * Reports failed checks and ends the process. Assertions and number comparisons go to
 * Global::fatalError with the file and line of the call, while expect prints both texts in full
 * and then their first difference. A check that passes prints nothing and returns.
 */
#include "diagnostics/common/test_common.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/global.h"
#include "core/platform.h"

namespace {

std::string sourceLocationText(const char* file, int line) {
  return Global::strprintf("file: %s\nline: %d", file, line);
}

void printHeading(const std::string& title) {
  // An empty title gives a full rule of 71 signs. A title must fit in the width, since the
  // subtraction is unsigned.
  constexpr size_t WIDTH = 71;
  std::cout << title << std::string(WIDTH - title.size(), '=') << "\n";
}

}  // namespace

namespace TestCommon {

void testAssertFailed(const char* message, const char* file, int line) {
  Global::fatalError(Global::strprintf("Failed test assert: %s\n", message) + sourceLocationText(file, line));
}

void testApproxEqual(double x, double y, double tolerance, const char* xText, const char* yText, const char* file,
                     int line) {
  // With a tolerance of 0.001, 2000 and 2001 pass because the allowance is about 2, but 0.1 and
  // 0.2 fail against 0.001. A NaN fails too, as its difference is not finite.
  const double difference = std::abs(x - y);
  // An infinite value would make the allowance infinite too.
  if (std::isfinite(difference) && difference <= tolerance * std::max({1.0, std::abs(x), std::abs(y)})) return;
  Global::fatalError(Global::strprintf("Failed approx equal: %s %s\n", xText, yText) + sourceLocationText(file, line) +
                     Global::strprintf("\nValues: %.17f %.17f", x, y));
}

void expect(std::string_view name, std::string_view actual, std::string_view expected) {
  const std::vector<std::string> actualLines = Global::split(Global::trim(actual), '\n');
  const std::vector<std::string> expectedLines = Global::split(Global::trim(expected), '\n');
  // The search stops at the end of the shorter text, so a missing or extra line counts as the
  // first difference.
  const auto [actualIt, expectedIt] =
      std::mismatch(actualLines.begin(), actualLines.end(), expectedLines.begin(), expectedLines.end(),
                    [](const std::string& a, const std::string& b) { return Global::trim(a) == Global::trim(b); });
  if (actualIt == actualLines.end() && expectedIt == expectedLines.end()) return;

  // A text that ran out has no line to read, so an empty one stands in.
  const std::string got = actualIt == actualLines.end() ? "" : *actualIt;
  const std::string wanted = expectedIt == expectedLines.end() ? "" : *expectedIt;
  const auto column = std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end()).first - got.begin();

  std::cout << "Expect test failure!\n" << name << "\n";
  printHeading("Expected");
  std::cout << expected << "\n";
  printHeading("Got");
  std::cout << actual << "\n";
  printHeading("");
  std::cout << "First line different (0-indexed) = " << actualIt - actualLines.begin() << "\n";
  std::cout << "Actual  : " << got << "\n";
  std::cout << "Expected: " << wanted << "\n";
  std::cout << "Char " << column << " differs\n";
  Platform::exitAtOnce(1);
}

void expect(std::string_view name, std::ostringstream& out, std::string_view expected) {
  expect(name, out.view(), expected);
  // Reached only after a match, since a mismatch ends the process.
  out.str("");
  out.clear();
}

}  // namespace TestCommon
