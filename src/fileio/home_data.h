#pragma once

#include <string>
#include <vector>

// Where the default configuration and model files are looked for.
namespace HomeData {

// The directory of the running executable, without a trailing separator. Throws StringError if it cannot be found.
std::vector<std::string> getDefaultFilesDirs();

// What stands for that directory in help texts and messages.
std::string getDefaultFilesDirForHelpMessage();

}  // namespace HomeData
