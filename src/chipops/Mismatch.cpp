#include "chipops/Mismatch.h"

#include "image/HexText.h"

namespace orovorirur {

std::string WrittenReadText(std::uint32_t address, const std::string& expected,
                            const std::string& read) {
  return "Writen Adress: " + AddressGroup(address) + ":" + expected + "\r" + "Read : " + read;
}

std::string DifferenceDetail(const std::string& fileHex, const std::string& chipHex) {
  const auto trimmed = [](const std::string& hex) {
    return hex.size() > 2 && hex.front() == ' ' ? hex.substr(1) : hex;
  };
  return "file " + trimmed(fileHex) + ", chip " + trimmed(chipHex);
}

}  // namespace orovorirur
