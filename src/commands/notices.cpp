// The subcommands that only print a notice.

#include <iostream>

#include "commands/subcommands.h"
#include "commands/version_info.h"

// The command still exists and returns success, so a script that calls it gets an explanation
// rather than an error status. The arguments are ignored.
int Subcommands::contribute(const Arguments&) {
  std::cout
      << "This version of Quorin was NOT compiled with support for distributed training.\n"
      << "No build option adds it; README.md has the build notes, and docs/training.md tells how to train locally."
      << std::endl;
  return 0;
}

int Subcommands::tuner(const Arguments&) {
  std::cout << "Currently this command only does anything for the OpenCL version of Quorin" << std::endl;
  return 0;
}

// Prints nothing and succeeds, whatever the arguments are.
int Subcommands::printclockinfo(const Arguments&) {
  return 0;
}

int Subcommands::version(const Arguments&) {
  std::cout << VersionInfo::fullVersionInfo() << std::flush;
  return 0;
}
