// The arguments and the report lines that the six analysis commands share.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "commands/move_restrictions.h"
#include "search/search.h"

struct GtpAnalyzeOptions {
  enum class Format { Plain, Lz, Quor };

  Format format = Format::Plain;
  Player pla = C_EMPTY;
  int minMoves = 0;
  int maxMoves = 10000000;
  bool showOwnership = false;
  bool showPVVisits = false;
  double secondsPerReport = 1e28;  // never
  MoveRestrictions restrictions;
};

// Nothing for bad arguments. `pla` is analysed unless they name a colour.
std::optional<GtpAnalyzeOptions> parseGtpAnalyzeArgs(const std::string& command, std::span<const std::string> args,
                                                     Player pla, const Board& board);

struct GtpReportSettings {
  int analysisPVLen = 0;
  bool preventEncore = false;
  Player perspective = C_EMPTY;
};

// One report with its line end, or nothing at all if there is no move to list. The search may be running.
std::string makeAnalyzeLine(const Search& search, const GtpAnalyzeOptions& options, const GtpReportSettings& settings);
