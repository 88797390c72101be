// ZuvivaDar Orovorirur: the desktop program.
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "qt/CommandLine.h"
#include "qt/GuardedApplication.h"
#include "qt/Shell.h"
#include "ui/MainWindowModel.h"
#include "version/Version.h"

namespace {

// Help and the version need no display: they are answered before the window system is reached,
// so they work over ssh and help2man reads them at build time. Everything else (Qt's own options
// such as -platform among them) is left to the real application.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc + 1);
  int count = argc;
  const QCoreApplication core(count, arguments.data());
  const auto command_line = orovorirur::gui::ParseCommandLine(QCoreApplication::arguments());
  if (!command_line.exit || command_line.exit->second != 0) return std::nullopt;
  std::fputs(command_line.exit->first.toLocal8Bit().constData(), stdout);
  return 0;
}

int Run(orovorirur::gui::GuardedApplication& app) {
  using namespace orovorirur::gui;
  const CommandLine command_line = ParseCommandLine(QApplication::arguments());
  if (command_line.exit) {
    const auto& [text, code] = *command_line.exit;
    std::fputs(text.toLocal8Bit().constData(), code == 0 ? stdout : stderr);
    return code;
  }

  // The shell decides when the program ends: not while a command still runs.
  QApplication::setQuitOnLastWindowClosed(false);
  Shell shell(command_line.options);
  app.OnError = [&shell](const std::string& text) { shell.Dialogs().ShowError(text); };
  QObject::connect(&shell, &Shell::Finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  shell.Show();
  const int code = QApplication::exec();
  app.OnError = nullptr;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerWithoutDisplay(argc, argv)) return *status;
  orovorirur::gui::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(orovorirur::kApplicationTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(orovorirur::Version()));
  QGuiApplication::setDesktopFileName(QStringLiteral(OROVORIRUR_APP_ID));
  try {
    return Run(app);
  } catch (const std::exception& error) {
    // Start-up or shut-down failed outside any event handler: say so before ending.
    std::fprintf(stderr, "%s\n", error.what());
    QMessageBox::critical(nullptr, QString::fromUtf8(orovorirur::kApplicationTitle),
                          QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
