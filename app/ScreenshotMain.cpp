// orovorirur-screenshot: renders one of the program's windows to a PNG without a display, for
// the documentation. Optionally runs a menu command first (against --port), so the picture shows
// what the command left in the window.
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QPixmap>
#include <cstdio>

#include "qt/Shell.h"

namespace {

QWidget* WindowNamed(orovorirur::gui::Shell& shell, const QString& name) {
  for (QWidget* window :
       std::initializer_list<QWidget*>{&shell.Main(), &shell.FlashView(), &shell.Progress(),
                                       &shell.About(), &shell.EepromView()}) {
    if (window->objectName() == name) return window;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Renders a window of the program to a PNG."));
  parser.addHelpOption();
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Serial device to use."),
                                QStringLiteral("PATH"));
  const QCommandLineOption run(QStringLiteral("run"),
                               QStringLiteral("Menu item to run first, by name (ReadFlash1)."),
                               QStringLiteral("ITEM"));
  const QCommandLineOption window(QStringLiteral("window"),
                                  QStringLiteral("Window to render: Form1 (the default), "
                                                 "TForm2, TForm3, TForm4 or TForm6."),
                                  QStringLiteral("NAME"), QStringLiteral("Form1"));
  parser.addOptions({port, run, window});
  parser.addPositionalArgument(QStringLiteral("OUT.png"), QStringLiteral("The picture to write."));
  parser.process(app);
  if (parser.positionalArguments().size() != 1) parser.showHelp(2);

  orovorirur::TForm1Options options;
  if (parser.isSet(port)) {
    options.port = QFile::encodeName(parser.value(port)).toStdString();
  } else {
    // A fixed port list, so the picture does not depend on the machine that renders it.
    options.fill_port_list = [](std::vector<std::string>& names) {
      names = {"/dev/ttyS0", "/dev/ttyUSB0"};
    };
  }
  orovorirur::gui::Shell shell(options);
  shell.Show();
  if (parser.isSet(run)) {
    auto* item = shell.Main().findChild<QAction*>(parser.value(run));
    if (item == nullptr) {
      std::fprintf(stderr, "no menu item %s\n", qPrintable(parser.value(run)));
      return 2;
    }
    item->trigger();
  }
  QWidget* shown = WindowNamed(shell, parser.value(window));
  if (shown == nullptr) {
    std::fprintf(stderr, "no window %s\n", qPrintable(parser.value(window)));
    return 2;
  }
  shown->show();
  QApplication::processEvents();
  const QString out = parser.positionalArguments().front();
  if (!shown->grab().save(out)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}
