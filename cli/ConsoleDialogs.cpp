#include "cli/ConsoleDialogs.h"

#include <utility>

namespace orovorirur::cli {

void ConsoleDialogs::ShowMessage(const std::string& text) {
  console_.Err(text);
}

Answer ConsoleDialogs::Ask(const std::string& text, Buttons buttons) {
  console_.Err(text);
  return answerer_.Decide(buttons, console_);
}

std::optional<ChosenFile> ConsoleDialogs::OpenFile(const std::string&, int filterIndex) {
  auto path = std::exchange(open_file_, std::nullopt);
  if (!path) return std::nullopt;
  return ChosenFile{std::move(*path), filterIndex};
}

std::optional<std::string> ConsoleDialogs::SaveFile(const std::string&, int) {
  return std::exchange(save_file_, std::nullopt);
}

void ConsoleDialogs::ShowError(const std::string& text) {
  console_.Err(text);
}

}  // namespace orovorirur::cli
