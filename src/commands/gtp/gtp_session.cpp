/*
 * Reads commands line by line, finds each handler in one table and writes its reply, until the
 * input ends or a handler asks to quit. A reply normally goes out whole, closed by an empty line.
 * Analysis commands instead open their reply early and stream into it, and currentlyAnalyzing_
 * records that the stream is still running. The next line of input ends such an analysis before it
 * is handled itself. Output is checked for failure only when no analysis is streaming, and
 * pondering starts only after the reply.
 */
#include "commands/gtp/gtp_session.h"

#include <istream>

#include "commands/version_info.h"
#include "core/errors.h"
#include "core/global.h"

// Several names may share a handler, which can tell them apart by request.command, as genMove
// does. The last two entries can be run like the others but are hidden from list_commands and
// known_command.
const GtpSession::GtpCommand GtpSession::COMMANDS[] = {
    {"protocol_version", &GtpSession::protocolVersion},
    {"name", &GtpSession::name},
    {"version", &GtpSession::version},
    {"known_command", &GtpSession::knownCommand},
    {"list_commands", &GtpSession::listCommands},
    {"quit", &GtpSession::quit},
    {"boardsize", &GtpSession::boardSize},
    {"rectangular_boardsize", &GtpSession::boardSize},
    {"clear_board", &GtpSession::clearBoard},
    {"set_position", &GtpSession::setPosition},
    {"komi", &GtpSession::komi},
    {"get_komi", &GtpSession::getKomi},
    {"play", &GtpSession::play},
    {"undo", &GtpSession::undo},
    {"quor-get-rules", &GtpSession::getRules},
    {"quor-set-rule", &GtpSession::setRule},
    {"quor-set-rules", &GtpSession::setRules},
    {"quor-get-param", &GtpSession::getParam},
    {"quor-set-param", &GtpSession::setParam},
    {"quor-list-params", &GtpSession::listParams},
    {"kgs-rules", &GtpSession::kgsRules},
    {"genmove", &GtpSession::genMove},
    {"genmove_debug", &GtpSession::genMove},
    {"search_debug", &GtpSession::genMove},
    {"clear_cache", &GtpSession::clearCache},
    {"showboard", &GtpSession::showBoard},
    {"fixed_handicap", &GtpSession::fixedHandicap},
    {"place_free_handicap", &GtpSession::placeFreeHandicap},
    {"set_free_handicap", &GtpSession::setFreeHandicap},
    {"time_settings", &GtpSession::timeSettings},
    {"kgs-time_settings", &GtpSession::namedTimeSettings},
    {"time_left", &GtpSession::timeLeft},
    {"quor-list_time_settings", &GtpSession::listTimeSettings},
    {"quor-time_settings", &GtpSession::namedTimeSettings},
    {"final_score", &GtpSession::finalScore},
    {"final_status_list", &GtpSession::finalStatusList},
    {"loadsgf", &GtpSession::loadSgf},
    {"printsgf", &GtpSession::printSgf},
    {"lz-genmove_analyze", &GtpSession::genMoveAnalyze},
    {"quor-genmove_analyze", &GtpSession::genMoveAnalyze},
    {"lz-analyze", &GtpSession::analyze},
    {"quor-analyze", &GtpSession::analyze},
    {"quor-raw-nn", &GtpSession::rawNN},
    {"cputime", &GtpSession::cpuTime},
    {"gomill-cpu_time", &GtpSession::cpuTime},
    {"quor-debug-print-tc", &GtpSession::debugPrintClocks},
    {"stop", &GtpSession::stop},
    {.name = "genmove_analyze", .handle = &GtpSession::genMoveAnalyze, .isListed = false},
    {.name = "analyze", .handle = &GtpSession::analyze, .isListed = false},
};

