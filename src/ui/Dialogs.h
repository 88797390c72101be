#pragma once
// The shell's modal services, behind an interface so every command runs headless in tests and in
// the command-line program.

#include <optional>
#include <string>

namespace orovorirur {

class Window;

// kYesNoDefaultNo: Yes and No with No as the default button, for a question whose Yes changes
// the chip in a way the user may not expect.
enum class Buttons { kYesNo, kYesNoDefaultNo, kAbortRetry, kAbortRetryIgnore };
inline bool IsYesNo(Buttons buttons) {
  return buttons == Buttons::kYesNo || buttons == Buttons::kYesNoDefaultNo;
}
enum class Answer { kYes, kNo, kAbort, kRetry, kIgnore };

// The file the user picked in a file dialog, and the filter entry (counted from 1) showing when
// they did: a file of unknown content is read by what the user said it is, and a name saved
// without an extension takes the entry's. 0: no filter was chosen (a name given on a command
// line), the name is used as it stands.
struct ChosenFile {
  std::string path;
  int filterIndex = 1;
  bool operator==(const ChosenFile&) const = default;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box with an OK button, titled with the application title. A carriage return in
  // the text starts a new line.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question box with a question icon and the given buttons.
  virtual Answer Ask(const std::string& text, Buttons buttons) = 0;
  // File dialogs: `filter` is "Description(*.ext)|*.ext|..." and `filterIndex` the preselected
  // entry counted from 1; `title` says which file is asked for. Empty when cancelled.
  virtual std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                             const std::string& title) = 0;
  virtual std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) = 0;
  virtual void Beep() = 0;
  // Shows one of the auxiliary windows modally; returns when the user closes it.
  virtual void ShowModal(Window& window) = 0;
  // The application's general error handler: an error an operation did not handle itself.
  virtual void ShowError(const std::string& text) = 0;
};

}  // namespace orovorirur
