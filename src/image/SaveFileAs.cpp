#include "image/SaveFileAs.h"

#include <filesystem>

#include "image/ReplaceFile.h"
#include "image/Utf8Path.h"
#include "ui/Messages.h"

namespace orovorirur {

std::optional<std::string> ChooseFileToSave(Dialogs& dialogs, const std::string& filter) {
  auto path = dialogs.SaveFile(filter, 1);
  if (!path) return std::nullopt;
  std::error_code ignored;
  if (std::filesystem::exists(PathFromUtf8(*path), ignored) &&
      dialogs.Ask(msg::kAskReplaceFile, Buttons::kYesNo) != Answer::kYes) {
    return std::nullopt;
  }
  return path;
}

Outcome SaveFileAs(Dialogs& dialogs, const SerialEepromBuffer& buffer) {
  const auto path = ChooseFileToSave(dialogs, kSaveFileFilter);
  if (!path) return SaveNotChosen();
  if (const std::error_code error = WriteFileReplacing(PathFromUtf8(*path), buffer)) {
    return SaveFailed(dialogs, *path, error);
  }
  return Outcome::Success();
}

Outcome SaveFailed(Dialogs& dialogs, const std::string& path, const std::error_code& error) {
  const std::string text = CannotCreateText(path, error);
  dialogs.ShowError(text);
  return Outcome::Failure(OutcomeKind::kFile, text);
}

Outcome SaveNotChosen() {
  return Outcome::Failure(OutcomeKind::kRefused, "the file was not saved");
}

std::string CannotCreateText(const std::string& path, const std::error_code& error) {
  return msg::kCannotCreateFile + std::string("\"") + path + "\". " + error.message();
}

}  // namespace orovorirur
