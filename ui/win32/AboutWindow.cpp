#include "win32/AboutWindow.h"

#include <commctrl.h>

#include "ui/ShellLayout.h"
#include "win32/Mirror.h"
#include "win32/Text.h"

namespace orovorirur::win32gui {

namespace {
constexpr const wchar_t* kClassName = L"OrovorirurAbout";
}  // namespace

AboutWindow::AboutWindow(Window& model, ErrorGuard& guard, HWND owner)
    : ChildWindow(model, guard, owner, kClassName, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                  WS_EX_DLGMODALFRAME,
                  SIZE{layout::kAboutWindow.width, layout::kAboutWindow.height}) {
  group_ = AddControl(WC_BUTTONW, L"", WS_VISIBLE | BS_GROUPBOX);
  lines_.push_back(AddControl(WC_STATICW, Widen(layout::kAboutTitle).c_str(),
                              WS_VISIBLE | SS_CENTER | SS_NOTIFY));
  for (const char* line : layout::kAboutLines) {
    lines_.push_back(
        AddControl(WC_STATICW, Widen(line).c_str(), WS_VISIBLE | SS_CENTER | SS_NOTIFY));
  }
  close_action_.SetHandler([&model] { model.Close(); });
  close_ = AddButton(*this, close_action_);
  ::SetWindowLongPtrW(close_, GWL_STYLE, ::GetWindowLongPtrW(close_, GWL_STYLE) | BS_DEFPUSHBUTTON);
  OnEscape([&model] { model.Close(); });
  SetCommand(IDOK, [&model](WORD) { model.Close(); });
  Layout();
}

void AboutWindow::Layout() {
  if (close_ == nullptr) return;
  ::SendMessageW(lines_.front(), WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFonts().bold.get()),
                 0);
  ::SendMessageW(lines_.back(), WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFonts().link.get()), 0);
  RECT client{};
  ::GetClientRect(Handle(), &client);
  const int margin = Scaled(8);
  const SIZE text = TextSize(Handle(), CurrentFonts().ui.get(), L"Close");
  const int button_width = text.cx + Scaled(40);
  const int button_height = text.cy + Scaled(12);
  const int group_bottom = client.bottom - button_height - 2 * margin;
  ::SetWindowPos(group_, nullptr, margin, margin, client.right - 2 * margin, group_bottom - margin,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  const int title_height =
      TextSize(Handle(), CurrentFonts().bold.get(), Widen(layout::kAboutTitle).c_str()).cy;
  const int line_height = text.cy + Scaled(6);
  const int total = title_height + Scaled(6) + (static_cast<int>(lines_.size()) - 1) * line_height;
  int y = margin + (group_bottom - margin - total) / 2;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const int height = i == 0 ? title_height + Scaled(6) : line_height;
    ::SetWindowPos(lines_[i], nullptr, 2 * margin, y, client.right - 4 * margin, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    y += height;
  }
  ::SetWindowPos(close_, nullptr, client.right - margin - button_width,
                 client.bottom - margin - button_height, button_width, button_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AboutWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == lines_.back()) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, RGB(0x00, 0x00, 0xFF));
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == lines_.back()) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return ChildWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace orovorirur::win32gui
