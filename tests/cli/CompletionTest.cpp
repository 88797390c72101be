// orovorirur-cli's shell completion, written by the program from its own command definitions and
// tried in a real bash and a real zsh: what each offers for the words typed so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "support/TestFolder.h"

namespace orovorirur::cli {
namespace {

using testing::RunCli;

struct CompletionCase {
  std::string name;
  std::vector<std::string> words;  // after the program's name; "{dir}" is the test's folder
  std::string offers;              // sorted, one a line
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Sorted(const std::string& lines) {
  std::vector<std::string> sorted;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) sorted.push_back(line);
  std::sort(sorted.begin(), sorted.end());
  std::string text;
  for (const auto& line : sorted) text += line + "\n";
  return text;
}

std::string Offers(const std::string& program, const std::vector<std::string>& args) {
  const auto run =
      orovorirur::testing::ChildProgram(program, args).Finish(std::chrono::seconds(30));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.timed_out);
  return Sorted(run.out);
}

// A folder with the program's completion script for `shell` as `script_name` and two files to
// complete.
class CompletionFolder {
 public:
  CompletionFolder(const std::string& shell, const std::string& script_name) {
    const auto run = RunCli({"--completion", shell});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ofstream(folder_ / script_name) << run.out;
    std::ofstream(folder_ / "blinker.hex") << ":00000001FF\n";
    std::ofstream(folder_ / "notes.txt") << "";
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::string WithPath(std::string text) const {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
      text.replace(at, 5, Path().string());
    }
    return text;
  }

 private:
  orovorirur::testing::TestFolder folder_;
};

class BashCompletionTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletionTest, Offers) {
  const CompletionFolder folder("bash", "orovorirur-cli.bash");
  std::string line = "source '" + folder.Path().string() + "/orovorirur-cli.bash'; COMP_WORDS=(";
  line += "orovorirur-cli ";
  for (const auto& word : GetParam().words) line += "'" + folder.WithPath(word) + "' ";
  line += "); COMP_CWORD=" + std::to_string(GetParam().words.size()) +
          "; _orovorirur_cli 2>/dev/null; ((${#COMPREPLY[@]})) && printf '%s\\n' "
          "\"${COMPREPLY[@]}\"; true";
  EXPECT_EQ(Offers("/bin/bash", {"-c", line}), folder.WithPath(GetParam().offers));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BashCompletionTest,
    ::testing::Values(
        CompletionCase{"CommandsByPrefix", {"verify"}, "verify\nverify-eeprom\nverify-flash\n"},
        CompletionCase{"ChipNames", {"--chip", "24C0"}, "24C01\n24C02\n24C04\n24C08\n"},
        CompletionCase{"ChipNamesAfterEquals", {"--chip", "=", "24C1"}, "24C16\n"},
        CompletionCase{"ChipNamesRightAfterEquals",
                       {"--chip", "="},
                       "24C01\n24C02\n24C04\n24C08\n24C16\nATmega8\n"},
        CompletionCase{"OptionsOfTheCommand",
                       {"--port", "/dev/ttyUSB0", "write-fuses", "--lo"},
                       "--lock\n--low\n"},
        CompletionCase{"ProgramOptionsAfterTheCommand", {"erase", "--inter"}, "--interactive\n"},
        CompletionCase{"HiddenOptionsAreNotOffered", {"--comp"}, ""},
        CompletionCase{"NoArgumentWhereTheCommandTakesNone", {"info", "{dir}/"}, ""},
        CompletionCase{"FileArgument", {"write-flash", "{dir}/bl"}, "{dir}/blinker.hex\n"},
        CompletionCase{"FileOfAnOption", {"read-flash", "-o", "{dir}/no"}, "{dir}/notes.txt\n"},
        CompletionCase{"PortIsAPath", {"--port", "{dir}/b"}, "{dir}/blinker.hex\n"}),
    [](const auto& info) { return info.param.name; });

// zsh's own completion system on a pseudo-terminal (tests/cli/zsh-complete.zsh); file matches
// come without their folder.
class ZshCompletionTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(ZshCompletionTest, Offers) {
  if (!std::filesystem::exists("/usr/bin/zsh")) GTEST_SKIP() << "zsh is not installed";
  const CompletionFolder folder("zsh", "_orovorirur-cli");
  std::string line = "orovorirur-cli";
  for (const auto& word : GetParam().words) line += " " + folder.WithPath(word);
  EXPECT_EQ(Offers(OROVORIRUR_ZSH_COMPLETE, {folder.Path().string(), line}), GetParam().offers);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ZshCompletionTest,
    ::testing::Values(
        CompletionCase{"CommandsByPrefix", {"verify"}, "verify\nverify-eeprom\nverify-flash\n"},
        CompletionCase{"ChipNames", {"--chip", "24C0"}, "24C01\n24C02\n24C04\n24C08\n"},
        CompletionCase{"ChipNamesAfterEquals", {"--chip=24C1"}, "24C16\n"},
        CompletionCase{"OptionsOfTheCommand",
                       {"--port", "/dev/ttyUSB0", "write-fuses", "--lo"},
                       "--lock\n--low\n"},
        CompletionCase{"ProgramOptionsAfterTheCommand", {"erase", "--inter"}, "--interactive\n"},
        CompletionCase{"HiddenOptionsAreNotOffered", {"--comp"}, ""},
        CompletionCase{"FileArgument", {"write-flash", "{dir}/bl"}, "blinker.hex\n"},
        CompletionCase{"FileOfAnOption", {"read-flash", "-o", "{dir}/no"}, "notes.txt\n"},
        CompletionCase{
            "SecondFileOfWriteAll", {"write-all", "{dir}/blinker.hex", "{dir}/no"}, "notes.txt\n"}),
    [](const auto& info) { return info.param.name; });

TEST(Completion, UnknownShellIsAUsageError) {
  const auto run = RunCli({"--completion", "fish"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("fish"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orovorirur::cli
