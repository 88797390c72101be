#include "win32/ErrorGuard.h"

#include <windows.h>

#include <exception>

#include "os/win32/WinText.h"

namespace orovorirur::win32gui {

void ErrorGuard::Run(const std::function<void()>& work) noexcept {
  try {
    work();
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report("unknown error");
  }
}

void ErrorGuard::Report(const std::string& text) noexcept {
  try {
    if (OnError) {
      OnError(text);
    } else {
      ::OutputDebugStringW(win32::Widen(text + "\n").c_str());
    }
  } catch (...) {
    // Nothing left to tell it with.
  }
}

}  // namespace orovorirur::win32gui
