// The man page's COMMANDS section of a described program, in roff for help2man's --include.
#include <string>

#include "cli/Completion.h"

namespace orovorirur::cli {

namespace {

// Text as roff shows it literally: backslashes and hyphens escaped, no line taken for a request.
std::string Roff(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\') {
      escaped += "\\e";
    } else if (c == '-') {
      escaped += "\\-";
    } else if (c == '\n') {
      escaped += ' ';
    } else {
      escaped += c;
    }
  }
  if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\'')) {
    escaped.insert(0, "\\&");
  }
  return escaped;
}

std::string Bold(const std::string& text) {
  return "\\fB" + Roff(text) + "\\fR";
}
std::string Italic(const std::string& text) {
  return "\\fI" + Roff(text) + "\\fR";
}

std::string OptionTag(const CommandOption& option) {
  std::string tag;
  for (const auto& name : option.names) tag += (tag.empty() ? "" : ", ") + Bold(name);
  if (option.takes_value)
    tag += " " + Italic(option.value_name.empty() ? "VALUE" : option.value_name);
  return tag;
}

}  // namespace

std::string ManCommands(const CommandDescription& program) {
  std::string text = "[COMMANDS]\n";
  text += "The options of " + Roff(program.name) + " may also follow the command.\n";
  for (const auto& command : program.commands) {
    std::string synopsis = Bold(command.name);
    for (const auto& option : command.options) {
      if (!option.of_the_program && !option.help) {
        synopsis += " [" + OptionTag(option) + "]";
      }
    }
    for (const auto& argument : command.arguments) {
      synopsis +=
          " " + (argument.required ? Italic(argument.name) : "[" + Italic(argument.name) + "]");
    }
    text += ".TP\n" + synopsis + "\n" + Roff(command.description) + "\n";
    bool listed = false;
    for (const auto& option : command.options) {
      if (option.of_the_program || option.help) continue;
      text += std::string(listed ? "" : ".RS\n") + ".TP\n" + OptionTag(option) + "\n" +
              Roff(option.description) + "\n";
      listed = true;
    }
    if (listed) text += ".RE\n";
  }
  return text;
}

}  // namespace orovorirur::cli
