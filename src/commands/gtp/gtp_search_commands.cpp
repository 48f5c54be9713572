// The commands that search, evaluate, or change how that is done.

#include <algorithm>

#include "commands/gtp/gtp_session.h"
#include "core/global.h"
#include "nn/symmetry.h"
#include "play/setup.h"

namespace {

// A real parameter that quor-set-param changes, in the range of the search key that sets it in the configuration.
struct GtpParam {
  const char* name;
  const char* searchKey;
  double (*get)(const GtpSettings& settings);
  void (GtpEngine::*set)(double value);
};

constexpr GtpParam GTP_PARAMS[] = {
    {.name = "playoutDoublingAdvantage",
     .searchKey = "playoutDoublingAdvantage",
     .get = [](const GtpSettings& settings) { return settings.staticPlayoutDoublingAdvantage; },
     .set = &GtpEngine::setStaticPlayoutDoublingAdvantage},
    {.name = "rootPolicyTemperature",
     .searchKey = "rootPolicyTemperature",
     .get = [](const GtpSettings& settings) { return settings.params.rootPolicyTemperature; },
     .set = &GtpEngine::setRootPolicyTemperature},
    {.name = "analysisWideRootNoise",
     .searchKey = "wideRootNoise",
     .get = [](const GtpSettings& settings) { return settings.analysisStyle.wideRootNoise; },
     .set = &GtpEngine::setAnalysisWideRootNoise},
};

// The command's own bound, narrower than the configuration's.
constexpr int MAX_GTP_SEARCH_THREADS = 1024;

const GtpParam* findParam(const std::string& name) {
  const auto isNamed = [&](const GtpParam& param) { return param.name == name; };
  const GtpParam* param = std::find_if(std::begin(GTP_PARAMS), std::end(GTP_PARAMS), isNamed);
  return param == std::end(GTP_PARAMS) ? nullptr : param;
}

// "-3" as "-3.0", "0.01" as it is.
std::string formatBound(double bound) {
  const std::string text = Global::doubleToString(bound);
  return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

double parseParamValue(const GtpRequest& request, const GtpParam& param) {
  const KeyRange range = Setup::searchKeyRange(param.searchKey);
  double value = 0.0;
  if (!Global::tryStringToDouble(request.args[1], value) || value < range.min || value > range.max) {
    throw StringError("Invalid value for " + request.args[0] + ", must be float from " + formatBound(range.min) +
                      " to " + formatBound(range.max));
  }
  return value;
}

int parseNumSearchThreads(const GtpRequest& request) {
  int numThreads = 0;
  if (!Global::tryStringToInt(request.args[1], numThreads) || numThreads < 1 || numThreads > MAX_GTP_SEARCH_THREADS) {
    throw StringError("Invalid value for " + request.args[0] + ", must be integer from 1 to " +
                      Global::intToString(MAX_GTP_SEARCH_THREADS));
  }
  return numThreads;
}

template <typename Format>
std::string formatGrid(const Board& board, Format formatPoint) {
  std::string text;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) text += formatPoint(x, y);
    text += "\n";
  }
  return text;
}

std::string formatPrior(float prior) {
  return prior < 0.0f ? "    NAN " : Global::strprintf("%8.6f ", prior);
}

std::string rawNNOutput(const NNOutput& output, const Board& board) {
  using Global::strprintf;
  std::string text = strprintf("whiteWin %.6f\n", output.whiteWinProb);
  text += strprintf("whiteLoss %.6f\n", output.whiteLossProb);
  text += strprintf("noResult %.6f\n", output.whiteNoResultProb);
  text += strprintf("whiteLead %.3f\n", output.whiteLead);
  text += strprintf("whiteScoreSelfplay %.3f\n", output.whiteScoreMean);
  text += strprintf("whiteScoreSelfplaySq %.3f\n", output.whiteScoreMeanSq);
  text += strprintf("varTimeLeft %.3f\n", output.varTimeLeft);
  text += strprintf("shorttermWinlossError %.3f\n", output.shorttermWinlossError);
  text += strprintf("shorttermScoreError %.3f\n", output.shorttermScoreError);
  text += "policy\n" + formatGrid(board, [&](int x, int y) { return formatPrior(output.policyProbs.atXY(x, y)); });
  text += "policyPass " + formatPrior(output.policyProbs.pass()) + "\n";
  return text + "whiteOwnership\n" +
         formatGrid(board, [&](int x, int y) { return strprintf("%9.7f ", output.whiteOwnerMap->atXY(x, y)); });
}

}  // namespace

