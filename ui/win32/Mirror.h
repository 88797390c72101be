#pragma once
// Bindings between model controls and Win32 controls: each control follows its model through the
// model's Changed signal and hands the user's input back to the model. The model outlives the
// controls; a control whose window is gone is no longer updated.

#include <windows.h>

#include <string>

#include "ui/Controls.h"
#include "ui/ListBox.h"
#include "win32/WindowBase.h"

namespace orovorirur::win32gui {

// The Add functions make the control in `parent` (a container of `owner`; `owner` when null).

// Enabled and visible.
void MirrorControl(HWND control, Control& model);
// A push button: caption, enabled, visible; a click triggers the action.
HWND AddButton(WindowBase& owner, Action& model, HWND parent = nullptr);
// A check box: caption, checked, enabled, visible; a click is the user's toggle.
HWND AddCheckBox(WindowBase& owner, CheckBox& model, HWND parent = nullptr);
// A pick-only drop-down list: items, selection, enabled, visible; the user's pick and the opening
// of the list go to the model.
HWND AddComboBox(WindowBase& owner, ComboBox& model, HWND parent = nullptr);
// A read-only text field.
HWND AddTextField(WindowBase& owner, TextField& model, HWND parent = nullptr);
// A list of lines: added one by one, cleared, selected; the user's selection goes back.
// `followNewest`: each added line is scrolled into view (the log).
HWND AddListBox(WindowBase& owner, ListBox& model, bool followNewest, HWND parent = nullptr);
// A window's caption and shown state (and enabled, unless `followEnabled` is false).
void MirrorWindow(HWND window, Window& model, bool followEnabled = true);

}  // namespace orovorirur::win32gui
