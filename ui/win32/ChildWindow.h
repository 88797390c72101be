#pragma once
// A window of the shell beside the main one (the buffer views, the progress window, About): it
// follows its model Window (caption, shown, enabled unless told not to), centres itself over the
// main window each time it shows, and a user's close goes to `OnClose` (the model's Close unless
// set otherwise). Escape (IDCANCEL through IsDialogMessage) does what `OnEscape` says.

#include <functional>

#include "ui/Controls.h"
#include "win32/WindowBase.h"

namespace orovorirur::win32gui {

class ChildWindow : public WindowBase {
 public:
  ChildWindow(Window& model, ErrorGuard& guard, HWND owner, const wchar_t* className, DWORD style,
              DWORD exStyle, SIZE design96, bool followEnabled = true);

  Window& Model() const { return model_; }
  // Tab and Escape in the window.
  bool PreTranslate(MSG& message);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override { Layout(); }
  virtual void Layout() {}
  std::function<void()> OnClose;
  void OnEscape(std::function<void()> escape);

 private:
  void CenterOverOwner();
  Window& model_;
  HWND owner_;
};

}  // namespace orovorirur::win32gui
