#include "image/SaveFileAs.h"

#include <filesystem>

#include "image/ReplaceFile.h"

namespace orovorirur {

void SaveFileAs(Dialogs& dialogs, const SerialEepromBuffer& buffer) {
  const auto path = dialogs.SaveFile(kSaveFileFilter, 1);
  if (!path) return;
  std::error_code ignored;
  if (std::filesystem::exists(*path, ignored) &&
      dialogs.Ask("This file exists ! Save file ?", Buttons::kYesNo) != Answer::kYes) {
    return;
  }
  if (const std::error_code error = WriteFileReplacing(*path, buffer)) {
    dialogs.ShowError(CannotCreateText(*path, error));
  }
}

std::string CannotCreateText(const std::string& path, const std::error_code& error) {
  return "Cannot create file \"" + path + "\". " + error.message();
}

}  // namespace orovorirur
