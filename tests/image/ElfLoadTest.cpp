// Reading avr-gcc ELF files: each memory at the load addresses of the program headers, and every
// file that is not for the ATmega8 refused with its reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image/AvrElf.h"
#include "image/CH_Hex.h"
#include "support/ElfFile.h"

namespace orovorirur {
namespace {

using namespace std::string_literals;
using testing::ElfFile;
using testing::ElfLayout;
using testing::ElfSegmentLayout;
using testing::Load;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// .text at 0 and .data's initial values right after it: loaded in RAM (0x800060), stored in flash.
ElfLayout ProgramWithData() {
  return testing::WithSegments({Load(0, "\x0C\x94\x2A\x00"s), Load(4, "init")});
}

TEST(ElfLoad, FlashTakesTheSegmentsAtTheirLoadAddresses) {
  ElfLayout layout = ProgramWithData();
  layout.segments.push_back(Load(0x10, "\xAB"));
  TCH_Hex image;
  ASSERT_TRUE(image.LoadFromElf(ElfFile(layout), ElfMemory::kFlash)) << image.LoadError();
  EXPECT_EQ(image.Data,
            (std::vector<std::uint8_t>{0x0C, 0x94, 0x2A, 0x00, 'i', 'n', 'i', 't', 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAB}));
  EXPECT_EQ(image.DataCount, 17);
  EXPECT_EQ(image.HeldCount(8192), 9);
  EXPECT_FALSE(image.Holds(8));
  EXPECT_TRUE(image.Holds(16));
  EXPECT_TRUE(image.Valid());
  EXPECT_EQ(image.FileHexAt(17), "AB");
  EXPECT_EQ(image.FileHexAt(9), "00");
}

TEST(ElfLoad, EachMemoryFromItsOwnOffset) {
  const std::string file =
      ElfFile({Load(0, "\x01\x02"), Load(0x810010, "\xEE\xEF"), Load(0x820000, "\xE4\xD9"),
               Load(0x830000, "\xCF"), Load(0x840000, "\x07\x93\x1E")});
  TCH_Hex eeprom;
  ASSERT_TRUE(eeprom.LoadFromElf(file, ElfMemory::kEeprom)) << eeprom.LoadError();
  EXPECT_EQ(eeprom.DataCount, 0x12);
  EXPECT_EQ(eeprom.HeldCount(512), 2);
  EXPECT_TRUE(eeprom.Holds(0x10));
  EXPECT_FALSE(eeprom.Holds(0x0F));
  EXPECT_EQ(eeprom.ByteAt(0x11), 0xEE);

  std::string why;
  const auto elf = ReadAvrElf(file, why);
  ASSERT_TRUE(elf) << why;
  EXPECT_EQ(elf->low, 0xE4);
  EXPECT_EQ(elf->high, 0xD9);
  EXPECT_EQ(elf->lock, 0xCF);
  EXPECT_TRUE(elf->HasConfiguration());
  ASSERT_EQ(elf->flash.size(), 1u);
  EXPECT_EQ(elf->flash[0].bytes, Bytes("\x01\x02"));
}

TEST(ElfLoad, ConfigurationNeedsBothFuseBytesAndTheLock) {
  std::string why;
  const auto onlyFuses = ReadAvrElf(ElfFile({Load(0x820000, "\xE4\xD9")}), why);
  ASSERT_TRUE(onlyFuses) << why;
  EXPECT_FALSE(onlyFuses->HasConfiguration());
  const auto onlyLow = ReadAvrElf(ElfFile({Load(0x820000, "\xE4"), Load(0x830000, "\xFF")}), why);
  ASSERT_TRUE(onlyLow) << why;
  EXPECT_EQ(onlyLow->low, 0xE4);
  EXPECT_FALSE(onlyLow->high);
  EXPECT_FALSE(onlyLow->HasConfiguration());
}

TEST(ElfLoad, SegmentsWithoutFileBytesAndOtherTypesAreLeftOut) {
  ElfSegmentLayout note = Load(0x900000, "note");
  note.type = 4;  // PT_NOTE
  ElfSegmentLayout bss = Load(0x800100, "");
  TCH_Hex image;
  ASSERT_TRUE(image.LoadFromElf(ElfFile({Load(0, "\x01"), note, bss}), ElfMemory::kFlash))
      << image.LoadError();
  EXPECT_EQ(image.DataCount, 1);
}

TEST(ElfLoad, MemoriesFilledToTheirLastByteAreTaken) {
  const std::string file = ElfFile({Load(8191, "\x01"), Load(0x8101FF, "\x02")});
  TCH_Hex flash;
  EXPECT_TRUE(flash.LoadFromElf(file, ElfMemory::kFlash)) << flash.LoadError();
  EXPECT_EQ(flash.DataCount, 8192);
  TCH_Hex eeprom;
  EXPECT_TRUE(eeprom.LoadFromElf(file, ElfMemory::kEeprom)) << eeprom.LoadError();
  EXPECT_EQ(eeprom.DataCount, 512);
}

TEST(ElfLoad, AnEepromOnlyFileGivesAnEmptyButValidFlash) {
  TCH_Hex flash;
  ASSERT_TRUE(flash.LoadFromElf(ElfFile({Load(0x810000, "\x02")}), ElfMemory::kFlash));
  EXPECT_TRUE(flash.Valid());
  EXPECT_EQ(flash.DataCount, 0);
}

struct RefusalCase {
  std::string name;
  std::string file;
  std::string reason;  // a part of LoadError
};

// A segment whose program header gives another offset or size than its bytes have.
ElfSegmentLayout Sized(ElfSegmentLayout segment, std::optional<std::uint32_t> offset,
                       std::optional<std::uint32_t> fileSize) {
  segment.offset = offset;
  segment.fileSize = fileSize;
  return segment;
}

std::string Cut(std::string file, std::size_t size) {
  file.resize(size);
  return file;
}

ElfLayout With(ElfLayout layout, void (*change)(ElfLayout&)) {
  change(layout);
  return layout;
}

std::vector<RefusalCase> RefusalCases() {
  const std::string program = ElfFile(ProgramWithData());
  return {
      {"NoMagic",
       "\x7F"
       "ELG" +
           program.substr(4),
       "does not start as an ELF file does"},
      {"HeaderCut", Cut(program, 51), "ELF header is cut short (51 of 52 bytes)"},
      {"SixtyFourBit", ElfFile(With(ProgramWithData(), [](ElfLayout& s) { s.elfClass = 2; })),
       "64-bit"},
      {"BigEndian", ElfFile(With(ProgramWithData(), [](ElfLayout& s) { s.data = 2; })),
       "big-endian"},
      {"ShortProgramHeaders",
       ElfFile(With(ProgramWithData(), [](ElfLayout& s) { s.programHeaderSize = 31; })),
       "program headers have 31 bytes"},
      {"SectionTableCut", Cut(program, program.size() - 1),
       "section header table lies beyond the file's end"},
      {"ProgramTableCut",
       // The section table kept whole at the end, the program headers' second entry cut: a file
       // whose header claims more program headers than it has.
       [] {
         std::string file = ElfFile(ProgramWithData());
         file[44] = 60;  // 60 program headers of 32 bytes: far past the file's end
         return file;
       }(),
       "program header table lies beyond the file's end"},
      {"SegmentPastTheEnd", ElfFile({Sized(Load(0, "\x01"), std::nullopt, 200)}),
       "segment 0's bytes lie beyond the file's end"},
      {"SegmentOffsetWraps",
       // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, well inside the file.
       ElfFile({Sized(Load(0, std::string(0x20, '\x01')), 0xFFFFFFF0, std::nullopt)}),
       "segment 0's bytes lie beyond the file's end"},
      {"NotAnAvr", ElfFile(With(ProgramWithData(), [](ElfLayout& s) { s.machine = 40; })),
       "ELF file for machine 40, not for an AVR (83)"},
      {"Avr5", ElfFile(With(ProgramWithData(), [](ElfLayout& s) { s.flags = 0x85; })),
       "built for avr5 chips"},
      {"FlashPastTheEnd", ElfFile({Load(8191, "\x01\x02")}),
       "flash data at 0x2000..0x2000, past the ATmega8's 8 KB flash"},
      {"Ram", ElfFile({Load(0x800060, "\x01")}), "into RAM at 0x800060"},
      {"EepromPastTheEnd", ElfFile({Load(0x8101FF, "\x01\x02")}),
       "EEPROM data at 0x0200..0x0200, past the ATmega8's 512-byte EEPROM"},
      {"ThreeFuseBytes", ElfFile({Load(0x820000, "\xE4\xD9\xFF")}),
       "3 fuse bytes; the ATmega8 has 2"},
      {"TwoLockBytes", ElfFile({Load(0x830000, "\xFF\xFF")}), "2 lock bytes; the ATmega8 has 1"},
      {"OtherSignature", ElfFile({Load(0x840000, "\x0F\x95\x1E")}),
       "signature 1E 95 0F, not for the ATmega8"},
      {"NoMemory", ElfFile({Load(0x900000, "\x01")}),
       "at 0x900000, in none of the ATmega8's memories"},
      {"Overlap", ElfFile({Load(0, "\x01\x02"), Load(1, "\x03")}),
       "overlap in the flash at 0x0001"},
  };
}

class ElfRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ElfRefusal, LeavesAnEmptyImageAndSaysWhy) {
  for (const ElfMemory memory : {ElfMemory::kFlash, ElfMemory::kEeprom}) {
    TCH_Hex image;
    ASSERT_TRUE(image.LoadFromElf(ElfFile(ProgramWithData()), memory));
    EXPECT_FALSE(image.LoadFromElf(GetParam().file, memory));
    EXPECT_NE(image.LoadError().find(GetParam().reason), std::string::npos) << image.LoadError();
    EXPECT_FALSE(image.Valid());
    EXPECT_EQ(image.Elf(), nullptr);
    EXPECT_EQ(image.DataCount, 0);
    EXPECT_TRUE(image.Data.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ElfRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur
