#pragma once
// Which serial device the programmer is on: --port, else the OROVORIRUR_PORT environment
// variable, else the one USB serial device present. None or several is for the user to settle.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "comport/UsbSerialDevices.h"

namespace orovorirur::cli {

inline constexpr const char* kPortVariable = "OROVORIRUR_PORT";

struct ChosenPort {
  std::string path;
  // Said on stderr when the port was found rather than named: "using ... (the only ...)".
  std::string note;
};

// The port, or a usage error that lists what was found and how to choose. Empty texts count as
// not given.
std::variant<ChosenPort, std::string> ChoosePort(const std::optional<std::string>& option,
                                                 const char* variable,
                                                 const std::vector<UsbSerialDevice>& found);

// One line of `orovorirur-cli ports`: the node, its by-id name, USB vendor:product, serial,
// manufacturer and product, tab-separated, "-" for what the system does not tell.
std::string PortLine(const UsbSerialDevice& device);

}  // namespace orovorirur::cli
