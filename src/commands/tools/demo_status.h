#pragma once

#include <iosfwd>
#include <span>

#include "search/reported_search_values.h"

class BoardHistory;
class Search;

// Writes and flushes one line of the demonstration, in the format of docs/tools.md. The search may be running, and
// must include ownership at every node. `moveValues` holds the root's values after each search of the game so far.
// Throws IOError if the line cannot be written.
void printDemoStatus(std::ostream& out, const Search& search, const BoardHistory& hist,
                     std::span<const ReportedSearchValues> moveValues);
