#pragma once
// The main window with a 24Cxx selected, talking to a simulated programmer that carries that chip.

#include <memory>
#include <string>
#include <vector>

#include "support/FormFixture.h"
#include "support/IntelHex.h"

namespace orovorirur::testing {

// cbChip's items.
enum ChipItem { kATmega8 = 0, k24C01, k24C02, k24C04, k24C08, k24C16 };

inline sim::SerialEepromSize SizeOf(ChipItem chip) {
  constexpr sim::SerialEepromSize sizes[] = {
      sim::SerialEepromSize::k24C16, sim::SerialEepromSize::k24C01, sim::SerialEepromSize::k24C02,
      sim::SerialEepromSize::k24C04, sim::SerialEepromSize::k24C08, sim::SerialEepromSize::k24C16};
  return sizes[chip];
}

// The user picks `chip`; the programmer carries that chip.
inline std::unique_ptr<FormFixture> WithChip(ChipItem chip, sim::SimOptions options = {}) {
  options.serial_eeprom = SizeOf(chip);
  auto f = std::make_unique<FormFixture>(std::move(options));
  f->form().cbChip.UserSelect(chip);
  return f;
}

inline std::string AddressCommand(unsigned address) {
  return std::string{'A', static_cast<char>(address >> 8), static_cast<char>(address & 0xFF)};
}

// The chip's bytes as a vector.
inline std::vector<std::uint8_t> ChipBytes(const FormFixture& f) {
  const auto bytes = f.model.SerialEepromChip().Bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace orovorirur::testing
