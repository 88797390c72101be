#pragma once
// How a user command ended. It travels beside the message boxes the command showed: front ends
// decide exit statuses and status-bar texts from it, never from message texts.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orovorirur {

enum class OutcomeKind {
  kSuccess,
  kRefused,        // the user answered No, or cancelled a file choice
  kPortNotOpened,  // the port could not be opened
  kProgrammer,     // the programmer was silent or answered wrongly
  kMismatch,       // the chip differs from the image; `address` is the first differing byte
  kFile,           // a file could not be read or written, or holds no usable image
  kUsage,          // the command does not apply now (nothing to save, another chip selected)
  kInterrupted,    // stopped on request between two transactions
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::kSuccess;
  // The first differing address (mismatch), or where the work stopped.
  std::optional<std::uint32_t> address;
  // Why, in words, for the status bar and the command line ("line 31: checksum is 0x1F, ...",
  // "the chip is erased and written up to 0x0A7F").
  std::string detail;
  // Which step of a sequence ended it ("flash verify"); empty for single operations.
  std::string step;
  // What a command that succeeded did, in the words of its summary ("wrote and verified 8192
  // bytes of flash"); empty for a failure.
  std::string done;
  // A mismatch: the byte the chip holds at `address`, where the operation keeps it.
  std::optional<std::uint8_t> found;

  bool Succeeded() const { return kind == OutcomeKind::kSuccess; }

  static Outcome Success(std::string done = {}) {
    Outcome outcome;
    outcome.done = std::move(done);
    return outcome;
  }
  static Outcome Failure(OutcomeKind kind, std::string detail = {},
                         std::optional<std::uint32_t> address = std::nullopt) {
    return {kind, address, std::move(detail), {}, {}, {}};
  }
};

}  // namespace orovorirur
