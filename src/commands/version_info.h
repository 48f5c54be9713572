#pragma once

#include <string>

namespace VersionInfo {

std::string versionNumber();
// The product name and the version number.
std::string versionString();
// "unknown" for a build outside a Git checkout.
std::string gitRevision();
// The report of the version subcommand, ending in a line break.
std::string fullVersionInfo();

}  // namespace VersionInfo
