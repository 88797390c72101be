#pragma once
// cbChip switches the main window between the microcontroller and a 24Cxx serial EEPROM: which
// AVR controls show or are enabled, and what "ReadAll", "Write All" and "VerifyAll" (menu items
// and tool buttons) run.

#include <functional>

#include "ui/MainWindowModel.h"

namespace orovorirur {

// The commands the two modes point the shared items at (each already a whole command, as the
// main window wraps its handlers).
struct ChipModeCommands {
  std::function<void()> avrReadAll;
  std::function<void()> avrWriteAll;
  std::function<void()> serialEepromRead;
  std::function<void()> serialEepromWrite;
  std::function<void()> serialEepromVerify;
};

class ChipSelection {
 public:
  ChipSelection(MainWindowModel& form, ChipModeCommands commands)
      : form_(form), commands_(std::move(commands)) {}

  // cbChip's OnChange: item 0 ("ATmega8") is the AVR mode, any other a serial EEPROM.
  void cbChipChange();
  // Sets every control the mode decides, whatever the mode was; ShowMode(false) is the state
  // the window starts in.
  void ShowMode(bool serialEeprom);

 private:
  MainWindowModel& form_;
  ChipModeCommands commands_;
};

}  // namespace orovorirur
