#pragma once
// One 24C01..24C16 I2C EEPROM as the programmer reaches it: a byte array whose addresses wrap
// within the chip.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orovorirur::sim {

enum class SerialEepromSize : std::size_t {
  k24C01 = 128,
  k24C02 = 256,
  k24C04 = 512,
  k24C08 = 1024,
  k24C16 = 2048,
};

// "01", "02", "04", "08", "16" (as in the part names).
std::optional<SerialEepromSize> SerialEepromSizeFromName(std::string_view name);

class SerialEeprom {
 public:
  explicit SerialEeprom(SerialEepromSize size);

  std::size_t Size() const { return bytes_.size(); }
  std::uint8_t Read(std::uint16_t address) const {
    const std::size_t at = Wrap(address);
    return stuck_address_ == at ? stuck_value_ : bytes_[at];
  }
  void Write(std::uint16_t address, std::uint8_t value) { bytes_[Wrap(address)] = value; }
  // A cell that reads `value` whatever is written to it (nothing: none).
  void SetStuckCell(std::optional<std::uint16_t> address, std::uint8_t value) {
    stuck_address_.reset();
    if (address) stuck_address_ = Wrap(*address);
    stuck_value_ = value;
  }

  std::span<std::uint8_t> Bytes() { return bytes_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  std::size_t Wrap(std::uint16_t address) const { return address & (bytes_.size() - 1); }

  std::vector<std::uint8_t> bytes_;
  std::optional<std::size_t> stuck_address_;
  std::uint8_t stuck_value_ = 0xFF;
};

}  // namespace orovorirur::sim
