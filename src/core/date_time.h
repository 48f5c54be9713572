#pragma once

#include <ctime>
#include <iosfwd>
#include <string>

namespace DateTime {

// Whole seconds since 1970.
std::time_t getNow();
// The local time as in "20210330-141509", for file names.
std::string getCompactDateTimeString();
// Writes the local time with a strftime format.
void writeTimeToStream(std::ostream& out, const char* format, std::time_t time);

}  // namespace DateTime
