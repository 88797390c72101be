// The fuse and lock bytes decoded as the ATmega8 datasheet (Atmel 2486) defines them. Each
// expected value is read off the datasheet's tables, named beside the case.
#include "chipops/Atmega8Configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orovorirur {
namespace {

// Tables 87 and 88 (fuse bytes) and 85 (lock byte): names and positions, 0 = programmed.
TEST(Atmega8Configuration, NamesEveryBitAsTheDatasheetDoes) {
  const Atmega8Configuration c = DecodeAtmega8Configuration(0xE1, 0xD9, 0xFC);
  EXPECT_EQ(BitsText(c.low_bits),
            "BODLEVEL=1 BODEN=1 SUT1=1 SUT0=0 CKSEL3=0 CKSEL2=0 CKSEL1=0 CKSEL0=1");
  EXPECT_EQ(BitsText(c.high_bits),
            "RSTDISBL=1 WDTON=1 SPIEN=0 CKOPT=1 EESAVE=1 BOOTSZ1=0 BOOTSZ0=0 BOOTRST=1");
  EXPECT_EQ(BitsText(c.lock_bits), "BLB12=1 BLB11=1 BLB02=1 BLB01=1 LB2=0 LB1=0");
  EXPECT_EQ(c.low_bits[0].bit, 7);
  EXPECT_EQ(c.lock_bits[5].bit, 0);
  EXPECT_TRUE(c.high_bits[2].Programmed());  // SPIEN
}

struct ClockCase {
  std::uint8_t low, high;
  const char* source;
  const char* frequency;
  const char* from_power_down;
  const char* reset_delay;
  const char* usage;
  const char* table;
};

// Table 2 (source), Tables 4, 7 and 9 (frequency), Tables 5, 6, 8, 10 and 12 (start-up).
TEST(Atmega8Configuration, ClockSourceAndStartUpFollowTheClockTables) {
  const std::vector<ClockCase> cases{
      // The factory setting: internal RC at 1 MHz, SUT 10 (Tables 9, 10, 88).
      {0xE1, 0xD9, "Calibrated Internal RC Oscillator", "1.0 MHz", "6 CK", "65 ms",
       "slowly rising power", "Table 10"},
      {0xE4, 0xD9, "Calibrated Internal RC Oscillator", "8.0 MHz", "6 CK", "65 ms",
       "slowly rising power", "Table 10"},
      {0xC3, 0xD9, "Calibrated Internal RC Oscillator", "4.0 MHz", "6 CK", "", "BOD enabled",
       "Table 10"},
      {0xF2, 0xD9, "Calibrated Internal RC Oscillator", "2.0 MHz", "", "", "reserved", "Table 10"},
      {0xD0, 0xD9, "External Clock", "", "6 CK", "4.1 ms", "fast rising power", "Table 12"},
      {0xF0, 0xD9, "External Clock", "", "", "", "reserved", "Table 12"},
      {0xC5, 0xD9, "External RC Oscillator", "up to 0.9 MHz", "18 CK", "", "BOD enabled",
       "Table 8"},
      {0xF8, 0xD9, "External RC Oscillator", "8.0 - 12.0 MHz", "6 CK", "4.1 ms",
       "fast rising power or BOD enabled", "Table 8"},
      {0xE9, 0xD9, "External Low-frequency Crystal", "32.768 kHz watch crystal", "32K CK", "65 ms",
       "stable frequency at start-up", "Table 6"},
      {0xF9, 0xD9, "External Low-frequency Crystal", "32.768 kHz watch crystal", "", "", "reserved",
       "Table 6"},
      // Crystal: CKSEL3..1 and CKOPT choose the range (Table 4), CKSEL0 with SUT the start-up.
      {0xCA, 0xD9, "External Crystal/Ceramic Resonator", "0.4 - 0.9 MHz, ceramic resonators only",
       "258 CK", "4.1 ms", "ceramic resonator, fast rising power", "Table 5"},
      {0xEC, 0xD9, "External Crystal/Ceramic Resonator", "0.9 - 3.0 MHz", "1K CK", "",
       "ceramic resonator, BOD enabled", "Table 5"},
      {0xDF, 0xD9, "External Crystal/Ceramic Resonator", "3.0 - 8.0 MHz", "16K CK", "",
       "crystal oscillator, BOD enabled", "Table 5"},
      {0x3F, 0xC9, "External Crystal/Ceramic Resonator", "1.0 MHz and up", "16K CK", "65 ms",
       "crystal oscillator, slowly rising power", "Table 5"},
      {0x0B, 0xD9, "External Crystal/Ceramic Resonator", "0.4 - 0.9 MHz, ceramic resonators only",
       "1K CK", "65 ms", "ceramic resonator, slowly rising power", "Table 5"},
  };
  for (const ClockCase& c : cases) {
    const Atmega8Configuration d = DecodeAtmega8Configuration(c.low, c.high, 0xFF);
    SCOPED_TRACE(::testing::Message()
                 << std::hex << "low 0x" << int{c.low} << " high 0x" << int{c.high});
    EXPECT_STREQ(d.clock.name, c.source);
    EXPECT_EQ(d.clock.frequency, c.frequency);
    EXPECT_EQ(d.start_up.from_power_down, c.from_power_down);
    EXPECT_EQ(d.start_up.reset_delay, c.reset_delay);
    EXPECT_EQ(d.start_up.usage, c.usage);
    EXPECT_EQ(d.start_up.reserved, std::string(c.usage) == "reserved");
    EXPECT_STREQ(d.start_up.table, c.table);
  }
}

// What CKOPT means depends on the clock source (Clock Sources section, Table 4).
TEST(Atmega8Configuration, CkoptIsToldForTheClockSource) {
  EXPECT_EQ(DecodeAtmega8Configuration(0xE1, 0xC9, 0xFF).clock.ckopt,
            "programmed, though it should always be unprogrammed with this clock");
  EXPECT_EQ(DecodeAtmega8Configuration(0xE1, 0xD9, 0xFF).clock.ckopt,
            "unprogrammed, as this clock needs");
  EXPECT_EQ(DecodeAtmega8Configuration(0xE0, 0xC9, 0xFF).clock.ckopt,
            "internal 36 pF capacitor between XTAL1 and GND");
  EXPECT_EQ(DecodeAtmega8Configuration(0xE9, 0xC9, 0xFF).clock.ckopt,
            "internal 36 pF capacitors on XTAL1 and XTAL2");
  EXPECT_EQ(DecodeAtmega8Configuration(0xFF, 0xD9, 0xFF).clock.ckopt,
            "smaller oscillator swing, less power, limited frequency range");
}

struct BrownOutCase {
  std::uint8_t low;
  bool enabled;
  const char* level;
};

// Table 88 and the Brown-out Detection section: BODEN enables, BODLEVEL 1 = 2.7 V, 0 = 4.0 V.
// 0x7F: BODEN unprogrammed, so no brown-out detection whatever BODLEVEL says.
TEST(Atmega8Configuration, BrownOutDetectionIsOffUnlessBodenIsProgrammed) {
  const std::vector<BrownOutCase> cases{
      {0xE1, false, "2.7 V"}, {0x7F, false, "4.0 V"}, {0xBF, true, "2.7 V"}, {0x3F, true, "4.0 V"}};
  for (const BrownOutCase& c : cases) {
    const BrownOut b = DecodeAtmega8Configuration(c.low, 0xD9, 0xFF).brown_out;
    EXPECT_EQ(b.enabled, c.enabled) << int{c.low};
    EXPECT_STREQ(b.level, c.level) << int{c.low};
  }
}

struct BootCase {
  std::uint8_t high;
  int size_words;
  int start_word;
  bool reset_to_boot;
};

// Table 82: BOOTSZ1..0 11 = 128 words at 0xF80, 10 = 256 at 0xF00, 01 = 512 at 0xE00,
// 00 = 1024 at 0xC00; BOOTRST programmed moves the reset vector there.
TEST(Atmega8Configuration, BootSectionFollowsTable82) {
  const std::vector<BootCase> cases{{0xDF, 128, 0xF80, false},
                                    {0xDC, 256, 0xF00, true},
                                    {0xDB, 512, 0xE00, false},
                                    {0xD9, 1024, 0xC00, false},
                                    {0xD8, 1024, 0xC00, true}};
  for (const BootCase& c : cases) {
    const BootSection boot = DecodeAtmega8Configuration(0xE1, c.high, 0xFF).boot;
    EXPECT_EQ(boot.size_words, c.size_words) << int{c.high};
    EXPECT_EQ(boot.start_word, c.start_word) << int{c.high};
    EXPECT_EQ(boot.reset_to_boot, c.reset_to_boot) << int{c.high};
  }
}

// Table 87: each of these is active when programmed (0).
TEST(Atmega8Configuration, HighFuseFlagsAreActiveWhenProgrammed) {
  const Atmega8Configuration factory = DecodeAtmega8Configuration(0xE1, 0xD9, 0xFF);
  EXPECT_FALSE(factory.eeprom_preserved);
  EXPECT_FALSE(factory.watchdog_always_on);
  EXPECT_TRUE(factory.serial_programming);
  EXPECT_FALSE(factory.reset_pin_disabled);
  // RSTDISBL, WDTON and EESAVE programmed, SPIEN unprogrammed.
  const Atmega8Configuration other = DecodeAtmega8Configuration(0xE1, 0x31, 0xFF);
  EXPECT_TRUE(other.eeprom_preserved);
  EXPECT_TRUE(other.watchdog_always_on);
  EXPECT_FALSE(other.serial_programming);
  EXPECT_TRUE(other.reset_pin_disabled);
}

struct LockCase {
  std::uint8_t lock;
  int memory, application, boot;
  bool locked, reads_blocked;
};

// Table 86: LB mode by LB2..1, BLB0 mode by BLB02..01, BLB1 mode by BLB12..11.
TEST(Atmega8Configuration, LockModesFollowTable86) {
  const std::vector<LockCase> cases{
      {0xFF, 1, 1, 1, false, false},  // nothing programmed
      {0xFE, 2, 1, 1, true, false},   // LB1: no more programming, reads still good
      {0xFC, 3, 1, 1, true, true},    // LB2 and LB1: no programming nor verification
      {0xFD, 0, 1, 1, true, true},    // LB2 alone: not a listed mode
      {0xFB, 1, 2, 1, false, false},  // BLB01
      {0xF3, 1, 3, 1, false, false},  // BLB02 and BLB01
      {0xF7, 1, 4, 1, false, false},  // BLB02
      {0xEF, 1, 1, 2, false, false},  // BLB11
      {0xCF, 1, 1, 3, false, false},  // BLB12 and BLB11
      {0xDF, 1, 1, 4, false, false},  // BLB12
      {0xC0, 3, 3, 3, true, true},    // everything programmed
  };
  for (const LockCase& c : cases) {
    const Atmega8Configuration d = DecodeAtmega8Configuration(0xE1, 0xD9, c.lock);
    EXPECT_EQ(d.memory_lock.mode, c.memory) << int{c.lock};
    EXPECT_EQ(d.application_lock.mode, c.application) << int{c.lock};
    EXPECT_EQ(d.boot_lock.mode, c.boot) << int{c.lock};
    EXPECT_EQ(d.MemoryLocked(), c.locked) << int{c.lock};
    EXPECT_EQ(d.ReadsBlocked(), c.reads_blocked) << int{c.lock};
  }
  EXPECT_STREQ(DecodeAtmega8Configuration(0xE1, 0xD9, 0xFE).memory_lock.meaning,
               "further programming of the flash and EEPROM is disabled; the fuse bits are "
               "locked");
  EXPECT_STREQ(DecodeAtmega8Configuration(0xE1, 0xD9, 0xDF).boot_lock.meaning,
               "LPM executing from the application section is not allowed to read from the boot "
               "loader section");
}

}  // namespace
}  // namespace orovorirur
