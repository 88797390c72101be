#include "win32/MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "chipops/FuseOptions.h"
#include "ui/Mnemonics.h"
#include "ui/ShellLayout.h"
#include "win32/Mirror.h"
#include "win32/Text.h"

namespace orovorirur::win32gui {

namespace {

constexpr const wchar_t* kClassName = L"OrovorirurMainWindow";
using layout::kChipListWidth;
using layout::kDeviceGroupWidth;
using layout::kLockGroupWidth;
using layout::kPortListWidth;
using layout::kScopeBandHeight;
constexpr int kLogLinesAtLeast = 4;
constexpr COLORREF kNavy = RGB(0x00, 0x00, 0x80);

// The tool buttons' pictures, from the system's standard tool-bar images.
int ToolImageOf(const std::string& name) {
  static constexpr std::pair<const char*, int> kImages[] = {
      {"cbReadAll", STD_COPY},   {"cbReadFl", STD_FILEOPEN},    {"cbReadEE", STD_FIND},
      {"cbWriteAll", STD_PASTE}, {"cbFlWr", STD_FILESAVE},      {"cbEEwr", STD_REPLACE},
      {"cbErase", STD_DELETE},   {"cbFuseBit", STD_PROPERTIES}, {"BitBtn2", STD_PRINT}};
  for (const auto& [control, image] : kImages) {
    if (name == control) return image;
  }
  return STD_HELP;
}

int WidestText(HWND window, HFONT font, std::initializer_list<std::span<const char* const>> lists) {
  int widest = 0;
  for (const auto& list : lists) {
    for (const char* text : list) {
      widest = std::max(widest, static_cast<int>(TextSize(window, font, Widen(text).c_str()).cx));
    }
  }
  return widest;
}

int WidestCaption(HWND window, HFONT font, const std::vector<CheckBox*>& boxes) {
  int widest = 0;
  for (const CheckBox* box : boxes) {
    widest = std::max(widest,
                      static_cast<int>(TextSize(window, font, Widen(box->Caption()).c_str()).cx));
  }
  return widest;
}

void Place(HWND control, int x, int y, int width, int height) {
  ::SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

MainWindow::MainWindow(MainWindowModel& form, ErrorGuard& guard, HICON icon)
    : WindowBase(guard), form_(form) {
  // Not WS_CLIPCHILDREN: group boxes draw only their frame and title, and the window paints the
  // face inside them.
  Create(kClassName, Widen(form.Form1.Caption()).c_str(), WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT,
         nullptr, icon);
  BuildMenu();
  BuildToolStrip();
  BuildSettingsBand();
  BuildLogAndStatus();
  MirrorForm();
  const RECT design{0, 0, Scaled(layout::kMainWindow.width), Scaled(layout::kMainWindow.height)};
  ::SetWindowPos(Handle(), nullptr, 0, 0, design.right, design.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

MainWindow::~MainWindow() {
  if (accelerators_ != nullptr) ::DestroyAcceleratorTable(accelerators_);
}

WORD MainWindow::CommandOf(const Action& action) const {
  const auto found = commands_of_.find(&action);
  return found != commands_of_.end() ? found->second : 0;
}

void MainWindow::BuildMenu() {
  menu_ = ::CreateMenu();
  const auto menus = form_.MainMenu1();
  // The menu bar's titles and "About" share one set of Alt keys; each menu's items another.
  std::vector<std::string> titles;
  for (const auto& menu : menus) titles.push_back(menu.title);
  titles.push_back(form_.About1.Caption());
  const std::vector<std::string> marked_titles = WithMnemonics(titles);
  std::vector<ACCEL> accelerators;
  for (std::size_t m = 0; m < menus.size(); ++m) {
    const HMENU popup = ::CreatePopupMenu();
    std::vector<std::string> captions;
    for (const Action* item : menus[m].items) {
      if (item != nullptr) captions.push_back(item->Caption());
    }
    const std::vector<std::string> marked = WithMnemonics(captions);
    std::size_t next = 0;
    for (Action* item : menus[m].items) {
      if (item == nullptr) {
        ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      const WORD id = AddCommand([item](WORD) { item->Trigger(); });
      ::AppendMenuW(popup, MF_STRING, id, L"");
      MirrorMenuItem(popup, id, *item, marked[next++]);
      if (const auto accel = AcceleratorOf(item->Shortcut(), id)) accelerators.push_back(*accel);
    }
    ::AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                  Widen(marked_titles[m]).c_str());
  }
  const WORD about = AddCommand([this](WORD) { form_.About1.Trigger(); });
  ::AppendMenuW(menu_, MF_STRING, about, L"");
  MirrorMenuItem(menu_, about, form_.About1, marked_titles.back());
  ::SetMenu(Handle(), menu_);
  if (!accelerators.empty()) {
    accelerators_ =
        ::CreateAcceleratorTableW(accelerators.data(), static_cast<int>(accelerators.size()));
  }
}

void MainWindow::MirrorMenuItem(HMENU menu, WORD id, Action& model, const std::string& text) {
  commands_of_[&model] = id;
  const HWND window = Handle();
  auto update = [menu, id, &model, text, window] {
    if (::IsMenu(menu) == FALSE) return;
    const std::wstring caption = MenuText(text, model.Shortcut());
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_STATE;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    // Menus cannot hide an item: a hidden one is shown disabled.
    info.fState = (model.Enabled() && model.Visible()) ? MFS_ENABLED : MFS_GRAYED;
    ::SetMenuItemInfoW(menu, id, FALSE, &info);
    if (::GetMenu(window) == menu) ::DrawMenuBar(window);
  };
  update();
  model.Changed.Connect(std::move(update));
}

void MainWindow::BuildToolStrip() {
  tool_strip_ = AddControl(TOOLBARCLASSNAMEW, L"",
                           WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                               CCS_NOPARENTALIGN | CCS_NODIVIDER);
  ::SendMessageW(tool_strip_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  const bool large = Dpi() >= 144;
  TBADDBITMAP images{HINST_COMMCTRL,
                     static_cast<UINT_PTR>(large ? IDB_STD_LARGE_COLOR : IDB_STD_SMALL_COLOR)};
  ::SendMessageW(tool_strip_, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&images));
  for (Action* model : form_.ToolButtons()) {
    const WORD id = AddCommand([model](WORD) { model->Trigger(); });
    tool_actions_[id] = model;
    commands_of_.emplace(model, id);
    TBBUTTON button{};
    button.iBitmap = ToolImageOf(model->Name());
    button.idCommand = id;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    ::SendMessageW(tool_strip_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    const HWND strip = tool_strip_;
    auto update = [this, strip, id, model] {
      if (::IsWindow(strip) == FALSE) return;
      ::SendMessageW(strip, TB_ENABLEBUTTON, id, MAKELONG(model->Enabled() ? TRUE : FALSE, 0));
      const bool hidden = ::SendMessageW(strip, TB_ISBUTTONHIDDEN, id, 0) != FALSE;
      if (hidden == model->Visible()) {
        ::SendMessageW(strip, TB_HIDEBUTTON, id, MAKELONG(model->Visible() ? FALSE : TRUE, 0));
        if (cb_port_ != nullptr) Layout();  // the lists follow the strip's new width
      }
    };
    update();
    model->Changed.Connect(std::move(update));
  }
  cb_chip_ = AddComboBox(*this, form_.cbChip);
  cb_port_ = AddComboBox(*this, form_.cbPort);
}

void MainWindow::BuildSettingsBand() {
  const HWND band = AddContainer();
  band_ = band;
  MirrorControl(band, form_.Panel2);

  device_.box = AddControl(WC_BUTTONW, L"Device", WS_VISIBLE | BS_GROUPBOX, {}, 0, band);
  const std::pair<const wchar_t*, TextField*> rows[] = {{L"SWID", &form_.Avrisp},
                                                        {L"SW.V", &form_.Swver},
                                                        {L"SIGN", &form_.Signature},
                                                        {L"CAL.B", &form_.Calibration}};
  for (const auto& [caption, model] : rows) {
    device_labels_.push_back(
        AddControl(WC_STATICW, caption, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {}, 0, band));
    device_.children.push_back(AddTextField(*this, *model, band));
  }

  lock_.box = AddControl(WC_BUTTONW, L"Flash Lock Bits ", WS_VISIBLE | BS_GROUPBOX, {}, 0, band);
  for (CheckBox* model : form_.LockBoxes())
    lock_.children.push_back(AddCheckBox(*this, *model, band));

  fuse_.box = AddControl(WC_BUTTONW, L"Fuse ", WS_VISIBLE | BS_GROUPBOX, {}, 0, band);
  for (CheckBox* model : form_.FuseBoxesLeft())
    fuse_.children.push_back(AddCheckBox(*this, *model, band));
  for (CheckBox* model : form_.FuseBoxesMiddle()) {
    fuse_.children.push_back(AddCheckBox(*this, *model, band));
  }
  // Alt+O goes to the clock list (the next control), as the underlined letter says.
  osc_label_ = AddControl(WC_STATICW, L"&Osc", WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, {}, 0, band);
  fuse_.children.push_back(AddComboBox(*this, form_.cbCksel, band));
  fuse_.children.push_back(AddComboBox(*this, form_.cbStartUp, band));
  fuse_.children.push_back(AddComboBox(*this, form_.cbBoden, band));
  fuse_.children.push_back(AddCheckBox(*this, form_.CheckBox1, band));
  fuse_.children.push_back(AddButton(*this, form_.BitBtn1, band));

  // The scope's band: the paint box in a sunken frame.
  scope_frame_ = AddControl(WC_STATICW, L"", WS_VISIBLE | SS_SUNKEN);
  image1_ = AddControl(WC_STATICW, L"", WS_VISIBLE | SS_OWNERDRAW);
  const HWND paint_box = image1_;
  form_.Image1.Changed.Connect([paint_box] {
    if (::IsWindow(paint_box) != FALSE) ::InvalidateRect(paint_box, nullptr, FALSE);
  });
}

void MainWindow::BuildLogAndStatus() {
  edit_group_ = AddControl(WC_BUTTONW, L"Edit", WS_VISIBLE | BS_GROUPBOX);
  read_data_ = AddListBox(*this, form_.lbReadData, /*followNewest=*/true);
  ::SendMessageW(read_data_, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFonts().log.get()), 0);

  status_bar_ = AddControl(STATUSCLASSNAMEW, L"", WS_VISIBLE | SBARS_SIZEGRIP | WS_CLIPSIBLINGS);
  const int one_part = -1;  // the whole bar
  ::SendMessageW(status_bar_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&one_part));
  const HWND bar = status_bar_;
  auto update = [bar, this] {
    if (::IsWindow(bar) == FALSE) return;
    ::SendMessageW(bar, SB_SETTEXTW, 0,
                   reinterpret_cast<LPARAM>(Widen(form_.StatusBar.Text()).c_str()));
    ::ShowWindow(bar, form_.StatusBar.Visible() ? SW_SHOWNA : SW_HIDE);
  };
  update();
  form_.StatusBar.Changed.Connect(std::move(update));
  // After a read: one click opens the view that shows it.
  show_result_ = AddButton(*this, form_.ShowResult);
  ::SetWindowPos(show_result_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  form_.ShowResult.Changed.Connect([this] {
    if (::IsWindow(Handle()) != FALSE) Layout();
  });
}

void MainWindow::MirrorForm() {
  // Showing is the shell's call; the model closes the window (the "Exit" item).
  const HWND window = Handle();
  auto update = [this, window] {
    if (::IsWindow(window) == FALSE) return;
    const std::wstring caption = Widen(form_.Form1.Caption());
    ::SetWindowTextW(window, caption.c_str());
    if ((::IsWindowEnabled(window) != FALSE) != form_.Form1.Enabled()) {
      ::EnableWindow(window, form_.Form1.Enabled());
    }
    if (!form_.Form1.Visible() && ::IsWindowVisible(window) != FALSE && !closing_) {
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
  };
  update();
  form_.Form1.Changed.Connect(std::move(update));
  form_.Panel2.Changed.Connect([this] {
    if (::IsWindow(Handle()) != FALSE) Layout();
  });
}

MainWindow::Metrics MainWindow::Measure() const {
  const HWND window = Handle();
  const HFONT font = CurrentFonts().ui.get();
  Metrics m{};
  m.line = TextSize(window, font, L"Ag").cy;
  const int glyph = Scaled(16) + Scaled(6);  // a check box's square and its space
  m.row = m.line + Scaled(6);
  RECT combo{};
  ::GetWindowRect(cb_chip_, &combo);
  m.field = std::max<int>(combo.bottom - combo.top, m.line + Scaled(8));
  m.gap = Scaled(4);
  m.margin = Scaled(8);
  m.caption = m.line + Scaled(2);
  const int label = TextSize(window, font, L"CAL.B").cx + m.gap;
  m.deviceWidth = std::max(Scaled(kDeviceGroupWidth), 2 * m.margin + label + Scaled(70));
  m.lockWidth = std::max(Scaled(kLockGroupWidth),
                         2 * m.margin + glyph + WidestCaption(window, font, form_.LockBoxes()));
  m.fuseLeft = glyph + WidestCaption(window, font, form_.FuseBoxesLeft());
  m.fuseMiddle = glyph + WidestCaption(window, font, form_.FuseBoxesMiddle());
  m.oscLabel = TextSize(window, font, L"Osc").cx + m.gap;
  m.button = TextSize(window, font, Widen(form_.BitBtn1.Caption()).c_str()).cx + Scaled(24);
  const int arrow = ::GetSystemMetrics(SM_CXVSCROLL) + Scaled(14);
  const int scope_row = glyph +
                        TextSize(window, font, Widen(form_.CheckBox1.Caption()).c_str()).cx +
                        m.gap + m.button;
  m.fuseLists = std::max(
      arrow + WidestText(window, font,
                         {kClockItems, kClockStartUpItems, kCrystalStartUpItems, kBrownOutItems}),
      scope_row);
  const int pitch = std::max(m.row, m.field + Scaled(2));
  const int lock_rows = static_cast<int>(form_.LockBoxes().size()) * m.row;
  m.band = m.caption + std::max({lock_rows, 4 * pitch}) + m.margin;
  SIZE strip{};
  ::SendMessageW(tool_strip_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&strip));
  m.toolStrip = std::max<int>(strip.cy, m.field) + Scaled(4);
  return m;
}

SIZE MainWindow::MinimumClientSize() const {
  const Metrics m = Measure();
  const int fuse =
      2 * m.margin + m.fuseLeft + m.gap + m.fuseMiddle + m.gap + m.oscLabel + m.fuseLists;
  const int band = m.gap + m.deviceWidth + m.gap + m.lockWidth + m.gap + fuse + m.gap;
  SIZE strip{};
  ::SendMessageW(tool_strip_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&strip));
  const int tools = strip.cx + 3 * m.gap + Scaled(kChipListWidth) + Scaled(kPortListWidth);
  RECT status{};
  ::GetWindowRect(status_bar_, &status);
  const int log = m.caption + kLogLinesAtLeast * m.line * 4 / 3 + m.margin;
  const int height = m.toolStrip + (form_.Panel2.Visible() ? m.band + m.gap : 0) +
                     Scaled(kScopeBandHeight) + log + (status.bottom - status.top);
  return SIZE{std::max(band, tools), height};
}

void MainWindow::Layout() {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  const Metrics m = Measure();
  const int width = client.right;

  // Tool strip, with the two lists after the buttons.
  SIZE strip{};
  ::SendMessageW(tool_strip_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&strip));
  Place(tool_strip_, 0, 0, strip.cx, m.toolStrip);
  const int list_y = (m.toolStrip - m.field) / 2;
  int x = strip.cx + m.gap;
  Place(cb_chip_, x, list_y, Scaled(kChipListWidth), Scaled(200));
  x += Scaled(kChipListWidth) + m.gap;
  Place(cb_port_, x, list_y, Scaled(kPortListWidth), Scaled(300));
  int y = m.toolStrip;

  // The settings band.
  if (form_.Panel2.Visible()) {
    Place(band_, 0, y, width, m.band);
    y += m.band + m.gap;
  }
  const int top = m.caption;
  x = m.gap;
  Place(device_.box, x, 0, m.deviceWidth, m.band);
  const int label = TextSize(Handle(), CurrentFonts().ui.get(), L"CAL.B").cx + m.gap;
  const int pitch = std::max(m.row, m.field + Scaled(2));
  for (std::size_t i = 0; i < device_.children.size(); ++i) {
    const int row_y = top + static_cast<int>(i) * pitch;
    Place(device_labels_[i], x + m.margin, row_y, label, m.field);
    Place(device_.children[i], x + m.margin + label, row_y, m.deviceWidth - 2 * m.margin - label,
          m.field);
  }
  x += m.deviceWidth + m.gap;
  Place(lock_.box, x, 0, m.lockWidth, m.band);
  for (std::size_t i = 0; i < lock_.children.size(); ++i) {
    Place(lock_.children[i], x + m.margin, top + static_cast<int>(i) * m.row,
          m.lockWidth - 2 * m.margin, m.row);
  }
  x += m.lockWidth + m.gap;
  const int fuse_width =
      std::max(width - x - m.gap,
               2 * m.margin + m.fuseLeft + m.gap + m.fuseMiddle + m.gap + m.oscLabel + m.fuseLists);
  Place(fuse_.box, x, 0, fuse_width, m.band);
  // Left and middle columns of fuse bits, one row per list row.
  int column = x + m.margin;
  for (int i = 0; i < 4; ++i) {
    Place(fuse_.children[static_cast<std::size_t>(i)], column, top + i * pitch, m.fuseLeft, pitch);
    Place(fuse_.children[static_cast<std::size_t>(4 + i)], column + m.fuseLeft + m.gap,
          top + i * pitch, m.fuseMiddle, pitch);
  }
  column += m.fuseLeft + m.gap + m.fuseMiddle + m.gap;
  Place(osc_label_, column, top + (pitch - m.field) / 2, m.oscLabel - m.gap, m.field);
  column += m.oscLabel;
  const int lists_width = x + fuse_width - m.margin - column;
  for (int i = 0; i < 3; ++i) {
    Place(fuse_.children[static_cast<std::size_t>(8 + i)], column,
          top + i * pitch + (pitch - m.field) / 2, lists_width, Scaled(240));
  }
  const int last_row = top + 3 * pitch;
  Place(fuse_.children[11], column, last_row, lists_width - m.button - m.gap, pitch);
  Place(fuse_.children[12], column + lists_width - m.button, last_row + (pitch - m.field) / 2,
        m.button, m.field);

  // The scope's band: the paint box at its design size, scaled.
  const int image_width = Scaled(form_.Image1.width);
  const int image_height = Scaled(form_.Image1.height);
  const int frame_y = y + (Scaled(kScopeBandHeight) - image_height) / 2 - 2;
  Place(scope_frame_, m.gap, frame_y, image_width + 4, image_height + 4);
  Place(image1_, m.gap + 2, frame_y + 2, image_width, image_height);
  y += Scaled(kScopeBandHeight);

  // The status bar sizes itself; the Show button sits at its right end.
  ::SendMessageW(status_bar_, WM_SIZE, 0, 0);
  RECT status{};
  ::GetWindowRect(status_bar_, &status);
  const int status_height = status.bottom - status.top;
  const int status_y = client.bottom - status_height;
  const int show_width =
      TextSize(Handle(), CurrentFonts().ui.get(), Widen(form_.ShowResult.Caption()).c_str()).cx +
      Scaled(24);
  Place(show_result_, width - show_width - Scaled(20), status_y + 1, show_width, status_height - 2);

  // "Edit": the log list fills what is left.
  const int log_height = std::max(status_y - y - m.gap, m.caption + m.margin);
  Place(edit_group_, m.gap, y, width - 2 * m.gap, log_height);
  Place(read_data_, m.gap + m.margin, y + m.caption, width - 2 * m.gap - 2 * m.margin,
        log_height - m.caption - m.margin);
  // The window paints its face under its children (see the constructor): after controls moved
  // (the band hidden or shown), the children draw themselves again over it.
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::OnDpiChanged() {
  ::SendMessageW(read_data_, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFonts().log.get()), 0);
  Layout();
}

void MainWindow::PaintScope(const DRAWITEMSTRUCT& item) const {
  const PaintBox& model = form_.Image1;
  const auto& pixels = model.Pixels();
  const RECT& area = item.rcItem;
  if (pixels.empty()) {
    const HBRUSH face = ::CreateSolidBrush(RGB(0x00, 0x80, 0x00));
    ::FillRect(item.hDC, &area, face);
    ::DeleteObject(face);
    return;
  }
  // The model's 0xRRGGBB pixels are what a top-down 32-bit DIB holds.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = model.width;
  info.bmiHeader.biHeight = -model.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::SetStretchBltMode(item.hDC, COLORONCOLOR);
  ::StretchDIBits(item.hDC, area.left, area.top, area.right - area.left, area.bottom - area.top, 0,
                  0, model.width, model.height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

bool MainWindow::PreTranslate(MSG& message) {
  const HWND window = Handle();
  if (message.hwnd != window && ::IsChild(window, message.hwnd) == FALSE) return false;
  if (accelerators_ != nullptr && ::TranslateAcceleratorW(window, accelerators_, &message) != 0) {
    return true;
  }
  return ::IsDialogMessageW(window, &message) != FALSE;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      if (tool_strip_ == nullptr) break;
      const SIZE minimum = MinimumClientSize();
      RECT frame{0, 0, minimum.cx, minimum.cy};
      ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE)),
                           TRUE, static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = frame.right - frame.left;
      info->ptMinTrackSize.y = frame.bottom - frame.top;
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const auto found = tool_actions_.find(static_cast<WORD>(header->idFrom));
        if (found != tool_actions_.end()) {
          tip_text_ = Widen(found->second->Hint());  // must outlive this message
          tip->lpszText = tip_text_.data();
        }
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem == image1_) {
        PaintScope(*item);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORLISTBOX:
      if (reinterpret_cast<HWND>(lParam) == read_data_) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, kNavy);
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_CLOSE:
      closing_ = true;
      if (OnCloseQuery && !OnCloseQuery()) {
        closing_ = false;
        return 0;
      }
      ::ShowWindow(Handle(), SW_HIDE);
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return WindowBase::HandleMessage(message, wParam, lParam);
}

}  // namespace orovorirur::win32gui
