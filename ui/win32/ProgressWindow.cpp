#include "win32/ProgressWindow.h"

#include <commctrl.h>

#include "ui/ShellLayout.h"
#include "win32/Mirror.h"
#include "win32/Text.h"

namespace orovorirur::win32gui {

namespace {
constexpr const wchar_t* kClassName = L"OrovorirurProgress";
constexpr COLORREF kFill = RGB(0x00, 0x00, 0x80);  // navy
constexpr COLORREF kBack = RGB(0xFF, 0xFF, 0xFF);
constexpr SIZE kDesign{layout::kProgressWindow.width, layout::kProgressWindow.height};
constexpr SIZE kGauge{layout::kGauge.width, layout::kGauge.height};
}  // namespace

ProgressWindow::ProgressWindow(Window& model, Gauge& gauge, Action& stop, ErrorGuard& guard,
                               HWND owner)
    // No system menu and no close box: the window goes when the operation ends.
    : ChildWindow(model, guard, owner, kClassName, WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, kDesign,
                  /*followEnabled=*/false),
      gauge_model_(gauge) {
  gauge_ = AddControl(WC_STATICW, L"", WS_VISIBLE | SS_OWNERDRAW);
  stop_button_ = AddButton(*this, stop);
  const HWND bar = gauge_;
  auto repaint = [bar] {
    if (::IsWindow(bar) != FALSE) ::InvalidateRect(bar, nullptr, FALSE);
  };
  gauge.Changed.Connect(repaint);
  OnEscape([&stop] { stop.Trigger(); });
  // Closed by the user (Alt+F4): the operation stops, and closes the window as it ends.
  OnClose = [&stop] { stop.Trigger(); };
  Layout();
}

void ProgressWindow::Layout() {
  if (gauge_ == nullptr) return;
  RECT client{};
  ::GetClientRect(Handle(), &client);
  const int width = Scaled(kGauge.cx);
  const int x = (client.right - width) / 2;
  ::SetWindowPos(gauge_, nullptr, x, Scaled(14), width, Scaled(kGauge.cy),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  const SIZE text = TextSize(Handle(), CurrentFonts().ui.get(), L"Stop");
  const int button_width = text.cx + Scaled(40);
  const int button_height = text.cy + Scaled(12);
  ::SetWindowPos(stop_button_, nullptr, (client.right - button_width) / 2,
                 client.bottom - button_height - Scaled(12), button_width, button_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgressWindow::PaintGauge(HDC dc, const RECT& area, const Gauge& gauge) {
  const HBRUSH frame = ::CreateSolidBrush(RGB(0, 0, 0));
  ::FillRect(dc, &area, frame);
  ::DeleteObject(frame);
  RECT inside{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  const int max = gauge.MaxValue();
  const int filled_width =
      max <= 0 ? 0
               : static_cast<int>(static_cast<long long>(inside.right - inside.left) *
                                  gauge.Progress() / max);
  RECT filled{inside.left, inside.top, inside.left + filled_width, inside.bottom};
  RECT empty{filled.right, inside.top, inside.right, inside.bottom};
  const HBRUSH fill = ::CreateSolidBrush(kFill);
  const HBRUSH back = ::CreateSolidBrush(kBack);
  ::FillRect(dc, &filled, fill);
  ::FillRect(dc, &empty, back);
  ::DeleteObject(fill);
  ::DeleteObject(back);

  const std::wstring text = Widen(gauge.PercentText());
  ::SetBkMode(dc, TRANSPARENT);
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, filled.left, filled.top, filled.right, filled.bottom);
  ::SetTextColor(dc, kBack);
  ::DrawTextW(dc, text.c_str(), -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::RestoreDC(dc, saved);
  ::IntersectClipRect(dc, empty.left, empty.top, empty.right, empty.bottom);
  ::SetTextColor(dc, kFill);
  ::DrawTextW(dc, text.c_str(), -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT ProgressWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->hwndItem == gauge_) {
      const int saved = ::SaveDC(item->hDC);
      ::SelectObject(item->hDC, CurrentFonts().ui.get());
      PaintGauge(item->hDC, item->rcItem, gauge_model_);
      ::RestoreDC(item->hDC, saved);
      return TRUE;
    }
  }
  return ChildWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace orovorirur::win32gui
