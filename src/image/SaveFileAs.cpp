#include "image/SaveFileAs.h"

#include <filesystem>

#include "image/FileExtension.h"
#include "image/IntelHexWriter.h"
#include "image/ReplaceFile.h"
#include "image/Utf8Path.h"
#include "ui/FileFilter.h"
#include "ui/Messages.h"
#include "ui/Summary.h"

namespace orovorirur {

std::optional<std::string> ChooseFileToSave(Dialogs& dialogs, const std::string& filter) {
  const auto chosen = dialogs.SaveFile(filter, 1);
  if (!chosen) return std::nullopt;
  std::string path = WithFilterExtension(chosen->path, filter, chosen->filterIndex);
  std::error_code ignored;
  if (std::filesystem::exists(PathFromUtf8(path), ignored) &&
      dialogs.Ask(msg::kAskReplaceFile, Buttons::kYesNo) != Answer::kYes) {
    return std::nullopt;
  }
  return path;
}

std::error_code SaveReadBytes(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes) {
  if (!HasHexExtension(path)) return WriteFileReplacing(path, bytes);
  const std::string text = IntelHexText(bytes);
  return WriteFileReplacing(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Outcome SaveReadAs(Dialogs& dialogs, const std::vector<std::uint8_t>& bytes, const ReadKind& kind) {
  if (bytes.empty()) {
    dialogs.ShowMessage(kind.nothingReadYet);
    return Outcome::Failure(OutcomeKind::kUsage, kind.nothingReadYet);
  }
  const auto path = ChooseFileToSave(dialogs, kind.filter);
  if (!path) return SaveNotChosen();
  if (const std::error_code error = SaveReadBytes(PathFromUtf8(*path), bytes)) {
    return SaveFailed(dialogs, *path, error);
  }
  return Outcome::Success("saved " + ByteCount(bytes.size()) + " to " + *path);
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
