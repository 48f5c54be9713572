/*
 * Keeps the running score of a gating match and tells when its outcome is settled. Each game added
 * is turned into White's share of a point, which is split between the two networks by who played
 * Black. The early check weighs the score difference against the games left, under the same rule
 * as the final verdict: a tie goes to the candidate.
 */
#include "commands/training/gating_tally.h"

#include <sstream>

#include "core/logger.h"
#include "fileio/finished_game_data.h"
#include "fileio/write_sgf.h"
#include "search/search_params.h"

namespace {

// Shares of a point need not add up exactly.
constexpr double SCORE_TOLERANCE = 1e-10;

}  // namespace

GatingTally::GatingTally(const SearchParams& params, int64_t numGamesTotal)
    : drawEquivalentWinsForWhite_(params.drawEquivalentWinsForWhite),
      noResultUtilityForWhite_(params.noResultUtilityForWhite),
      numGamesTotal_(numGamesTotal) {}

void GatingTally::add(const FinishedGameData& game, Logger& logger) {
  // Scoring an unfinished game changes only this copy, so the caller's game keeps its history.
  BoardHistory hist = game.endHist;
  if (!hist.isGameFinished) hist.endAndScoreGameNow(game.endHist.getRecentBoard(0));

  std::ostringstream line;
  line << "Game " << numGamesTallied_ << ": ";
  double whiteShare = drawEquivalentWinsForWhite_;
  if (hist.isNoResult) {
    // Maps a utility from -1 to 1 onto a share from 0 to 1: 0 gives 0.5 and -0.5 gives 0.25.
    whiteShare = 0.5 + 0.5 * noResultUtilityForWhite_;
    line << "noresult";
  } else if (hist.winner == P_BLACK) {
    whiteShare = 0.0;
    line << "winner black " << game.bName << " ";
  } else if (hist.winner == P_WHITE) {
    whiteShare = 1.0;
    line << "winner white " << game.wName << " ";
  } else {
    line << "draw ";
  }
  if (!hist.isNoResult) WriteSgf::printGameResult(line, hist);
  logger.write(line.str());

  numGamesTallied_++;
  acceptedScore_ += game.bIdx == ACCEPTED_IDX ? 1.0 - whiteShare : whiteShare;
  candidateScore_ += game.bIdx == CANDIDATE_IDX ? 1.0 - whiteShare : whiteShare;
}

bool GatingTally::checkDecidedEarly(Logger& logger) const {
  const auto remaining = static_cast<double>(numGamesTotal_ - numGamesTallied_);
  if (remaining <= 0.0) return false;
  // A tie suffices: at 100 to 60 with 40 games left, the accepted network can only draw level.
  if (candidateScore_ >= remaining + acceptedScore_) {
    logger.write("Candidate has already won enough games, terminating remaning games");
    return true;
  }
  // Strict, since a candidate that can still draw level can still win.
  if (acceptedScore_ > remaining + candidateScore_ + SCORE_TOLERANCE) {
    logger.write("Candidate has already lost too many games, terminating remaning games");
    return true;
  }
  return false;
}

bool GatingTally::candidateWins() const {
  return acceptedScore_ <= candidateScore_ + SCORE_TOLERANCE;
}
