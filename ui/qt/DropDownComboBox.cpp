#include "qt/DropDownComboBox.h"

namespace orovorirur::gui {

void DropDownComboBox::showPopup() {
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

}  // namespace orovorirur::gui
