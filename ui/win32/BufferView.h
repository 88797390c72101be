#pragma once
// TForm2 ("EditHex") and TForm6 ("Eeprom"): a fixed-pitch list of the buffer's lines and a Close
// button (Escape does the same).

#include "win32/ChildWindow.h"

namespace orovorirur::win32gui {

class BufferView final : public ChildWindow {
 public:
  enum class Kind { kFlash, kEeprom };
  BufferView(ListWindow& model, Kind kind, ErrorGuard& guard, HWND owner);

  HWND List() const { return list_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Layout() override;

 private:
  HWND group_ = nullptr;  // "Edit Eeprom" around the EEPROM view's list
  HWND list_ = nullptr;
  HWND close_ = nullptr;
};

}  // namespace orovorirur::win32gui
