// The command line refused before anything runs: each mistake says what to type instead.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace orovorirur::cli {
namespace {

struct UsageCase {
  const char* name;
  std::vector<const char*> args;
  std::string says;
};
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name;
}

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, EndsWithStatus2AndSaysWhy) {
  const UsageCase& c = GetParam();
  std::vector<const char*> argv{"orovorirur-cli"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  std::ostringstream out, err;
  const auto parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(parsed));
  EXPECT_EQ(std::get<EarlyExit>(parsed).code, ExitCode::kUsage);
  EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageError,
    ::testing::Values(
        UsageCase{"MistypedCommand",
                  {"read-flsh"},
                  "unknown command \"read-flsh\": did you mean read-flash?"},
        UsageCase{"MistypedAfterOptions",
                  {"--port", "/dev/ttyUSB0", "--chip", "24C02", "reed"},
                  "did you mean read?"},
        UsageCase{"FarFromAnyCommand", {"frobnicate"}, "unknown command \"frobnicate\" (--help"},
        UsageCase{"NoSamples", {"scope", "--count", "0"}, "--count must be at least 1"},
        UsageCase{"EmptyOutput", {"read-flash", "-o", ""}, "-o/--output needs a file name"},
        UsageCase{
            "EmptyFlashOut", {"read-all", "--flash-out", ""}, "--flash-out needs a file name"},
        UsageCase{"WriteFusesWithoutAValue",
                  {"write-fuses"},
                  "write-fuses needs --low, --high or --lock"},
        UsageCase{"WriteFusesForceAlone", {"write-fuses", "--force"}, "write-fuses needs --low"},
        UsageCase{"WriteAllLowAlone",
                  {"write-all", "a.hex", "a.eep", "--low", "0xE4"},
                  "all three are needed (--high and --lock missing)"},
        UsageCase{"WriteAllWithoutLock",
                  {"write-all", "a.hex", "a.eep", "--low", "0xE4", "--high", "0xD9"},
                  "(--lock missing)"},
        UsageCase{"JsonOfAnotherCommand", {"erase", "--json"}, "--json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, PortIsOptionalAndQuietAndJsonAreTaken) {
  const char* argv[] = {"orovorirur-cli", "-q", "read-all", "--json", "--flash-out", "f.hex"};
  std::ostringstream out, err;
  const auto parsed = ParseCommandLine(6, argv, out, err);
  ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << err.str();
  const Request& request = std::get<Request>(parsed);
  EXPECT_EQ(request.port, std::nullopt);
  EXPECT_TRUE(request.quiet);
  EXPECT_TRUE(request.json);
  EXPECT_EQ(request.flash_out, "f.hex");
  EXPECT_EQ(request.eeprom_out, std::nullopt);
}

TEST(CommandLine, PortsNeedsNoPortNorFitsAChip) {
  const char* argv[] = {"orovorirur-cli", "--chip", "24C02", "ports"};
  std::ostringstream out, err;
  const auto parsed = ParseCommandLine(4, argv, out, err);
  ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << err.str();
  EXPECT_EQ(std::get<Request>(parsed).command, Command::kPorts);
  EXPECT_FALSE(NeedsPort(Command::kPorts));
}

}  // namespace
}  // namespace orovorirur::cli
