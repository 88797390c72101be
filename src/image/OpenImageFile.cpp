#include "image/OpenImageFile.h"

#include <filesystem>

#include "image/Elf32.h"
#include "image/FileBytes.h"
#include "image/FileExtension.h"
#include "image/ImageView.h"
#include "image/Utf8Path.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {

// The open dialog's "bin(*.bin)" entry.
constexpr int kBinFilterIndex = 3;

}  // namespace

bool ReadsAsRawBytes(const ChosenFile& file) {
  return file.filterIndex == kBinFilterIndex || HasBinExtension(file.path);
}

bool ReadsAsElf(const ChosenFile& file, std::string_view bytes) {
  return HasElfMagic(bytes) || HasElfExtension(PathFromUtf8(file.path));
}

ImageFileLoad LoadImageFile(const ChosenFile& chosen, TCH_Hex& image, ElfMemory elfMemory) {
  const std::filesystem::path path = PathFromUtf8(chosen.path);
  const FileBytes file = ReadFileBytes(path);
  if (file.error) {
    return {false, Outcome::Failure(OutcomeKind::kFile, CannotOpenText(path, file.error))};
  }
  if (ReadsAsElf(chosen, file.bytes)) {
    if (!image.LoadFromElf(file.bytes, elfMemory)) {
      return {true, Outcome::Failure(OutcomeKind::kFile, "\"" + chosen.path +
                                                             "\" is not an ELF file for the "
                                                             "ATmega8: " +
                                                             image.LoadError())};
    }
    return {true, Outcome::Success()};
  }
  // Intel HEX first: a HEX file named .bin is still read by its records.
  bool raw = false;
  if (!image.LoadFromText(file.bytes) && ReadsAsRawBytes(chosen)) {
    raw = true;
    image.LoadFromBytes(file.bytes);
  }
  if (!image.Valid()) {
    const std::string how =
        raw ? "cannot be read as raw bytes: " : "is not a valid Intel HEX file: ";
    return {true, Outcome::Failure(OutcomeKind::kFile,
                                   "\"" + chosen.path + "\" " + how + image.LoadError())};
  }
  return {true, Outcome::Success()};
}

Outcome OpenImageFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& view, const ImageViewKind& kind,
                      const std::string& title) {
  const auto choice = dialogs.OpenFile(kImageFileFilter, kind.filterIndex, title);
  Outcome loaded = Outcome::Failure(OutcomeKind::kRefused, "no file was chosen");
  if (choice) {
    const ImageFileLoad load = LoadImageFile(*choice, image, kind.elfMemory);
    if (!load.fileRead) {
      dialogs.ShowError(load.outcome.detail);
      return load.outcome;
    }
    loaded = load.outcome;
    if (loaded.Succeeded()) {
      loaded.done = "opened " + std::filesystem::path(choice->path).filename().string() + " for " +
                    kind.memory + ": " +
                    ByteCount(static_cast<std::size_t>(image.HeldCount(TCH_Hex::kMaxDataCount)));
    }
    ListImage(image, kind.listedBytes, view.ListBox1);
  }
  view.window.SetCaption(ImageCaption(image));
  return loaded;
}

}  // namespace orovorirur
