#pragma once

#include <string>

// Seeded self-play games, printed on standard output for comparison with an earlier run. A model file of "/dev/null"
// stands for random outputs.

// The training rows of short games on tiny boards, without a network.
void runTrainingWriteTests();
// How a seki is recorded under each scoring and tax rule, and which stones are judged alive.
void runSekiTrainWriteTests(const std::string& modelFile);
// Openings, handicaps, fair komi and forks.
void runSelfplayInitTests(const std::string& modelFile);
// One play setting at a time, then lead estimates, then the starts that a game runner draws.
void runMoreSelfplayTests(const std::string& modelFile);
