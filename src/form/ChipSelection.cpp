#include "form/ChipSelection.h"

#include <initializer_list>

namespace orovorirur {

void ChipSelection::cbChipChange() {
  ShowMode(form_.cbChip.ItemIndex() != 0);
}

void ChipSelection::ShowMode(bool serialEeprom) {
  const bool avr = !serialEeprom;
  form_.Panel2.SetVisible(avr);
  for (Action* button : {&form_.cbReadFl, &form_.cbReadEE, &form_.cbFlWr, &form_.cbEEwr,
                         &form_.cbErase, &form_.cbFuseBit}) {
    button->SetVisible(avr);
  }
  for (Action* item : {&form_.ReadFlash1, &form_.ReadEeprom1, &form_.WriteFlash1,
                       &form_.WriteEeprom1, &form_.VerifuProgramFlash1, &form_.VerifuProgramEeprom1,
                       &form_.SecurityAndConfigurationBits1, &form_.WriteConfigurationBits1}) {
    item->SetEnabled(avr);
  }
  // The configuration write and the erase work on the ATmega8 alone: with a 24Cxx chosen they
  // would change a chip the user is not working on.
  form_.BitBtn2.SetEnabled(avr);
  form_.EraseChip1.SetEnabled(avr);
  const auto& read = avr ? commands_.avrReadAll : commands_.serialEepromRead;
  const auto& write = avr ? commands_.avrWriteAll : commands_.serialEepromWrite;
  form_.ReadAll1.SetHandler(read);
  form_.cbReadAll.SetHandler(read);
  form_.WriteAll1.SetHandler(write);
  form_.cbWriteAll.SetHandler(write);
  // "VerifyAll" does nothing for the microcontroller.
  form_.VreifyAll1.SetHandler(avr ? std::function<void()>() : commands_.serialEepromVerify);
}

}  // namespace orovorirur
