#include "chipops/SaveChipRead.h"

#include <string>

#include "image/FileExtension.h"
#include "image/IntelHexWriter.h"
#include "image/ReplaceFile.h"
#include "image/SaveFileAs.h"
#include "image/Utf8Path.h"

namespace orovorirur {

std::error_code SaveReadBytes(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes) {
  if (!HasHexExtension(path)) return WriteFileReplacing(path, bytes);
  const std::string text = IntelHexText(bytes);
  return WriteFileReplacing(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Outcome SaveChipReadAs(Dialogs& dialogs, const std::vector<std::uint8_t>& bytes,
                       const ChipReadKind& kind) {
  if (bytes.empty()) {
    dialogs.ShowMessage(kind.nothingReadYet);
    return Outcome::Failure(OutcomeKind::kUsage, kind.nothingReadYet);
  }
  const auto path = ChooseFileToSave(dialogs, kind.filter);
  if (!path) return SaveNotChosen();
  if (const std::error_code error = SaveReadBytes(PathFromUtf8(*path), bytes)) {
    return SaveFailed(dialogs, *path, error);
  }
  return Outcome::Success();
}

}  // namespace orovorirur
