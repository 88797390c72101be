// orovorirur-sim: the simulated programmer on a pseudo-terminal, for trying the program
// without hardware and for end-to-end tests.

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "sim/model/ProgrammerModel.h"
#include "sim/server/CommandLine.h"
#include "sim/server/DeviceLink.h"
#include "sim/server/PtyMaster.h"
#include "sim/server/PtyServer.h"
#include "sim/server/SignalEvents.h"
#include "sim/server/StateFiles.h"

namespace {

using namespace orovorirur::sim;

void Save(const ServerConfig& config, const ProgrammerModel& model) {
  if (!config.state_dir) return;
  try {
    SaveState(*config.state_dir, model);
  } catch (const std::exception& error) {
    std::cerr << "orovorirur-sim: state not saved: " << error.what() << '\n';
  }
}

int Serve(const ServerConfig& config) {
  SignalEvents signals;  // first: every later thread (none today) inherits the blocked mask
  if (!config.drawn_faults.empty()) {
    std::cerr << "orovorirur-sim: faults: " << config.drawn_faults << '\n';
  }
  ProgrammerModel model(config.options);
  if (config.state_dir) {
    for (const auto& warning : LoadState(*config.state_dir, model)) {
      std::cerr << "orovorirur-sim: " << warning << '\n';
    }
  }
  PtyMaster pty;
  std::optional<DeviceLink> link;
  if (config.link) link.emplace(*config.link, pty.SlavePath());

  std::cout << pty.SlavePath() << std::endl;
  PtyServer server(model, pty, signals);
  server.OnSaveRequest = [&] { Save(config, model); };
  if (config.report_clients) {
    server.OnClientLeft = [](std::size_t bytes) {
      std::cout << "client left after " << bytes << " bytes" << std::endl;
    };
  }
  const ServerEnd end = server.Run();
  if (end == ServerEnd::kHungUp) std::cerr << "orovorirur-sim: hung up as asked\n";
  Save(config, model);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseCommandLine(argc, argv);
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) return early->status;
  try {
    return Serve(std::get<ServerConfig>(parsed));
  } catch (const std::exception& error) {
    std::cerr << "orovorirur-sim: " << error.what() << '\n';
    return 1;
  }
}
