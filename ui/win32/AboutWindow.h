#pragma once
// TForm4: the program's title line in bold, who made it and where, and a contact line drawn as a
// link (blue, underlined, a hand cursor) that opens nothing. Close, Escape or Return close it.

#include <vector>

#include "win32/ChildWindow.h"

namespace orovorirur::win32gui {

class AboutWindow final : public ChildWindow {
 public:
  AboutWindow(Window& model, ErrorGuard& guard, HWND owner);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Layout() override;

 private:
  HWND group_ = nullptr;
  std::vector<HWND> lines_;  // title first, contact last
  HWND close_ = nullptr;
  Action close_action_{"CloseButton", "Close"};
};

}  // namespace orovorirur::win32gui
