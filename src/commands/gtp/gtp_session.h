#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "commands/gtp/gtp_engine.h"
#include "commands/gtp/gtp_request.h"

// Speaks the Go Text Protocol for an engine: reads commands, frames the replies, and ponders in between.
class GtpSession {
 public:
  GtpSession(GtpEngine& engine, const GtpConsole& console) : engine_(engine), console_(console) {}

  // Returns after "quit" or at the end of the input. Throws OutputLost once a reply could not be written.
  void run(std::istream& in);

 private:
  // A handler returns the text of its reply, or throws the text of its error.
  using Handler = std::string(GtpRequest& request);
  struct GtpCommand {
    std::string_view name;
    Handler GtpSession::*handle;
    bool isListed = true;
  };
  static const GtpCommand COMMANDS[];

  static const GtpCommand* findCommand(std::string_view name);
  // False after "quit".
  bool handleLine(const std::string& line);
  void respond(GtpRequest& request);
  void closeOpenReply(bool succeeded, const std::string& text);
  void endAnalysis();
  void requireRepliesWritten() const;

  // gtp_session.cpp
  Handler protocolVersion, name, version, knownCommand, listCommands, quit;

  // gtp_position_commands.cpp
  Handler boardSize, clearBoard, setPosition, komi, getKomi, play, undo, showBoard, loadSgf, printSgf;
  Handler getRules, setRule, setRules, kgsRules;
  Handler fixedHandicap, placeFreeHandicap, setFreeHandicap, finalScore, finalStatusList;
  void changeRules(const Rules& rules);
  int handicapArg(const GtpRequest& request) const;

  // gtp_clock_commands.cpp
  Handler timeSettings, namedTimeSettings, listTimeSettings, timeLeft, debugPrintClocks, cpuTime;

  // gtp_search_commands.cpp
  Handler genMove, genMoveAnalyze, analyze, stop, clearCache, rawNN, getParam, setParam, listParams;
  std::string chooseMove(GtpRequest& request, const GenMoveRequest& search);
  GtpAnalyzeOptions openAnalysisReply(GtpRequest& request, const std::string& familyName);

  GtpEngine& engine_;
  const GtpConsole& console_;
  bool currentlyAnalyzing_ = false;
};
