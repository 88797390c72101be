#include "sim/model/Atmega8.h"

namespace orovorirur::sim {

namespace {
constexpr std::uint8_t kErased = 0xFF;
}

Atmega8::Atmega8() {
  flash_.fill(kErased);
  eeprom_.fill(kErased);
  page_buffer_.fill(kErased);
}

void Atmega8::SetStuckCell(std::optional<std::uint16_t> byteAddress, std::uint8_t value) {
  stuck_address_ = byteAddress;
  if (stuck_address_) *stuck_address_ %= kFlashBytes;
  stuck_value_ = value;
}

void Atmega8::SetStuckEepromCell(std::optional<std::uint16_t> address, std::uint8_t value) {
  stuck_eeprom_address_ = address;
  if (stuck_eeprom_address_) *stuck_eeprom_address_ %= kEepromBytes;
  stuck_eeprom_value_ = value;
}

std::uint8_t Atmega8::ReadEeprom(std::uint32_t address) const {
  const std::size_t at = address % kEepromBytes;
  if (stuck_eeprom_address_ && *stuck_eeprom_address_ == at) return stuck_eeprom_value_;
  return eeprom_[at];
}

std::uint8_t Atmega8::ReadFlashByte(std::uint32_t byteAddress) const {
  const std::size_t at = byteAddress % kFlashBytes;
  if (stuck_address_ && *stuck_address_ == at) return stuck_value_;
  return flash_[at];
}

void Atmega8::LoadPageBuffer(std::uint32_t wordAddress, bool highByte, std::uint8_t value) {
  page_buffer_[2 * (wordAddress % kPageWords) + (highByte ? 1 : 0)] = value;
}

void Atmega8::WritePage(std::uint32_t wordAddress) {
  if (!ProgrammingLocked()) {
    const std::size_t first = 2 * ((wordAddress % kFlashWords) / kPageWords * kPageWords);
    // Programming can only turn ones into zeros; only an erase brings ones back.
    for (std::size_t i = 0; i < page_buffer_.size(); ++i) flash_[first + i] &= page_buffer_[i];
  }
  page_buffer_.fill(kErased);
}

void Atmega8::WriteEeprom(std::uint32_t address, std::uint8_t value) {
  // EEPROM writes erase the byte first, so any value can be written over any other.
  if (!ProgrammingLocked()) eeprom_[address % kEepromBytes] = value;
}

void Atmega8::ChipErase() {
  flash_.fill(kErased);
  if (!EepromKeptOnErase()) eeprom_.fill(kErased);
  lock_ = kUnlocked;
}

void Atmega8::WriteLowFuse(std::uint8_t value) {
  if (!ProgrammingLocked()) low_fuse_ = value;
}

void Atmega8::WriteHighFuse(std::uint8_t value) {
  if (!ProgrammingLocked()) high_fuse_ = value;
}

void Atmega8::WriteLock(std::uint8_t value) {
  lock_ = (lock_ & value) | kUnusedLockBits;
}

}  // namespace orovorirur::sim
