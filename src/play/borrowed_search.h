#pragma once

#include "search/search.h"

// Lends a search to a side question. It has other parameters for as long as this object lives, and then gets back its
// own, with its choice of ownership maps and an empty tree.
class BorrowedSearch {
 public:
  BorrowedSearch(Search& search, const SearchParams& params)
      : search_(search), ownParams_(search.getParams()), ownIncludeOwnerMap_(search.getAlwaysIncludeOwnerMap()) {
    search_.setParams(params);
  }
  ~BorrowedSearch() {
    search_.setParams(ownParams_);
    search_.setAlwaysIncludeOwnerMap(ownIncludeOwnerMap_);
  }
  BorrowedSearch(const BorrowedSearch&) = delete;
  BorrowedSearch& operator=(const BorrowedSearch&) = delete;

  // Searches the position from scratch.
  const Search& run(const Board& board, const BoardHistory& hist, Player pla, Logger& logger) {
    search_.setPosition(pla, board, hist);
    search_.runWholeSearch(pla, logger);
    return search_;
  }

 private:
  Search& search_;
  const SearchParams ownParams_;
  const bool ownIncludeOwnerMap_;
};

// Keeps a copy of a search's root position, and puts the search back on it in the end.
class SavedRoot {
 public:
  explicit SavedRoot(Search& search)
      : board(search.getRootBoard()), hist(search.getRootHist()), pla(search.getRootPla()), search_(search) {}
  ~SavedRoot() { search_.setPosition(pla, board, hist); }
  SavedRoot(const SavedRoot&) = delete;
  SavedRoot& operator=(const SavedRoot&) = delete;

  const Board board;
  const BoardHistory hist;
  const Player pla;

 private:
  Search& search_;
};
