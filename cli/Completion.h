#pragma once
// Shell completion and the man page's command reference of orovorirur-cli, written from the
// option parser's own definitions (its commands, their options, arguments and accepted values),
// so they cannot drift from --help.

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orovorirur::cli {

struct CommandOption {
  std::vector<std::string> names;  // "-o", "--output"
  std::string description;
  bool takes_value = false;
  std::string value_name;            // "FILE"
  std::vector<std::string> choices;  // the values it accepts when it lists them; else file names
  bool of_the_program = false;       // the program's own, accepted after a command too
  bool help = false;                 // the command's --help
};

struct CommandArgument {
  std::string name;
  bool required = false;
  std::vector<std::string> choices;
};

struct CommandDescription {
  std::string name;
  std::string description;
  // Its own options, then the program's when they may follow the command.
  std::vector<CommandOption> options;
  std::vector<CommandArgument> arguments;
  std::vector<CommandDescription> commands;  // the program's commands (one level)
};

// What completion and the man page need to know of `app` and its commands; hidden options and
// commands left out.
CommandDescription DescribeCommands(const CLI::App& app);

std::string BashCompletion(const CommandDescription& program);
std::string ZshCompletion(const CommandDescription& program);
// The COMMANDS section of the man page, each command with its arguments and options, as a
// help2man include file.
std::string ManCommands(const CommandDescription& program);

// Adds two hidden options that write to `out` and end the parse with CLI::Success (status 0)
// before any other check: `--completion bash|zsh`, that shell's completion script for `app`, and
// `--man-commands`, the man page's command reference.
void AddHiddenOutputOptions(CLI::App& app, std::ostream& out);

}  // namespace orovorirur::cli
