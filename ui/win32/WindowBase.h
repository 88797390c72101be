#pragma once
// A window of the front end: a registered window class whose procedure hands each message to the
// C++ object, through the program's error guard. Child controls report to their top-level window;
// each control's notifications go to the handler registered for its id.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "win32/Dpi.h"
#include "win32/ErrorGuard.h"

namespace orovorirur::win32gui {

class WindowBase {
 public:
  explicit WindowBase(ErrorGuard& guard) : guard_(guard) {}
  virtual ~WindowBase();
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Handle() const { return window_; }
  ErrorGuard& Guard() const { return guard_; }
  UINT Dpi() const { return fonts_ ? fonts_->dpi : 96; }
  int Scaled(int pixels96) const { return Scale(pixels96, Dpi()); }
  const Fonts& CurrentFonts() const { return *fonts_; }

  // A new child control of this window with the next free id; `code` runs on its WM_COMMAND
  // notifications (BN_CLICKED, CBN_SELCHANGE, ...).
  // `parent`: a container made by AddContainer (this window when null).
  HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style,
                  std::function<void(WORD code)> onCommand = {}, DWORD exStyle = 0,
                  HWND parent = nullptr);
  // A child window that holds controls and hands their notifications on to this window, so that
  // a band of controls shows, hides and moves as one.
  HWND AddContainer(HWND parent = nullptr);
  // Registers a command id of its own (a menu item, a tool button).
  WORD AddCommand(std::function<void(WORD code)> onCommand);
  // What a given id does: IDCANCEL is Escape in a window whose keys go through IsDialogMessage.
  void SetCommand(WORD id, std::function<void(WORD code)> onCommand) {
    commands_[id] = std::move(onCommand);
  }

 protected:
  // Creates the window of class `className` (registered here on first use).
  void Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
              HWND owner, HICON icon = nullptr);
  // Everything not handled here goes to DefWindowProc.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window moved to a monitor of another DPI (and once after creation): new fonts are set;
  // lay out the controls again.
  virtual void OnDpiChanged() {}
  // Sets the fonts for the window's DPI on every child.
  void RefreshFonts();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  ErrorGuard& guard_;
  HWND window_ = nullptr;
  std::unique_ptr<Fonts> fonts_;
  std::map<WORD, std::function<void(WORD)>> commands_;
  WORD next_id_ = 100;
};

}  // namespace orovorirur::win32gui
