// The commands that search, evaluate, or change how that is done.

#include <algorithm>
#include <variant>

#include "commands/gtp/gtp_session.h"
#include "core/global.h"
#include "nn/symmetry.h"
#include "play/setup_keys.h"

namespace {

// A parameter of quor-set-param, whose setter's argument is the type of its values. The values it accepts are those
// that the row of the search key which sets it in the configuration allows while the program runs.
struct GtpParam {
  const char* name;
  // The alternative held here decides whether applyParam reads the word as a double or as an int.
  std::variant<void (GtpEngine::*)(double), void (GtpEngine::*)(int)> set;
  // This can differ from name: analysisWideRootNoise takes its range from the key wideRootNoise.
  const char* searchKey;
  // What quor-get-param shows; null for a parameter that it does not know.
  double (*get)(const GtpSettings& settings) = nullptr;
  // Whether quor-list-params names it.
  bool isListed = false;
};

// A parameter can be set as soon as it has a row here; reading and listing are separate choices.
// rootPolicyTemperature can be read but is not listed, and numSearchThreads can only be set.
constexpr GtpParam GTP_PARAMS[] = {
    {.name = "playoutDoublingAdvantage",
     .set = &GtpEngine::setStaticPlayoutDoublingAdvantage,
     .searchKey = "playoutDoublingAdvantage",
     .get = [](const GtpSettings& settings) { return settings.staticPlayoutDoublingAdvantage; },
     .isListed = true},
    {.name = "rootPolicyTemperature",
     .set = &GtpEngine::setRootPolicyTemperature,
     .searchKey = "rootPolicyTemperature",
     .get = [](const GtpSettings& settings) { return settings.params.rootPolicyTemperature; }},
    {.name = "analysisWideRootNoise",
     .set = &GtpEngine::setAnalysisWideRootNoise,
     .searchKey = "wideRootNoise",
     .get = [](const GtpSettings& settings) { return settings.analysisStyle.wideRootNoise; },
     .isListed = true},
    {.name = "numSearchThreads", .set = &GtpEngine::setNumSearchThreads, .searchKey = "numSearchThreads"},
};

// Matches the exact spelling, including case. The pointer refers into the constant table, so it
// stays valid; null means that no row has that name.
const GtpParam* findParam(const std::string& name) {
  const auto isNamed = [&](const GtpParam& param) { return param.name == name; };
  const GtpParam* param = std::find_if(std::begin(GTP_PARAMS), std::end(GTP_PARAMS), isNamed);
  return param == std::end(GTP_PARAMS) ? nullptr : param;
}

// The whole word must be a number of the parameter's type, within its range.
bool tryParseValue(const std::string& word, KeyRange range, double& value) {
  // Both bounds are included. A word that is no number fails before value is compared.
  return Global::tryStringToDouble(word, value) && value >= range.min && value <= range.max;
}

// Chosen when the setter takes an int, so "2.5" is refused whatever the range.
bool tryParseValue(const std::string& word, KeyRange range, int& value) {
  return Global::tryStringToInt(word, value) && value >= range.min && value <= range.max;
}

// The unnamed second parameter only selects the overload; its value is not used.
std::string describeRange(KeyRange range, double /*type*/) {
  return "float from " + describeRealBounds(range);
}

std::string describeRange(KeyRange range, int /*type*/) {
  return "integer from " + describeWholeBounds(range);
}

void applyParam(GtpEngine& engine, const GtpRequest& request, const GtpParam& param) {
  // The range comes from the configuration's own key, so this command and the configuration cannot
  // drift apart on what is allowed while the program runs.
  const KeyRange range = Setup::searchKey(param.searchKey).rangeWhileRunning();
  std::visit(
      [&]<typename T>(void (GtpEngine::*set)(T)) {
        T value{};
        if (!tryParseValue(request.args[1], range, value)) {
          throw StringError("Invalid value for " + request.args[0] + ", must be " + describeRange(range, T{}));
        }
        (engine.*set)(value);
      },
      param.set);
}

// Writes one text line per row, starting at y = 0. Nothing is put between points, so formatPoint
// has to end its own text with a separator.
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
  // A negative prior is no probability and is shown as NAN; 0.25 becomes "0.250000 ".
  return prior < 0.0f ? "    NAN " : Global::strprintf("%8.6f ", prior);
}

