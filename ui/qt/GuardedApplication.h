#pragma once
// The QApplication with the program's general error handler: an exception escaping an event
// handler is shown to the user instead of ending the program.

#include <QApplication>
#include <functional>
#include <string>

namespace orovorirur::gui {

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  // Shows what went wrong; until it is set errors go to stderr.
  std::function<void(const std::string&)> OnError;

  bool notify(QObject* receiver, QEvent* event) override;

  void Report(const std::string& text);
};

// Runs `work`; an exception it throws goes to the running GuardedApplication's error handler (or
// stderr) right here, instead of unwinding through Qt's signal and event delivery.
void RunGuarded(const std::function<void()>& work);

}  // namespace orovorirur::gui