const GtpSession::GtpCommand* GtpSession::findCommand(std::string_view name) {
  for (const GtpCommand& command : COMMANDS) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

void GtpSession::run(std::istream& in) {
  for (std::string rawLine; std::getline(in, rawLine);) {
    // Comes before the line is cleaned or parsed, so even an empty line or a bare comment ends the
    // analysis.
    if (currentlyAnalyzing_) endAnalysis();
    const std::string line = cleanGtpLine(rawLine);
    if (!line.empty() && !handleLine(line)) return;
  }
  // The input has ended, and with it the analysis, whose reports may have found the reader gone.
  if (currentlyAnalyzing_) {
    currentlyAnalyzing_ = false;
    engine_.stopAndWait();
    requireRepliesWritten();
  }
}

void GtpSession::endAnalysis() {
  currentlyAnalyzing_ = false;
  // The search must have stopped before anything is written here, since its reporting thread uses
  // the same stream.
  engine_.stopAndWait();
  // The open reply already began with "=", so a failed search is echoed and not sent as an error
  // reply. The empty line written next closes the reply either way.
  if (const auto failure = engine_.recoverFromFailedSearch()) console_.echo(*failure);
  console_.out << std::endl;
  requireRepliesWritten();
}

// A controller that gets no replies would wait for ever, so the engine stops instead.
// Only called while no analysis is streaming, since the stream's state is the reporting thread's until then.
void GtpSession::requireRepliesWritten() const {
  if (!console_.out) throw OutputLost("Could not write a response to standard output");
}

bool GtpSession::handleLine(const std::string& line) {
  if (engine_.settings().logAllGTPCommunication) console_.logger.write("Controller: " + line);
  GtpRequest request;
  try {
    request = GtpRequest::parse(line);
  } catch (const StringError& error) {
    // Parsing failed, so no id is available and the reply goes out without one. The session
    // carries on with the next line.
    console_.out << "? " << error.what() << std::endl;
    requireRepliesWritten();
    return true;
  }

  // The failure has been logged, and answered too unless it befell pondering.
  engine_.recoverFromFailedSearch();
  respond(request);
  if (!currentlyAnalyzing_) requireRepliesWritten();
  // Pondering waits until the reply has been written and checked. The flag is also honoured after
  // a failed command if its handler had set it before throwing.
  if (request.maybeStartPondering && engine_.settings().ponderingEnabled) engine_.ponder();
  return !request.shouldQuitAfterResponse;
}

void GtpSession::respond(GtpRequest& request) {
  bool succeeded = true;
  std::string text;
  try {
    const GtpCommand* command = findCommand(request.command);
    if (command == nullptr) throw StringError("unknown command");
    // Handlers return only the text of a success and throw for a failure; the "=" or "?" and the
    // id are added below. With id 7, a score of "W+7.5" becomes "=7 W+7.5".
    text = (this->*command->handle)(request);
  } catch (const std::exception& error) {
    succeeded = false;
    // An error text may hold several lines, and an empty one among them would end the reply too
    // soon.
    text = withoutEmptyLines(error.what());
  }

  const std::string reply = (succeeded ? "=" : "?") + request.idText() + " " + text;
  // A closed reply is written whole, here. An open one is finished only if its search is over;
  // after a successful analyze nothing is written, and endAnalysis closes it later.
  if (!request.replyIsOpen) {
    console_.out << reply << "\n" << std::endl;
  } else if (!currentlyAnalyzing_) {
    closeOpenReply(succeeded, text);
  }
  if (engine_.settings().logAllGTPCommunication) console_.logger.write(reply);
}

// The reply has already begun with "=", so an error can only go to standard error.
void GtpSession::closeOpenReply(bool succeeded, const std::string& text) {
  // Success adds the final text and then an empty line; failure adds only the empty line, so the
  // controller still sees the reply end.
  console_.out << (succeeded ? text + "\n" : "") << std::endl;
  if (!succeeded) console_.echo(text);
}

std::string GtpSession::protocolVersion(GtpRequest&) {
  return "2";
}

std::string GtpSession::name(GtpRequest&) {
  return "Quorin";
}

std::string GtpSession::version(GtpRequest&) {
  const std::string& overridden = engine_.settings().overrideVersion;
  return overridden.empty() ? VersionInfo::versionNumber() : overridden;
}

std::string GtpSession::knownCommand(GtpRequest& request) {
  request.requireArgs(1, "single argument for known_command");
  const GtpCommand* command = findCommand(request.args[0]);
  // A hidden command is reported as false although respond would run it.
  return Global::boolToString(command != nullptr && command->isListed);
}

std::string GtpSession::listCommands(GtpRequest&) {
  std::vector<std::string> names;
  for (const GtpCommand& command : COMMANDS) {
    if (command.isListed) names.emplace_back(command.name);
  }
  return Global::concat(names, "\n");
}

std::string GtpSession::quit(GtpRequest& request) {
  console_.logger.write("Quit requested by controller");
  // Only a flag is set, so the reply to quit is still written before handleLine returns false and
  // run ends.
  request.shouldQuitAfterResponse = true;
  return "";
}
