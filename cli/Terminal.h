#pragma once
// What the program's standard streams are connected to, and the console set up for its output.

#include <string>
#include <vector>

namespace orovorirur::cli {

// True when a person types on stdin / reads stdout or stderr at a terminal (a console window on
// Windows).
bool StdinIsTerminal();
bool StdoutIsTerminal();
bool StderrIsTerminal();

// For as long as it lives, the console shows the program's UTF-8 text and understands the
// progress bar's control sequences (Windows); POSIX terminals need nothing.
class ConsoleSetup {
 public:
  ConsoleSetup();
  ~ConsoleSetup();
  ConsoleSetup(const ConsoleSetup&) = delete;
  ConsoleSetup& operator=(const ConsoleSetup&) = delete;

 private:
  unsigned output_code_page_ = 0;
};

// The command line's arguments in UTF-8 (on Windows from the wide command line, so that a file
// name outside the user's code page survives), program name first.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace orovorirur::cli
