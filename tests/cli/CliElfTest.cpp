// avr-gcc's ELF file given straight to the command line, against orovorirur-sim: write-all takes
// the flash, the EEPROM and the fuse and lock bytes from it, write-flash and write-eeprom only
// their own memory, and files that are not for the ATmega8 are refused before anything is sent.
// What the chip holds afterwards is compared with what avr-objcopy makes of the same ELF file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliSimFixture.h"
#include "support/ElfFile.h"

namespace orovorirur::cli {
namespace {

using namespace testing;
using orovorirur::testing::ElfFile;
using orovorirur::testing::Load;

const std::filesystem::path kElf = kAvrFixtures / "elfdemo.elf";
const std::string kOldFlash(kFlashSize, '\x11');
const std::string kOldEeprom(kEepromSize, '\x22');

std::string Objcopied(const char* suffix) {
  return FileContents(kAvrFixtures / ("elfdemo" + std::string(suffix)));
}

// The simulator's fuse file holding the bytes avr-objcopy takes from .fuse and .lock.
std::string ObjcopiedFuses() {
  const std::string fuses = Objcopied(".fuse.bin");
  const std::string lock = Objcopied(".lock.bin");
  const auto hex = [](char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(byte));
    return std::string(text);
  };
  return Fuses(hex(fuses.at(0)).c_str(), hex(fuses.at(1)).c_str(), hex(lock.at(0)).c_str());
}

class CliElf : public CliSimTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kElf)) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    // Something else was on the chip before.
    WriteFile(dir_ / "state" / "flash.bin", kOldFlash);
    WriteFile(dir_ / "state" / "eeprom.bin", kOldEeprom);
    WriteFile(dir_ / "state" / "fuses.txt", kFactoryFuses);
  }
  void ExpectChipUntouched() {
    StopSim();
    EXPECT_EQ(State("flash.bin"), kOldFlash);
    EXPECT_EQ(State("eeprom.bin"), kOldEeprom);
    EXPECT_EQ(State("fuses.txt"), kFactoryFuses);
  }
};

TEST_F(CliElf, TheFixtureHoldsEveryMemory) {
  // .data's initial values follow .text in avr-objcopy's flash file; two fuse bytes, one lock.
  EXPECT_GT(Objcopied(".flash.bin").size(), 256u);
  EXPECT_EQ(Objcopied(".eeprom.bin").size(), 8u);
  EXPECT_EQ(Objcopied(".fuse.bin"), "\xE4\xD9");
  EXPECT_EQ(Objcopied(".lock.bin"), "\xCF");
}

TEST_F(CliElf, WriteAllWritesEverythingTheElfFileHoldsAndReadAllGivesItBack) {
  StartSim();
  const CliRun write = Cli({"write-all", kElf.string()});
  ASSERT_EQ(write.status, 0) << Describe(write);
  const std::string flashBytes = std::to_string(Objcopied(".flash.bin").size());
  EXPECT_TRUE(Has(write.err, "write-all: taking from " + kElf.string() + ": " + flashBytes +
                                 " bytes of flash, 8 bytes of EEPROM, low fuse 0xE4, high fuse "
                                 "0xD9, lock 0xCF (written after the EEPROM)\n"))
      << Describe(write);
  // No EEPROM file is asked for; the question names the ELF file's bytes.
  EXPECT_FALSE(Has(write.err, "Bufer Empty")) << Describe(write);
  EXPECT_TRUE(Has(write.err,
                  "Program Fuse Bits ?\nlow fuse 0xE4, high fuse 0xD9, lock 0xCF (from the ELF "
                  "file)\n[Yes/No] Yes\n"))
      << Describe(write);
  EXPECT_TRUE(Has(write.err, "Write All ok!\n")) << Describe(write);
  EXPECT_TRUE(Has(write.err, "wrote and verified " + flashBytes +
                                 " bytes of flash and 8 bytes of EEPROM at the file's addresses, "
                                 "both from the ELF file, wrote and read back low fuse 0xE4, high "
                                 "fuse 0xD9, lock 0xCF in "))
      << Describe(write);

  const CliRun read =
      Cli({"read-all", "--flash-out", "{dir}/flash.bin", "--eeprom-out", "{dir}/eeprom.bin"});
  ASSERT_EQ(read.status, 0) << Describe(read);
  EXPECT_TRUE(Has(read.out, "low fuse\t0xE4\nhigh fuse\t0xD9\nlock\t0xCF\n")) << Describe(read);
  const std::string flash = FlashHolding(Objcopied(".flash.bin"));
  std::string eeprom = Objcopied(".eeprom.bin");
  eeprom.resize(kEepromSize, '\xFF');  // the erase cleared the rest
  EXPECT_EQ(FileContents(dir_ / "flash.bin"), flash);
  EXPECT_EQ(FileContents(dir_ / "eeprom.bin"), eeprom);
  StopSim();
  EXPECT_EQ(State("flash.bin"), flash);
  EXPECT_EQ(State("eeprom.bin"), eeprom);
  EXPECT_EQ(State("fuses.txt"), ObjcopiedFuses());
}

