#pragma once
// The command-line program's exit statuses, one per cause of failure, with their meanings for
// --help and the README.

#include <array>
#include <string_view>

namespace orovorirur::cli {

enum class ExitCode : int {
  kOk = 0,
  kFailure = 1,  // anything not covered below
  kUsage = 2,
  kPort = 3,        // the port did not open
  kProgrammer = 4,  // no or wrong answer from the programmer
  kVerify = 5,      // the chip does not hold what was written or compared
  kFile = 6,        // a file could not be read or written, or holds no usable image
  kRefused = 7,     // a confirmation was answered No
  // Stopped by a signal: 128 + its number, as shells report it.
  kInterrupted = 130,  // SIGINT (Ctrl+C)
  kTerminated = 143,   // SIGTERM
};

struct ExitCodeMeaning {
  ExitCode code;
  std::string_view meaning;
};

inline constexpr std::array<ExitCodeMeaning, 10> kExitCodeMeanings{{
    {ExitCode::kOk, "success"},
    {ExitCode::kFailure, "any other failure"},
    {ExitCode::kUsage, "usage error"},
    {ExitCode::kPort, "the port could not be opened"},
    {ExitCode::kProgrammer, "the programmer did not answer, or answered wrongly"},
    {ExitCode::kVerify,
     "verify mismatch: the chip differs from the file, or from the fuse and lock bytes written"},
    {ExitCode::kFile, "file error: cannot read or write it, not Intel HEX, empty or too large"},
    {ExitCode::kRefused, "a confirmation was answered No (see --yes)"},
    {ExitCode::kInterrupted, "stopped by Ctrl+C (SIGINT) after leaving programming mode"},
    {ExitCode::kTerminated, "stopped by SIGTERM after leaving programming mode"},
}};

inline int ToStatus(ExitCode code) {
  return static_cast<int>(code);
}

}  // namespace orovorirur::cli
