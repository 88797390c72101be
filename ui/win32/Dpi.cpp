#include "win32/Dpi.h"

#include <cwchar>

namespace orovorirur::win32gui {

namespace {

// GetDpiForWindow and SystemParametersInfoForDpi exist from Windows 10 1607 on; looked up so the
// program still starts on an older system (and under an older wine), at 96 DPI there.
template <typename Function>
Function UserFunction(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

LOGFONTW MessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto for_dpi = UserFunction<ForDpi>("SystemParametersInfoForDpi");
  if (for_dpi != nullptr &&
      for_dpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) != FALSE) {
    return metrics.lfMessageFont;
  }
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = ::MulDiv(font.lfHeight, static_cast<int>(dpi), 96);
  return font;
}

FontHandle FixedFont(UINT dpi, int points) {
  LOGFONTW font{};
  font.lfHeight = -::MulDiv(points, static_cast<int>(dpi), 72);
  font.lfWeight = FW_BOLD;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  font.lfQuality = CLEARTYPE_QUALITY;
  std::wcscpy(font.lfFaceName, L"Courier New");
  return FontHandle(::CreateFontIndirectW(&font));
}

}  // namespace

UINT DpiOf(HWND window) {
  using ForWindow = UINT(WINAPI*)(HWND);
  static const auto for_window = UserFunction<ForWindow>("GetDpiForWindow");
  if (for_window != nullptr && window != nullptr) {
    const UINT dpi = for_window(window);
    if (dpi != 0) return dpi;
  }
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

Fonts::Fonts(UINT dpi_in) : dpi(dpi_in) {
  LOGFONTW message = MessageFont(dpi);
  ui.reset(::CreateFontIndirectW(&message));
  LOGFONTW bold_font = message;
  bold_font.lfWeight = FW_BOLD;
  bold_font.lfHeight = message.lfHeight * 4 / 3;
  bold.reset(::CreateFontIndirectW(&bold_font));
  LOGFONTW link_font = message;
  link_font.lfUnderline = TRUE;
  link.reset(::CreateFontIndirectW(&link_font));
  log = FixedFont(dpi, 9);
  view = FixedFont(dpi, 10);
}

SIZE TextSize(HWND window, HFONT font, const wchar_t* text) {
  const HDC dc = ::GetDC(window);
  const HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  return size;
}

void SetFontOfAll(HWND window, HFONT font) {
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM lParam) -> BOOL {
        ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(lParam), TRUE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(font));
}

}  // namespace orovorirur::win32gui