TEST_F(CliElf, WriteFlashTakesOnlyTheFlash) {
  StartSim();
  const CliRun write = Cli({"write-flash", kElf.string()});
  ASSERT_EQ(write.status, 0) << Describe(write);
  const CliRun verify = Cli({"verify-flash", kElf.string()});
  EXPECT_EQ(verify.status, 0) << Describe(verify);
  StopSim();
  EXPECT_EQ(State("flash.bin"), FlashHolding(Objcopied(".flash.bin")));
  // The chip erase before the write cleared the EEPROM; none of the file's EEPROM data came.
  EXPECT_EQ(State("eeprom.bin"), std::string(kEepromSize, '\xFF'));
  EXPECT_EQ(State("fuses.txt"), kFactoryFuses);
}

TEST_F(CliElf, WriteEepromTakesOnlyTheEepromAtItsAddresses) {
  StartSim();
  const CliRun write = Cli({"write-eeprom", kElf.string()});
  ASSERT_EQ(write.status, 0) << Describe(write);
  const CliRun verify = Cli({"verify-eeprom", kElf.string()});
  EXPECT_EQ(verify.status, 0) << Describe(verify);
  StopSim();
  EXPECT_EQ(State("eeprom.bin"), Objcopied(".eeprom.bin") + kOldEeprom.substr(8));
  EXPECT_EQ(State("flash.bin"), kOldFlash);
  EXPECT_EQ(State("fuses.txt"), kFactoryFuses);
}

// ---- Refusals before anything is sent: the chip keeps what it held.

struct ElfRefusalCase {
  std::string name;
  std::vector<std::string> args;  // "{elf}", "{other}", "{cut}" and "{rstdis}" stand for files
  int status;
  std::string said;
};
void PrintTo(const ElfRefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class CliElfRefusal : public CliElf, public ::testing::WithParamInterface<ElfRefusalCase> {};

TEST_P(CliElfRefusal, RefusesBeforeAnythingIsSent) {
  const std::string elf = FileContents(kElf);
  // A download cut short, half way.
  WriteFile(dir_ / "cut.elf", elf.substr(0, elf.size() / 2));
  // A file whose high fuse would make the reset pin an I/O pin.
  WriteFile(dir_ / "rstdis.elf",
            ElfFile({Load(0, "\xFF\xCF"), Load(0x820000, "\xE4\x59"), Load(0x830000, "\xFF")}));
  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    arg = ReplaceAll(std::move(arg), "{elf}", kElf.string());
    arg = ReplaceAll(std::move(arg), "{other}", (kAvrFixtures / "elfdemo328.elf").string());
    arg = ReplaceAll(std::move(arg), "{cut}", (dir_ / "cut.elf").string());
    args.push_back(ReplaceAll(std::move(arg), "{rstdis}", (dir_ / "rstdis.elf").string()));
  }
  StartSim();
  const CliRun run = Cli(args);
  EXPECT_EQ(run.status, GetParam().status) << Describe(run);
  EXPECT_TRUE(Has(run.err, GetParam().said)) << Describe(run);
  EXPECT_EQ(run.out, "") << Describe(run);
  ExpectChipUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliElfRefusal,
    ::testing::Values(
        ElfRefusalCase{"AnotherAvrsFlash",
                       {"write-flash", "{other}"},
                       6,
                       "is not an ELF file for the ATmega8: it was built for avr5 chips"},
        ElfRefusalCase{"AnotherAvrsEverything",
                       {"write-all", "{other}"},
                       6,
                       "built for avr5 chips, whose instructions the ATmega8 (avr4) lacks"},
        ElfRefusalCase{"TruncatedEeprom", {"write-eeprom", "{cut}"}, 6, "the file is truncated"},
        ElfRefusalCase{"TruncatedEverything", {"write-all", "{cut}"}, 6, "the file is truncated"},
        ElfRefusalCase{"FuseBytesGivenBothWays",
                       {"write-all", "{elf}", "--low", "0xE4", "--high", "0xD9", "--lock", "0xFF"},
                       2,
                       "holds fuse or lock bytes (low fuse 0xE4, high fuse 0xD9, lock 0xCF): give "
                       "them in the ELF file or with --low, --high and --lock, not both"},
        ElfRefusalCase{"EepromFileBesideTheElfFile",
                       {"write-all", "{elf}", "{eep}"},
                       2,
                       "is an ELF file, which holds the EEPROM itself"},
        ElfRefusalCase{"RstdisInTheElfFile",
                       {"write-all", "{rstdis}"},
                       2,
                       "the ELF file's high fuse 0x59 programs RSTDIS (bit 7 = 0)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur::cli
