#pragma once
// Reading the ATmega8's low fuse, high fuse and lock byte through the instruction pass-through,
// logging each and showing it in the "Fuse " and "Flash Lock Bits " controls, and the "Read
// Configuration Bits" command around them.

#include <cstdint>
#include <optional>

#include "chipops/ChipContext.h"
#include "chipops/FuseOptions.h"

namespace orovorirur {

class ConfigReader {
 public:
  ConfigReader(ChipContext& context, FuseOptions& options) : c_(context), options_(options) {}

  // Each expects programming mode. The byte read, or 0 when no valid reply came within 30 ticks
  // (then Answered() is false and the failure is noted in the context).
  std::uint8_t ReadFuseL();
  std::uint8_t ReadFuseH();
  // A lock read that times out leaves the lock boxes as they were.
  std::uint8_t ReadLockBits();
  // Whether the programmer answered the last read; a result of 0 is then the chip's own value.
  bool Answered() const { return answered_; }

  // Whether the fuse and lock controls were all filled by reads from the chip since start-up or
  // since the chip selection last changed: only then do they show what the chip holds.
  bool ControlsReadFromChip() const { return read_low_ && read_high_ && read_lock_; }
  // The low fuse the chip last gave, if any since then.
  std::optional<std::uint8_t> LowFuseFromChip() const { return read_low_; }
  // Another chip was chosen: what the controls show no longer came from it.
  void ForgetChipReads() { read_low_ = read_high_ = read_lock_ = std::nullopt; }

  // The low fuse, then the high fuse. Success when both came back.
  Outcome ReadFuses();
  // The lock byte, then (unless it gives 0) the low and high fuse: shows "Chip Locked ?" when
  // the lock read gives 0 and stops there. Leaves programming mode and the port to the caller.
  // Success when all three came back.
  Outcome ReadLockAndFuses();
  // How "Chip Locked ?" ends a command: a silent programmer, or a lock byte that reads 0x00.
  Outcome ChipLocked() const;

  // "Read Configuration Bits".
  Outcome SecurityAndConfigurationBits1Click();

 private:
  enum class Byte { kLowFuse, kHighFuse, kLock };
  std::uint8_t Read(Byte which);

  ChipContext& c_;
  FuseOptions& options_;
  bool answered_ = false;
  bool lock_answered_ = false;
  std::optional<std::uint8_t> read_low_, read_high_, read_lock_;
};

}  // namespace orovorirur
