// Every ATmega8 command checks the chip's signature before it reads or changes anything: another
// chip, or none, is refused with exit 4 and named, and --ignore-signature goes on anyway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliSimFixture.h"

namespace orovorirur::cli {
namespace {

using namespace testing;

class CliSignature : public CliSimTest {
 protected:
  void SetUp() override {
    if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    PutOldContentsOnTheChip();
  }
  void ExpectChipUntouched() {
    StopSim();
    ExpectOldContents();
  }
};

class ForeignChip : public CliSignature,
                    public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ForeignChip, IsRefusedByEveryAtmega8CommandAndLeftAsItWas) {
  StartSim({"--signature", "1E,94,03"});
  std::vector<std::string> args{"--yes"};
  args.insert(args.end(), GetParam().begin(), GetParam().end());
  const CliRun run = Cli(args);
  EXPECT_EQ(run.status, 4) << Describe(run);
  EXPECT_TRUE(Has(run.err, "Avr Isp Error\n")) << Describe(run);
  EXPECT_TRUE(Has(run.err,
                  "the chip's signature is 1E 94 03 (ATmega16), not the ATmega8's 1E 93 07: "
                  "nothing was read or written; --ignore-signature goes on anyway\n"))
      << Describe(run);
  ExpectChipUntouched();
}

INSTANTIATE_TEST_SUITE_P(Commands, ForeignChip,
                         ::testing::Values(std::vector<std::string>{"info"},
                                           std::vector<std::string>{"read-flash"},
                                           std::vector<std::string>{"write-flash", "{hex}"},
                                           std::vector<std::string>{"verify-flash", "{hex}"},
                                           std::vector<std::string>{"erase"},
                                           std::vector<std::string>{"read-fuses"},
                                           std::vector<std::string>{"write-fuses", "--low", "0xE4"},
                                           std::vector<std::string>{"read-eeprom"},
                                           std::vector<std::string>{"write-eeprom", "{eep}"},
                                           std::vector<std::string>{"verify-eeprom", "{eep}"},
                                           std::vector<std::string>{"read-all"},
                                           std::vector<std::string>{"write-all", "{hex}", "{eep}"}),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param.front()) {
                             if (c != '-') name += c;
                           }
                           return name;
                         });

TEST_F(CliSignature, NoChipAnsweringIsToldAsSuch) {
  for (const char* signature : {"FF,FF,FF", "00,00,00"}) {
    StartSim({"--signature", signature});
    const CliRun run = Cli({"write-flash", "{hex}"});
    EXPECT_EQ(run.status, 4) << Describe(run);
    EXPECT_TRUE(Has(run.err, ": no chip answers; check the wiring, the chip's power and its clock"))
        << Describe(run);
    ExpectChipUntouched();
  }
}

TEST_F(CliSignature, IgnoreSignatureGoesOnWithAnotherChip) {
  StartSim({"--signature", "1E,94,03"});
  const CliRun run = Cli({"--ignore-signature", "write-flash", "{hex}"});
  EXPECT_EQ(run.status, 0) << Describe(run);
  StopSim();
  EXPECT_EQ(State("flash.bin"), FixtureFlash());
}

}  // namespace
}  // namespace orovorirur::cli
