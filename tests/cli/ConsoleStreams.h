#pragma once
// A console writing into strings, for tests of what goes to stdout and what to stderr.

#include <sstream>

#include "cli/Console.h"

namespace orovorirur::cli {

struct Streams {
  explicit Streams(bool errIsTerminal = false) : console(out, err, errIsTerminal) {}
  std::ostringstream out, err;
  Console console;
};

}  // namespace orovorirur::cli
