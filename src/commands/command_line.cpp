/*
 * Declares a subcommand's flags with TCLAP, copies the given values into the caller's variables,
 * and then finds the config and model files. Each add method ends in `Parser::bind`, which pairs a
 * TCLAP argument with a function that stores its value. `parse` runs those functions only for
 * flags that were given, so other variables keep their defaults. The getters rely on members
 * filled that way and so must come after `parse`; when a file flag is empty they can fall back to
 * a default file on disk.
 */
#include "commands/command_line.h"

#include <tclap/CmdLine.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "commands/version_info.h"
#include "core/config_parser.h"
#include "core/errors.h"
#include "core/global.h"
#include "core/logger.h"
#include "fileio/home_data.h"
#include "play/setup.h"

namespace {

// Prints the description first, and a subcommand's own flags in the order they were added, before the built-in ones.
class QuorHelpOutput : public TCLAP::StdOutput {
 public:
  // Keeps a bare pointer; the argument itself is owned by `Parser::bindings_`.
  void addOwnArg(const TCLAP::Arg& arg) { ownArgs_.push_back(&arg); }
  // Freezes the count of flags added so far. If 3 come before this call and 2 after it, the short
  // usage shows the first 3 and then "[...other flags...]".
  void setShortUsageArgLimit() { shortUsageArgLimit_ = ownArgs_.size(); }

  void usage(TCLAP::CmdLineInterface& commandLine) override {
    std::cout << "\nDESCRIPTION: \n\n";
    spacePrint(std::cout, commandLine.getMessage(), WIDTH, INDENT, 0);
    std::cout << "\nUSAGE: \n\n";
    printShortUsage(commandLine.getProgramName(), std::cout);
    std::cout << "\n\nWhere: \n\n";
    printLongUsage(commandLine.getArgList(), std::cout);
    std::cout << std::endl;
  }

  // The library's own text, but with our short usage, which it cannot be made to call.
  void failure(TCLAP::CmdLineInterface& commandLine, TCLAP::ArgException& error) override {
    std::cerr << "PARSE ERROR: " << error.argId() << "\n             " << error.error() << "\n\nBrief USAGE: \n";
    printShortUsage(commandLine.getProgramName(), std::cerr);
    std::cerr << "\nFor complete USAGE and HELP type: \n   " << commandLine.getProgramName() << " -help\n" << std::endl;
    // TCLAP's `parse` catches this exception and ends the process with the status it carries.
    throw TCLAP::ExitException(EXIT_FAILURE);
  }

 private:
  static constexpr int WIDTH = 75;
  static constexpr int INDENT = 3;
  static constexpr int DESCRIPTION_INDENT = 5;

  void printShortUsage(const std::string& programName, std::ostream& out) const {
    const size_t numShown = shortUsageArgLimit_.value_or(ownArgs_.size());
    std::string text = programName + " ";
    for (size_t i = 0; i < numShown; i++) {
      text += " " + ownArgs_[i]->shortID();
      // Widens the gap after a repeatable flag, so that its dots are not read as part of the next
      // one.
      if (text.ends_with(" ...")) text += " ";
    }
    if (numShown < ownArgs_.size()) text += " [...other flags...]";
    // Wrapped lines are indented to sit under the first flag, which follows the program name and
    // two spaces: a name of 8 characters gives 10. The cap of 37, half of `WIDTH`, leaves room for
    // text after a long name.
    spacePrint(out, text, WIDTH, INDENT, std::min(static_cast<int>(programName.size()) + 2, WIDTH / 2));
  }

  void printLongUsage(const std::list<TCLAP::Arg*>& allArgs, std::ostream& out) const {
    for (const TCLAP::Arg* arg : ownArgs_) describe(*arg, out);
    for (const TCLAP::Arg* arg : allArgs) {
      // `allArgs` also holds the subcommand's own flags, so those already described are skipped by
      // comparing addresses. What remains are the built-in ones.
      if (std::ranges::find(ownArgs_, arg) == ownArgs_.end()) describe(*arg, out);
    }
    out << "\n";
  }

  void describe(const TCLAP::Arg& arg, std::ostream& out) const {
    spacePrint(out, arg.longID(), WIDTH, INDENT, INDENT);
    spacePrint(out, arg.getDescription(), WIDTH, DESCRIPTION_INDENT, 0);
    out << "\n";
  }

