#pragma once
// How a byte that reads back otherwise than written is put to the user.

#include <cstdint>
#include <string>

namespace orovorirur {

// "Writen Adress:  0010:CD" CR "Read : 00".
std::string WrittenReadText(std::uint32_t address, const std::string& expected,
                            const std::string& read);

}  // namespace orovorirur
