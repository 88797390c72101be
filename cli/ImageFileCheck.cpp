#include "cli/ImageFileCheck.h"

#include "image/CH_Hex.h"
#include "image/ImageFit.h"
#include "image/OpenImageFile.h"

namespace orovorirur::cli {

Outcome CheckImageFile(const std::string& path, std::int32_t size, const std::string& memory,
                       TCH_Hex* loaded, ElfMemory elfMemory) {
  TCH_Hex own;
  TCH_Hex& image = loaded != nullptr ? *loaded : own;
  // Loaded as the open dialog would load it: a raw .bin file is as good as an Intel HEX one.
  if (ImageFileLoad load = LoadImageFile(ChosenFile{path}, image, elfMemory);
      !load.outcome.Succeeded()) {
    return load.outcome;
  }
  return CheckImageFits(image, size, memory, "\"" + path + "\" holds no data for " + memory);
}

}  // namespace orovorirur::cli
