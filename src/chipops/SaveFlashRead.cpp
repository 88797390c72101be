#include "chipops/SaveFlashRead.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "image/IntelHexWriter.h"
#include "image/ReplaceFile.h"
#include "image/SaveFileAs.h"

namespace orovorirur {

namespace {

bool HasHexExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".hex" || extension == ".ihex" || extension == ".ihx";
}

}  // namespace

std::error_code SaveFlashBytes(const std::filesystem::path& path,
                               const std::vector<std::uint8_t>& bytes) {
  if (!HasHexExtension(path)) return WriteFileReplacing(path, bytes);
  const std::string text = IntelHexText(bytes);
  return WriteFileReplacing(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Outcome SaveFlashReadAs(Dialogs& dialogs, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    dialogs.ShowMessage(kNothingReadYet);
    return Outcome::Failure(OutcomeKind::kUsage, kNothingReadYet);
  }
  const auto path = ChooseFileToSave(dialogs, kFlashReadFilter);
  if (!path) return SaveNotChosen();
  if (const std::error_code error = SaveFlashBytes(*path, bytes)) {
    return SaveFailed(dialogs, *path, error);
  }
  return Outcome::Success();
}

}  // namespace orovorirur
