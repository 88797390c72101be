#include "chipops/Atmega8Configuration.h"

namespace orovorirur {

namespace {

int Bit(std::uint8_t byte, int bit) {
  return (byte >> bit) & 1;
}

template <std::size_t N>
std::array<ConfigurationBit, N> Bits(std::uint8_t byte, const std::array<const char*, N>& names) {
  std::array<ConfigurationBit, N> bits{};
  for (std::size_t i = 0; i < N; ++i) {
    const int bit = static_cast<int>(N - 1 - i);
    bits[i] = {names[i], bit, Bit(byte, bit)};
  }
  return bits;
}

constexpr std::array<const char*, 8> kLowNames{"BODLEVEL", "BODEN",  "SUT1",   "SUT0",
                                               "CKSEL3",   "CKSEL2", "CKSEL1", "CKSEL0"};
constexpr std::array<const char*, 8> kHighNames{"RSTDISBL", "WDTON",   "SPIEN",   "CKOPT",
                                                "EESAVE",   "BOOTSZ1", "BOOTSZ0", "BOOTRST"};
constexpr std::array<const char*, 6> kLockNames{"BLB12", "BLB11", "BLB02", "BLB01", "LB2", "LB1"};

// Table 2.
constexpr const char* kExternalClock = "External Clock";
constexpr const char* kInternalRc = "Calibrated Internal RC Oscillator";
constexpr const char* kExternalRc = "External RC Oscillator";
constexpr const char* kLowFrequencyCrystal = "External Low-frequency Crystal";
constexpr const char* kCrystal = "External Crystal/Ceramic Resonator";

ClockSource Clock(int cksel, bool ckopt) {
  if (cksel == 0) {
    return {kExternalClock, "",
            ckopt ? "internal 36 pF capacitor between XTAL1 and GND" : "no internal capacitor"};
  }
  if (cksel <= 4) {
    // Table 9.
    constexpr const char* kNominal[] = {"1.0 MHz", "2.0 MHz", "4.0 MHz", "8.0 MHz"};
    return {kInternalRc, kNominal[cksel - 1],
            ckopt ? "programmed, though it should always be unprogrammed with this clock"
                  : "unprogrammed, as this clock needs"};
  }
  if (cksel <= 8) {
    // Table 7.
    constexpr const char* kRange[] = {"up to 0.9 MHz", "0.9 - 3.0 MHz", "3.0 - 8.0 MHz",
                                      "8.0 - 12.0 MHz"};
    return {kExternalRc, kRange[cksel - 5],
            ckopt ? "internal 36 pF capacitor between XTAL1 and GND" : "no internal capacitor"};
  }
  if (cksel == 9) {
    return {kLowFrequencyCrystal, "32.768 kHz watch crystal",
            ckopt ? "internal 36 pF capacitors on XTAL1 and XTAL2" : "no internal capacitors"};
  }
  // Table 4: CKSEL3..1 choose the range; CKSEL0 belongs to the start-up time.
  constexpr const char* kRange[] = {"0.4 - 0.9 MHz, ceramic resonators only", "0.9 - 3.0 MHz",
                                    "3.0 - 8.0 MHz"};
  return {kCrystal, ckopt ? "1.0 MHz and up" : kRange[(cksel >> 1) - 5],
          ckopt ? "full rail-to-rail oscillator swing, wide frequency range"
                : "smaller oscillator swing, less power, limited frequency range"};
}

StartUpTime Reserved(const char* table) {
  return {true, "", "", "reserved", table};
}

StartUpTime StartUp(int cksel, int sut) {
  if (cksel <= 4) {
    // Table 12 (external clock) and Table 10 (internal RC oscillator) are alike.
    const char* table = cksel == 0 ? "Table 12" : "Table 10";
    constexpr const char* kDelay[] = {"", "4.1 ms", "65 ms"};
    constexpr const char* kUsage[] = {"BOD enabled", "fast rising power", "slowly rising power"};
    if (sut == 3) return Reserved(table);
    return {false, "6 CK", kDelay[sut], kUsage[sut], table};
  }
  if (cksel <= 8) {
    // Table 8.
    constexpr const char* kCycles[] = {"18 CK", "18 CK", "18 CK", "6 CK"};
    constexpr const char* kDelay[] = {"", "4.1 ms", "65 ms", "4.1 ms"};
    constexpr const char* kUsage[] = {"BOD enabled", "fast rising power", "slowly rising power",
                                      "fast rising power or BOD enabled"};
    return {false, kCycles[sut], kDelay[sut], kUsage[sut], "Table 8"};
  }
  if (cksel == 9) {
    // Table 6.
    constexpr const char* kCycles[] = {"1K CK", "1K CK", "32K CK"};
    constexpr const char* kDelay[] = {"4.1 ms", "65 ms", "65 ms"};
    constexpr const char* kUsage[] = {"fast rising power or BOD enabled", "slowly rising power",
                                      "stable frequency at start-up"};
    if (sut == 3) return Reserved("Table 6");
    return {false, kCycles[sut], kDelay[sut], kUsage[sut], "Table 6"};
  }
  // Table 5: CKSEL0 and SUT1..0 together.
  constexpr const char* kCycles[] = {"258 CK", "258 CK", "1K CK",  "1K CK",
                                     "1K CK",  "16K CK", "16K CK", "16K CK"};
  constexpr const char* kDelay[] = {"4.1 ms", "65 ms", "",       "4.1 ms",
                                    "65 ms",  "",      "4.1 ms", "65 ms"};
  constexpr const char* kUsage[] = {
      "ceramic resonator, fast rising power",   "ceramic resonator, slowly rising power",
      "ceramic resonator, BOD enabled",         "ceramic resonator, fast rising power",
      "ceramic resonator, slowly rising power", "crystal oscillator, BOD enabled",
      "crystal oscillator, fast rising power",  "crystal oscillator, slowly rising power"};
  const int row = 4 * (cksel & 1) + sut;
  return {false, kCycles[row], kDelay[row], kUsage[row], "Table 5"};
}

// Table 82.
BootSection Boot(std::uint8_t high) {
  constexpr int kSizes[] = {1024, 512, 256, 128};  // BOOTSZ1..0 = 00, 01, 10, 11
  const int size = kSizes[(high >> 1) & 3];
  return {size, 0x1000 - size, Bit(high, 0) == 0};
}

// Table 86, by the two bits (bit 1 first) of each mode.
LockMode MemoryLock(int bits) {
  switch (bits) {
    case 3:
      return {1, "no memory lock features enabled"};
    case 2:
      return {2,
              "further programming of the flash and EEPROM is disabled; the fuse bits are locked"};
    case 0:
      return {3,
              "further programming and verification of the flash and EEPROM is disabled; the "
              "fuse bits are locked"};
    default:
      return {0, "LB2 programmed without LB1: a combination the datasheet does not list"};
  }
}

LockMode ApplicationLock(int bits) {
  switch (bits) {
    case 3:
      return {1, "no restrictions for SPM or LPM accessing the application section"};
    case 2:
      return {2, "SPM is not allowed to write to the application section"};
    case 0:
      return {3,
              "SPM is not allowed to write to the application section, and LPM executing from "
              "the boot loader section is not allowed to read from it"};
    default:
      return {4,
              "LPM executing from the boot loader section is not allowed to read from the "
              "application section"};
  }
}

LockMode BootLock(int bits) {
  switch (bits) {
    case 3:
      return {1, "no restrictions for SPM or LPM accessing the boot loader section"};
    case 2:
      return {2, "SPM is not allowed to write to the boot loader section"};
    case 0:
      return {3,
              "SPM is not allowed to write to the boot loader section, and LPM executing from "
              "the application section is not allowed to read from it"};
    default:
      return {4,
              "LPM executing from the application section is not allowed to read from the boot "
              "loader section"};
  }
}

}  // namespace

std::string BitsText(std::span<const ConfigurationBit> bits) {
  std::string text;
  for (const ConfigurationBit& bit : bits) {
    if (!text.empty()) text += ' ';
    text += std::string(bit.name) + "=" + std::to_string(bit.value);
  }
  return text;
}

Atmega8Configuration DecodeAtmega8Configuration(std::uint8_t low, std::uint8_t high,
                                                std::uint8_t lock) {
  const int cksel = low & 0x0F;
  const int sut = (low >> 4) & 3;
  const bool ckopt = Bit(high, 4) == 0;
  return {
      .low = low,
      .high = high,
      .lock = lock,
      .low_bits = Bits(low, kLowNames),
      .high_bits = Bits(high, kHighNames),
      .lock_bits = Bits(lock, kLockNames),
      .clock = Clock(cksel, ckopt),
      .start_up = StartUp(cksel, sut),
      .brown_out = {Bit(low, 6) == 0, Bit(low, 7) == 1 ? "2.7 V" : "4.0 V"},
      .boot = Boot(high),
      .eeprom_preserved = Bit(high, 3) == 0,
      .watchdog_always_on = Bit(high, 6) == 0,
      .serial_programming = Bit(high, 5) == 0,
      .reset_pin_disabled = Bit(high, 7) == 0,
      .memory_lock = MemoryLock(lock & 3),
      .application_lock = ApplicationLock((lock >> 2) & 3),
      .boot_lock = BootLock((lock >> 4) & 3),
  };
}

}  // namespace orovorirur
