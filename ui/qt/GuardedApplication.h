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

 private:
  void Report(const std::string& text);
};

}  // namespace orovorirur::gui
