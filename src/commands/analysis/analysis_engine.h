#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/analysis/analysis_query.h"
#include "core/mutex.h"
#include "core/thread_group.h"
#include "core/thread_safe_queue.h"
#include "search/async_bot.h"

// The analysis of one turn of a query.
struct AnalyzeRequest {
  // Any other status is the index of the analysis thread that is searching.
  static constexpr int QUEUED = -1;
  static constexpr int TAKEN = -2;
  static constexpr int TERMINATED = -3;

  // False, and no change, if the request has been terminated meanwhile.
  bool advance(int from, int to) { return status.compare_exchange_strong(from, to); }

  int64_t internalId = 0;
  std::shared_ptr<const AnalysisQuery> query;
  int turnNumber = 0;
  std::atomic<int> status = QUEUED;
};

struct AnalysisSettings {
  QueryDefaults defaults;
  int numAnalysisThreads = 1;
  bool logAllRequests = false;
  bool logAllResponses = false;
  bool logSearchInfo = false;
};

// Answers lines of JSON with lines of JSON. The owner's thread reads and checks the requests, a number of analysis
// threads search them by priority, and one writer thread owns the output.
class AnalysisEngine {
 public:
  // Starts the threads, seeding the bots from `seedRand`. Everything else must outlive the engine. Throws StringError
  // if the machine cannot hold numAnalysisThreads bots.
  AnalysisEngine(const AnalysisSettings& settings, const ConfigParser& cfg, NNEvaluator& nnEval, Logger& logger,
                 Rand& seedRand, std::ostream& out);

  // Returns at the end of the input, or once one of the engine's threads has failed.
  void analysisRequestLoop(std::istream& in);
  // Drops every request that is not yet answered.
  void abandonRequests();
  // Waits until all requests are answered or dropped, and rethrows the failure of any thread.
  void finish();

 private:
  struct Worker {
    std::string seed;
    std::unique_ptr<AsyncBot> bot;  // only its own thread replaces it, under inFlightMutex_
  };
  using RequestQueue = ThreadSafePriorityQueue<std::pair<int64_t, int64_t>, AnalyzeRequest*>;

  // On the owner's thread.
  void handleLine(std::string_view line);
  void handleRequest(nlohmann::json& request);
  void terminate(const nlohmann::json& action);
  void enqueue(AnalysisQuery query);

  // On the analysis threads.
  void analysisLoop(int threadIdx);
  void analyze(AnalyzeRequest& request, int threadIdx);
  void recoverFromFailure(const AnalyzeRequest& request, int threadIdx, const std::string& reason);
  std::unique_ptr<AsyncBot> makeBot(const std::string& seed) const;

  // On any thread.
  void reportError(const std::string& message);
  void reportErrorForId(const std::string& id, const std::string& field, const std::string& message);
  void reportWarningForId(const std::string& id, const std::string& field, const std::string& message);
  bool reportAnalysis(const AnalyzeRequest& request, const Search& search, bool isDuringSearch);
  void reportNoAnalysis(const AnalyzeRequest& request);
  void pushToWrite(const nlohmann::json& response);

  void analysisWriteLoop(std::ostream& out);

  const AnalysisSettings settings_;
  const ConfigParser& cfg_;
  NNEvaluator& nnEval_;
  Logger& logger_;

  ThreadSafeQueue<std::string> responses_;
  RequestQueue requests_;  // keyed by priority, then by age
  std::atomic<bool> abandoned_ = false;

  Mutex inFlightMutex_;
  int64_t numRequestsMade_ GUARDED_BY(inFlightMutex_) = 0;
  // By internalId, from before queueing until after the last response.
  std::map<int64_t, AnalyzeRequest> inFlight_ GUARDED_BY(inFlightMutex_);
  std::vector<Worker> workers_;

  ThreadGroup writerThread_{[this] { abandonRequests(); }};
  ThreadGroup analysisThreads_{[this] { abandonRequests(); }};
};
