// The main window and the shell's other windows mirror the form model: menus and shortcuts, the
// tool strip, the chip selection's switch, the layout at the smallest size, the progress window's
// Stop, and a whole command against the simulated programmer.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ShellFixture.h"

namespace orovorirur::win32gui {
namespace {

using testing::Notify;
using testing::ShellFixture;

std::wstring MenuItemText(HMENU menu, UINT id) {
  wchar_t text[128] = {};
  ::GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
  return text;
}

bool Greyed(HMENU menu, UINT id) {
  return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST(Win32Shell, TheMenuBarHoldsTheMenusAndAboutWithTheirMnemonics) {
  ShellFixture f;
  const HMENU menu = f.main().Menu();
  ASSERT_EQ(::GetMenuItemCount(menu), 4);
  std::vector<std::wstring> titles;
  for (int i = 0; i < 4; ++i) {
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    titles.emplace_back(text);
  }
  EXPECT_EQ(titles, (std::vector<std::wstring>{L"&File", L"&Edit", L"&Command", L"&About"}));
  // "ReadAll" above it took the R.
  EXPECT_EQ(MenuItemText(menu, f.main().CommandOf(f.form().ReadFlash1)),
            L"R&ead Program (Flash)\tCtrl+R");
  EXPECT_EQ(MenuItemText(menu, f.main().CommandOf(f.form().VreifyAll1)), L"&VerifyAll");
}

TEST(Win32Shell, EveryCtrlShortcutIsAnAcceleratorForItsMenuItem) {
  ShellFixture f;
  const HACCEL table = f.main().Accelerators();
  ASSERT_NE(table, nullptr);
  std::vector<ACCEL> entries(static_cast<std::size_t>(::CopyAcceleratorTableW(table, nullptr, 0)));
  ::CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
  const std::pair<WORD, Action*> expected[] = {{'R', &f.form().ReadFlash1},
                                               {'D', &f.form().ReadEeprom1},
                                               {'A', &f.form().WriteAll1},
                                               {'W', &f.form().WriteFlash1},
                                               {'E', &f.form().WriteEeprom1}};
  ASSERT_EQ(entries.size(), std::size(expected));
  for (const auto& [key, action] : expected) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [key = key](const ACCEL& a) { return a.key == key; });
    ASSERT_NE(found, entries.end()) << static_cast<char>(key);
    EXPECT_EQ(found->cmd, f.main().CommandOf(*action)) << static_cast<char>(key);
    EXPECT_EQ(found->fVirt & FCONTROL, FCONTROL);
  }
}

TEST(Win32Shell, AMenuCommandRunsItsHandlerOnlyWhileItsItemIsEnabled) {
  ShellFixture f;
  int runs = 0;
  f.form().VerifuProgramFlash1.SetHandler([&] { ++runs; });
  const WORD id = f.main().CommandOf(f.form().VerifuProgramFlash1);
  ::SendMessageW(f.main().Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  EXPECT_EQ(runs, 1);
  f.form().VerifuProgramFlash1.SetEnabled(false);
  EXPECT_TRUE(Greyed(f.main().Menu(), id));
  ::SendMessageW(f.main().Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  EXPECT_EQ(runs, 1);
}

TEST(Win32Shell, TheToolStripHasTheNineButtonsWithTheirHints) {
  ShellFixture f;
  const HWND strip = f.main().ToolStrip();
  EXPECT_EQ(::SendMessageW(strip, TB_BUTTONCOUNT, 0, 0), 9);
  // Both configuration buttons say "Read Confygrasion"; the second writes.
  NMTTDISPINFOW tip{};
  tip.hdr.hwndFrom = strip;
  tip.hdr.idFrom = f.main().CommandOf(f.form().BitBtn2);
  tip.hdr.code = TTN_GETDISPINFOW;
  ::SendMessageW(f.main().Handle(), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  ASSERT_NE(tip.lpszText, nullptr);
  EXPECT_STREQ(tip.lpszText, L"Read Confygrasion");
}

TEST(Win32Shell, ChoosingASerialEepromHidesTheBandAndTheMicrocontrollerCommands) {
  ShellFixture f;
  f.shell->Show(SW_SHOW);
  const HWND band = f.main().SettingsBand();
  const HWND strip = f.main().ToolStrip();
  const WORD read_flash = f.main().CommandOf(f.form().ReadFlash1);
  const WORD read_flash_button = f.main().CommandOf(f.form().cbReadFl);
  EXPECT_TRUE(::IsWindowVisible(band));

  f.form().cbChip.UserSelect(4);  // "24C08"
  EXPECT_FALSE(::IsWindowVisible(band));
  EXPECT_TRUE(Greyed(f.main().Menu(), read_flash));
  EXPECT_TRUE(::SendMessageW(strip, TB_ISBUTTONHIDDEN, read_flash_button, 0));

  f.form().cbChip.UserSelect(0);  // "ATmega8"
  EXPECT_TRUE(::IsWindowVisible(band));
  EXPECT_FALSE(Greyed(f.main().Menu(), read_flash));
  EXPECT_FALSE(::SendMessageW(strip, TB_ISBUTTONHIDDEN, read_flash_button, 0));
}

// Every control of the main window at its smallest size: inside the window and its group box,
// and wide enough for its text.
TEST(Win32Shell, NothingIsCutAtTheSmallestSize) {
  ShellFixture f;
  f.shell->Show(SW_SHOW);
  const HWND main = f.main().Handle();
  const SIZE minimum = f.main().MinimumClientSize();
  RECT frame{0, 0, minimum.cx, minimum.cy};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(main, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(::GetWindowLongPtrW(main, GWL_EXSTYLE)));
  ::SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  ::GetClientRect(main, &client);
  ASSERT_GE(client.right, minimum.cx);

  struct Context {
    HWND main;
    RECT client;
    HFONT font;
    int glyph;
    int arrow;
    std::vector<std::string> cut;
  } context{main,
            client,
            f.main().CurrentFonts().ui.get(),
            f.main().Scaled(16),
            ::GetSystemMetrics(SM_CXVSCROLL),
            {}};
  ::EnumChildWindows(
      main,
      [](HWND control, LPARAM data) -> BOOL {
        auto& c = *reinterpret_cast<Context*>(data);
        if (::IsWindowVisible(control) == FALSE) return TRUE;
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, c.main, reinterpret_cast<POINT*>(&rect), 2);
        wchar_t name[32] = {};
        ::GetClassNameW(control, name, 32);
        const std::wstring kind = name;
        wchar_t caption[128] = {};
        ::GetWindowTextW(control, caption, 128);
        // A mnemonic's "&" is not drawn.
        std::wstring text = caption;
        if (const auto amp = text.find(L'&'); amp != std::wstring::npos) text.erase(amp, 1);
        const std::string what = Narrow(kind) + " \"" + Narrow(caption) + "\"";
        if (rect.left < 0 || rect.top < 0 || rect.right > c.client.right ||
            rect.bottom > c.client.bottom) {
          c.cut.push_back(what + " outside the window");
        }
        const int width = rect.right - rect.left;
        const LONG style = static_cast<LONG>(::GetWindowLongPtrW(control, GWL_STYLE));
        const bool check_box = kind == L"Button" && (style & BS_TYPEMASK) == BS_CHECKBOX;
        if (check_box || kind == L"Static") {
          const int needed = TextSize(control, c.font, text.c_str()).cx + (check_box ? c.glyph : 0);
          if (needed > width) c.cut.push_back(what + " too narrow");
        }
        if (kind == L"ComboBox") {
          const auto count = static_cast<int>(::SendMessageW(control, CB_GETCOUNT, 0, 0));
          for (int i = 0; i < count; ++i) {
            wchar_t item[128] = {};
            ::SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(item));
            if (TextSize(control, c.font, item).cx + c.arrow > width) {
              c.cut.push_back(what + " cuts \"" + Narrow(item) + "\"");
            }
          }
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  EXPECT_TRUE(context.cut.empty()) << context.cut.front();
}

TEST(Win32Shell, TheGaugeIsFilledFromTheLeftInProportionToTheProgress) {
  Gauge gauge("Gauge1");
  gauge.SetMaxValue(100);
  gauge.SetProgress(50);
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 102, 20);
  ::ReleaseDC(nullptr, screen);
  const HGDIOBJ old = ::SelectObject(dc, bitmap);
  ProgressWindow::PaintGauge(dc, RECT{0, 0, 102, 20}, gauge);
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(0, 0, 0));           // frame
  EXPECT_EQ(::GetPixel(dc, 5, 3), RGB(0x00, 0x00, 0x80));  // filled
  EXPECT_EQ(::GetPixel(dc, 49, 3), RGB(0x00, 0x00, 0x80));
  EXPECT_EQ(::GetPixel(dc, 52, 3), RGB(0xFF, 0xFF, 0xFF));  // empty
  EXPECT_EQ(::GetPixel(dc, 96, 3), RGB(0xFF, 0xFF, 0xFF));
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

TEST(Win32Shell, AboutIsShownModallyAndTheMainWindowTakesInputAgainAfterIt) {
  ShellFixture f;
  f.shell->Show(SW_SHOW);
  bool was_shown = false;
  bool main_disabled = false;
  f.form().TForm4.Changed.Connect([&] {
    if (!f.form().TForm4.Visible()) return;
    was_shown = ::IsWindowVisible(f.shell->About().Handle()) != FALSE;
    main_disabled = ::IsWindowEnabled(f.main().Handle()) == FALSE;
    // Escape in the window, as a user closes it.
    f.shell->Loop().Post(
        [&] { ::SendMessageW(f.shell->About().Handle(), WM_COMMAND, IDCANCEL, 0); });
  });
  ::SendMessageW(f.main().Handle(), WM_COMMAND, MAKEWPARAM(f.main().CommandOf(f.form().About1), 0),
                 0);
  EXPECT_TRUE(main_disabled);
  EXPECT_FALSE(::IsWindowVisible(f.shell->About().Handle()));
  EXPECT_TRUE(::IsWindowEnabled(f.main().Handle()));
  // was_shown is read after the model said so; the window follows on the same call.
  EXPECT_TRUE(was_shown);
}

TEST(Win32Shell, ReadingTheSignatureFillsTheDevicePanelAndTheLog) {
  ShellFixture f;
  f.shell->Show(SW_SHOW);
  f.form().cbPort.UserSelect(1);
  const WORD id = f.main().CommandOf(f.form().SecurityAndConfigurationBits1);
  ::SendMessageW(f.main().Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  EXPECT_EQ(f.shell->Form1().LastOutcome().kind, OutcomeKind::kSuccess);
  EXPECT_TRUE(f.messages->texts.empty()) << f.messages->texts.front();
  const HWND log = f.main().ReadData();
  EXPECT_EQ(::SendMessageW(log, LB_GETCOUNT, 0, 0), f.form().lbReadData.Count());
  wchar_t first[64] = {};
  ::SendMessageW(log, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, L"Avr isp_ok");
  wchar_t status[256] = {};
  ::SendMessageW(f.main().StatusBar(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(status));
  EXPECT_EQ(Narrow(status), f.form().StatusBar.Text());
  EXPECT_FALSE(f.form().StatusBar.Text().empty());
}

TEST(Win32Shell, StopInTheProgressWindowStopsAPacedReadAtItsNextTransaction) {
  sim::SimOptions options;
  options.block_support = false;
  options.line_pacing = true;
  ShellFixture f(options);
  f.shell->Show(SW_SHOW);
  bool main_disabled = false;
  bool stop_clicked = false;
  auto watch = f.shell->Loop().CreateTimer(std::chrono::milliseconds(5), [&] {
    if (stop_clicked || !::IsWindowVisible(f.shell->Progress().Handle()) ||
        f.form().Gauge1.Progress() == 0) {
      return;
    }
    stop_clicked = true;
    main_disabled = ::IsWindowEnabled(f.main().Handle()) == FALSE;
    Notify(f.shell->Progress().StopButton(), BN_CLICKED);
  });
  watch->SetEnabled(true);
  f.form().ReadFlash1.Trigger();
  watch->SetEnabled(false);

  EXPECT_TRUE(stop_clicked);
  EXPECT_TRUE(main_disabled);
  EXPECT_EQ(f.shell->Form1().LastOutcome().kind, OutcomeKind::kInterrupted);
  EXPECT_EQ(f.model.ReceivedCommands().back(), "L");
  EXPECT_FALSE(::IsWindowVisible(f.shell->Progress().Handle()));
  EXPECT_TRUE(::IsWindowEnabled(f.main().Handle()));
  EXPECT_TRUE(f.messages->texts.empty()) << f.messages->texts.front();
}

TEST(Win32Shell, AMessageOfTheCoreIsShownInABoxWithItsLines) {
  ShellFixture f;
  f.shell->Show(SW_SHOW);
  f.shell->Dialogs().ShowMessage("24C08:\rWrite Error !!");
  ASSERT_EQ(f.messages->texts.size(), 1u);
  EXPECT_EQ(f.messages->texts.front(), "24C08:\r\nWrite Error !!");
}

}  // namespace
}  // namespace orovorirur::win32gui
