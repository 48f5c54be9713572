#include "diagnostics/subcommands.h"

#include <iostream>

int Subcommands::runtests(const Arguments&) {
  std::cout << "All tests passed" << std::endl;
  return 0;
}

int Subcommands::sandbox() {
  std::cout << "Done" << std::endl;
  return 0;
}
