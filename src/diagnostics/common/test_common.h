#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "core/call_site.h"

// The assertion of the self-checks. Unlike assert, it is in every build.
#define testAssert(...) \
  ((__VA_ARGS__) ? static_cast<void>(0) : TestCommon::testAssertFailed(#__VA_ARGS__, __FILE__, __LINE__))

// A failed check prints a report on standard output and ends the process with status 1.
namespace TestCommon {

[[noreturn]] void testAssertFailed(const char* message, const char* file, int line);

// testAssert for helpers and tables, whose report should name the values in play and the line of the case.
inline void assertThat(bool condition, std::string_view text, CallSite where = CallSite::current()) {
  if (!condition) testAssertFailed(std::string(text).c_str(), where.file, where.line);
}

// The tolerance is relative, but absolute for values below 1.
void testApproxEqual(double x, double y, double tolerance, const char* xText, const char* yText, const char* file,
                     int line);

// Compares line by line, ignoring white space around each line and around the whole text.
void expect(std::string_view name, std::string_view actual, std::string_view expected);
// Also empties the stream for the next case.
void expect(std::string_view name, std::ostringstream& out, std::string_view expected);

}  // namespace TestCommon
