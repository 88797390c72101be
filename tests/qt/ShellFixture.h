#pragma once
// The whole Qt front end on the Qt event loop, talking to an in-process simulated programmer.
// Message boxes that pop up unasked are recorded and dismissed, so a failing test fails instead
// of waiting for a click.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "qt/Shell.h"
#include "sim/model/ProgrammerModel.h"
#include "sim/transport/SimTransport.h"

namespace orovorirur::gui::testing {

inline const std::vector<std::string> kPresentPorts{"/dev/ttyS0", "/dev/ttyUSB0"};

// Closes every message box that appears and keeps its text.
class MessageBoxCatcher {
 public:
  MessageBoxCatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
        box->reject();
      }
    });
    timer_.start();
  }
  std::vector<std::string> texts;

 private:
  QTimer timer_;
};

class ShellFixture {
 public:
  explicit ShellFixture(sim::SimOptions options = {}) : model(std::move(options)) {
    TForm1Options form_options;
    form_options.make_port = [this](EventLoop& loop) {
      auto transport = std::make_unique<sim::SimTransport>(loop, model);
      port = transport.get();
      return transport;
    };
    form_options.fill_port_list = [this](std::vector<std::string>& list) {
      ++port_list_fills;
      list = kPresentPorts;
    };
    shell = std::make_unique<Shell>(form_options);
  }

  // Shows the main window and makes it the active one, as keyboard input needs.
  bool ShowActive() {
    shell->Show();
    QApplication::setActiveWindow(&shell->Main());
    return QTest::qWaitForWindowActive(&shell->Main());
  }

  MainWindowModel& form() { return shell->Form1().form; }
  MainWindow& main() { return shell->Main(); }
  template <typename T = QObject>
  T* Find(const QString& name) {
    return main().findChild<T*>(name);
  }

  sim::ProgrammerModel model;
  sim::SimTransport* port = nullptr;  // owned by the shell's TForm1
  int port_list_fills = 0;
  MessageBoxCatcher messages;
  std::unique_ptr<Shell> shell;
};

}  // namespace orovorirur::gui::testing
