#pragma once
// One run of the program: the main window object on a real-time loop with console dialogs, and
// the requested command carried out through the same menu items the desktop program has.

#include <functional>
#include <optional>

#include "cli/Answerer.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ConsoleDialogs.h"
#include "cli/ExitCode.h"
#include "cli/ProgressBar.h"
#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"

namespace orovorirur::cli {

class Session {
 public:
  Session(const Request& request, Console& console, Answerer answerer);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ExitCode Run();

 private:
  ExitCode Info();
  ExitCode ReadFlash();
  ExitCode WriteFlash();
  ExitCode VerifyFlash();
  ExitCode Erase();

  // Loads the command line's file through "Open Program (Flash) File".
  ExitCode LoadFlashImage();
  // Runs a menu item as a click would, then tells whether anything shown so far means failure.
  ExitCode Step(const Action& action);
  ExitCode Step(const std::function<void()>& handler);
  // The port's own reason is only in the log and status bar; a failed open repeats it on stderr.
  ExitCode Finish(ExitCode code);

  const Request& request_;
  Console& console_;
  RealTimeEventLoop loop_;
  ConsoleDialogs dialogs_;
  // Declared before the form, so the form (whose signals call it) goes first.
  std::optional<ProgressBar> progress_;
  TForm1 form1_;
};

}  // namespace orovorirur::cli
