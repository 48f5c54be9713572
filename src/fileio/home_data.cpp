#include "fileio/home_data.h"

#include "core/platform.h"

std::vector<std::string> HomeData::getDefaultFilesDirs() {
  return {Platform::executableDirectory()};
}

// The executable is called quorin on this platform; help texts name it as it is.
std::string HomeData::getDefaultFilesDirForHelpMessage() {
  return "(dir containing quorin)";
}
