#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/arguments.h"

class ConfigParser;
class Logger;

// The flags of one subcommand. Each flag is bound to a variable, which holds its default and which `parse` fills:
//
//   QuorinCommandLine commandLine("Run a search.");
//   commandLine.addConfigFileArg("", "gtp_example.cfg");
//   commandLine.addRequired(&options.outDir, "outdir", "DIR", "Directory to write results");
//   commandLine.addOptional(&options.visits, "visits", "VISITS", "Set the number of visits", 'v');
//   commandLine.addSwitch(&options.printLead, "print-lead", "Compute and print lead");
//   commandLine.parse(args);
//   ConfigParser cfg = commandLine.getConfig();
//
// Flags are written with one hyphen (-visits, -v) and are listed in the help in the order they were added.
// There is nothing to catch: a flag that is wrongly given or wrongly declared ends the process with its message.
class QuorinCommandLine {
 public:
  // Where a flag's value goes; it must live until `parse` returns. A vector makes the flag repeatable, and an optional
  // tells whether the flag was given.
  using Target = std::variant<std::string*, int*, int64_t*, float*, double*, std::vector<std::string>*,
                              std::optional<int>*, std::optional<float>*>;
  static constexpr char NO_LETTER = '\0';

  explicit QuorinCommandLine(const std::string& description);
  ~QuorinCommandLine();

  // -config. It is required unless a default is named, which is looked for beside the executable. The example, if
  // any, is mentioned in the help.
  void addConfigFileArg(const std::string& defaultConfigFileName, const std::string& exampleConfigFile);
  // -model, which defaults to a model beside the executable.
  void addModelFileArg();
  // -override-config, repeatable.
  void addOverrideConfigArg();

  void addRequired(Target target, const std::string& name, const std::string& valueName, const std::string& help,
                   char letter = NO_LETTER);
  void addOptional(Target target, const std::string& name, const std::string& valueName, const std::string& help,
                   char letter = NO_LETTER);
  void addSwitch(bool* target, const std::string& name, const std::string& help, char letter = NO_LETTER);
  // A required word that no flag introduces.
  void addPositional(std::string* target, const std::string& valueName, const std::string& help);

  // Flags added after this call are left out of the one-line usage.
  void setShortUsageArgLimit();

  // Returns only if the subcommand should run: -help and -version end the process with status 0, and a parse error ends
  // it with status 1.
  void parse(const Arguments& args);

  // The rest is for use after `parse`.

  // The -config value, or else the default file. Throws StringError if the default is needed and is not there.
  std::string getConfigFile() const;
  // That file with the overrides applied.
  ConfigParser getConfig() const;
  // The same, except that with neither a file name nor a default the overrides alone are the configuration.
  ConfigParser getConfigAllowEmpty() const;
  // The -model value, or else the first default model that exists. Throws StringError if there is none.
  std::string getModelFile() const;
  bool modelFileIsDefault() const { return modelFile_.empty(); }
  // One line for each pair of -override-config.
  void logOverrides(Logger& logger) const;

  static std::string defaultGtpConfigFileName() { return "default_gtp.cfg"; }

 private:
  class Parser;

  void maybeApplyOverrideConfigArg(ConfigParser& cfg) const;

  std::unique_ptr<Parser> parser_;
  std::string defaultConfigFileName_;
  std::string configFile_;
  std::string modelFile_;
  std::vector<std::string> overrides_;
};
