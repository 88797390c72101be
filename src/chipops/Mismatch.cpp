#include "chipops/Mismatch.h"

#include "image/HexText.h"

namespace orovorirur {

std::string WrittenReadText(std::uint32_t address, const std::string& expected,
                            const std::string& read) {
  return "Writen Adress: " + AddressGroup(address) + ":" + expected + "\r" + "Read : " + read;
}

}  // namespace orovorirur
