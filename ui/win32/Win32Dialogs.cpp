#include "win32/Win32Dialogs.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "ui/MainWindowModel.h"
#include "win32/ChildWindow.h"
#include "win32/Text.h"

namespace orovorirur::win32gui {

namespace {
// Room for a long path in the file dialogs.
constexpr DWORD kPathCapacity = 32768;
}  // namespace

std::wstring DialogFilter(const std::string& filter) {
  std::wstring result = Widen(filter);
  for (wchar_t& c : result) {
    if (c == L'|') c = L'\0';
  }
  result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

UINT MessageBoxButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::kYesNo:
      return MB_YESNO;
    case Buttons::kYesNoDefaultNo:
      return MB_YESNO | MB_DEFBUTTON2;
    case Buttons::kAbortRetryIgnore:
      return MB_ABORTRETRYIGNORE;
    case Buttons::kAbortRetry:
      return 0;
  }
  return 0;
}

Answer AnswerOf(int result, Buttons buttons) {
  switch (result) {
    case IDYES:
      return Answer::kYes;
    case IDNO:
      return Answer::kNo;
    case IDABORT:
      return Answer::kAbort;
    case IDRETRY:
      return Answer::kRetry;
    case IDIGNORE:
      return Answer::kIgnore;
    default:
      return IsYesNo(buttons) ? Answer::kNo : Answer::kAbort;
  }
}

void Win32Dialogs::SetOwner(HWND owner, std::function<bool()> ownerEnabled) {
  owner_ = owner;
  owner_enabled_ = std::move(ownerEnabled);
}

void Win32Dialogs::AddWindow(ChildWindow& window) {
  windows_[&window.Model()] = &window;
}

void Win32Dialogs::RestoreOwner() {
  if (owner_ != nullptr) ::EnableWindow(owner_, owner_enabled_ ? owner_enabled_() : TRUE);
}

int Win32Dialogs::Box(const std::string& text, UINT flags) {
  const std::wstring title = Widen(kApplicationTitle);
  const int result = ::MessageBoxW(owner_, MessageText(text).c_str(), title.c_str(), flags);
  RestoreOwner();
  return result;
}

void Win32Dialogs::ShowMessage(const std::string& text) {
  Box(text, MB_OK);
}

Answer Win32Dialogs::Ask(const std::string& text, Buttons buttons) {
  const UINT flags = MessageBoxButtons(buttons);
  if (flags != 0) return AnswerOf(Box(text, flags | MB_ICONQUESTION), buttons);
  // Abort and Retry alone: a task dialog with those two buttons; Escape is Abort.
  const std::wstring title = Widen(kApplicationTitle);
  const std::wstring content = MessageText(text);
  const TASKDIALOG_BUTTON choices[] = {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner_;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = TD_INFORMATION_ICON;
  config.pszContent = content.c_str();
  config.cButtons = 2;
  config.pButtons = choices;
  config.nDefaultButton = IDRETRY;
  int chosen = IDCANCEL;
  if (FAILED(::TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) {
    chosen = Box(text, MB_RETRYCANCEL | MB_ICONQUESTION);  // Cancel stands for Abort
  }
  RestoreOwner();
  return AnswerOf(chosen, buttons);
}

// An open or save dialog (`run`) owned by `owner`, on the filter with `filterIndex` (1-based)
// preselected.
static std::optional<ChosenFile> RunFileDialog(BOOL(WINAPI* run)(OPENFILENAMEW*), HWND owner,
                                               const std::string& filter, int filterIndex,
                                               const wchar_t* caption, DWORD extraFlags) {
  const std::wstring filters = DialogFilter(filter);
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrTitle = caption;
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                 OFN_ENABLESIZING | extraFlags;
  const BOOL chosen = run(&dialog);
  if (chosen == FALSE) return std::nullopt;
  return ChosenFile{Narrow(path.data()), static_cast<int>(dialog.nFilterIndex)};
}

std::optional<ChosenFile> Win32Dialogs::OpenFile(const std::string& filter, int filterIndex,
                                                 const std::string& title) {
  const std::wstring caption = Widen(title.empty() ? std::string("Open") : title);
  auto chosen = RunFileDialog(::GetOpenFileNameW, owner_, filter, filterIndex, caption.c_str(),
                              OFN_FILEMUSTEXIST);
  RestoreOwner();
  return chosen;
}

std::optional<ChosenFile> Win32Dialogs::SaveFile(const std::string& filter, int filterIndex) {
  // No overwrite prompt: the program asks itself before it replaces a file. No default
  // extension: a name without one takes the chosen filter's, which the program adds.
  auto chosen = RunFileDialog(::GetSaveFileNameW, owner_, filter, filterIndex, L"Save As", 0);
  RestoreOwner();
  return chosen;
}

void Win32Dialogs::Beep() {
  ::MessageBeep(MB_OK);
}

void Win32Dialogs::ShowModal(Window& window) {
  const auto found = windows_.find(&window);
  if (found == windows_.end()) return;
  // Modal as a dialog box is: the owner takes no input until the window closes.
  if (owner_ != nullptr) ::EnableWindow(owner_, FALSE);
  window.Show();  // the window follows its model onto the screen
  ::SetActiveWindow(found->second->Handle());
  while (window.Visible() && !loop_.QuitRequested()) loop_.ProcessEvents();
  window.Close();
  RestoreOwner();
  if (owner_ != nullptr) ::SetActiveWindow(owner_);
}

void Win32Dialogs::ShowError(const std::string& text) {
  Box(text, MB_OK | MB_ICONERROR);
}

}  // namespace orovorirur::win32gui
