#pragma once
// The core's UTF-8 texts as the Win32 controls take them (the conversion itself is the core's
// one pair, Widen and Narrow), and the key of a menu shortcut.

#include <windows.h>

#include <optional>
#include <string>

#include "os/win32/WinText.h"

namespace orovorirur::win32gui {

using win32::Narrow;
using win32::Widen;

// A message box text: the core starts a new line with a lone "\r"; Windows wants "\r\n".
std::wstring MessageText(const std::string& text);

// "Ctrl+R" as an accelerator (FVIRTKEY | FCONTROL, 'R'); nothing for an empty or unknown text.
std::optional<ACCEL> AcceleratorOf(const std::string& shortcut, WORD command);

// A menu item's text: the caption (with its mnemonic marked) and the shortcut after a tab, as
// Windows right-aligns it.
std::wstring MenuText(const std::string& caption, const std::string& shortcut);

}  // namespace orovorirur::win32gui
