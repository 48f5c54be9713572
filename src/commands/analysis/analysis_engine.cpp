/*
 * Turns lines of JSON into searches and their results back into lines. The calling thread parses a
 * line and queues one request for each distinct turn; analysis threads pop them by priority,
 * search with their own bots and push responses, which a single writer thread prints. A request's
 * atomic status decides whether the terminate action or an analysis thread gives its last answer.
 * The in-flight map owns the requests while the queue holds pointers to them, and one mutex guards
 * that map and the replacement of bots. Shutdown closes the request queue first and the response
 * queue after the searching threads have ended.
 */
#include "commands/analysis/analysis_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>
#include <set>
#include <sstream>
#include <system_error>

#include "commands/analysis/query_field.h"
#include "commands/version_info.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/mutex_pool.h"
#include "core/setting_need.h"
#include "play/play_utils.h"

using nlohmann::json;

namespace {

// Copying and writing a value recurse, so its depth must be bounded. No request needs more than four levels.
constexpr int MAX_NESTING = 100;

// Thrown for a line that cannot be answered under an id.
struct LineError {
  std::string message;
};

// Counts nested arrays and objects: with one level allowed, [1] passes and [[1]] does not. The
// recursion stops as soon as the levels are used up, so a very deep value cannot drive it further.
bool nestsDeeperThan(const json& value, int levels) {
  if (!value.is_structured()) return false;
  return levels == 0 ||
         std::ranges::any_of(value, [&](const json& child) { return nestsDeeperThan(child, levels - 1); });
}

// The library's reason quotes the token that it could not read, which may be most of the line.
std::string withTokenQuoted(const std::string& reason) {
  for (const std::string_view opening : {"; last read: '", "number overflow parsing '"}) {
    const size_t found = reason.find(opening);
    if (found == std::string::npos) continue;
    const size_t start = found + opening.size();
    // What the library names after the token holds no quote followed by this.
    const size_t expected = reason.rfind("'; expected ");
    // Searching from the end matters because the token is raw input and may contain quotes itself.
    // Without an "expected" part, the last quote in the message closes the token.
    const size_t end = expected != std::string::npos && expected >= start ? expected : reason.rfind('\'');
    if (end == std::string::npos || end < start) return reason;
    // Just the token goes through quoteInput; the library's wording on both sides is kept.
    return reason.substr(0, start) + Global::quoteInput(std::string_view(reason).substr(start, end - start)) +
           reason.substr(end);
  }
  return reason;
}

// An object with a text "id". Throws LineError for any other line.
json parseRequestLine(std::string_view line) {
  const auto unparsable = [&](const std::string& reason) {
    return withTokenQuoted(reason) + " - could not parse input line as json request: " + Global::quoteInput(line);
  };
  json request;
  try {
    request = json::parse(line);
  } catch (const json::exception& error) {
    throw LineError{unparsable(error.what())};
  }
  // Checked before the value is written out by quoteJsonLine or passed on.
  if (nestsDeeperThan(request, MAX_NESTING)) {
    throw LineError{unparsable(Global::strprintf("Nested more than %d levels deep", MAX_NESTING))};
  }
  if (!request.is_object()) {
    throw LineError{"Request line was valid json but was not an object, ignoring: " + quoteJsonLine(request)};
  }
  // Later code reads the id as text without checking, both in QueryReader and when handleLine
  // reports a FieldError.
  if (!request.contains("id") || !request["id"].is_string())
    throw LineError{R"(Request must have a string "id" field)"};
  return request;
}

// Nothing stands for all turns.
std::optional<std::set<int>> parseTurnsToTerminate(const json& action) {
  constexpr char MALFORMED[] = "If provided, must be an array of integers indicating turns to terminate";
  if (!action.contains("turnNumbers")) return std::nullopt;
  const QueryField field{"turnNumbers", action["turnNumbers"]};
  std::set<int> turns;
  for (const auto turn : field.parseIntegerListField(MALFORMED)) {
    // Tested before the cast, since converting a value outside the range of int would be
    // undefined.
    if (turn < INT_MIN || turn > INT_MAX) field.fail(MALFORMED);
    turns.insert(static_cast<int>(turn));
  }
  // An empty set differs from no set: it matches no turn, so such an action terminates nothing.
  return turns;
}

// Each analysis thread has a bot, whose own thread searches, and whose mutex pool is most of its memory.
SettingNeed needOfAnalysisThreads(const AnalysisSettings& settings) {
  const uint64_t numThreads = settings.numAnalysisThreads;
  const uint64_t botBytes = settings.defaults.params.search.mutexPoolSize * MutexPool::BYTES_PER_MUTEX;
  // For 16 analysis threads this asks for 33 threads: 16 running analysisLoop, 16 inside the bots
  // and one writer.
  return {.setting = "numAnalysisThreads = " + std::to_string(numThreads),
          .memoryBytes = numThreads * botBytes,
          .threads = 2 * numThreads + 1};
}

json startResponse(const AnalyzeRequest& request, bool isDuringSearch) {
  return {{"id", request.query->id}, {"turnNumber", request.turnNumber}, {"isDuringSearch", isDuringSearch}};
}

}  // namespace

