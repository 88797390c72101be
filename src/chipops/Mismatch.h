#pragma once
// How a byte that reads back otherwise than written is put to the user.

#include <cstdint>
#include <string>

namespace orovorirur {

// "Writen Adress:  0010:CD" CR "Read : 00".
std::string WrittenReadText(std::uint32_t address, const std::string& expected,
                            const std::string& read);

// The two bytes of a difference for its outcome, as the file and the chip have them, in hex:
// "file 0C, chip 03" (the outcome's address says where).
std::string DifferenceDetail(const std::string& fileHex, const std::string& chipHex);

}  // namespace orovorirur
