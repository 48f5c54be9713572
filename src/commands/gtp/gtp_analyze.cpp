/*
 * Reads the arguments of an analyze command into `GtpAnalyzeOptions`, and turns the state of a
 * search into one line of text with those options. `parseGtpAnalyzeArgs` fixes the format from the
 * command's prefix before `ArgumentParser` runs, because the format decides which keywords are
 * accepted. `makeAnalyzeLine` fetches the moves, cuts the list to the requested length and hands
 * it to a `ReportWriter`, which converts values to the side that the settings ask for.
 */
#include "commands/gtp/gtp_analyze.h"

#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "core/global.h"

namespace {

using Format = GtpAnalyzeOptions::Format;
using Kind = MoveRestrictions::Kind;

constexpr double OWNERSHIP_MIN_WEIGHT = 3.0;

// Consumes `words_` from the front and writes straight into the options. After a failure these may
// be half filled, so the caller must discard them.
class ArgumentParser {
 public:
  ArgumentParser(std::span<const std::string> words, const Board& board, GtpAnalyzeOptions& options)
      : words_(words), board_(board), options_(options) {}

  bool parse() {
    // The player and a bare interval are both optional, in that order. "b 50 minmoves 3" sets the
    // player, then 0.5 seconds, and leaves one clause for the loop.
    if (!words_.empty() && PlayerIO::tryParsePlayer(words_.front(), options_.pla)) take();
    if (!words_.empty() && parseInterval(words_.front())) take();
    while (!words_.empty()) {
      // A key needs at least one value, so `parseClause` can take two words without checking
      // again.
      if (words_.size() < 2 || !parseClause()) return false;
    }
    return true;
  }

 private:
  // `words_` must not be empty. The reference points into the caller's strings, so it stays valid
  // after the span has moved on.
  const std::string& take() { return std::exchange(words_, words_.subspan(1)).front(); }

  bool parseClause() {
    const std::string& key = take();
    if (key == "interval") return parseInterval(take());
    if (key == "avoid") return parseRestriction(Kind::Avoid);
    if (key == "allow") return parseRestriction(Kind::AllowOnly);
    if (key == "minmoves") return parseMoveCount(options_.minMoves);
    if (key == "maxmoves") return parseMoveCount(options_.maxMoves);
    if (options_.format != Format::Quor) return false;
    if (key == "ownership") return Global::tryStringToBool(take(), options_.showOwnership);
    return key == "pvVisits" && Global::tryStringToBool(take(), options_.showPVVisits);
  }

  bool parseInterval(const std::string& word) {
    double centiseconds = 0.0;
    // Nothing is stored on failure, which matters because `parse` also tries this on a word that
    // may be a keyword. The unit is hundredths of a second: 50 gives 0.5.
    if (!Global::tryStringToDouble(word, centiseconds) || centiseconds < 0.0 || centiseconds >= 1e25) return false;
    options_.secondsPerReport = centiseconds * 0.01;
    return true;
  }

  bool parseMoveCount(int& count) { return Global::tryStringToInt(take(), count) && count >= 0 && count <= 999999999; }

  bool parseRestriction(Kind kind) {
    Player pla = C_EMPTY;
    // Player, vertices and depth are still to come, so the three words are checked once, before
    // the first is taken.
    if (words_.size() < 3 || !PlayerIO::tryParsePlayer(take(), pla)) return false;
    std::vector<Loc> locs;
    for (const std::string& piece : Global::split(take(), ',')) {
      // Empty pieces are skipped, so "D4,,Q16" gives two locations.
      if (!piece.empty() && !Location::tryOfString(piece, board_, locs.emplace_back())) return false;
    }
    int untilDepth = 0;
    if (!Global::tryStringToInt(take(), untilDepth) || untilDepth < 1) return false;

    // A player has any number of avoid clauses, or one allow clause.
    const auto [earlier, isFirst] = kindByPlayer_.emplace(pla, kind);
    // `emplace` leaves an earlier entry in place. Avoid after avoid passes, while allow after
    // anything, or anything after allow, is refused.
    if (!isFirst && (kind == Kind::AllowOnly || earlier->second == Kind::AllowOnly)) return false;
    options_.restrictions.add(kind, pla, locs, untilDepth, board_.arraySize());
    return true;
  }

  std::span<const std::string> words_;
  const Board& board_;
  GtpAnalyzeOptions& options_;
  std::map<Player, Kind> kindByPlayer_;
};

// Good for one report, since `out_` gathers text and is not cleared. It holds references, so the
// search and both settings must outlive it.
class ReportWriter {
 public:
  ReportWriter(const Search& search, const GtpAnalyzeOptions& options, const GtpReportSettings& settings)
      : search_(search), options_(options), settings_(settings), side_(sideOf(settings.perspective, options.pla)) {
    // Keeps trailing zeros: 0.5 is written as 0.500000.
    if (options.format == Format::Plain) out_ << std::showpoint;
  }

