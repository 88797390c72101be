#include "cli/ImageFileCheck.h"

#include "image/CH_Hex.h"
#include "image/ImageFit.h"
#include "image/OpenImageFile.h"

namespace orovorirur::cli {

Outcome CheckImageFile(const std::string& path, std::int32_t size, const std::string& memory) {
  TCH_Hex image;
  // Loaded as the open dialog would load it: a raw .bin file is as good as an Intel HEX one.
  if (ImageFileLoad load = LoadImageFile(ChosenFile{path}, image); !load.outcome.Succeeded()) {
    return load.outcome;
  }
  return CheckImageFits(image, size, memory, "\"" + path + "\" holds no data for " + memory);
}

}  // namespace orovorirur::cli
