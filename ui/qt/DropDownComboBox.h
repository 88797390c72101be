#pragma once
// A pick-only combo box that tells its owner when the user opens the list, before the items show
// (the port list is refreshed at that moment).

#include <QComboBox>
#include <functional>

namespace orovorirur::gui {

class DropDownComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

  std::function<void()> OnDropDown;

  void showPopup() override;
};

}  // namespace orovorirur::gui
