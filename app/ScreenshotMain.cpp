// orovorirur-screenshot OUT.png: renders the main window as it looks at start-up, without a
// display, for the documentation.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "qt/Shell.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: orovorirur-screenshot OUT.png\n");
    return 2;
  }
  orovorirur::TForm1Options options;
  // A fixed port list, so the picture does not depend on the machine that renders it.
  options.fill_port_list = [](std::vector<std::string>& names) {
    names = {"/dev/ttyS0", "/dev/ttyUSB0"};
  };
  orovorirur::gui::Shell shell(options);
  shell.Show();
  QApplication::processEvents();
  if (!shell.Main().grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
