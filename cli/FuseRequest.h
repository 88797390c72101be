#pragma once
// The fuse and lock values given to write-fuses: how they are written on the command line, which
// of them would take the chip out of this programmer's reach, and which need a clock source on
// the board.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Controls.h"
#include "ui/Outcome.h"

namespace orovorirur::cli {

struct FuseRequest {
  std::optional<std::uint8_t> low;
  std::optional<std::uint8_t> high;
  std::optional<std::uint8_t> lock;
  bool force = false;
  // Where the bytes were given, as refusals name them: "--high" and "--lock" on the command
  // line, "the ELF file's high fuse" and "... lock byte" for an ELF file's.
  std::string high_name = "--high";
  std::string lock_name = "--lock";
};

// The bytes an ELF file holds, named as the ELF file's.
FuseRequest ElfFuseRequest(std::uint8_t low, std::uint8_t high, std::uint8_t lock, bool force);

// A byte as 0x.. (hex) or decimal, 0..255.
std::optional<std::uint8_t> ParseFuseValue(std::string_view text);

// Refuses (kUsage) a high fuse that programs RSTDIS or unprograms SPIEN unless forced, and a
// lock value the lock boxes cannot show; success otherwise.
Outcome CheckFuseRequest(const FuseRequest& request);

// What a high fuse that programs RSTDIS or unprograms SPIEN does: "--high 0x59 programs RSTDIS
// (bit 7 = 0): the reset pin becomes an I/O pin"; nothing for a high fuse that does neither.
std::optional<std::string> HighFuseDanger(std::uint8_t high, std::string_view name = "--high");

// Refuses (kUsage) a lock byte that would unprogram lock bits the chip holds programmed (`held`,
// as read): writing cannot clear a lock bit, only a chip erase does.
Outcome CheckLockBitsKept(std::uint8_t requested, std::uint8_t held);

// A warning when the clock choice `clock` shows for `lowFuse` needs something on the board (a
// crystal, a clock or an RC network): without it the chip stops and answers no programmer.
std::optional<std::string> ClockWarning(const ComboBox& clock, std::uint8_t lowFuse);

}  // namespace orovorirur::cli
