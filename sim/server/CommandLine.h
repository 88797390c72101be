#pragma once
// orovorirur-sim's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "sim/model/SimOptions.h"

namespace orovorirur::sim {

struct ServerConfig {
  SimOptions options;
  std::optional<std::filesystem::path> link;
  std::optional<std::filesystem::path> state_dir;
  // What --random-faults drew, to be said at start.
  std::string drawn_faults;
  // Print a line on stdout each time a client closes the port (tests wait for it).
  bool report_clients = false;
};

// The program should end at once with this status, having printed help or an error.
struct EarlyExit {
  int status;
};

// Parses argv; help and errors are printed to stdout/stderr as CLI11 does.
std::variant<ServerConfig, EarlyExit> ParseCommandLine(int argc, const char* const* argv);

}  // namespace orovorirur::sim