  std::vector<const TCLAP::Arg*> ownArgs_;
  std::optional<size_t> shortUsageArgLimit_;
};

// What `addRequired` and `addOptional` pass on to the parser. They use designated initialisers,
// which must name the members in the order declared here.
struct ValueFlag {
  std::string letter;
  std::string name;
  std::string valueName;
  std::string help;
  bool required;
};

std::string letterText(char letter) {
  // TCLAP takes an empty string to mean that there is no short form. A string holding the zero
  // character would have length 1 and count as a letter.
  return letter == QuorinCommandLine::NO_LETTER ? "" : std::string(1, letter);
}

constexpr const char* DEFAULT_MODEL_NAME = "default_model.bin.gz";
constexpr const char* DEFAULT_TEXT_MODEL_NAME = "default_model.txt.gz";

std::string defaultFilePathForHelp(const std::string& fileName) {
  return HomeData::getDefaultFilesDirForHelpMessage() + "/" + fileName;
}

bool fileExistsNoThrow(const std::string& path) {
  std::error_code ignored;
  // The overload with an error code returns false where the other would throw, for instance at a
  // directory that may not be read, so the search goes on to the next candidate.
  return std::filesystem::exists(path, ignored);
}

// A file that is looked for beside the executable when its flag is left out.
struct DefaultFile {
  // Must not be empty, since `find` uses the first name in its message when there are no candidate
  // paths.
  std::vector<std::string> names;  // in order of preference
  std::string flagExample;
  std::string purpose;

  std::vector<std::string> candidates() const {
    std::vector<std::string> paths;
    try {
      // Directories come before names: the second name in the first directory is preferred to the
      // first name in the second directory.
      for (const std::string& dir : HomeData::getDefaultFilesDirs()) {
        for (const std::string& name : names) paths.push_back(std::string(dir).append("/").append(name));
      }
    } catch (const StringError& error) {
      throw StringError("'" + flagExample +
                        " was not provided but encountered error searching for default: " + error.what());
    }
    return paths;
  }

  std::string find() const {
    const std::vector<std::string> paths = candidates();
    if (const auto found = std::ranges::find_if(paths, fileExistsNoThrow); found != paths.end()) return *found;
    // Only the first candidate is mentioned, though all of them were tried.
    throw StringError(flagExample + " was not specified to tell Quorin where to find the " + purpose +
                      ", and default was not found at " +
                      (paths.empty() ? defaultFilePathForHelp(names.front()) : paths.front()));
  }
};

}  // namespace

// The parsing library, kept out of the header.
class QuorinCommandLine::Parser {
 public:
  explicit Parser(const std::string& description) : commandLine_(description, ' ', VersionInfo::fullVersionInfo()) {
    commandLine_.setOutput(&helpOutput_);
  }

  // Adds an ArgType made from `parameters`, whose value goes to `target` if the command line gives one.
  template <typename ArgType, typename T, typename... Parameters>
  void bind(T* target, const Parameters&... parameters) {
    // Both the constructor and `add` can throw, for example when two flags share a name. That is a
    // mistake in the declaration, so the process ends before anything is parsed.
    try {
      auto arg = std::make_unique<ArgType>(parameters...);
      commandLine_.add(*arg);
      helpOutput_.addOwnArg(*arg);
      // The reference is to the argument on the heap, so it stays valid when the `unique_ptr`
      // moves into `bindings_` and when that vector grows.
      auto store = [target, &parsed = *arg] { *target = parsed.getValue(); };
      bindings_.push_back({std::move(arg), store});
    } catch (const TCLAP::ArgException& error) {
      std::cerr << "Error: " << error.error() << " for argument " << error.argId() << std::endl;
      std::exit(EXIT_FAILURE);
    }
  }

  void addValue(Target target, const ValueFlag& flag) {
    // Overload resolution picks the `bindValue` for the variable's type; those for optionals and
    // vectors are more specialised than the plain one and win where they fit.
    std::visit([&](auto* variable) { bindValue(variable, flag); }, target);
  }

  void setShortUsageArgLimit() { helpOutput_.setShortUsageArgLimit(); }

  // Takes a copy, because TCLAP's `parse` needs a list that it can modify.
  void parse(Arguments args) {
    commandLine_.parse(args);
    for (const Binding& binding : bindings_) {
      // An unset flag must not be stored: an optional would otherwise receive the `T{}`
      // placeholder and look as if it had been given. A repeatable flag replaces the whole vector
      // rather than adding to it.
      if (binding.arg->isSet()) binding.store();
    }
  }

 private:
  struct Binding {
    std::unique_ptr<TCLAP::Arg> arg;
    std::function<void()> store;
  };

  template <typename T>
  void bindValue(T* target, const ValueFlag& flag) {
    bind<TCLAP::ValueArg<T>>(target, flag.letter, flag.name, flag.help, flag.required, *target, flag.valueName);
  }

  template <typename T>
  void bindValue(std::optional<T>* target, const ValueFlag& flag) {
    bind<TCLAP::ValueArg<T>>(target, flag.letter, flag.name, flag.help, flag.required, T{}, flag.valueName);
  }

  template <typename T>
  void bindValue(std::vector<T>* target, const ValueFlag& flag) {
    bind<TCLAP::MultiArg<T>>(target, flag.letter, flag.name, flag.help, flag.required, flag.valueName);
  }

  // Members are destroyed in reverse order, so `commandLine_`, which points to the help output and
  // the arguments, must stay declared after both.
  QuorHelpOutput helpOutput_;
  std::vector<Binding> bindings_;
  TCLAP::CmdLine commandLine_;
};

QuorinCommandLine::QuorinCommandLine(const std::string& description) : parser_(std::make_unique<Parser>(description)) {}

QuorinCommandLine::~QuorinCommandLine() = default;

