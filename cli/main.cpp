// orovorirur-cli: the programmer's operations from a terminal, a script or CI.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Interrupts.h"
#include "cli/PortChoice.h"
#include "cli/Session.h"
#include "cli/Terminal.h"
#include "comport/UsbSerialDevices.h"

int main(int argc, char** argv) {
  using namespace orovorirur::cli;
  const ConsoleSetup console_setup;
  const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const auto parsed =
      ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr);
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) return ToStatus(early->code);
  Request request = std::get<Request>(parsed);
  Console console(std::cout, std::cerr, StderrIsTerminal(), StdoutIsTerminal(), request.quiet);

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
  const bool prompt = request.interactive && !request.yes && StdinIsTerminal();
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
