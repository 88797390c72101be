#pragma once
// TForm2 and TForm6: a buffer shown as hex-dump lines in a list filling the window, and a Close
// button (Escape closes too). The flash view's title bar has only a close box; the EEPROM view
// frames its list in "Edit Eeprom" and can be minimised and maximised.

#include <QListWidget>

#include "qt/MirroredWindow.h"
#include "ui/Controls.h"

namespace orovorirur::gui {

class BufferView : public MirroredWindow {
 public:
  enum class Kind { kFlash, kEeprom };
  BufferView(ListWindow& model, Kind kind);

  QListWidget& ListBox1() const { return *list_; }

 private:
  QListWidget* list_;
};

}  // namespace orovorirur::gui
