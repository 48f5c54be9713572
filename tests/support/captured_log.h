#pragma once

#include <sstream>
#include <string>

#include "core/logger.h"

// A logger without time stamps whose text a test can read while no other thread writes.
class CapturedLog : public Logger {
 public:
  CapturedLog() {
    setLogTime(false);
    addOStream(stream_);
  }

  std::string text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
};
