#pragma once
// Text across the Windows API: the program's strings are UTF-8, the system's wide (UTF-16), and
// the system's error texts come in the user's language.

#include <string>
#include <string_view>
#include <system_error>

namespace orovorirur::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The system's text for a GetLastError() code, in UTF-8, without its line break.
std::string ErrorText(unsigned long code);

// A GetLastError() code as an error_code whose message() is ErrorText.
std::error_code ErrorCode(unsigned long code);
// GetLastError() as an error_code.
std::error_code LastErrorCode();

}  // namespace orovorirur::win32
