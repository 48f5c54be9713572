/*
 * Reads the system clock and formats times in the local time zone.
 */
#include "core/date_time.h"

#include <chrono>
#include <iomanip>
#include <sstream>

namespace DateTime {

std::time_t getNow() {
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

std::string getCompactDateTimeString() {
  std::ostringstream out;
  writeTimeToStream(out, "%Y%m%d-%H%M%S", getNow());
  return out.str();
}

void writeTimeToStream(std::ostream& out, const char* format, std::time_t time) {
  std::tm local{};
  // localtime_r fills a buffer of our own, while localtime may return one shared by all threads.
  localtime_r(&time, &local);
  out << std::put_time(&local, format);
}

}  // namespace DateTime
