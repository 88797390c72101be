#include "comport/PortNames.h"

#include <charconv>
#include <system_error>

namespace orovorirur {

std::string DevicePathForPortName(const std::string& name) {
  if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
    unsigned number = 0;
    const char* first = name.data() + 3;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc() && end == last && number >= 1) {
      return "/dev/ttyS" + std::to_string(number - 1);
    }
  }
  return name;
}

}  // namespace orovorirur