AnalysisEngine::AnalysisEngine(const AnalysisSettings& settings, const ConfigParser& cfg, NNEvaluator& nnEval,
                               Logger& logger, Rand& seedRand, std::ostream& out)
    : settings_(settings), cfg_(cfg), nnEval_(nnEval), logger_(logger) {
  const SettingNeed need = needOfAnalysisThreads(settings);
  // Runs before the first bot is made, so a setting that is too large fails with a clear message
  // and not halfway through allocation.
  requireMachineFits(need);
  try {
    for (int i = 0; i < settings.numAnalysisThreads; i++) {
      // Drawn in a statement of its own because C++ does not fix the order in which the operands
      // of + are evaluated. Two draws in one expression could give different seeds under different
      // compilers.
      const std::string firstDraw = Global::uint64ToHexString(seedRand.nextUInt64());
      const std::string seed = Global::uint64ToHexString(seedRand.nextUInt64()) + firstDraw;
      workers_.push_back({seed, makeBot(seed)});
    }
    // Threads start after workers_ is complete. They index it without a lock, and a later
    // push_back could move its elements.
    writerThread_.spawn([this, &out] { analysisWriteLoop(out); });
    for (int i = 0; i < settings.numAnalysisThreads; i++) {
      analysisThreads_.spawn(
          [this, i] { Logger::logThreadUncaught("analysis loop", &logger_, [&] { analysisLoop(i); }); });
    }
  } catch (const std::system_error& error) {
    // Other processes may hold the threads that the limits would allow.
    throw StringError(need.setting + " needs " + std::to_string(need.threads) +
                      " threads, but not all of them could be started: " + error.what());
  }
}

void AnalysisEngine::analysisRequestLoop(std::istream& in) {
  for (std::string rawLine; !abandoned_ && std::getline(in, rawLine);) {
    // Trimmed where it lies, since a line may be most of the memory.
    const std::string_view line = Global::trimmed(rawLine);
    // Blank lines are skipped without a response.
    if (line.empty()) continue;
    if (settings_.logAllRequests) logger_.write("Request: " + std::string(line));
    handleLine(line);
  }
}

void AnalysisEngine::abandonRequests() {
  abandoned_ = true;
  responses_.setReadOnly();
  requests_.setReadOnly();
  // Pairs with the check in recoverFromFailure. Since abandoned_ is set before the lock is taken,
  // a replacement bot is either already in workers_ and killed here, or its thread sees the flag
  // and kills it there.
  const MutexLock lock(inFlightMutex_);
  for (Worker& worker : workers_) worker.bot->killThread();
}

void AnalysisEngine::finish() {
  // The order matters: analysis threads still push responses, so that queue may close once they
  // have been joined, and the writer is joined last.
  requests_.setReadOnly();
  analysisThreads_.join();
  responses_.setReadOnly();
  writerThread_.join();
}

void AnalysisEngine::handleLine(std::string_view line) {
  // Declared outside the try so that the FieldError handler can still read the id.
  // parseRequestLine reports its own faults as LineError, so a FieldError implies that the id has
  // been checked.
  json request;
  try {
    request = parseRequestLine(line);
    handleRequest(request);
  } catch (const LineError& error) {
    reportError(error.message);
  } catch (const FieldError& error) {
    reportErrorForId(request["id"], error.field, error.message);
  }
}

