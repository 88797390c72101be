#pragma once
// The whole command line as one CLI11 App: every subcommand and option with its help text, bound
// to a Request. Help, the README's command table checks, manual pages and shell completion all
// walk this one definition.

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"

namespace orovorirur::cli {

class CommandLineApp {
 public:
  CommandLineApp();
  CommandLineApp(const CommandLineApp&) = delete;
  CommandLineApp& operator=(const CommandLineApp&) = delete;

  CLI::App& App() { return *app_; }

  // Parses once; help, the version and usage errors end the program early.
  std::variant<Request, EarlyExit> Parse(int argc, const char* const* argv, std::ostream& out,
                                         std::ostream& err);

 private:
  // What CLI11 cannot check by itself, once everything is parsed; throws CLI::ValidationError.
  void CheckParsed(const CLI::App& sub);

  std::unique_ptr<CLI::App> app_;
  Request request_;
  std::vector<std::pair<CLI::App*, Command>> subcommands_;
  // The options that name a file to save a read in.
  std::vector<const CLI::Option*> saving_;
  // Texts checked after parsing.
  std::optional<std::string> low_, high_, lock_;
  std::optional<std::string> output_, flash_out_, eeprom_out_;
  std::string eeprom_file_;
};

}  // namespace orovorirur::cli
