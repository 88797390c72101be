#pragma once
// The ATmega8's low fuse, high fuse and lock byte in the words of its datasheet (Atmel 2486):
// each bit by its name, and the settings the bits make: clock source and start-up time
// (Tables 2 to 12), brown-out detection, boot section (Table 82), and the lock modes
// (Table 86). The window's lists and check boxes keep their own captions; this is the reference
// a front end can show beside them.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace orovorirur {

// One configuration bit by its datasheet name, as read: 0 is programmed.
struct ConfigurationBit {
  const char* name;
  int bit;    // 7..0
  int value;  // 0 (programmed) or 1 (unprogrammed)
  bool Programmed() const { return value == 0; }
};

// The clock source CKSEL3..0 choose (Table 2), with its frequency and what CKOPT does with it.
struct ClockSource {
  const char* name;       // "External Crystal/Ceramic Resonator", as Table 2 names it
  std::string frequency;  // "3.0 - 8.0 MHz"; empty for an external clock
  std::string ckopt;      // CKOPT's effect with this source, as it stands
};

// The start-up time SUT1..0 (and, for a crystal, CKSEL0) choose for the clock source.
struct StartUpTime {
  bool reserved = false;        // a combination the datasheet reserves
  std::string from_power_down;  // "16K CK": from power-down and power-save
  std::string reset_delay;      // "65 ms" added from reset; empty when there is none
  std::string usage;            // the datasheet's recommended usage
  const char* table;            // "Table 5"
};

struct BrownOut {
  bool enabled;       // BODEN programmed
  const char* level;  // BODLEVEL: "2.7 V" (unprogrammed) or "4.0 V" (programmed)
};

// BOOTSZ1..0 and BOOTRST (Table 82): word addresses, as the datasheet gives them.
struct BootSection {
  int size_words;
  int start_word;      // the boot reset address
  bool reset_to_boot;  // BOOTRST programmed: the reset vector is the boot section's start
};

// A protection mode of Table 86: its number (1..4; 0 for a combination the table does not list)
// and what it forbids.
struct LockMode {
  int mode;
  const char* meaning;
};

struct Atmega8Configuration {
  std::uint8_t low;
  std::uint8_t high;
  std::uint8_t lock;
  std::array<ConfigurationBit, 8> low_bits;   // BODLEVEL .. CKSEL0, bit 7 first
  std::array<ConfigurationBit, 8> high_bits;  // RSTDISBL .. BOOTRST, bit 7 first
  std::array<ConfigurationBit, 6> lock_bits;  // BLB12 .. LB1, bit 5 first

  ClockSource clock;
  StartUpTime start_up;
  BrownOut brown_out;
  BootSection boot;
  bool eeprom_preserved;      // EESAVE programmed: a chip erase keeps the EEPROM
  bool watchdog_always_on;    // WDTON programmed
  bool serial_programming;    // SPIEN programmed: this programmer can reach the chip
  bool reset_pin_disabled;    // RSTDISBL programmed: PC6 is an I/O pin
  LockMode memory_lock;       // LB2..1: the programmer's access to flash, EEPROM and fuses
  LockMode application_lock;  // BLB02..01: SPM and LPM on the application section
  LockMode boot_lock;         // BLB12..11: SPM and LPM on the boot loader section

  // LB1 or LB2 programmed: the flash and EEPROM can no longer be programmed (and with LB2 no
  // longer read back) until a chip erase.
  bool MemoryLocked() const { return memory_lock.mode != 1; }
  // LB2 programmed: reads of the flash and EEPROM do not give their contents.
  bool ReadsBlocked() const { return (lock & 0x02) == 0; }
};

Atmega8Configuration DecodeAtmega8Configuration(std::uint8_t low, std::uint8_t high,
                                                std::uint8_t lock);

// "BODLEVEL=1 BODEN=1 ...": the bits as read, in the order given (0 = programmed).
std::string BitsText(std::span<const ConfigurationBit> bits);

}  // namespace orovorirur