std::string GtpSession::genMove(GtpRequest& request) {
  request.requireArgs(1, "one argument for genmove");
  return chooseMove(request, {.pla = request.colorArg(0),
                              .debug = request.command != "genmove",
                              .playChosenMove = request.command != "search_debug"});
}

std::string GtpSession::genMoveAnalyze(GtpRequest& request) {
  const GtpAnalyzeOptions options = openAnalysisReply(request, "genmove_analyze");
  return "play " + chooseMove(request, {.pla = options.pla, .analyze = &options});
}

std::string GtpSession::chooseMove(GtpRequest& request, const GenMoveRequest& search) {
  const std::optional<Loc> loc = engine_.genMove(search);
  request.maybeStartPondering = loc && search.playChosenMove;
  return loc ? Location::toString(*loc, engine_.board()) : "resign";
}

std::string GtpSession::analyze(GtpRequest& request) {
  engine_.analyze(openAnalysisReply(request, "analyze"));
  currentlyAnalyzing_ = true;
  return "";
}

GtpAnalyzeOptions GtpSession::openAnalysisReply(GtpRequest& request, const std::string& familyName) {
  std::optional<GtpAnalyzeOptions> options =
      parseGtpAnalyzeArgs(request.command, request.args, engine_.nextPla(), engine_.board());
  if (!options) {
    throw StringError("Could not parse " + familyName + " arguments or arguments out of range: '" +
                      request.joinedArgs() + "'");
  }
  console_.out << "=" << request.idText() << std::endl;
  request.replyIsOpen = true;
  return std::move(*options);
}

std::string GtpSession::stop(GtpRequest&) {
  engine_.stopAndWait();
  return "";
}

std::string GtpSession::clearCache(GtpRequest&) {
  engine_.clearCache();
  return "";
}

std::string GtpSession::rawNN(GtpRequest& request) {
  constexpr int NUM_SYMMETRIES = SymmetryHelpers::NUM_SYMMETRIES;
  const std::string word = request.args.size() == 1 ? Global::toLower(request.args[0]) : "";
  int selected = 0;
  if (word != "all" && (!Global::tryStringToInt(word, selected) || selected < 0 || selected >= NUM_SYMMETRIES)) {
    throw StringError(request.expected("one argument 'all' or symmetry index [0-7] for quor-raw-nn"));
  }
  std::string text;
  for (int symmetry = 0; symmetry < NUM_SYMMETRIES; symmetry++) {
    if (word != "all" && symmetry != selected) continue;
    text += "symmetry " + Global::intToString(symmetry) + "\n" +
            rawNNOutput(*engine_.evaluateRaw(symmetry), engine_.board()) + "\n";
  }
  return Global::trim(text);
}

std::string GtpSession::listParams(GtpRequest&) {
  return "playoutDoublingAdvantage analysisWideRootNoise";
}

std::string GtpSession::getParam(GtpRequest& request) {
  request.requireArgs(1, "one arguments for quor-get-param");
  const GtpParam* param = findParam(request.args[0]);
  if (param == nullptr) throw StringError("Invalid parameter");
  return Global::doubleToString(param->get(engine_.settings()));
}

std::string GtpSession::setParam(GtpRequest& request) {
  request.requireArgs(2, "two arguments for quor-set-param");
  const std::string& name = request.args[0];
  if (const GtpParam* param = findParam(name)) {
    (engine_.*param->set)(parseParamValue(request, *param));
  } else if (name == "numSearchThreads") {
    engine_.setNumSearchThreads(parseNumSearchThreads(request));
  } else {
    throw StringError("Unknown or invalid parameter: " + name);
  }
  return "";
}
