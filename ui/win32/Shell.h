#pragma once
// The running program: the Win32 event loop and dialogs, the core's main window object and every
// window that mirrors it. Closing the main window while a command runs (or the scope samples)
// stops it as Stop does, and closes once it has ended.

#include <memory>
#include <vector>

#include "form/TForm1.h"
#include "win32/AboutWindow.h"
#include "win32/BufferView.h"
#include "win32/MainWindow.h"
#include "win32/ProgressWindow.h"
#include "win32/Win32Dialogs.h"
#include "win32/Win32EventLoop.h"

namespace orovorirur::win32gui {

class Shell {
 public:
  explicit Shell(TForm1Options options = {}, HICON icon = nullptr);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Shows the main window; the others appear when the program asks for them.
  void Show(int showCommand = SW_SHOWDEFAULT);
  // Pumps messages until the main window has closed; the program's exit code.
  int Run();

  TForm1& Form1() { return form1_; }
  Win32EventLoop& Loop() { return loop_; }
  Win32Dialogs& Dialogs() { return dialogs_; }
  MainWindow& Main() const { return *main_; }
  BufferView& FlashView() const { return *flash_view_; }
  ProgressWindow& Progress() const { return *progress_; }
  AboutWindow& About() const { return *about_; }
  BufferView& EepromView() const { return *eeprom_view_; }

  // True between a close request during a command and the close that follows it.
  bool ClosePending() const { return close_retry_->Enabled(); }

 private:
  bool CanClose();
  void RetryClose();
  bool PreTranslate(MSG& message);
  // Every window but the main one.
  std::vector<ChildWindow*> OtherWindows() const;

  Win32EventLoop loop_;
  Win32Dialogs dialogs_;
  TForm1 form1_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<BufferView> flash_view_;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<BufferView> eeprom_view_;
  std::unique_ptr<RepeatingTimer> close_retry_;
};

}  // namespace orovorirur::win32gui
