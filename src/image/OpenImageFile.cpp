#include "image/OpenImageFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "image/FileBytes.h"
#include "image/ImageView.h"

namespace orovorirur {

namespace {

// The open dialog's "bin(*.bin)" entry.
constexpr int kBinFilterIndex = 3;

bool HasBinExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".bin";
}

}  // namespace

bool ReadsAsRawBytes(const ChosenFile& file) {
  return file.filterIndex == kBinFilterIndex || HasBinExtension(file.path);
}

Outcome OpenImageFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& view,
                      const ImageViewKind& kind) {
  const auto choice = dialogs.OpenFile(kImageFileFilter, kind.filterIndex);
  bool raw = false;
  if (choice) {
    const FileBytes file = ReadFileBytes(choice->path);
    if (file.error) {
      const std::string text = CannotOpenText(choice->path, file.error);
      dialogs.ShowError(text);
      return Outcome::Failure(OutcomeKind::kFile, text);
    }
    // Intel HEX first: a HEX file named .bin is still read by its records.
    if (!image.LoadFromText(file.bytes) && ReadsAsRawBytes(*choice)) {
      raw = true;
      image.LoadFromBytes(file.bytes);
    }
    ListImage(image, kind.listedBytes, view.ListBox1);
  }
  view.window.SetCaption(ImageCaption(image));
  if (!choice) return Outcome::Failure(OutcomeKind::kRefused, "no file was chosen");
  if (!image.Valid()) {
    const std::string how =
        raw ? "cannot be read as raw bytes: " : "is not a valid Intel HEX file: ";
    return Outcome::Failure(OutcomeKind::kFile,
                            "\"" + choice->path + "\" " + how + image.LoadError());
  }
  return Outcome::Success();
}

}  // namespace orovorirur