void AnalysisEngine::handleRequest(json& request) {
  // An "action" that is not text counts as absent, so the line is read as an analysis query.
  if (!request.contains("action") || !request["action"].is_string()) {
    // A warning does not stop the query; it is an extra line under the same id, pushed before the
    // query's requests are queued.
    const auto warn = [&](const std::string& field, const std::string& message) {
      reportWarningForId(request["id"], field, message);
    };
    return enqueue(parseAnalysisQuery(request, {settings_.defaults, cfg_, nnEval_, warn}));
  }

  if (request["action"] == "query_version") {
    request["version"] = VersionInfo::versionNumber();
    request["git_hash"] = VersionInfo::gitRevision();
  } else if (request["action"] == "terminate") {
    terminate(request);
  } else {
    throw LineError{"'action' field must be 'query_version' or 'terminate'"};
  }
  // The request itself is the reply, so the client gets back the fields it sent. For a terminate
  // action this follows the lines written for queued requests.
  pushToWrite(request);
}

void AnalysisEngine::terminate(const json& action) {
  constexpr char ID_REQUIRED[] = R"(Requests for a terminate action must have a string "terminateId" field)";
  const QueryField idField = QueryField::of(action, "terminateId", ID_REQUIRED);
  if (!idField.value.is_string()) idField.fail(ID_REQUIRED);
  const std::string id = idField.asText();
  const std::optional<std::set<int>> turns = parseTurnsToTerminate(action);

  // While this is held, no request can be erased by analysisLoop and no bot can be swapped out.
  const MutexLock lock(inFlightMutex_);
  for (auto& [internalId, request] : inFlight_) {
    if (request.query->id != id || (turns && !turns->contains(request.turnNumber))) continue;
    // The thread that has taken a request writes its last line; only a queued one is answered here.
    const int status = request.status.exchange(AnalyzeRequest::TERMINATED);
    // The exchange lets one side answer. A request still QUEUED is answered here, and its thread
    // later fails to advance it and just erases it. One already TERMINATED gets no second line.
    if (status == AnalyzeRequest::QUEUED) reportNoAnalysis(request);
    // A status of 3 means that worker 3 is searching it. For TAKEN the search has not begun, and
    // the callback in analyze stops it.
    if (status >= 0) workers_[status].bot->stopWithoutWait();
  }
}

void AnalysisEngine::enqueue(AnalysisQuery query) {
  // The turns of a query share one immutable copy, which lives until the last of its requests is
  // erased.
  const auto shared = std::make_shared<const AnalysisQuery>(std::move(query));
  const MutexLock lock(inFlightMutex_);
  for (const auto& [turn, priority] : shared->priorityByTurn) {
    const int64_t internalId = numRequestsMade_++;
    // Map nodes do not move when others are added or erased, so the pointer in the queue stays
    // valid until analysisLoop erases this entry.
    AnalyzeRequest& request = inFlight_[internalId];
    request.internalId = internalId;
    request.query = shared;
    request.turnNumber = turn;
    // Pushed after the fields are set, as a thread may take it at once. The negated id puts older
    // requests first among equals: with priority 5, (5, -7) outranks (5, -8).
    requests_.push({{priority, -internalId}, &request});
  }
}

void AnalysisEngine::analysisLoop(int threadIdx) {
  for (RequestQueue::value_type entry; requests_.waitPop(entry);) {
    AnalyzeRequest& request = *entry.second;
    try {
      if (request.advance(AnalyzeRequest::QUEUED, AnalyzeRequest::TAKEN)) analyze(request, threadIdx);
    } catch (const std::exception& error) {
      recoverFromFailure(request, threadIdx, error.what());
    }
    // The erase comes last because it destroys the request, to which the code above holds a
    // reference.
    const MutexLock lock(inFlightMutex_);
    inFlight_.erase(inFlight_.find(request.internalId));
  }
}

