#pragma once

// The file and line of a call, for the reports of failed checks. As a default argument it names the caller's line.
// It does what std::source_location does, in a form that every compiler and tool we build with can read.
struct CallSite {
  const char* file = "";
  int line = 0;

  static constexpr CallSite current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
  }
};
