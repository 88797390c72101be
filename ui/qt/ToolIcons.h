#pragma once
// Small painted icons for the tool strip: a chip with a letter for the memory (A all, F flash,
// E EEPROM, C configuration) and a blue arrow out of it for reads, a red one into it for writes.

#include <QIcon>
#include <string_view>

namespace orovorirur::gui {

// The icon of the tool button named `name`; a blank chip for names it does not know.
QIcon ToolIcon(std::string_view name);

}  // namespace orovorirur::gui
