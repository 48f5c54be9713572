/*
 * Turns a line of input into a request and supplies the argument checks and error texts that
 * command handlers share. A raw line goes through cleanGtpLine first, and parse then splits the
 * result into an optional id, the command and its arguments. Failed checks throw StringError,
 * whose text becomes the error reply.
 */
#include "commands/gtp/gtp_request.h"

#include <algorithm>

#include "core/global.h"

GtpRequest GtpRequest::parse(const std::string& line) {
  GtpRequest request;
  // The leading digits are the id, with or without a space after them: "12 play B D4" has id 12
  // and command "play".
  const size_t numDigits = std::ranges::find_if_not(line, Global::isDigit) - line.begin();
  try {
    if (numDigits > 0) request.id = Global::parseDigits(line, 0, numDigits);
  } catch (const IOError& error) {
    throw StringError("GTP id '" + Global::quoteInput(line.substr(0, numDigits)) +
                      "' could not be parsed: " + error.what());
  }

  request.args = Global::split(Global::trim(line.substr(numDigits)), ' ');
  if (request.args.empty()) throw StringError("empty command");
  request.command = request.args.front();
  request.args.erase(request.args.begin());
  return request;
}

std::string GtpRequest::joinedArgs() const {
  return Global::concat(args, " ");
}

std::string GtpRequest::quotedArg(size_t index) const {
  return Global::quoteInput(args[index]);
}

std::string GtpRequest::expected(const std::string& what) const {
  return "Expected " + what + " but got '" + Global::quoteInput(joinedArgs()) + "'";
}

void GtpRequest::requireArgs(size_t count, const std::string& what) const {
  if (args.size() != count) throw StringError(expected(what));
}

// The index is not checked, so callers must first make sure that the argument exists, as with
// requireArgs.
Player GtpRequest::colorArg(size_t index) const {
  Player pla = C_EMPTY;
  if (!PlayerIO::tryParsePlayer(args[index], pla))
    throw StringError("Could not parse color: '" + quotedArg(index) + "'");
  return pla;
}

std::string cleanGtpLine(const std::string& line) {
  // Bytes of 128 and above stay in their word: without them a garbled command could succeed, and a UTF-8 file name
  // would name another file.
  const auto isControl = [](unsigned char c) { return c < ' ' || c == 127; };
  std::string cleaned;
  for (char c : line) {
    if (c == '#') break;
    // This must come before the control check, which would drop the tab and join the words on
    // either side of it.
    if (c == '\t') c = ' ';
    if (!isControl(static_cast<unsigned char>(c))) cleaned += c;
  }
  return Global::trim(cleaned);
}

std::string withoutEmptyLines(const std::string& text) {
  std::vector<std::string> lines = Global::split(text, '\n');
  std::erase_if(lines, [](const std::string& line) { return Global::trim(line).empty(); });
  return Global::concat(lines, "\n");
}
