#pragma once

#include <string>
#include <vector>

// The words of a subcommand's command line. Element 0 is the subcommand word itself.
using Arguments = std::vector<std::string>;
