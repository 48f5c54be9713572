#pragma once

#include "core/arguments.h"

// The built-in self-checks. Each is a complete program that returns its exit status.
namespace Subcommands {

int runtests(const Arguments& args);
int runnnlayertests(const Arguments& args);
int runnnontinyboardtest(const Arguments& args);
int runnnsymmetriestest(const Arguments& args);
int runownershiptests(const Arguments& args);
int runoutputtests(const Arguments& args);
int runsearchtests(const Arguments& args);
int runsearchtestsv3(const Arguments& args);
int runsearchtestsv8(const Arguments& args);
int runselfplayinittests(const Arguments& args);
int runsekitrainwritetests(const Arguments& args);
int runnnonmanyposestest(const Arguments& args);
int runnnbatchingtest(const Arguments& args);
int runtinynntests(const Arguments& args);
int sandbox();

}  // namespace Subcommands