// Win, loss, lead and ownership are reported from White's side whoever is to move. The output must
// carry an ownership map, since whiteOwnerMap is dereferenced without a test.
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
  // Three commands share this handler and differ only by name: genmove plays its move without
  // debug output, genmove_debug plays it with debug output, and search_debug has debug output but
  // leaves the board as it was.
  return chooseMove(request, {.pla = request.colorArg(0),
                              .debug = request.command != "genmove",
                              .playChosenMove = request.command != "search_debug"});
}

std::string GtpSession::genMoveAnalyze(GtpRequest& request) {
  // This writes the "=" line before the search begins, so analysis lines can follow it. The text
  // returned below is then added by closeOpenReply as the final "play" line. options must outlive
  // the search, which gets a pointer to it.
  const GtpAnalyzeOptions options = openAnalysisReply(request, "genmove_analyze");
  return "play " + chooseMove(request, {.pla = options.pla, .analyze = &options});
}

std::string GtpSession::chooseMove(GtpRequest& request, const GenMoveRequest& search) {
  const std::optional<Loc> loc = engine_.genMove(search);
  // Pondering makes sense only after a move was really played, so a resignation and search_debug
  // both leave it off.
  request.maybeStartPondering = loc && search.playChosenMove;
  return loc ? Location::toString(*loc, engine_.board()) : "resign";
}

std::string GtpSession::analyze(GtpRequest& request) {
  engine_.analyze(openAnalysisReply(request, "analyze"));
  // Set only once the engine call has returned: if that throws, respond still sees no running
  // analysis and closes the open reply. While the flag is set, respond writes nothing, and the
  // reply stays open until run ends it.
  currentlyAnalyzing_ = true;
  return "";
}

GtpAnalyzeOptions GtpSession::openAnalysisReply(GtpRequest& request, const std::string& familyName) {
  // Arguments are parsed before anything is written, so a mistake in them still gets an ordinary
  // "?" reply. Once "=" is out, that is no longer possible.
  std::optional<GtpAnalyzeOptions> options =
      parseGtpAnalyzeArgs(request.command, request.args, engine_.nextPla(), engine_.board());
  if (!options) {
    throw StringError("Could not parse " + familyName + " arguments or arguments out of range: '" +
                      Global::quoteInput(request.joinedArgs()) + "'");
  }
  console_.out << "=" << request.idText() << std::endl;
  request.replyIsOpen = true;
  // The move is spelled out because *options is not itself a local variable, so a plain return
  // would copy it.
  return std::move(*options);
}

std::string GtpSession::stop(GtpRequest&) {
  // run has already ended any streamed analysis when a new line arrives, so what may remain to
  // stop here is pondering. The request does not ask for it to start again.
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
  // With any argument count but one, word is empty, which is neither "all" nor a number, so this
  // one test rejects a wrong count as well.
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
  std::string names;
  for (const GtpParam& param : GTP_PARAMS) {
    if (param.isListed) names += (names.empty() ? "" : " ") + std::string(param.name);
  }
  return names;
}

std::string GtpSession::getParam(GtpRequest& request) {
  request.requireArgs(1, "one arguments for quor-get-param");
  const GtpParam* param = findParam(request.args[0]);
  // A parameter without a getter, such as numSearchThreads, gets the same answer as an unknown
  // name.
  if (param == nullptr || param->get == nullptr) throw StringError("Invalid parameter");
  return Global::doubleToString(param->get(engine_.settings()));
}

std::string GtpSession::setParam(GtpRequest& request) {
  request.requireArgs(2, "two arguments for quor-set-param");
  const GtpParam* param = findParam(request.args[0]);
  if (param == nullptr) throw StringError("Unknown or invalid parameter: " + request.quotedArg(0));
  applyParam(engine_, request, *param);
  return "";
}
