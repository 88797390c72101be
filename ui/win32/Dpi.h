#pragma once
// Sizes for the monitor a window is on: the layout is written in pixels at 96 DPI and scaled to
// the window's DPI (the program is per-monitor DPI aware, so Windows does not stretch it).
// Fonts: the system's UI font for the controls, Courier New for the hex lists, each for one DPI.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace orovorirur::win32gui {

struct GdiDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiDeleter>;

// The DPI of `window` (96 before Windows 10, or for a window not yet on a monitor).
UINT DpiOf(HWND window);
inline int Scale(int pixels96, UINT dpi) {
  return ::MulDiv(pixels96, static_cast<int>(dpi), 96);
}

struct Fonts {
  explicit Fonts(UINT dpi);
  UINT dpi;
  FontHandle ui;    // the system's message font (Segoe UI 9 on current Windows)
  FontHandle bold;  // the same, bold and larger: the About window's title
  FontHandle link;  // the same, underlined: the About window's contact line
  FontHandle log;   // Courier New bold 9 point: lbReadData
  FontHandle view;  // Courier New bold 10 point: the buffer views
};

// The width and height of `text` in `font`.
SIZE TextSize(HWND window, HFONT font, const wchar_t* text);

// Sets `font` on `window` and all its child windows.
void SetFontOfAll(HWND window, HFONT font);

}  // namespace orovorirur::win32gui
