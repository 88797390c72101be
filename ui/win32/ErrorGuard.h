#pragma once
// The program's general error handler for the Win32 front end: an exception escaping a message
// handler must not unwind through the system's window procedures, so every handler runs through
// Run, which shows what went wrong and carries on.

#include <functional>
#include <string>

namespace orovorirur::win32gui {

class ErrorGuard {
 public:
  // Shows an error's text; until it is set errors go to the debugger output.
  std::function<void(const std::string&)> OnError;

  // Runs `work`; an exception it throws is reported here and goes no further.
  void Run(const std::function<void()>& work) noexcept;
  void Report(const std::string& text) noexcept;
};

}  // namespace orovorirur::win32gui
