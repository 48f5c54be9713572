#pragma once

#include <stdexcept>

// The program's general error: a message for the user.
class StringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be read or written, or text that cannot be parsed.
class IOError : public StringError {
 public:
  using StringError::StringError;
};

// Standard output cannot be written: it was closed, or its reader has gone away. The message is the whole report, and
// main prints it as it stands, however far down the break was found.
class OutputLost : public IOError {
 public:
  using IOError::IOError;
};

// Thrown from a branch that no valid state reaches.
class asserted_unreachable : public std::exception {
 public:
  const char* what() const noexcept override { return "BUG? Reached asserted-unreachable point of the code!"; }
};
