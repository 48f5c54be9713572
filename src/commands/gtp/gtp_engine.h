#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/gtp/gtp_analyze.h"
#include "commands/gtp/gtp_console.h"
#include "commands/gtp/gtp_settings.h"
#include "nn/nn_evaluator.h"
#include "search/async_bot.h"

struct GenMoveRequest {
  Player pla = C_EMPTY;
  bool debug = false;  // print the search on standard error
  bool playChosenMove = true;
  const GtpAnalyzeOptions* analyze = nullptr;  // to report while searching
};

// The game, the clocks and the bot behind the GTP commands. For one thread. Whatever changes the position first stops
// any search. An operation that fails, by returning false or by throwing StringError, leaves the game as it was.
class GtpEngine {
 public:
  // Loads the network and starts on an empty board. The configuration, from which each new board size builds its
  // evaluator, and the console must outlive the engine.
  GtpEngine(GtpSettings settings, ConfigParser& cfg, const GtpConsole& console);

  const GtpSettings& settings() const { return settings_; }
  const Rules& rules() const { return game_.rules; }
  const Board& board() const { return bot_->getSearch().getRootBoard(); }
  const BoardHistory& history() const { return bot_->getSearch().getRootHist(); }
  Player nextPla() const { return bot_->getSearch().getRootPla(); }
  // The indexes in history()'s moves, in order, of those that a loaded record marks with KO.
  std::vector<int64_t> koMarkedMovesOfHistory() const;
  const NNEvaluator& nnEval() const { return *nnEval_; }
  // The engine never runs the clocks: they hold what the controller last said.
  TimeControls& clock(Player pla) { return pla == P_BLACK ? bTimeControls_ : wTimeControls_; }
  void setBothClocks(const TimeControls& clock) { bTimeControls_ = wTimeControls_ = clock; }
  double genmoveTimeSum() const { return genmoveTimeSum_; }

  // ---- The position (gtp_engine.cpp)

  // Empties the board, unless both it and the evaluator have that size already. False if the configuration does not
  // allow the size. -1 asks for the evaluator's own.
  bool setOrResetBoardSize(int xSize, int ySize);
  void clearBoard() { setUpStones(Board(board().x_size, board().y_size), P_BLACK); }
  // Starts a new game on this board, which has the current size.
  void setUpStones(const Board& stones, Player pla);
  // False if stones overlap or have no liberties.
  bool setPosition(std::span<const Move> stones);
  void placeFixedHandicap(int n);
  // Plays the first moves of the record's main line, as many as there are by default.
  void loadSgf(const std::string& fileName, std::optional<int> moveNumber);
  bool play(Loc loc, Player pla);
  bool undo();
  void setKomi(float komi);
  // Replays the game under the new rules, keeping the komi.
  void setRules(Rules newRules);

  // ---- Searching (gtp_engine_search.cpp)

  // The move, or nothing for a resignation.
  std::optional<Loc> genMove(const GenMoveRequest& request);
  // These two return at once and search until they are stopped.
  void analyze(const GtpAnalyzeOptions& options);
  void ponder() { bot_->ponder(lastSearchFactor_); }
  void stopAndWait() { bot_->stopAndWait(); }
  // If a search has failed, returns the reason and makes the engine ready to search again.
  std::optional<std::string> recoverFromFailedSearch();
  void clearCache();

  void setStaticPlayoutDoublingAdvantage(double advantage);
  void setAnalysisWideRootNoise(double noise) { settings_.analysisStyle.wideRootNoise = noise; }
  void setRootPolicyTemperature(double temperature);
  void setNumSearchThreads(int numThreads);

  // The network chooses the stones, as many of the n as the board has room for.
  void placeFreeHandicap(int n);
  // White minus Black.
  double computeFinalScore();
  // By location, whether it holds a living stone.
  std::vector<bool> computeStoneStatuses();
  std::shared_ptr<const NNOutput> evaluateRaw(int symmetry);

 private:
  // The bot's root is the result of playing these moves. Its own history restarts whenever someone goes out of turn.
  struct Game {
    Rules rules;
    Board initialBoard{};
    Player initialPla = P_BLACK;
    std::vector<Move> moveHistory{};
    // The indexes in moveHistory, in order, of the moves of a record that its nodes mark with KO. The bot knows no such
    // mark, so undo and a change of rules replay them as loadsgf played them, whatever the ko point says.
    std::vector<int64_t> koMarkedMoves{};
    std::vector<double> recentWinLossValues{};  // White's, at each move that the engine chose
    double desiredDynamicPDAForWhite = 0.0;
  };

  void makeBot();
  // The game becomes the one that the history tells.
  void setPositionAndHistory(Player pla, const Board& board, BoardHistory history);
  void restartGame(const Rules& rules);
  // Plays the first `numMoves` moves of the game again, each as it was accepted before. Returns how many are refused.
  int64_t replay(const Game& game, int64_t numMoves);
  bool playKoMarked(Move move);
  Rules chooseSgfRules(const Rules& recorded) const;
  void updateDynamicPlayoutDoublingAdvantage();

  void useSearchStyle(const SearchStyle& style, double playoutDoublingAdvantage, Player avoidQXVDaggerHackPla);
  double playoutDoublingAdvantageFor(Player pla) const;
  void applyAnalyzeOptions(const GtpAnalyzeOptions& options);
  AsyncBot::AnalyzeCallback makeAnalyzeCallback(const GtpAnalyzeOptions& options) const;
  Loc searchForMove(const GenMoveRequest& request);
  void requireLegal(Loc loc, Player pla) const;
  void reportMove(const GenMoveRequest& request, Loc loc, double timeTaken) const;
  void printChatLine(Player pla, Loc loc) const;
  Loc applyPassManners(Player pla, Loc loc);
  bool isScoredAsItStands() const;

  GtpSettings settings_;  // its parameters are the ones that the bot has
  ConfigParser& cfg_;
  const GtpConsole& console_;
  Rand seedRand_;
  Game game_;
  TimeControls bTimeControls_;
  TimeControls wTimeControls_;
  double lastSearchFactor_ = 1.0;
  double genmoveTimeSum_ = 0.0;
  std::unique_ptr<NNEvaluator> nnEval_;
  std::unique_ptr<AsyncBot> bot_;
};
