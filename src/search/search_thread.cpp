/*
 * Starts a search thread at the search's root position, with its child flags all clear, as
 * findBestNewMove expects and leaves them.
 */
#include "search/search_thread.h"

#include "search/search_internal.h"

SearchThread::SearchThread(const SearchCore& search, const std::string& seed, Logger& logger)
    : pla(search.rootPla),
      board(search.rootBoard),
      history(search.rootHistory),
      numRootMoves(history.moveHistory.size()),
      rand(seed),
      logger(logger),
      posesWithChildBuf(board.x_size * board.y_size + 1, 0) {}
