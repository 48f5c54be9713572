#include "fileio/home_data.h"

#include "core/platform.h"

std::vector<std::string> HomeData::getDefaultFilesDirs() {
  return {Platform::executableDirectory()};
}

std::string HomeData::getDefaultFilesDirForHelpMessage() {
  return "(dir containing quorin.exe)";
}
