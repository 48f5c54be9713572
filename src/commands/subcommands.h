#pragma once

#include "core/arguments.h"

// The engines, drivers and tools. Each is a complete program that returns its exit status.
namespace Subcommands {

int analysis(const Arguments& args);
int benchmark(const Arguments& args);
int contribute(const Arguments& args);
int evalsgf(const Arguments& args);
int gatekeeper(const Arguments& args);
// `programPath` is how the executable was started, for the example command that is printed.
int genconfig(const Arguments& args, const std::string& programPath);
int gtp(const Arguments& args);
int tuner(const Arguments& args);
int match(const Arguments& args);
int matchauto(const Arguments& args);
int selfplay(const Arguments& args);
int samplesgfs(const Arguments& args);
int dataminesgfs(const Arguments& args);
int trystartposes(const Arguments& args);
int viewstartposes(const Arguments& args);
// Ends only by an exception or a signal.
int demoplay(const Arguments& args);
int printclockinfo(const Arguments& args);
int version(const Arguments& args);

}  // namespace Subcommands
