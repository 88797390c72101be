#include "win32/ChildWindow.h"

#include "win32/Mirror.h"
#include "win32/Text.h"

namespace orovorirur::win32gui {

ChildWindow::ChildWindow(Window& model, ErrorGuard& guard, HWND owner, const wchar_t* className,
                         DWORD style, DWORD exStyle, SIZE design96, bool followEnabled)
    : WindowBase(guard), model_(model), owner_(owner) {
  Create(className, Widen(model.Caption()).c_str(), style, exStyle | WS_EX_CONTROLPARENT, owner);
  // The design size is the client area's.
  RECT frame{0, 0, Scaled(design96.cx), Scaled(design96.cy)};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  OnClose = [&model] { model.Close(); };
  MirrorWindow(Handle(), model, followEnabled);
}

void ChildWindow::OnEscape(std::function<void()> escape) {
  SetCommand(IDCANCEL, [escape = std::move(escape)](WORD) { escape(); });
}

bool ChildWindow::PreTranslate(MSG& message) {
  const HWND window = Handle();
  if (message.hwnd != window && ::IsChild(window, message.hwnd) == FALSE) return false;
  return ::IsDialogMessageW(window, &message) != FALSE;
}

void ChildWindow::CenterOverOwner() {
  if (owner_ == nullptr || ::IsWindowVisible(owner_) == FALSE) return;
  RECT owner{};
  RECT self{};
  ::GetWindowRect(owner_, &owner);
  ::GetWindowRect(Handle(), &self);
  const int x = (owner.left + owner.right - (self.right - self.left)) / 2;
  const int y = (owner.top + owner.bottom - (self.bottom - self.top)) / 2;
  ::SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ChildWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      if (wParam != FALSE && lParam == 0) CenterOverOwner();
      break;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_CLOSE:
      if (OnClose) OnClose();
      return 0;
    default:
      break;
  }
  return WindowBase::HandleMessage(message, wParam, lParam);
}

}  // namespace orovorirur::win32gui
