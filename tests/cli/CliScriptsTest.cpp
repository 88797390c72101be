// orovorirur-cli in a script, against orovorirur-sim: --json parsed back, --quiet leaving stdout
// to the data asked for and stderr to the summary, and the warnings that even a quiet run gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CliSimFixture.h"

namespace orovorirur::cli {
namespace {

using namespace testing;
using nlohmann::json;

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CliScripts : public CliSimTest {
 protected:
  // The one JSON object a run printed; a test failure when stdout holds anything else.
  json Parsed(const CliRun& run) {
    EXPECT_EQ(run.status, 0) << Describe(run);
    try {
      return json::parse(run.out);
    } catch (const json::exception& error) {
      ADD_FAILURE() << error.what() << "\n" << Describe(run);
      return {};
    }
  }
};

TEST_F(CliScripts, InfoAsJsonNamesTheChipBySignatureInDatasheetOrder) {
  StartSim();
  const CliRun run = Cli({"info", "--json"});
  const json info = Parsed(run);
  EXPECT_EQ(info["command"], "info");
  EXPECT_EQ(info["port"], sim_->DevicePath());
  EXPECT_EQ(info["programmer"]["id"], "AVR ISP");
  EXPECT_EQ(info["signature"]["bytes"], json::array({0x1E, 0x93, 0x07}));
  EXPECT_EQ(info["signature"]["text"], "1E 93 07");
  EXPECT_EQ(info["signature"]["chip"], "ATmega8");
  EXPECT_EQ(info["calibration"]["value"], 0xA7);
  EXPECT_EQ(info["calibration"]["hex"], "0xA7");
  // The log went to stderr, the summary last.
  EXPECT_TRUE(Has(run.err, "Signature_ok\n")) << run.err;
  EXPECT_TRUE(Has(run.err, "\nidentified the programmer and the ATmega8 in ")) << run.err;
}

TEST_F(CliScripts, InfoPrintsTheSignatureInDatasheetOrderBesideThePanel) {
  StartSim();
  const CliRun run = Cli({"info"});
  EXPECT_TRUE(Has(run.out, "SIGN\t 07 93 1E\nCAL.B\t0xA7\nsignature\t1E 93 07 (ATmega8)\n"))
      << Describe(run);
}

// The fields as the datasheet tables give them for 0x7F, 0xC8, 0xCE.
TEST_F(CliScripts, ReadFusesAsJsonCarriesTheDatasheetFields) {
  WriteFile(dir_ / "state" / "fuses.txt", Fuses("0x7F", "0xC8", "0xCE"));
  StartSim();
  const json fuses = Parsed(Cli({"--quiet", "read-fuses", "--json"}))["fuses"];
  EXPECT_EQ(fuses["low"]["value"], 0x7F);
  EXPECT_EQ(fuses["low"]["hex"], "0x7F");
  EXPECT_EQ(fuses["low"]["bits"],
            json::parse(R"({"BODLEVEL":0,"BODEN":1,"SUT1":1,"SUT0":1,"CKSEL3":1,"CKSEL2":1,)"
                        R"("CKSEL1":1,"CKSEL0":1})"));
  EXPECT_EQ(fuses["high"]["bits"]["CKOPT"], 0);
  EXPECT_EQ(fuses["high"]["bits"]["BOOTRST"], 0);
  EXPECT_EQ(fuses["lock"]["bits"]["LB1"], 0);
  EXPECT_EQ(fuses["lock"]["bits"]["LB2"], 1);
  EXPECT_EQ(fuses["clock"]["source"], "External Crystal/Ceramic Resonator");
  EXPECT_EQ(fuses["clock"]["frequency"], "1.0 MHz and up");  // CKOPT programmed (Table 4)
  EXPECT_EQ(fuses["start_up"]["from_power_down"], "16K CK");
  EXPECT_EQ(fuses["start_up"]["reset_delay"], "65 ms");
  EXPECT_EQ(fuses["brown_out"], json::parse(R"({"enabled":false,"level":"4.0 V"})"));
  EXPECT_EQ(fuses["boot"], json::parse(R"({"size_words":1024,"start_word":3072,)"
                                       R"("reset_to_boot_section":true})"));
  EXPECT_EQ(fuses["serial_programming_enabled"], true);
  EXPECT_EQ(fuses["eeprom_preserved_on_erase"], false);
  EXPECT_EQ(fuses["lock_modes"]["LB"]["mode"], 2);
  EXPECT_EQ(fuses["lock_modes"]["BLB0"]["mode"], 1);
  EXPECT_EQ(fuses["lock_modes"]["BLB1"]["mode"], 3);  // BLB12 and BLB11 programmed
}

TEST_F(CliScripts, ReadAllAsJsonNamesTheSavedFilesAndWarnsOfTheLockBits) {
  WriteFile(dir_ / "state" / "fuses.txt", Fuses("0xE1", "0xD9", "0xFC"));
  StartSim();
  const CliRun run = Cli({"-q", "read-all", "--json", "--flash-out", "{dir}/flash.hex",
                          "--eeprom-out", "{dir}/eeprom.bin"});
  const json all = Parsed(run);
  EXPECT_EQ(all["command"], "read-all");
  EXPECT_EQ(all["files"]["flash"], Expand("{dir}/flash.hex"));
  EXPECT_EQ(all["files"]["eeprom"], Expand("{dir}/eeprom.bin"));
  EXPECT_EQ(all["fuses"]["lock"]["value"], 0xFC);
  EXPECT_EQ(all["signature"]["chip"], "ATmega8");
  EXPECT_EQ(FileContents(dir_ / "eeprom.bin").size(), kEepromSize);
  // Quiet: the warning and the summary, nothing else.
  EXPECT_EQ(Lines(run.err), 2u) << run.err;
  EXPECT_EQ(run.err.rfind("warning: lock bit LB2 is programmed (lock 0xFC): the chip no longer "
                          "lets its flash and EEPROM be read, so the bytes read are not its "
                          "contents",
                          0),
            0u)
      << run.err;
}

struct QuietCase {
  const char* name;
  std::vector<std::string> args;
  std::size_t out_lines;  // the data asked for
  std::string summary;    // how stderr's one line begins
};
void PrintTo(const QuietCase& c, std::ostream* os) {
  *os << c.name;
}

class Quiet : public CliScripts, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(Quiet, LeavesStdoutToTheDataAndStderrToTheSummary) {
  if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
  const QuietCase& c = GetParam();
  StartSim();
  std::vector<std::string> args{"--quiet"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CliRun run = Cli(args);
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(Lines(run.out), c.out_lines) << Describe(run);
  EXPECT_FALSE(Has(run.out, "_ok")) << "no log";
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_EQ(run.err.rfind(c.summary, 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Quiet,
    ::testing::Values(
        QuietCase{"WriteFlash", {"write-flash", "{hex}"}, 0, "wrote and verified "},
        QuietCase{"EraseWithYes", {"--yes", "erase"}, 0, "erased the chip in "},
        QuietCase{"ReadEepromListing", {"read-eeprom"}, 32, "read 512 bytes of EEPROM"},
        QuietCase{"ReadFlashListing", {"read-flash"}, 512, "read 8192 bytes of flash"},
        QuietCase{"Scope", {"scope", "--count", "3"}, 3, "sampled 3 values at "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliScripts, QuietFailureStillSaysWhyInItsSummary) {
  StartSim({"--unanswered", "s"});
  const CliRun run = Cli({"-q", "info"});
  EXPECT_EQ(run.status, 4) << Describe(run);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_FALSE(Has(run.err, "Avr Isp Error")) << "the message box is left out";
}

}  // namespace
}  // namespace orovorirur::cli
