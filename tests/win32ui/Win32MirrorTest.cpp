// Win32 controls follow their model controls and hand the user's input back to them.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include "win32/Mirror.h"
#include "win32/WindowBase.h"

namespace orovorirur::win32gui {
namespace {

class TestWindow final : public WindowBase {
 public:
  explicit TestWindow(ErrorGuard& guard) : WindowBase(guard) {
    Create(L"OrovorirurMirrorTest", L"test", WS_OVERLAPPEDWINDOW, 0, nullptr);
  }
};

// A notification as a control sends it to its window.
void Notify(HWND control, WORD code) {
  ::SendMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

std::wstring TextOf(HWND control) {
  wchar_t text[256] = {};
  ::GetWindowTextW(control, text, 256);
  return text;
}

class Win32Mirror : public ::testing::Test {
 protected:
  ErrorGuard guard;
  TestWindow window{guard};
};

TEST_F(Win32Mirror, ACheckBoxShowsItsModelAndAClickIsTheUsersToggle) {
  CheckBox model("Eesave", "EESAVE");
  int clicks = 0;
  model.OnClick = [&] { ++clicks; };
  const HWND box = AddCheckBox(window, model);
  EXPECT_EQ(TextOf(box), L"EESAVE");
  EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  model.SetChecked(true);
  EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicks, 0);  // set from code: no click

  Notify(box, BN_CLICKED);
  EXPECT_FALSE(model.Checked());
  EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(clicks, 1);

  model.SetEnabled(false);
  EXPECT_FALSE(::IsWindowEnabled(box));
}

TEST_F(Win32Mirror, AListShowsItsItemsAndSelectionAndAPickIsTheUsers) {
  ComboBox model("cbChip");
  int changes = 0;
  model.OnChange = [&] { ++changes; };
  const HWND combo = AddComboBox(window, model);
  for (const char* chip : {"ATmega8", "24C01", "24C02"}) model.AddItem(chip);
  model.SetItemIndex(0);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(changes, 0);

  ::SendMessageW(combo, CB_SETCURSEL, 2, 0);
  Notify(combo, CBN_SELCHANGE);
  EXPECT_EQ(model.ItemIndex(), 2);
  EXPECT_EQ(model.Text(), "24C02");
  EXPECT_EQ(changes, 1);

  model.Clear();
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(Win32Mirror, MovingThroughAnOpenListPicksOnlyWhenItCloses) {
  ComboBox model("cbChip");
  int changes = 0;
  model.OnChange = [&] { ++changes; };
  const HWND combo = AddComboBox(window, model);
  for (const char* chip : {"ATmega8", "24C01", "24C02"}) model.AddItem(chip);
  model.SetItemIndex(0);
  ::ShowWindow(window.Handle(), SW_SHOW);
  ::ShowWindow(combo, SW_SHOW);
  ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  ::SendMessageW(combo, CB_SETCURSEL, 1, 0);
  Notify(combo, CBN_SELCHANGE);
  EXPECT_EQ(model.ItemIndex(), 0);
  ::SendMessageW(combo, CB_SETCURSEL, 2, 0);
  ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  Notify(combo, CBN_CLOSEUP);
  EXPECT_EQ(model.ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
}

TEST_F(Win32Mirror, OpeningAListRunsItsDropDownHandlerFirst) {
  ComboBox model("cbPort");
  model.OnDropDown = [&] { model.AddItem("COM7"); };
  const HWND combo = AddComboBox(window, model);
  Notify(combo, CBN_DROPDOWN);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
}

TEST_F(Win32Mirror, AButtonTriggersItsActionOnlyWhileEnabledAndShown) {
  Action model("BitBtn1", "BitBtn1");
  int runs = 0;
  model.SetHandler([&] { ++runs; });
  const HWND button = AddButton(window, model);
  EXPECT_EQ(TextOf(button), L"BitBtn1");
  Notify(button, BN_CLICKED);
  EXPECT_EQ(runs, 1);
  model.SetEnabled(false);
  EXPECT_FALSE(::IsWindowEnabled(button));
  Notify(button, BN_CLICKED);
  EXPECT_EQ(runs, 1);
  model.SetEnabled(true);
  model.SetVisible(false);
  EXPECT_EQ(::GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE, 0);
  Notify(button, BN_CLICKED);
  EXPECT_EQ(runs, 1);
}

TEST_F(Win32Mirror, ATextFieldShowsItsText) {
  TextField model("Signature");
  const HWND field = AddTextField(window, model);
  model.SetText("1E 93 07");
  EXPECT_EQ(TextOf(field), L"1E 93 07");
  EXPECT_NE(::GetWindowLongPtrW(field, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(Win32Mirror, AListOfLinesFollowsAddClearAndSelection) {
  ListBox model;
  model.Add("before");
  const HWND list = AddListBox(window, model, /*followNewest=*/true);
  EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  for (int i = 0; i < 50; ++i) model.Add("line " + std::to_string(i));
  EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 51);
  wchar_t last[32] = {};
  ::SendMessageW(list, LB_GETTEXT, 50, reinterpret_cast<LPARAM>(last));
  EXPECT_STREQ(last, L"line 49");
  // It scrolls sideways as far as its widest line needs.
  model.Add(std::string(200, 'W'));
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
  const LONG widest = TextSize(list, font, std::wstring(200, L'W').c_str()).cx;
  EXPECT_GE(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), widest);
  model.SetItemIndex(3);
  EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 3);

  ::SendMessageW(list, LB_SETCURSEL, 7, 0);
  Notify(list, LBN_SELCHANGE);
  EXPECT_EQ(model.ItemIndex(), 7);

  model.Clear();
  EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Win32Mirror, AWindowFollowsItsCaptionAndShownState) {
  Window model("TForm3", "Read Flash to Bufer");
  MirrorWindow(window.Handle(), model);
  EXPECT_EQ(TextOf(window.Handle()), L"Read Flash to Bufer");
  EXPECT_FALSE(::IsWindowVisible(window.Handle()));
  model.SetCaption("Write Falsh");
  model.Show();
  EXPECT_EQ(TextOf(window.Handle()), L"Write Falsh");
  EXPECT_TRUE(::IsWindowVisible(window.Handle()));
  model.Close();
  EXPECT_FALSE(::IsWindowVisible(window.Handle()));
}

TEST_F(Win32Mirror, AnErrorInAHandlerIsReportedAndGoesNoFurther) {
  std::string reported;
  guard.OnError = [&](const std::string& text) { reported = text; };
  Action model("cbReadFl", "", "", "Read Flash");
  model.SetHandler([] { throw std::runtime_error("Cannot open file a.hex"); });
  const HWND button = AddButton(window, model);
  Notify(button, BN_CLICKED);
  EXPECT_EQ(reported, "Cannot open file a.hex");
}

}  // namespace
}  // namespace orovorirur::win32gui
