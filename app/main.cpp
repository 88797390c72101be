// ZuvivaDar Orovorirur: the desktop program.
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "qt/CommandLine.h"
#include "qt/GuardedApplication.h"
#include "qt/Shell.h"
#include "ui/MainWindowModel.h"

namespace {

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
  orovorirur::gui::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(orovorirur::kApplicationTitle));
  QApplication::setApplicationVersion(QStringLiteral(OROVORIRUR_VERSION));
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
