// orovorirur-cli: the programmer's operations from a terminal, a script or CI.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <variant>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Interrupts.h"
#include "cli/PortChoice.h"
#include "cli/Session.h"
#include "comport/UsbSerialDevices.h"

int main(int argc, char** argv) {
  using namespace orovorirur::cli;
  const auto parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) return ToStatus(early->code);
  Request request = std::get<Request>(parsed);
  Console console(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1,
                  request.quiet);

  const auto found = orovorirur::FindUsbSerialDevices();
  if (!NeedsPort(request.command)) {
    for (const auto& device : found) console.Out(PortLine(device));
    console.Err("found " + std::to_string(found.size()) + " USB serial device" +
                (found.size() == 1 ? "" : "s"));
    return ToStatus(ExitCode::kOk);
  }
  const auto port = ChoosePort(request.port, std::getenv(kPortVariable), found);
  if (const auto* error = std::get_if<std::string>(&port)) {
    console.Err("orovorirur-cli: " + *error);
    return ToStatus(ExitCode::kUsage);
  }
  const ChosenPort& chosen = std::get<ChosenPort>(port);
  if (!chosen.note.empty()) console.Message(chosen.note);
  request.port = chosen.path;

  // Only a person at a terminal can answer; a script must never be left waiting.
  const bool prompt = request.interactive && !request.yes && ::isatty(STDIN_FILENO) == 1;
  if (request.interactive && !prompt && !request.yes) {
    console.Err("orovorirur-cli: stdin is not a terminal: questions are answered No");
  }
  try {
    Session session(request, console, Answerer(request.yes, prompt ? &std::cin : nullptr));
    // Watches Ctrl+C for as long as the session lives (it is the last to start, the first to go).
    const InterruptWatcher interrupts([&session](int signal) { session.RequestStop(signal); });
    return ToStatus(session.Run());
  } catch (const std::exception& error) {
    console.Err(std::string("orovorirur-cli: ") + error.what());
    return ToStatus(ExitCode::kFailure);
  }
}
