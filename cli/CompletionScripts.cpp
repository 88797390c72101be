// The bash and zsh completion scripts of a described program.
#include <algorithm>
#include <cctype>
#include <string>

#include "cli/Completion.h"

namespace orovorirur::cli {

namespace {

// `text` as one single-quoted shell word.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Joined(const std::vector<std::string>& words, const std::string& separator) {
  std::string joined;
  for (const auto& word : words) joined += (joined.empty() ? "" : separator) + word;
  return joined;
}

std::string FunctionName(const std::string& program) {
  std::string name = "_" + program;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// bash -----------------------------------------------------------------------------------------

std::string BashWords(const std::vector<std::string>& words) {
  return "mapfile -t COMPREPLY < <(compgen -W " + Quoted(Joined(words, " ")) + " -- \"$cur\")";
}

const char* const kBashFiles =
    "compopt -o filenames; mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")";

// The case branch of one command (or of the program before its command is typed).
std::string BashBranch(const CommandDescription& command,
                       const std::vector<std::string>& commands) {
  std::string text;
  std::string values;
  std::vector<std::string> option_names;
  for (const auto& option : command.options) {
    option_names.insert(option_names.end(), option.names.begin(), option.names.end());
    if (!option.takes_value) continue;
    values += "        " + Joined(option.names, "|") + ") " +
              (option.choices.empty() ? kBashFiles : BashWords(option.choices)) + "; return ;;\n";
  }
  if (!values.empty()) text += "      case $prev in\n" + values + "      esac\n";
  text += "      if [[ $cur == -* ]]; then " + BashWords(option_names) + "; return; fi\n";
  if (!commands.empty()) {
    text += "      " + BashWords(commands) + "\n";
  } else if (!command.arguments.empty()) {
    // Any argument: the only kind the commands take are files, unless they list their values.
    std::vector<std::string> choices;
    for (const auto& argument : command.arguments) {
      choices.insert(choices.end(), argument.choices.begin(), argument.choices.end());
    }
    text += "      " + (choices.empty() ? std::string(kBashFiles) : BashWords(choices)) + "\n";
  }
  return text;
}

// zsh ------------------------------------------------------------------------------------------

// Text inside an _arguments spec's [description] or :message: field.
std::string ZshEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : OneLine(text)) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string ZshAction(const std::vector<std::string>& choices) {
  return choices.empty() ? "_files" : "(" + Joined(choices, " ") + ")";
}

// One _arguments spec per option name; the names of one option exclude each other.
std::vector<std::string> ZshOptionSpecs(const CommandOption& option) {
  std::vector<std::string> specs;
  const std::string exclusion =
      option.names.size() > 1 ? "(" + Joined(option.names, " ") + ")" : std::string();
  for (const auto& name : option.names) {
    std::string spec = exclusion + name;
    // "--port=" takes --port=PATH and --port PATH; "-o+" takes -oFILE and -o FILE.
    if (option.takes_value) spec += name.starts_with("--") ? "=" : "+";
    spec += "[" + ZshEscaped(option.description) + "]";
    if (option.takes_value) {
      spec += ":" + ZshEscaped(option.value_name.empty() ? "value" : option.value_name) + ":" +
              ZshAction(option.choices);
    }
    specs.push_back(Quoted(spec));
  }
  return specs;
}

std::string ZshArguments(const CommandDescription& command, const std::string& indent) {
  std::vector<std::string> specs;
  for (const auto& option : command.options) {
    for (auto& spec : ZshOptionSpecs(option)) specs.push_back(std::move(spec));
  }
  for (const auto& argument : command.arguments) {
    specs.push_back(Quoted((argument.required ? ":" : "::") + ZshEscaped(argument.name) + ":" +
                           ZshAction(argument.choices)));
  }
  return Joined(specs, " \\\n" + indent);
}

}  // namespace

std::string BashCompletion(const CommandDescription& program) {
  const std::string function = FunctionName(program.name);
  std::vector<std::string> names;
  for (const auto& command : program.commands) names.push_back(command.name);

  std::string text = "# bash completion for " + program.name + "; written by `" + program.name +
                     " --completion bash`.\n\n" + function + "() {\n" +
                     R"(  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits --name=value at the '='.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local command= i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
)";
  if (!names.empty()) {
    text += "      " + Joined(names, "|") + ") command=${COMP_WORDS[i]}; break ;;\n";
  }
  text +=
      "    esac\n  done\n  case $command in\n    '')\n" + BashBranch(program, names) + "      ;;\n";
  for (const auto& command : program.commands) {
    text += "    " + command.name + ")\n" + BashBranch(command, {}) + "      ;;\n";
  }
  text += "  esac\n}\n\ncomplete -F " + function + " " + program.name + "\n";
  return text;
}

std::string ZshCompletion(const CommandDescription& program) {
  const std::string function = FunctionName(program.name);
  const std::string indent(4, ' ');
  std::string text = "#compdef " + program.name + "\n# zsh completion for " + program.name +
                     "; written by `" + program.name + " --completion zsh`.\n\n" + function +
                     "() {\n  local curcontext=$curcontext state line ret=1\n" +
                     "  _arguments -C \\\n" + indent + ZshArguments(program, indent);
  if (program.commands.empty())
    return text + " && ret=0\n  return ret\n}\n\n" + function + " \"$@\"\n";

  text += " \\\n" + indent + "': :->command' \\\n" + indent + "'*:: :->argument' && ret=0\n" +
          "  case $state in\n    command)\n      local -a commands\n      commands=(\n";
  for (const auto& command : program.commands) {
    std::string entry = command.name;
    entry += ":" + OneLine(command.description);
    text += "        " + Quoted(entry) + "\n";
  }
  text += "      )\n      _describe -t commands command commands && ret=0\n      ;;\n" +
          std::string("    argument)\n      curcontext=${curcontext%:*:*}:") + program.name +
          "-$words[1]:\n      case $words[1] in\n";
  const std::string deeper(10, ' ');
  for (const auto& command : program.commands) {
    text += "        " + command.name + ")\n          _arguments \\\n" + deeper + "  " +
            ZshArguments(command, deeper + "  ") + " && ret=0\n          ;;\n";
  }
  text += "      esac\n      ;;\n  esac\n  return ret\n}\n\n" + function + " \"$@\"\n";
  return text;
}

}  // namespace orovorirur::cli
