#pragma once
// The one line that sums a command up, decided from its outcome: the window's status line and
// the command line's last line on stderr use the same words.

#include <chrono>
#include <string>
#include <string_view>

#include "ui/Outcome.h"

namespace orovorirur {

// "wrote and verified 8192 bytes of flash in 2.6 s": what was done, and how long it took.
std::string SuccessSummary(std::string_view done, std::chrono::duration<double> elapsed);

// "write stopped at 0x0A40; the chip is erased and written up to 0x0A3F", "flash verify failed:
// differs at 0x0010: file 0C, chip 03": `verb` names the operation ("write", "read", ...); a
// sequence's step names it instead when the outcome has one.
std::string FailureSummary(std::string_view verb, const Outcome& outcome);

// "1 byte", "512 bytes".
std::string ByteCount(std::size_t count);

// The summary of any outcome: SuccessSummary of its `done` on success.
std::string Summary(std::string_view verb, const Outcome& outcome,
                    std::chrono::duration<double> elapsed);

}  // namespace orovorirur
