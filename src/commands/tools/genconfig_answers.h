// The answers that genconfig accepts. Each parser takes a trimmed line, and refuses it by throwing StringError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/rules.h"

namespace GenconfigAnswers {

enum class LimitKind { Visits, Playouts, Seconds };

struct CacheSize {
  int nnCacheSizePowerOfTwo = 0;
  int nnMutexPoolSizePowerOfTwo = 0;
};

bool parseYesNo(const std::string& answer);
bool parseYesNoDefaultNo(const std::string& answer);
// Refuses rules that a configuration cannot hold.
Rules parseRulesAnswer(const std::string& answer);
LimitKind parseLimitKind(const std::string& answer);

// For the rest, a blank answer gives the default that the question names.
int64_t parseMaxVisitsAnswer(const std::string& answer);
int64_t parseMaxPlayoutsAnswer(const std::string& answer);
double parseMaxSecondsAnswer(const std::string& answer);
double parsePonderSecondsAnswer(const std::string& answer);
// Gigabytes, with or without "GB".
CacheSize parseRamAnswer(const std::string& answer);
// No value asks for a choice by the machine's speed.
std::optional<int64_t> parseTuneVisitsAnswer(const std::string& answer);
double parseTuneSecondsAnswer(const std::string& answer);

}  // namespace GenconfigAnswers
