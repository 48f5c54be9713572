#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/mutex.h"

// The one log of a subcommand. Configure it before other threads see it; after that any thread may write.
// Its mutex is the innermost lock of the program.
class Logger {
 public:
  void setLogToStdout(bool enabled);
  void setLogToStderr(bool enabled);
  void setLogTime(bool enabled);
  // The stream must outlive the logger.
  void addOStream(std::ostream& out);
  // Appends to the file. An empty name is ignored, and a file that cannot be opened only gets a warning on standard
  // error.
  void addFile(const std::string& fileName);

  // One entry, with one prefix however many lines it holds, flushed to every sink.
  void write(std::string_view text, bool endLine = true);
  // A stream for one thread: every flush makes an entry of what was written since the last. It must not outlive the
  // logger.
  std::unique_ptr<std::ostream> createOStream();

  // Runs the body of a long-lived thread. An exception is logged (to standard error if the logger is null) and, after
  // a pause in which other threads can finish their output, rethrown.
  static void logThreadUncaught(const std::string& name, Logger* logger, const std::function<void()>& body);
  // The entry that reports an exception which ended `subject`, such as "Search thread".
  static std::string describeFailure(const std::string& subject, const std::exception_ptr& failure);

 private:
  Mutex mutex_;
  bool logToStdout_ GUARDED_BY(mutex_) = false;
  bool logToStderr_ GUARDED_BY(mutex_) = false;
  bool logTime_ GUARDED_BY(mutex_) = true;
  std::vector<std::ostream*> ostreams_ GUARDED_BY(mutex_);
  std::vector<std::unique_ptr<std::ostream>> files_ GUARDED_BY(mutex_);
};
