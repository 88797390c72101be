#include "win32/BufferView.h"

#include <commctrl.h>

#include "ui/ShellLayout.h"
#include "win32/Mirror.h"
#include "win32/Text.h"

namespace orovorirur::win32gui {

namespace {
constexpr const wchar_t* kClassName = L"OrovorirurBufferView";
constexpr COLORREF kNavy = RGB(0x00, 0x00, 0x80);

DWORD StyleOf(BufferView::Kind kind) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  if (kind == BufferView::Kind::kEeprom) style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  return style;
}
SIZE DesignOf(BufferView::Kind kind) {
  const layout::Size design =
      kind == BufferView::Kind::kFlash ? layout::kFlashView : layout::kEepromView;
  return SIZE{design.width, design.height};
}
}  // namespace

BufferView::BufferView(ListWindow& model, Kind kind, ErrorGuard& guard, HWND owner)
    : ChildWindow(model.window, guard, owner, kClassName, StyleOf(kind), 0, DesignOf(kind)) {
  if (kind == Kind::kEeprom) {
    group_ = AddControl(WC_BUTTONW, L"Edit Eeprom", WS_VISIBLE | BS_GROUPBOX);
  }
  list_ = AddListBox(*this, model.ListBox1, /*followNewest=*/false);
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFonts().view.get()), 0);
  close_ = AddButton(*this, model.CloseButton);
  OnEscape([&model] { model.CloseButton.Trigger(); });
  Layout();
}

void BufferView::Layout() {
  if (close_ == nullptr) return;
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFonts().view.get()), 0);
  RECT client{};
  ::GetClientRect(Handle(), &client);
  const SIZE text = TextSize(Handle(), CurrentFonts().ui.get(), L"Close");
  const int button_width = text.cx + Scaled(40);
  const int button_height = text.cy + Scaled(12);
  const int margin = Scaled(6);
  const int list_bottom = client.bottom - button_height - 2 * margin;
  RECT list{margin, margin, client.right - margin, list_bottom};
  if (group_ != nullptr) {
    ::SetWindowPos(group_, nullptr, list.left, list.top, list.right - list.left,
                   list.bottom - list.top, SWP_NOZORDER | SWP_NOACTIVATE);
    list.left += margin;
    list.right -= margin;
    list.top += text.cy + margin / 2;
    list.bottom -= margin;
  }
  ::SetWindowPos(list_, nullptr, list.left, list.top, list.right - list.left,
                 list.bottom - list.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(close_, nullptr, client.right - margin - button_width,
                 client.bottom - margin - button_height, button_width, button_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT BufferView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORLISTBOX && reinterpret_cast<HWND>(lParam) == list_) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    ::SetTextColor(dc, kNavy);
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
  }
  return ChildWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace orovorirur::win32gui
