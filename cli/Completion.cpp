#include "cli/Completion.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace orovorirur::cli {

namespace {

bool Hidden(const std::string& group) {
  return group.empty();
}

// CLI11 shows a value's type as "NAME" followed by each validator's description, a set of
// accepted values as ":{ATmega8,24C01}".
std::string ValueName(const std::string& type) {
  return type.substr(0, type.find(':'));
}

std::vector<std::string> Choices(const std::string& type) {
  const auto open = type.find(":{");
  if (open == std::string::npos) return {};
  const auto close = type.find('}', open);
  if (close == std::string::npos) return {};
  std::vector<std::string> choices;
  std::stringstream list(type.substr(open + 2, close - open - 2));
  for (std::string choice; std::getline(list, choice, ',');) choices.push_back(choice);
  return choices;
}

CommandOption Describe(const CLI::Option& option) {
  CommandOption described;
  for (const auto& name : option.get_snames()) described.names.push_back("-" + name);
  for (const auto& name : option.get_lnames()) described.names.push_back("--" + name);
  described.description = option.get_description();
  described.takes_value = option.get_items_expected_max() > 0;
  described.value_name = ValueName(option.get_type_name());
  described.choices = Choices(option.get_type_name());
  return described;
}

// The options and arguments of `app` itself and of its option groups (CLI11 keeps a group as a
// nameless subcommand).
void AddOptions(const CLI::App& app, CommandDescription& command) {
  for (const CLI::Option* option : app.get_options()) {
    if (Hidden(option->get_group())) continue;
    if (option->nonpositional()) {
      command.options.push_back(Describe(*option));
      command.options.back().help = option == app.get_help_ptr();
    } else {
      const std::string type = option->get_type_name();
      command.arguments.push_back({ValueName(type).empty() ? option->get_name() : ValueName(type),
                                   option->get_required(), Choices(type)});
    }
  }
  for (const CLI::App* group : app.get_subcommands({})) {
    if (group->get_name().empty() && !Hidden(group->get_group())) AddOptions(*group, command);
  }
}

}  // namespace

CommandDescription DescribeCommands(const CLI::App& app) {
  CommandDescription program{app.get_name(), app.get_description(), {}, {}, {}};
  AddOptions(app, program);
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (sub->get_name().empty() || Hidden(sub->get_group())) continue;
    CommandDescription command{sub->get_name(), sub->get_description(), {}, {}, {}};
    AddOptions(*sub, command);
    if (sub->get_fallthrough()) {
      for (CommandOption option : program.options) {
        const auto same_names = [&option](const CommandOption& own) {
          return own.names == option.names;
        };
        if (std::any_of(command.options.begin(), command.options.end(), same_names)) continue;
        option.of_the_program = true;
        command.options.push_back(std::move(option));
      }
    }
    program.commands.push_back(std::move(command));
  }
  return program;
}

void AddHiddenOutputOptions(CLI::App& app, std::ostream& out) {
  app.add_option_function<std::string>(
         "--completion",
         [&app, &out](const std::string& shell) {
           const CommandDescription program = DescribeCommands(app);
           out << (shell == "zsh" ? ZshCompletion(program) : BashCompletion(program));
           throw CLI::Success();
         },
         "Print the completion script of bash or zsh")
      ->check(CLI::IsMember({"bash", "zsh"}))
      ->trigger_on_parse()
      ->group("");
  app.add_flag_callback(
         "--man-commands",
         [&app, &out] {
           out << ManCommands(DescribeCommands(app));
           throw CLI::Success();
         },
         "Print the man page's command reference")
      ->trigger_on_parse()
      ->group("");
}

}  // namespace orovorirur::cli