void AnalysisEngine::analyze(AnalyzeRequest& request, int threadIdx) {
  const AnalysisQuery& query = *request.query;
  // Does not fail on an illegal move, since the whole game was replayed once when the query was
  // read.
  const AnalysisPosition position = query.positionAt(request.turnNumber);
  AsyncBot& bot = *workers_[threadIdx].bot;
  Search& idle = bot.getSearchStopAndWait();
  // The bot is reused between requests, so position, parameters and move restrictions are set anew
  // for each one.
  idle.setPosition(position.nextPla, position.board, position.history);
  idle.setAlwaysIncludeOwnerMap(query.report.includeOwnership || query.report.includeMovesOwnership);
  idle.setParams(query.params);
  idle.setAvoidMoveUntilByLoc(query.restrictions.avoidMoveUntilByLocBlack, query.restrictions.avoidMoveUntilByLocWhite);

  const auto onAnalysisSearchBegun = [&] {
    // Closes the gap between taking a request and searching it. If terminate came in between, it
    // found no worker index to stop, so the bot is stopped here.
    if (!request.advance(AnalyzeRequest::TAKEN, threadIdx)) bot.stopWithoutWait();
  };
  if (query.reportDuringSearchEvery) {
    const auto report = [&](const Search& search) { reportAnalysis(request, search, /*isDuringSearch=*/true); };
    bot.genMoveSynchronousAnalyze(position.nextPla, TimeControls(), 1.0, *query.reportDuringSearchEvery, report,
                                  onAnalysisSearchBegun);
  } else {
    bot.genMoveSynchronous(position.nextPla, TimeControls(), 1.0, onAnalysisSearchBegun);
  }

  if (settings_.logSearchInfo) {
    std::ostringstream info;
    PlayUtils::printGenmoveLog(info, bot, nnEval_, Board::NULL_LOC, std::nan(""), query.report.perspective);
    logger_.write(info.str());
  }
  // A terminated search that has gathered results still reports them. The noResults line is for
  // one stopped before there was anything to report.
  if (!reportAnalysis(request, bot.getSearch(), /*isDuringSearch=*/false)) {
    if (request.status == AnalyzeRequest::TERMINATED) {
      reportNoAnalysis(request);
    } else {
      logger_.write(
          "Note: Search quitting due to no visits - this is normal and possible when shutting down but a bug under any "
          "other situation.");
    }
  }
  // Lets go of the finished search before the thread waits for its next request.
  bot.getSearchStopAndWait().clearSearch();
}

// A bot whose search has failed never searches again.
void AnalysisEngine::recoverFromFailure(const AnalyzeRequest& request, int threadIdx, const std::string& reason) {
  // Sent before the new bot is made, so the client has its answer even if that fails.
  pushToWrite({{"error", "Search failed: " + reason}, {"id", request.query->id}, {"turnNumber", request.turnNumber}});
  // Built outside the lock, as this starts a thread and allocates the bot's memory.
  std::unique_ptr<AsyncBot> bot = makeBot(workers_[threadIdx].seed);
  const MutexLock lock(inFlightMutex_);
  if (abandoned_) bot->killThread();
  // The failed bot ends up in the local variable. The lock was declared later and is released
  // first, so the old bot is destroyed without holding it.
  workers_[threadIdx].bot.swap(bot);
}

std::unique_ptr<AsyncBot> AnalysisEngine::makeBot(const std::string& seed) const {
  return std::make_unique<AsyncBot>(settings_.defaults.params.search, nnEval_, logger_, seed);
}

void AnalysisEngine::reportError(const std::string& message) {
  pushToWrite({{"error", message}});
}

void AnalysisEngine::reportErrorForId(const std::string& id, const std::string& field, const std::string& message) {
  pushToWrite({{"error", message}, {"field", field}, {"id", id}});
}

void AnalysisEngine::reportWarningForId(const std::string& id, const std::string& field, const std::string& message) {
  pushToWrite({{"warning", message}, {"field", field}, {"id", id}});
}

bool AnalysisEngine::reportAnalysis(const AnalyzeRequest& request, const Search& search, bool isDuringSearch) {
  json response = startResponse(request, isDuringSearch);
  // On false nothing is queued, and the caller decides what to tell the client.
  if (!search.getAnalysisJson(search.getRootBoard(), search.getRootHist(), request.query->report, response)) {
    return false;
  }
  pushToWrite(response);
  return true;
}

void AnalysisEngine::reportNoAnalysis(const AnalyzeRequest& request) {
  // Marked as not during search, so the client can take it as the final line for this turn.
  json response = startResponse(request, /*isDuringSearch=*/false);
  response["noResults"] = true;
  pushToWrite(response);
}

void AnalysisEngine::pushToWrite(const json& response) {
  // The JSON becomes text on the calling thread, which leaves the writer nothing but output.
  responses_.push(toJsonLine(response));
}

void AnalysisEngine::analysisWriteLoop(std::ostream& out) {
  for (std::string line; responses_.waitPop(line);) {
    // std::endl flushes, so a client waiting on a pipe gets each response at once. A failed write
    // throws, which ends the writer thread.
    if (!(out << line << std::endl)) throw OutputLost("Could not write a response to standard output");
    if (settings_.logAllResponses) logger_.write("Response: " + line);
  }
}
