#include "comport/OpenFailure.h"

#include <windows.h>

#include "os/win32/WinText.h"

namespace orovorirur {

std::string DescribeOpenFailure(const std::string& portName, int error) {
  std::string text = portName + ": " + win32::ErrorText(static_cast<DWORD>(error));
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      // A port is opened without sharing: another program that has it open keeps us out.
      text += " (another program holds the port; close it and try again)";
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      text +=
          " (no such port; is the programmer plugged in? Device Manager lists the ports under "
          "\"Ports (COM & LPT)\")";
      break;
    default:
      break;
  }
  return text;
}

}  // namespace orovorirur
