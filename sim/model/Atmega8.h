#pragma once
// The target chip's memories and the rules its serial programming interface follows: the flash
// page buffer, programming that only clears bits, chip erase (with EESAVE), fuses and lock bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orovorirur::sim {

class Atmega8 {
 public:
  static constexpr std::size_t kFlashWords = 4096;
  static constexpr std::size_t kFlashBytes = 2 * kFlashWords;
  static constexpr std::size_t kPageWords = 32;
  static constexpr std::size_t kEepromBytes = 512;
  static constexpr std::uint8_t kFactoryLowFuse = 0xE1;
  static constexpr std::uint8_t kFactoryHighFuse = 0xD9;
  static constexpr std::uint8_t kUnlocked = 0xFF;
  static constexpr std::array<std::uint8_t, 3> kSignature{0x1E, 0x93, 0x07};
  // Oscillator calibration for 1, 2, 4 and 8 MHz.
  static constexpr std::array<std::uint8_t, 4> kCalibration{0xA7, 0xA3, 0x9E, 0x98};

  // Factory state: everything erased, fuses as shipped, unlocked.
  Atmega8();

  // Memories as stored (flash in memory order, low byte of each word first). Writing through
  // these bypasses every rule; tests and the state files use them.
  std::span<std::uint8_t, kFlashBytes> Flash() { return flash_; }
  std::span<const std::uint8_t, kFlashBytes> Flash() const { return flash_; }
  std::span<std::uint8_t, kEepromBytes> Eeprom() { return eeprom_; }
  std::span<const std::uint8_t, kEepromBytes> Eeprom() const { return eeprom_; }
  std::span<const std::uint8_t, 2 * kPageWords> PageBuffer() const { return page_buffer_; }

  std::uint8_t LowFuse() const { return low_fuse_; }
  std::uint8_t HighFuse() const { return high_fuse_; }
  // Bits 7 and 6 are not implemented and read 1.
  std::uint8_t Lock() const { return lock_ | kUnusedLockBits; }
  void SetLowFuse(std::uint8_t value) { low_fuse_ = value; }
  void SetHighFuse(std::uint8_t value) { high_fuse_ = value; }
  void SetLock(std::uint8_t value) { lock_ = value | kUnusedLockBits; }

  // A flash cell that ignores programming and erasing.
  void SetStuckCell(std::optional<std::uint16_t> byteAddress, std::uint8_t value);
  // The same for an EEPROM cell.
  void SetStuckEepromCell(std::optional<std::uint16_t> address, std::uint8_t value);

  // The serial programming interface. Word and byte addresses wrap within the memory, as the
  // part ignores address bits above its size.
  std::uint8_t ReadFlashByte(std::uint32_t byteAddress) const;
  void LoadPageBuffer(std::uint32_t wordAddress, bool highByte, std::uint8_t value);
  // Programs the page holding `wordAddress` from the page buffer, which then reads 0xFF again.
  void WritePage(std::uint32_t wordAddress);
  std::uint8_t ReadEeprom(std::uint32_t address) const;
  void WriteEeprom(std::uint32_t address, std::uint8_t value);
  void ChipErase();
  void WriteLowFuse(std::uint8_t value);
  void WriteHighFuse(std::uint8_t value);
  // Lock bits can only be programmed; chip erase is the way back.
  void WriteLock(std::uint8_t value);

  // LB1 programmed: flash, EEPROM and fuses can no longer be programmed.
  bool ProgrammingLocked() const { return (lock_ & kLb1) == 0; }
  // EESAVE (high fuse bit 3) programmed: chip erase keeps the EEPROM.
  bool EepromKeptOnErase() const { return (high_fuse_ & kEesave) == 0; }

 private:
  static constexpr std::uint8_t kUnusedLockBits = 0xC0;
  static constexpr std::uint8_t kLb1 = 0x01;
  static constexpr std::uint8_t kEesave = 0x08;

  std::array<std::uint8_t, kFlashBytes> flash_;
  std::array<std::uint8_t, kEepromBytes> eeprom_;
  std::array<std::uint8_t, 2 * kPageWords> page_buffer_;
  std::uint8_t low_fuse_ = kFactoryLowFuse;
  std::uint8_t high_fuse_ = kFactoryHighFuse;
  std::uint8_t lock_ = kUnlocked;
  std::optional<std::uint16_t> stuck_address_;
  std::uint8_t stuck_value_ = 0xFF;
  std::optional<std::uint16_t> stuck_eeprom_address_;
  std::uint8_t stuck_eeprom_value_ = 0xFF;
};

}  // namespace orovorirur::sim
