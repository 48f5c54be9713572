#pragma once

class ConfigParser;
class Logger;
class Rand;

// Adds the log file of an engine: the one that the key logFile names, or a dated one in logDir, or none.
// Throws StringError if both keys are given. A directory that cannot be made only gets a warning.
void addEngineLogFile(Logger& logger, const ConfigParser& cfg, Rand& rand);
