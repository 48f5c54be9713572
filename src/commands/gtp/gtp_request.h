#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/types.h"

// One command, and what its handler wants done besides the reply. The readers throw StringError with the error reply.
struct GtpRequest {
  // Reads a cleaned line that is not empty. Throws StringError for a bad id or a missing command.
  static GtpRequest parse(const std::string& line);

  std::string joinedArgs() const;
  // As an error quotes it (Global::quoteInput).
  std::string quotedArg(size_t index) const;
  // "Expected " + what + " but got '" + the arguments + "'".
  std::string expected(const std::string& what) const;
  void requireArgs(size_t count, const std::string& what) const;
  Player colorArg(size_t index) const;
  std::string idText() const { return id ? std::to_string(*id) : ""; }

  std::optional<int> id;
  std::string command;
  std::vector<std::string> args;

  bool replyIsOpen = false;  // "=" has been written, and lines may have followed it
  bool maybeStartPondering = false;
  bool shouldQuitAfterResponse = false;
};

// Drops the control characters, cuts off a comment, turns tabs into spaces and trims.
std::string cleanGtpLine(const std::string& line);

// An empty line would end a reply early.
std::string withoutEmptyLines(const std::string& text);