void QuorinCommandLine::addConfigFileArg(const std::string& defaultConfigFileName,
                                         const std::string& exampleConfigFile) {
  // Kept so that `getConfigFile` can look for the default later; an empty name means there is
  // none.
  defaultConfigFileName_ = defaultConfigFileName;
  std::string help = "Config file to use";
  // With "gtp_example.cfg" the help reads "Config file to use (see gtp_example.cfg or
  // configs/gtp_example.cfg)."
  if (!exampleConfigFile.empty()) help += " (see " + exampleConfigFile + " or configs/" + exampleConfigFile + ")";
  help += ".";
  if (defaultConfigFileName.empty()) {
    addRequired(&configFile_, "config", "FILE", help);
  } else {
    addOptional(&configFile_, "config", "FILE",
                help + " Defaults to: " + defaultFilePathForHelp(defaultConfigFileName));
  }
}

void QuorinCommandLine::addModelFileArg() {
  // The default appears only in the help. `modelFile_` stays empty when the flag is left out,
  // which is how `modelFileIsDefault` can tell.
  addOptional(&modelFile_, "model", "FILE",
              "Neural net model file. Defaults to: " + defaultFilePathForHelp(DEFAULT_MODEL_NAME));
}

void QuorinCommandLine::addOverrideConfigArg() {
  addOptional(&overrides_, "override-config", "KEYVALUEPAIRS",
              "Override config parameters. Format: \"key=value, key=value,...\"");
}

void QuorinCommandLine::addRequired(Target target, const std::string& name, const std::string& valueName,
                                    const std::string& help, char letter) {
  parser_->addValue(
      target, {.letter = letterText(letter), .name = name, .valueName = valueName, .help = help, .required = true});
}

void QuorinCommandLine::addOptional(Target target, const std::string& name, const std::string& valueName,
                                    const std::string& help, char letter) {
  parser_->addValue(
      target, {.letter = letterText(letter), .name = name, .valueName = valueName, .help = help, .required = false});
}

void QuorinCommandLine::addSwitch(bool* target, const std::string& name, const std::string& help, char letter) {
  // A switch can only set its variable to true; leaving it out keeps the value that the variable
  // had.
  parser_->bind<TCLAP::SwitchArg>(target, letterText(letter), name, help);
}

void QuorinCommandLine::addPositional(std::string* target, const std::string& valueName, const std::string& help) {
  // With no flag to introduce them, positional words are matched in the order in which they were
  // added.
  parser_->bind<TCLAP::UnlabeledValueArg<std::string>>(target, /*name=*/std::string(), help, /*required=*/true, *target,
                                                       valueName);
}

void QuorinCommandLine::setShortUsageArgLimit() {
  parser_->setShortUsageArgLimit();
}

void QuorinCommandLine::parse(const Arguments& args) {
  parser_->parse(args);
}

std::string QuorinCommandLine::getConfigFile() const {
  // With neither a value nor a default name, the result is an empty string rather than an error.
  if (!configFile_.empty() || defaultConfigFileName_.empty()) return configFile_;
  const DefaultFile config{
      .names = {defaultConfigFileName_}, .flagExample = "-config CONFIG_FILE_NAME.cfg", .purpose = "config"};
  return config.find();
}

ConfigParser QuorinCommandLine::getConfig() const {
  ConfigParser cfg(getConfigFile());
  // Applied after the file is loaded, so that the command line has the last word.
  maybeApplyOverrideConfigArg(cfg);
  return cfg;
}

ConfigParser QuorinCommandLine::getConfigAllowEmpty() const {
  // Once a default is named, a missing default file is still an error, thrown by `getConfigFile`;
  // only a subcommand without one can run on overrides alone.
  if (!configFile_.empty() || !defaultConfigFileName_.empty()) return getConfig();
  ConfigParser cfg(ConfigParser::KeyValues{});
  maybeApplyOverrideConfigArg(cfg);
  return cfg;
}

std::string QuorinCommandLine::getModelFile() const {
  if (!modelFileIsDefault()) return modelFile_;
  const DefaultFile model{.names = {DEFAULT_MODEL_NAME, DEFAULT_TEXT_MODEL_NAME},
                          .flagExample = "-model MODELFILENAME.bin.gz",
                          .purpose = "neural net model"};
  return model.find();
}

void QuorinCommandLine::maybeApplyOverrideConfigArg(ConfigParser& cfg) const {
  // Repeated flags are applied in the order given, and an empty value is skipped.
  for (const std::string& pairs : overrides_) {
    if (!pairs.empty()) cfg.overrideKeys(ConfigParser::parseCommaSeparated(pairs), Setup::getRulesConfigKeys());
  }
}

void QuorinCommandLine::logOverrides(Logger& logger) const {
  for (const std::string& pairs : overrides_) {
    // Parses the flag text again instead of asking the configuration, so this works without a
    // `ConfigParser` and shows what was requested.
    for (const auto& [key, value] : ConfigParser::parseCommaSeparated(pairs)) {
      logger.write(Global::strprintf("Config override: %s = %s", key.c_str(), value.c_str()));
    }
  }
}
