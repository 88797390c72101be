#pragma once
// How one simulated programmer behaves: timing, identity and injected faults. Every instance has
// its own, so one test can talk to several differently broken programmers.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/model/SerialEeprom.h"

namespace orovorirur::sim {

// A memory byte that always reads `value`, whatever was programmed or erased.
struct StuckCell {
  std::uint16_t byte_address = 0;
  std::uint8_t value = 0xFF;
};

// A serial-programming instruction (passed through with ".") whose first bytes are `prefix` is
// carried out but answered with `reply` instead: a chip that echoes wrongly, a lock byte that
// reads 0x00, a reply cut short. An empty reply leaves the instruction unanswered.
struct InstructionReply {
  std::string prefix;
  std::string reply;
};

// What happens to the reply of one command; commands count from 0 in the order they complete
// (the handshake's "S" is command 0 of a session).
struct ReplyFault {
  enum class Kind {
    kSilence,  // the command runs but is not answered
    kGarbage,  // `count` bytes drawn from the fault seed go instead of the reply (one more when
               // that is the reply's length: the protocol has no checksum to catch the rest)
    kNoise,    // `count` bytes drawn from the seed go before the reply
    kSurplus,  // `count` bytes drawn from the seed go after the reply
    kSplit,    // the reply goes byte by byte, `delay` between bytes
    kDelay,    // the reply goes `delay` late (just before or after a time-out)
  };
  std::size_t command = 0;
  Kind kind = Kind::kSilence;
  std::size_t count = 1;
  std::chrono::microseconds delay{0};
};

struct SimOptions {
  // Timing. Off, a reply is due the moment its command is complete.
  bool line_pacing = false;                    // bytes take 86.8 us each way, one after the other
  bool programming_delays = false;             // writes and erases keep the programmer busy
  std::chrono::microseconds reply_latency{0};  // added to every reply byte (USB adapters)

  // Identity.
  std::string version = "U2";  // the answer to "V"
  bool block_support = true;   // false: "b" is answered "N" and "B"/"g" are unknown commands
  SerialEepromSize serial_eeprom = SerialEepromSize::k24C16;

  // Faults.
  std::string unanswered_commands{};                 // letters executed but never answered
  std::optional<std::size_t> silent_after_bytes{};   // later bytes are logged and ignored
  std::optional<std::size_t> hang_up_after_bytes{};  // the line closes after this many bytes
  std::string reply_surplus{};                       // appended to every non-empty reply
  std::size_t reply_chunk_size = 0;                  // > 0: replies reach the host in such pieces
  std::optional<std::size_t> corrupt_flash_read{};   // this flash byte sent (0-based) is inverted
  std::optional<StuckCell> stuck_flash_cell{};
  std::vector<InstructionReply> instruction_replies{};  // the first matching prefix applies
  std::optional<StuckCell> stuck_eeprom_cell{};
  std::optional<StuckCell> stuck_serial_eeprom_cell{};  // its address wraps within the 24Cxx
  std::optional<std::size_t> silent_after_commands{};   // later commands run, unanswered
  std::vector<ReplyFault> reply_faults{};
  double programming_time_factor = 1.0;  // > 1: writes and erases slower than the datasheet,
                                         // with or without programming_delays
  std::optional<std::array<std::uint8_t, 3>> signature{};  // another chip's, first byte first
  std::uint64_t fault_seed = 1;                            // what garbage, noise and surplus draw
};

}  // namespace orovorirur::sim
