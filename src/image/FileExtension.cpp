#include "image/FileExtension.h"

#include <algorithm>
#include <cctype>

namespace orovorirur {

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool HasHexExtension(const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  return std::find(kHexExtensions.begin(), kHexExtensions.end(), extension) != kHexExtensions.end();
}

bool HasBinExtension(const std::filesystem::path& path) {
  return LowerExtension(path) == ".bin";
}

bool HasElfExtension(const std::filesystem::path& path) {
  return LowerExtension(path) == ".elf";
}

}  // namespace orovorirur
