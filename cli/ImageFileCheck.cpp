#include "cli/ImageFileCheck.h"

#include "image/CH_Hex.h"
#include "image/FileBytes.h"
#include "image/ImageFit.h"

namespace orovorirur::cli {

Outcome CheckImageFile(const std::string& path, std::int32_t size, const std::string& memory) {
  TCH_Hex image;
  if (const std::error_code error = image.LoadFromFile(path)) {
    return Outcome::Failure(OutcomeKind::kFile, CannotOpenText(path, error));
  }
  if (image.AddressWidth == 0) {
    return Outcome::Failure(OutcomeKind::kFile,
                            "\"" + path + "\" is not a valid Intel HEX file: " + image.LoadError());
  }
  if (image.DataCount == 0) {
    return Outcome::Failure(OutcomeKind::kFile, "\"" + path + "\" holds no data for " + memory);
  }
  if (image.DataCount > size) {
    return Outcome::Failure(OutcomeKind::kFile, DescribeOverflow(image, size, memory));
  }
  return Outcome::Success();
}

}  // namespace orovorirur::cli
