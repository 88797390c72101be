#include "image/ImageFit.h"

#include <cstdio>

namespace orovorirur {

std::string HexAddress(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
  return text;
}

std::string DescribeOverflow(const TCH_Hex& image, std::int32_t size, std::string_view memory) {
  const auto beyond = image.DataBeyond(size);
  if (!beyond) return {};
  return "data at " + HexAddress(beyond->first) + ".." + HexAddress(beyond->second) +
         " lies past " + std::string(memory);
}

Outcome CheckImageFits(const TCH_Hex& image, std::int32_t size, std::string_view memory,
                       std::string_view whenEmpty) {
  if (image.DataCount == 0) return Outcome::Failure(OutcomeKind::kFile, std::string(whenEmpty));
  if (image.DataCount > size) {
    return Outcome::Failure(OutcomeKind::kFile, DescribeOverflow(image, size, memory));
  }
  return Outcome::Success();
}

}  // namespace orovorirur
