#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Logger;

// A models directory holds one subdirectory for each network, named after it, with the model file inside.
namespace LoadModel {

// The defaults are the stand-in that lets training start before any network exists.
struct LatestModel {
  std::string name = "random";
  std::string file = "/dev/null";
  std::string dir = "/dev/null";
  // When `dir` was last modified, in seconds since 1970.
  int64_t time = 0;
};

// The most recently modified subdirectory (the first by name on a tie), or "random" when there is none. If that
// subdirectory holds no model file, logs a warning and finds nothing; older ones are not tried. Throws
// std::filesystem::filesystem_error when the directory cannot be listed.
std::optional<LatestModel> findLatestModel(const std::string& modelsDir, Logger& logger);

}  // namespace LoadModel
