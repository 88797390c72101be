#include "image/OpenImageFile.h"

#include "image/FileBytes.h"
#include "image/ImageView.h"

namespace orovorirur {

void OpenImageFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& view, const ImageViewKind& kind) {
  if (const auto path = dialogs.OpenFile(kImageFileFilter, kind.filterIndex)) {
    if (const std::error_code error = image.LoadFromFile(*path)) {
      dialogs.ShowError(CannotOpenText(*path, error));
      return;
    }
    ListImage(image, kind.listedBytes, view.ListBox1);
  }
  view.window.SetCaption(ImageCaption(image));
}

}  // namespace orovorirur
