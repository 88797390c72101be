#include "qt/GuardedApplication.h"

#include <cstdio>
#include <exception>

namespace orovorirur::gui {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report("Unknown error");
  }
  return false;
}

void RunGuarded(const std::function<void()>& work) {
  auto report = [](const std::string& text) {
    if (auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance())) {
      app->Report(text);
    } else {
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  };
  try {
    work();
  } catch (const std::exception& error) {
    report(error.what());
  } catch (...) {
    report("Unknown error");
  }
}

void GuardedApplication::Report(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  if (OnError) OnError(text);
}

}  // namespace orovorirur::gui
