#pragma once
// Form1 as a Win32 window: the main menu with its shortcuts, the tool strip with hints and the
// chip and port lists, the settings band ("Device", "Flash Lock Bits ", "Fuse "), the scope's
// paint box, the "Edit" log list and the status bar, each mirroring its model control.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/MainWindowModel.h"
#include "win32/WindowBase.h"

namespace orovorirur::win32gui {

class MainWindow final : public WindowBase {
 public:
  MainWindow(MainWindowModel& form, ErrorGuard& guard, HICON icon);
  ~MainWindow() override;

  // Asked when the user closes the window; false keeps it open.
  std::function<bool()> OnCloseQuery;

  // Keyboard input of the main window: the menu shortcuts, then Tab between the controls. True
  // when the message was used up.
  bool PreTranslate(MSG& message);

  // The smallest client area at which nothing is cut, at the window's DPI.
  SIZE MinimumClientSize() const;

  HWND ToolStrip() const { return tool_strip_; }
  HWND ReadData() const { return read_data_; }
  HWND StatusBar() const { return status_bar_; }
  HWND Image1() const { return image1_; }
  HMENU Menu() const { return menu_; }
  HACCEL Accelerators() const { return accelerators_; }
  HWND SettingsBand() const { return band_; }
  // The menu item and tool-strip command of each action, for tests.
  WORD CommandOf(const Action& action) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override;

 private:
  struct Group {
    HWND box;
    std::vector<HWND> children;
  };
  void BuildMenu();
  void BuildToolStrip();
  void BuildSettingsBand();
  void BuildLogAndStatus();
  void MirrorMenuItem(HMENU menu, WORD id, Action& model, const std::string& text);
  void MirrorForm();
  void Layout();
  void PaintScope(const DRAWITEMSTRUCT& item) const;
  // Rows and columns of the settings band, measured in the current font.
  struct Metrics {
    int line;     // a text line
    int row;      // a check box or a label row
    int field;    // a text field or list
    int gap;      // between controls
    int margin;   // inside a group box
    int caption;  // a group box's title
    int deviceWidth, lockWidth, fuseLeft, fuseMiddle, oscLabel, fuseLists, button;
    int band;       // the settings band's height
    int toolStrip;  // the tool strip's height
  };
  Metrics Measure() const;

  MainWindowModel& form_;
  HMENU menu_ = nullptr;
  HACCEL accelerators_ = nullptr;
  HWND tool_strip_ = nullptr;
  HWND cb_chip_ = nullptr;
  HWND cb_port_ = nullptr;
  Group device_, lock_, fuse_;
  std::vector<HWND> device_labels_;
  HWND osc_label_ = nullptr;
  HWND image1_ = nullptr;
  HWND scope_frame_ = nullptr;
  HWND edit_group_ = nullptr;
  HWND read_data_ = nullptr;
  HWND status_bar_ = nullptr;
  HWND show_result_ = nullptr;
  std::map<WORD, Action*> tool_actions_;
  std::map<const Action*, WORD> commands_of_;
  HWND band_ = nullptr;
  std::wstring tip_text_;
  bool closing_ = false;
};

}  // namespace orovorirur::win32gui
