// orovorirur-cli: the programmer's operations from a terminal, a script or CI.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <variant>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Interrupts.h"
#include "cli/Session.h"

int main(int argc, char** argv) {
  using namespace orovorirur::cli;
  Console console(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
  const auto parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) return ToStatus(early->code);
  const Request& request = std::get<Request>(parsed);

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
