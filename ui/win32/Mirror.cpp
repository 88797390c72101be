#include "win32/Mirror.h"

#include <commctrl.h>

#include <memory>
#include <vector>

#include "win32/Text.h"

namespace orovorirur::win32gui {

namespace {

// Runs `update` on `control` now and whenever `changed` fires, while the control exists.
template <typename Update>
void Follow(Signal<>& changed, HWND control, Update update) {
  auto apply = [control, update = std::move(update)] {
    if (::IsWindow(control) != FALSE) update(control);
  };
  apply();
  changed.Connect(std::move(apply));
}

void SetShown(HWND control, bool visible) {
  const bool shown = (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != visible) ::ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void SetEnabled(HWND control, bool enabled) {
  if ((::IsWindowEnabled(control) != FALSE) != enabled) ::EnableWindow(control, enabled);
}

void SetText(HWND control, const std::string& text) {
  const std::wstring wide = Widen(text);
  const int length = ::GetWindowTextLengthW(control);
  std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(control, current.data(), length + 1);
  current.resize(static_cast<std::size_t>(length));
  if (current != wide) ::SetWindowTextW(control, wide.c_str());
}

// Lets the list scroll sideways to its widest line (a list box does not work that out itself).
void WidenFor(HWND list, const std::wstring& line) {
  const HDC dc = ::GetDC(list);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
  const HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(list, dc);
  const auto extent = static_cast<LONG>(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
  const LONG needed = size.cx + 8;
  if (needed > extent) ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(needed), 0);
}

void AddLine(HWND list, const std::string& line) {
  const std::wstring wide = Widen(line);
  ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  WidenFor(list, wide);
}

void ReloadList(HWND list, const ListBox& model) {
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const auto& line : model.Lines()) AddLine(list, line);
  ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex()), 0);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

void MirrorControl(HWND control, Control& model) {
  Follow(model.Changed, control, [&model](HWND c) {
    SetEnabled(c, model.Enabled());
    SetShown(c, model.Visible());
  });
}

HWND AddButton(WindowBase& owner, Action& model, HWND parent) {
  const HWND button = owner.AddControl(
      WC_BUTTONW, L"", WS_TABSTOP | BS_PUSHBUTTON,
      [&model](WORD code) {
        if (code == BN_CLICKED) model.Trigger();
      },
      0, parent);
  Follow(model.Changed, button, [&model](HWND b) {
    SetText(b, model.Caption());
    SetEnabled(b, model.Enabled());
    SetShown(b, model.Visible());
  });
  return button;
}

HWND AddCheckBox(WindowBase& owner, CheckBox& model, HWND parent) {
  // Not BS_AUTOCHECKBOX: the box shows what the model holds, and the model decides.
  const HWND box = owner.AddControl(
      WC_BUTTONW, L"", WS_TABSTOP | BS_CHECKBOX,
      [&model](WORD code) {
        if (code == BN_CLICKED) model.UserToggle(!model.Checked());
      },
      0, parent);
  Follow(model.Changed, box, [&model](HWND b) {
    SetText(b, model.Caption());
    ::SendMessageW(b, BM_SETCHECK, model.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    SetEnabled(b, model.Enabled());
    SetShown(b, model.Visible());
  });
  return box;
}

HWND AddComboBox(WindowBase& owner, ComboBox& model, HWND parent) {
  auto shown_items = std::make_shared<std::vector<std::string>>();
  auto combo_handle = std::make_shared<HWND>(nullptr);
  const HWND combo = owner.AddControl(
      WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
      [&model, combo_handle](WORD code) {
        const HWND c = *combo_handle;
        // The user's pick: a change while the list is closed (arrow keys), or what the list
        // shows once it closes. Moving through the open list picks nothing yet, and a list
        // closed with Escape shows the old pick again.
        const bool dropped = ::SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
        if ((code == CBN_SELCHANGE && !dropped) || code == CBN_CLOSEUP) {
          const auto index = static_cast<int>(::SendMessageW(c, CB_GETCURSEL, 0, 0));
          if (index != model.ItemIndex()) model.UserSelect(index);
        } else if (code == CBN_DROPDOWN && model.OnDropDown) {
          model.OnDropDown();
        }
      },
      0, parent);
  *combo_handle = combo;
  Follow(model.Changed, combo, [&model, shown_items](HWND c) {
    if (*shown_items != model.Items()) {
      ::SendMessageW(c, CB_RESETCONTENT, 0, 0);
      for (const auto& item : model.Items()) {
        ::SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
      }
      *shown_items = model.Items();
    }
    if (static_cast<int>(::SendMessageW(c, CB_GETCURSEL, 0, 0)) != model.ItemIndex()) {
      ::SendMessageW(c, CB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex()), 0);
    }
    SetEnabled(c, model.Enabled());
    SetShown(c, model.Visible());
  });
  return combo;
}

HWND AddTextField(WindowBase& owner, TextField& model, HWND parent) {
  const HWND field = owner.AddControl(WC_EDITW, L"", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL, {},
                                      WS_EX_CLIENTEDGE, parent);
  Follow(model.Changed, field, [&model](HWND f) {
    SetText(f, model.Text());
    SetEnabled(f, model.Enabled());
    SetShown(f, model.Visible());
  });
  return field;
}

HWND AddListBox(WindowBase& owner, ListBox& model, bool followNewest, HWND parent) {
  auto list_handle = std::make_shared<HWND>(nullptr);
  const HWND list = owner.AddControl(
      WC_LISTBOXW, L"",
      WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VISIBLE,
      [&model, list_handle](WORD code) {
        if (code != LBN_SELCHANGE) return;
        const auto row = static_cast<int>(::SendMessageW(*list_handle, LB_GETCURSEL, 0, 0));
        if (row != model.ItemIndex()) model.SetItemIndex(row);
      },
      WS_EX_CLIENTEDGE, parent);
  *list_handle = list;
  ReloadList(list, model);
  model.Changed.Connect([list, &model, followNewest](ListChange change) {
    if (::IsWindow(list) == FALSE) return;
    switch (change.kind) {
      case ListChange::kAdded: {
        const auto count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        if (change.index == count) {
          AddLine(list, model[change.index]);
        } else {
          ReloadList(list, model);  // out of step: take the whole list again
        }
        if (followNewest) ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(count), 0);
        break;
      }
      case ListChange::kCleared:
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        break;
      case ListChange::kSelected:
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(change.index), 0);
        break;
    }
  });
  return list;
}

void MirrorWindow(HWND window, Window& model, bool followEnabled) {
  Follow(model.Changed, window, [&model, followEnabled](HWND w) {
    SetText(w, model.Caption());
    if (followEnabled) SetEnabled(w, model.Enabled());
    const bool shown = ::IsWindowVisible(w) != FALSE;
    if (shown != model.Visible()) ::ShowWindow(w, model.Visible() ? SW_SHOW : SW_HIDE);
  });
}

}  // namespace orovorirur::win32gui
