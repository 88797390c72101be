#pragma once
// The core's modal services as Win32 message boxes, question boxes, the common open and save
// dialogs and the shell's windows shown modally.

#include <windows.h>

#include <functional>
#include <map>

#include "ui/Dialogs.h"
#include "win32/Win32EventLoop.h"

namespace orovorirur::win32gui {

class ChildWindow;

// "intel16(*.hex)|*.hex|eep(*.eep)|*.eep" as the common dialogs take it: description and
// patterns each ended by a null character, the whole ended by another.
std::wstring DialogFilter(const std::string& filter);

// The buttons of a question box, as MessageBox flags; kAbortRetry has no MessageBox set of its
// own and goes to a task dialog instead (0 here).
UINT MessageBoxButtons(Buttons buttons);
// The answer for a MessageBox or task dialog result (IDYES, IDABORT, ...); Escape in a box that
// has no Cancel gives IDCANCEL, which is the box's safe answer (No, or Abort).
Answer AnswerOf(int result, Buttons buttons);

class Win32Dialogs final : public Dialogs {
 public:
  explicit Win32Dialogs(Win32EventLoop& loop) : loop_(loop) {}

  // Boxes and dialogs are owned by `owner` (the main window) once it is set. After each one the
  // owner's enabled state is set again from `ownerEnabled`: a modal box enables its owner when it
  // closes, also while the program keeps it disabled.
  void SetOwner(HWND owner, std::function<bool()> ownerEnabled);
  // The window ShowModal shows for its model window.
  void AddWindow(ChildWindow& window);

  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override;
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override;
  void Beep() override;
  void ShowModal(Window& window) override;
  void ShowError(const std::string& text) override;

 private:
  int Box(const std::string& text, UINT flags);
  void RestoreOwner();

  Win32EventLoop& loop_;
  HWND owner_ = nullptr;
  std::function<bool()> owner_enabled_;
  std::map<const Window*, ChildWindow*> windows_;
};

}  // namespace orovorirur::win32gui
