#pragma once
// The whole Win32 front end on its message loop, talking to an in-process simulated programmer.
// Message boxes that pop up unasked are recorded and dismissed, so a failing test fails instead
// of waiting for a click.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/model/ProgrammerModel.h"
#include "sim/transport/SimTransport.h"
#include "win32/Shell.h"
#include "win32/Text.h"

namespace orovorirur::win32gui::testing {

inline const std::vector<std::string> kPresentPorts{"COM3", "COM7"};

// Closes every message box of this thread that appears and keeps its text. Its timer ticks in
// the message box's own loop, as in any other.
class MessageBoxCatcher {
 public:
  explicit MessageBoxCatcher(EventLoop& loop)
      : timer_(loop.CreateTimer(std::chrono::milliseconds(10), [this] { Catch(); })) {
    timer_->SetEnabled(true);
  }
  std::vector<std::string> texts;

 private:
  void Catch() {
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM self) -> BOOL {
          wchar_t name[16] = {};
          ::GetClassNameW(window, name, 16);
          if (std::wstring(name) != L"#32770" || ::IsWindowVisible(window) == FALSE) return TRUE;
          wchar_t text[512] = {};
          ::GetDlgItemTextW(window, 0xFFFF, text, 512);
          reinterpret_cast<MessageBoxCatcher*>(self)->texts.push_back(Narrow(text));
          ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
          ::PostMessageW(window, WM_COMMAND, IDOK, 0);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
  }
  std::unique_ptr<RepeatingTimer> timer_;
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
    form_options.fill_port_list = [](std::vector<std::string>& list) { list = kPresentPorts; };
    shell = std::make_unique<Shell>(form_options);
    messages = std::make_unique<MessageBoxCatcher>(shell->Loop());
  }
  ~ShellFixture() {
    messages.reset();
    shell.reset();
  }

  MainWindowModel& form() { return shell->Form1().form; }
  MainWindow& main() { return shell->Main(); }
  // Pumps until `done` holds; each pump blocks until something happened.
  template <typename Condition>
  void PumpUntil(Condition done) {
    while (!done()) shell->Loop().ProcessEvents();
  }

  sim::ProgrammerModel model;
  sim::SimTransport* port = nullptr;  // owned by the shell's TForm1
  std::unique_ptr<Shell> shell;
  std::unique_ptr<MessageBoxCatcher> messages;
};

// A notification as a control sends it to its window.
inline void Notify(HWND control, WORD code) {
  ::SendMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace orovorirur::win32gui::testing
