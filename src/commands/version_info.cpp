/*
 * Builds the version texts out of one another, so that the number is written in just one place.
 */
#include "commands/version_info.h"

#include <sstream>

#include "game/board.h"
#include "git_revision.h"

namespace VersionInfo {

std::string versionNumber() {
  return "1.8.1";
}

std::string versionString() {
  return "Quorin v" + versionNumber();
}

std::string gitRevision() {
  return GIT_REVISION;
}

std::string fullVersionInfo() {
  std::ostringstream out;
  out << versionString() << "\n";
  out << "Git revision: " << gitRevision() << "\n";
  // The preprocessor sets both when it compiles this file, so they can be older than the linked
  // program.
  out << "Compile Time: " << __DATE__ << " " << __TIME__ << "\n";
  out << "Using Eigen(CPU) backend\n";
  out << "Compiled with AVX2 and FMA instructions\n";
  out << "Compiled to allow boards of size up to " << Board::MAX_LEN << "\n";
  return out.str();
}

}  // namespace VersionInfo
