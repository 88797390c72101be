#include "cli/FuseReport.h"

#include <cstdio>

#include "chipops/ConfigDescription.h"
#include "image/HexText.h"

namespace orovorirur::cli {

namespace {

// Captions of the checked boxes, most significant bit first; "none" when no box is checked.
std::string Checked(const std::vector<const CheckBox*>& boxes) {
  const std::string captions = CheckedCaptions(boxes);
  return captions.empty() ? "none" : captions;
}

// `count` bits of `value` as digits, most significant first: "0001".
std::string Digits(unsigned value, int count) {
  std::string text;
  for (int bit = count - 1; bit >= 0; --bit) text += ((value >> bit) & 1) != 0 ? '1' : '0';
  return text;
}

const char* State(bool programmed) {
  return programmed ? "programmed" : "unprogrammed";
}

// A flash word address as the datasheet writes it: "0xC00".
std::string Word(int address) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%03X", static_cast<unsigned>(address));
  return text;
}

std::string ClockLine(const Atmega8Configuration& c) {
  std::string text = c.clock.name;
  if (!c.clock.frequency.empty()) text += ", " + c.clock.frequency;
  return text + " (CKSEL3..0 = " + Digits(c.low & 0x0F, 4) + ")";
}

std::string StartUpLine(const Atmega8Configuration& c) {
  const StartUpTime& s = c.start_up;
  std::string bits = "SUT1..0 = " + Digits((c.low >> 4) & 3, 2);
  if (std::string_view(s.table) == "Table 5")
    bits = "CKSEL0 = " + Digits(c.low & 1, 1) + ", " + bits;
  bits += ", " + std::string(s.table);
  if (s.reserved) return "reserved (" + bits + ")";
  const std::string delay =
      s.reset_delay.empty() ? "no delay added from reset" : s.reset_delay + " more from reset";
  return s.from_power_down + " from power-down and power-save, " + delay + ": " + s.usage + " (" +
         bits + ")";
}

std::string BrownOutLine(const Atmega8Configuration& c) {
  const BrownOut& b = c.brown_out;
  const std::string level = std::string("BODLEVEL ") + State(c.low_bits[0].Programmed());
  if (b.enabled) return std::string("on at ") + b.level + " (BODEN programmed, " + level + ")";
  return std::string("off (BODEN unprogrammed; ") + level + " would choose " + b.level + ")";
}

std::string BootLine(const Atmega8Configuration& c) {
  return std::to_string(c.boot.size_words) + " words from word " + Word(c.boot.start_word) +
         " (BOOTSZ1..0 = " + Digits((c.high >> 1) & 3, 2) + "); reset vector at " +
         (c.boot.reset_to_boot ? Word(c.boot.start_word) + ", the boot section" : "0x000") +
         " (BOOTRST " + State(c.boot.reset_to_boot) + ")";
}

std::string ModeLine(const LockMode& mode) {
  return (mode.mode == 0 ? std::string() : "mode " + std::to_string(mode.mode) + ": ") +
         mode.meaning;
}

}  // namespace

std::optional<std::string> LockWarning(const Atmega8Configuration& c) {
  if (!c.MemoryLocked()) return std::nullopt;
  const std::string lock = " (lock 0x" + HexByte(c.lock) + ")";
  if (c.ReadsBlocked()) {
    return "warning: lock bit LB2 is programmed" + lock +
           ": the chip no longer lets its flash and EEPROM be read, so the bytes read are not its "
           "contents; only a chip erase clears the lock bits";
  }
  return "warning: lock bit LB1 is programmed" + lock +
         ": the flash, the EEPROM and the fuses can no longer be programmed until a chip erase "
         "clears the lock bits (the bytes read are the chip's contents)";
}

Atmega8Configuration ConfigurationShown(const FuseOptions& options) {
  return DecodeAtmega8Configuration(options.ComposeFuseL(), options.ComposeFuseH(),
                                    options.ComposeLockByte());
}

std::vector<std::string> DescribeConfiguration(const MainWindowModel& form,
                                               const FuseOptions& options) {
  const auto hex = [](std::uint8_t value) { return "0x" + HexByte(value); };
  const Atmega8Configuration c = ConfigurationShown(options);
  return {
      "low fuse\t" + hex(c.low),
      "high fuse\t" + hex(c.high),
      "lock\t" + hex(c.lock),
      "clock\t" + form.cbCksel.Text(),
      "start-up\t" + form.cbStartUp.Text(),
      "brown-out\t" + form.cbBoden.Text(),
      "fuse bits checked\t" + Checked(HighFuseBoxes(form)),
      "lock bits checked\t" + Checked(LockBoxes(form)),
      // The datasheet's names and settings.
      "low fuse bits\t" + BitsText(c.low_bits) + " (0 = programmed)",
      "high fuse bits\t" + BitsText(c.high_bits),
      "lock bits\t" + BitsText(c.lock_bits),
      "clock source\t" + ClockLine(c),
      "CKOPT\t" + c.clock.ckopt,
      "start-up time\t" + StartUpLine(c),
      "brown-out detection\t" + BrownOutLine(c),
      "boot section\t" + BootLine(c),
      std::string("EESAVE\t") + State(c.eeprom_preserved) +
          (c.eeprom_preserved ? ": a chip erase keeps the EEPROM"
                              : ": a chip erase erases the EEPROM"),
      std::string("WDTON\t") + State(c.watchdog_always_on) +
          (c.watchdog_always_on ? ": the watchdog is always on"
                                : ": the watchdog is enabled by WDTCR"),
      std::string("SPIEN\t") + State(c.serial_programming) +
          (c.serial_programming ? ": serial programming enabled"
                                : ": serial programming disabled, this programmer cannot reach "
                                  "the chip"),
      std::string("RSTDISBL\t") + State(c.reset_pin_disabled) +
          (c.reset_pin_disabled ? ": PC6 is an I/O pin, the reset pin is gone"
                                : ": PC6 is the RESET pin"),
      "LB2..1\t" + ModeLine(c.memory_lock),
      "BLB02..01\t" + ModeLine(c.application_lock),
      "BLB12..11\t" + ModeLine(c.boot_lock),
  };
}

}  // namespace orovorirur::cli
