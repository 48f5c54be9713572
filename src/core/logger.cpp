/*
 * Puts each piece of text into one prefixed entry and sends it to every enabled or added sink
 * while holding one mutex, so entries from different threads do not mix. A stream from
 * createOStream collects text in its own buffer and hands it to write at each flush, so both
 * routes share prefix and lock. Failures of long-lived threads take the same path, or go to
 * standard error when there is no logger.
 */
#include "core/logger.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "core/date_time.h"

namespace {

constexpr std::chrono::seconds PAUSE_AFTER_THREAD_FAILURE(5);

class LogBuf : public std::stringbuf {
 public:
  explicit LogBuf(Logger& logger) : logger_(logger) {}

 protected:
  // Runs at each flush. No line end is added, because std::endl has already put one into the
  // buffer. Without the reset the next entry would repeat this text. A flush with nothing written
  // still makes an entry, of the prefix alone.
  int sync() override {
    logger_.write(view(), false);
    str("");
    return 0;
  }

 private:
  Logger& logger_;
};

class LogStream : public std::ostream {
 public:
  // The base class is built before buffer_, so it starts with a null buffer, which marks the
  // stream bad. Setting the real buffer also clears that state.
  explicit LogStream(Logger& logger) : std::ostream(nullptr), buffer_(logger) { rdbuf(&buffer_); }

 private:
  LogBuf buffer_;
};

void reportThreadFailure(Logger* logger, const std::string& message) {
  if (logger != nullptr) {
    logger->write(message);
  } else {
    std::cerr << message << std::endl;
  }
  std::this_thread::sleep_for(PAUSE_AFTER_THREAD_FAILURE);
}

}  // namespace

void Logger::setLogToStdout(bool enabled) {
  const MutexLock lock(mutex_);
  logToStdout_ = enabled;
}

void Logger::setLogToStderr(bool enabled) {
  const MutexLock lock(mutex_);
  logToStderr_ = enabled;
}

void Logger::setLogTime(bool enabled) {
  const MutexLock lock(mutex_);
  logTime_ = enabled;
}

void Logger::addOStream(std::ostream& out) {
  const MutexLock lock(mutex_);
  ostreams_.push_back(&out);
}

void Logger::addFile(const std::string& fileName) {
  if (fileName.empty()) return;
  auto file = std::make_unique<std::ofstream>(fileName, std::ios::app);
  if (file->is_open()) {
    const MutexLock lock(mutex_);
    files_.push_back(std::move(file));
  } else {
    std::cerr << "WARNING: Could not open log file " << fileName << ", continuing without it" << std::endl;
  }
}

void Logger::write(std::string_view text, bool endLine) {
  const MutexLock lock(mutex_);
  // Built in full first, so each sink gets the entry in one insertion. With the time off, the
  // prefix is just ": ".
  std::ostringstream entry;
  if (logTime_) DateTime::writeTimeToStream(entry, "%F %T%z", DateTime::getNow());
  entry << ": " << text << (endLine ? "\n" : "");

  const auto writeTo = [&](std::ostream& sink) { sink << entry.view() << std::flush; };
  if (logToStdout_) writeTo(std::cout);
  if (logToStderr_) writeTo(std::cerr);
  for (std::ostream* out : ostreams_) writeTo(*out);
  for (const auto& file : files_) writeTo(*file);
}

std::unique_ptr<std::ostream> Logger::createOStream() {
  return std::make_unique<LogStream>(*this);
}

void Logger::logThreadUncaught(const std::string& name, Logger* logger, const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    reportThreadFailure(logger, describeFailure(name + " loop thread", std::current_exception()));
    throw;
  }
}

std::string Logger::describeFailure(const std::string& subject, const std::exception_ptr& failure) {
  try {
    // Rethrowing is how the type behind the pointer is recovered. The pointer must not be null.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return "ERROR: " + subject + " failed: " + error.what();
  } catch (...) {
    return "ERROR: " + subject + " failed with unexpected throw";
  }
}
