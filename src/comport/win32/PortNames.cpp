#include "comport/PortNames.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace orovorirur {

std::string DevicePathForPortName(const std::string& name) {
  // "COM1".."COM9" are DOS device names CreateFile finds as they stand; from COM10 on only the
  // device namespace reaches a port.
  if (name.size() > 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'C' &&
      std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
      std::toupper(static_cast<unsigned char>(name[2])) == 'M') {
    unsigned number = 0;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(name.data() + 3, last, number);
    if (error == std::errc() && end == last && number >= 10) return "\\\\.\\" + name;
  }
  return name;
}

}  // namespace orovorirur
