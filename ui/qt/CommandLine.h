#pragma once
// The program's options: --port PATH, --help, --version.

#include <QStringList>
#include <optional>
#include <string>

#include "form/TForm1.h"

namespace orovorirur::gui {

struct CommandLine {
  TForm1Options options;
  // Set when the program should end at once: the text to print and the exit code.
  std::optional<std::pair<QString, int>> exit;
};

// `arguments` as QCoreApplication::arguments() gives them, program name first.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace orovorirur::gui
