// ZuvivaDar Orovorirur: the desktop program for Windows.
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "os/win32/WinText.h"
#include "ui/MainWindowModel.h"
#include "version/Version.h"
#include "win32/Resources.h"
#include "win32/Shell.h"

namespace {

using orovorirur::win32::Narrow;
using orovorirur::win32::Widen;

std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void Tell(const std::string& text, UINT icon) {
  ::MessageBoxW(nullptr, Widen(text).c_str(), Widen(orovorirur::kApplicationTitle).c_str(),
                MB_OK | icon);
}

constexpr const char* kUsage =
    "orovorirur [--port NAME]\n\n"
    "--port NAME\tadd the serial port NAME to the port list and select it\n"
    "--version\tshow the program's version\n"
    "--help\t\tshow this text";

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  orovorirur::TForm1Options options;
  const std::vector<std::string> arguments = Arguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--port" && i + 1 < arguments.size()) {
      options.port = arguments[++i];
    } else if (argument.rfind("--port=", 0) == 0) {
      options.port = argument.substr(7);
    } else if (argument == "--version") {
      Tell(orovorirur::VersionLine("orovorirur"), MB_ICONINFORMATION);
      return 0;
    } else if (argument == "--help" || argument == "/?") {
      Tell(kUsage, MB_ICONINFORMATION);
      return 0;
    } else {
      Tell("unknown option: " + argument + "\n\n" + kUsage, MB_ICONERROR);
      return 2;
    }
  }

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  const auto icon = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(OROVORIRUR_ICON), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  try {
    orovorirur::win32gui::Shell shell(std::move(options), icon);
    shell.Show(showCommand);
    return shell.Run();
  } catch (const std::exception& error) {
    // Start-up or shut-down failed outside any message handler: say so before ending.
    Tell(error.what(), MB_ICONERROR);
    return 1;
  }
}
