#include "win32/Text.h"

#include <cctype>
#include <string_view>

namespace orovorirur::win32gui {

std::wstring MessageText(const std::string& text) {
  std::string lines;
  lines.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    lines += text[i];
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) lines += '\n';
  }
  return Widen(lines);
}

std::optional<ACCEL> AcceleratorOf(const std::string& shortcut, WORD command) {
  constexpr std::string_view kCtrl = "Ctrl+";
  const std::string_view text(shortcut);
  if (text.size() != kCtrl.size() + 1 || text.substr(0, kCtrl.size()) != kCtrl) return std::nullopt;
  const auto key = static_cast<unsigned char>(text.back());
  if (!std::isalnum(key)) return std::nullopt;
  ACCEL accel{};
  accel.fVirt = FVIRTKEY | FCONTROL;
  accel.key = static_cast<WORD>(std::toupper(key));
  accel.cmd = command;
  return accel;
}

std::wstring MenuText(const std::string& caption, const std::string& shortcut) {
  std::wstring text = Widen(caption);
  if (!shortcut.empty()) text += L"\t" + Widen(shortcut);
  return text;
}

}  // namespace orovorirur::win32gui
