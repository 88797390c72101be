#include "image/OpenImageFile.h"

#include "image/FileBytes.h"
#include "image/ImageView.h"

namespace orovorirur {

Outcome OpenImageFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& view,
                      const ImageViewKind& kind) {
  const auto path = dialogs.OpenFile(kImageFileFilter, kind.filterIndex);
  if (path) {
    if (const std::error_code error = image.LoadFromFile(*path)) {
      const std::string text = CannotOpenText(*path, error);
      dialogs.ShowError(text);
      return Outcome::Failure(OutcomeKind::kFile, text);
    }
    ListImage(image, kind.listedBytes, view.ListBox1);
  }
  view.window.SetCaption(ImageCaption(image));
  if (!path) return Outcome::Failure(OutcomeKind::kRefused, "no file was chosen");
  if (image.AddressWidth == 0) {
    return Outcome::Failure(
        OutcomeKind::kFile,
        "\"" + *path + "\" is not a valid Intel HEX file: " + image.LoadError());
  }
  return Outcome::Success();
}

}  // namespace orovorirur