  std::string write(std::span<const AnalysisData> moves) {
    for (const AnalysisData& move : moves) {
      out_ << (&move == moves.data() ? "" : " ") << "info move "
           << Location::toString(move.move, search_.getRootBoard()) << " visits " << move.numVisits;
      options_.format == Format::Lz ? printLzAnalyzeInfo(move) : printExtendedAnalyzeInfo(move);
      out_ << " order " << move.order;
      printVariation(move);
    }
    if (options_.showOwnership) {
      out_ << " ownership";
      for (double owner : search_.getAverageTreeOwnership(OWNERSHIP_MIN_WEIGHT))
        out_ << " " << fromSideOf(side_, owner);
    }
    return out_.str() + "\n";
  }

 private:
  // Maps a value between -1 and 1 to a winrate between 0 and 1, so 0.2 becomes 0.6, before it is
  // turned to the reported side.
  double winrate(const AnalysisData& move) const { return winrateFromSideOf(side_, 0.5 * (1.0 + move.winLossValue)); }
  double winrateLcb(const AnalysisData& move) const {
    return winrateFromSideOf(side_, move.getWinrateWithLcbMargin(search_.getParams(), options_.pla));
  }

  void printLzAnalyzeInfo(const AnalysisData& move) {
    // This format has whole ten-thousandths: 0.52346 becomes 5235.
    const auto scaled = [](double value) { return std::round(value * 10000.0); };
    out_ << " winrate " << scaled(winrate(move)) << " prior " << scaled(move.policyPrior) << " lcb "
         << scaled(winrateLcb(move));
  }

  void printExtendedAnalyzeInfo(const AnalysisData& move) {
    out_ << " utility " << fromSideOf(side_, move.utility) << " winrate " << winrate(move);
    // `scoreMean` and `scoreLead` both carry `move.lead`, while `move.scoreMean` goes out as
    // `scoreSelfplay`. The deviation is a spread without a side, so it is not converted.
    out_ << " scoreMean " << fromSideOf(side_, move.lead) << " scoreStdev " << move.scoreStdev;
    out_ << " scoreLead " << fromSideOf(side_, move.lead) << " scoreSelfplay " << fromSideOf(side_, move.scoreMean);
    out_ << " prior " << move.policyPrior << " lcb " << winrateLcb(move) << " utilityLcb "
         << fromSideOf(side_, move.lcb);
  }

  void printVariation(const AnalysisData& move) {
    const Board& board = search_.getRootBoard();
    // The same choice governs moves and visits below, so that the two lists describe the same
    // stretch of the variation.
    const bool upToPhaseEnd = settings_.preventEncore && move.pvContainsPass();
    out_ << " pv ";
    upToPhaseEnd ? move.writePVUpToPhaseEnd(out_, board, search_.getRootHist(), search_.getRootPla())
                 : move.writePV(out_, board);
    if (!options_.showPVVisits) return;
    out_ << " pvVisits ";
    upToPhaseEnd ? move.writePVVisitsUpToPhaseEnd(out_, board, search_.getRootHist(), search_.getRootPla())
                 : move.writePVVisits(out_);
  }

  const Search& search_;
  const GtpAnalyzeOptions& options_;
  const GtpReportSettings& settings_;
  const Player side_;
  std::ostringstream out_;
};

}  // namespace

std::optional<GtpAnalyzeOptions> parseGtpAnalyzeArgs(const std::string& command, std::span<const std::string> args,
                                                     Player pla, const Board& board) {
  GtpAnalyzeOptions options;
  options.pla = pla;
  if (command.starts_with("lz-")) options.format = Format::Lz;
  if (command.starts_with("quor-")) options.format = Format::Quor;
  if (!ArgumentParser(args, board, options).parse()) return std::nullopt;
  return options;
}

std::string makeAnalyzeLine(const Search& search, const GtpAnalyzeOptions& options, const GtpReportSettings& settings) {
  std::vector<AnalysisData> moves =
      search.getAnalysisData(options.minMoves, /*includeWeightFactors=*/false, settings.analysisPVLen);
  // The maximum wins over the minimum: with `minMoves` 5 and `maxMoves` 3, at most 3 moves are
  // reported.
  if (std::ssize(moves) > options.maxMoves) moves.resize(options.maxMoves);
  // Without moves the result is empty, with no newline and no ownership either.
  return moves.empty() ? "" : ReportWriter(search, options, settings).write(moves);
}
