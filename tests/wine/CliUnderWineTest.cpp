// orovorirur-cli.exe as a Windows user runs it, under wine, against orovorirur-sim through a COM
// port of the wine prefix; beside it this build's orovorirur-cli on the same command against a
// simulator of its own. Both must end alike: the same exit status, the same log and messages
// (line ends, the port's name, folder and time aside), the same files written and the same chip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/SimProcess.h"
#include "support/AvrFixtures.h"
#include "support/ChildProgram.h"
#include "support/FileContents.h"
#include "support/IntelHex.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sim::testing::SimProcess;
using testing::ChildProgram;
using testing::FileContents;
using testing::kAvrFixtures;
using testing::ProgramRun;
using testing::TimedSignal;

const fs::path kPorts = OROVORIRUR_WINE_PORTS;

// One of the prefix's test ports COM21..COM28 for as long as it lives, held through a lock on its
// file so that tests running at once each get their own.
class WinePort {
 public:
  WinePort() {
    for (int number = 21; number <= 28; ++number) {
      const fs::path lock = kPorts / ("com" + std::to_string(number) + ".lock");
      const int fd = ::open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
      if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        number_ = number;
        return;
      }
      if (fd >= 0) ::close(fd);
    }
    throw std::runtime_error("no free test COM port in " + kPorts.string());
  }
  ~WinePort() { ::close(fd_); }
  WinePort(const WinePort&) = delete;
  WinePort& operator=(const WinePort&) = delete;

  std::string Name() const { return "COM" + std::to_string(number_); }
  // Where the prefix looks for the port's device: a simulator links its own there.
  std::string Link() const { return (kPorts / ("com" + std::to_string(number_))).string(); }

 private:
  int fd_ = -1;
  int number_ = 0;
};

std::string ReplaceAll(std::string text, const std::string& name, const std::string& value) {
  if (name.empty()) return text;
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
    text.replace(at, name.size(), value);
  return text;
}

// What a run printed, with what differs between the two by nature made alike: Windows line ends,
// the port's name and the test's folder, and how long it took.
std::string Normalized(std::string text, const std::string& port, const std::string& dir) {
  text = ReplaceAll(std::move(text), "\r\n", "\n");
  text = ReplaceAll(std::move(text), dir, "{dir}");
  text = ReplaceAll(std::move(text), port, "{port}");
  return std::regex_replace(text, std::regex(" in [0-9]+\\.[0-9] s"), " in {t} s");
}

std::string Describe(const ProgramRun& run) {
  return "exit " + std::to_string(run.status) + (run.timed_out ? " (timed out)" : "") +
         "\n--- stdout\n" + run.out.substr(0, 3000) + "\n--- stderr\n" + run.err;
}

// "{dir}", "{hex}", "{eep}" in an argument: the side's folder and the avr-gcc fixture's files.
std::string Expand(std::string arg, const fs::path& dir) {
  arg = ReplaceAll(std::move(arg), "{hex}", (kAvrFixtures / "blinker.hex").string());
  arg = ReplaceAll(std::move(arg), "{eep}", (kAvrFixtures / "blinker.eep.hex").string());
  return ReplaceAll(std::move(arg), "{dir}", dir.string());
}

// One side: a folder with the simulator's memories, the simulator, and the program run once.
struct Side {
  fs::path dir;
  std::optional<SimProcess> sim;
  std::string port;
  ProgramRun run;

  void Start(const fs::path& folder, std::vector<std::string> simArgs,
             const std::optional<std::string>& link) {
    dir = folder;
    fs::create_directories(dir / "state");
    simArgs.insert(simArgs.end(), {"--state", (dir / "state").string()});
    if (link) simArgs.insert(simArgs.end(), {"--link", *link});
    sim.emplace(simArgs);
    if (sim->DevicePath().empty()) throw std::runtime_error("orovorirur-sim did not start");
  }
  // Ends the simulator, which saves the chip's memories in state/.
  std::string StateAfterStop(const char* file) {
    sim->Signal(SIGTERM);
    sim->WaitExit();
    return FileContents(dir / "state" / file);
  }
};

std::vector<std::string> Arguments(const std::string& port, const std::vector<std::string>& args,
                                   const fs::path& dir) {
  std::vector<std::string> all = {"--port", port};
  for (const auto& arg : args) all.push_back(Expand(arg, dir));
  return all;
}

ProgramRun RunLinux(const std::string& port, const std::vector<std::string>& args,
                    const fs::path& dir) {
  return ChildProgram(OROVORIRUR_CLI_PROGRAM, Arguments(port, args, dir)).Finish(60s);
}

ProgramRun RunWindows(const std::string& port, const std::vector<std::string>& args,
                      const fs::path& dir, std::vector<TimedSignal> signals = {}) {
  std::vector<std::string> all = {OROVORIRUR_CLI_EXE};
  for (auto& arg : Arguments(port, args, dir)) all.push_back(std::move(arg));
  return ChildProgram(OROVORIRUR_WINE_RUN, all).Finish(60s, std::move(signals));
}

struct ParityCase {
  const char* name;
  std::vector<std::string> sim_args;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> files;  // written into {dir} by the command
};
void PrintTo(const ParityCase& c, std::ostream* os) {
  *os << c.name;
}

class CliUnderWine : public ::testing::TestWithParam<ParityCase> {
 protected:
  void SetUp() override {
    if (!fs::exists(kAvrFixtures / "blinker.hex")) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
  }
  testing::TestFolder folder_{"orovorirur-wine"};
  WinePort port_;
};

TEST_P(CliUnderWine, EndsAsTheLinuxProgramDoes) {
  const ParityCase& c = GetParam();
  Side linux_side, windows_side;
  linux_side.Start(folder_ / "linux", c.sim_args, std::nullopt);
  windows_side.Start(folder_ / "windows", c.sim_args, port_.Link());
  const ProgramRun linux_run = RunLinux(linux_side.sim->DevicePath(), c.args, linux_side.dir);
  const ProgramRun windows_run = RunWindows(port_.Name(), c.args, windows_side.dir);

  ASSERT_FALSE(windows_run.timed_out) << Describe(windows_run);
  EXPECT_EQ(linux_run.status, c.status) << Describe(linux_run);
  EXPECT_EQ(windows_run.status, c.status) << Describe(windows_run);
  const std::string linux_dir = linux_side.dir.string(), windows_dir = windows_side.dir.string();
  EXPECT_EQ(Normalized(windows_run.out, port_.Name(), windows_dir),
            Normalized(linux_run.out, linux_side.sim->DevicePath(), linux_dir));
  EXPECT_EQ(Normalized(windows_run.err, port_.Name(), windows_dir),
            Normalized(linux_run.err, linux_side.sim->DevicePath(), linux_dir));
  for (const std::string& file : c.files) {
    const std::string written = FileContents(windows_side.dir / file);
    EXPECT_FALSE(written.empty()) << file;
    EXPECT_EQ(written, FileContents(linux_side.dir / file)) << file;
  }
  for (const char* memory : {"flash.bin", "eeprom.bin", "fuses.txt", "24cxx.bin"}) {
    EXPECT_EQ(windows_side.StateAfterStop(memory), linux_side.StateAfterStop(memory)) << memory;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliUnderWine,
    ::testing::Values(
        ParityCase{"Info", {}, {"info"}, 0, {}},
        ParityCase{"WriteFlash", {}, {"write-flash", "{hex}"}, 0, {}},
        ParityCase{"ReadFlashToHex", {}, {"read-flash", "-o", "{dir}/flash.hex"}, 0, {"flash.hex"}},
        ParityCase{"ReadFlashListing", {}, {"read-flash"}, 0, {}},
        ParityCase{"VerifyMismatch", {}, {"verify-flash", "{hex}"}, 5, {}},
        ParityCase{"EraseAnsweredNo", {}, {"erase"}, 7, {}},
        ParityCase{"Erase", {}, {"--yes", "erase"}, 0, {}},
        ParityCase{"ReadFuses", {}, {"read-fuses"}, 0, {}},
        ParityCase{"WriteFuses", {}, {"write-fuses", "--low", "0xE4", "--high", "0xD9"}, 0, {}},
        ParityCase{"WriteEeprom", {}, {"write-eeprom", "{eep}"}, 0, {}},
        ParityCase{"ReadEeprom", {}, {"read-eeprom", "-o", "{dir}/eeprom.eep"}, 0, {"eeprom.eep"}},
        ParityCase{
            "WriteAll",
            {},
            {"write-all", "{hex}", "{eep}", "--low", "0xE4", "--high", "0xD9", "--lock", "0xFF"},
            0,
            {}},
        ParityCase{"ReadAll",
                   {},
                   {"read-all", "--flash-out", "{dir}/f.bin", "--eeprom-out", "{dir}/e.hex"},
                   0,
                   {"f.bin", "e.hex"}},
        ParityCase{
            "SerialEeprom", {}, {"--chip", "24C16", "read", "-o", "{dir}/c.bin"}, 0, {"c.bin"}},
        ParityCase{"ProgrammerSilent", {"--unanswered", "S"}, {"info"}, 4, {}},
        ParityCase{"OtherSignature", {"--signature", "1E,93,08"}, {"info"}, 4, {}},
        ParityCase{"WordPathFlash", {"--no-block-support"}, {"write-flash", "{hex}"}, 0, {}},
        ParityCase{"Usage", {}, {"write-flash"}, 2, {}}));

class CliUnderWineOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kAvrFixtures / "blinker.hex")) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
  }
  testing::TestFolder folder_{"orovorirur-wine"};
  WinePort port_;
};

TEST_F(CliUnderWineOnly, APortThatIsNotThereExitsThreeWithTheReason) {
  const ProgramRun run = RunWindows("COM29", {"info"}, folder_.Path());
  EXPECT_EQ(run.status, 3) << Describe(run);
  EXPECT_NE(run.err.find("Port not Opened"), std::string::npos) << Describe(run);
  EXPECT_NE(run.err.find("COM29: "), std::string::npos) << Describe(run);
  EXPECT_NE(run.err.find("(no such port"), std::string::npos) << Describe(run);
}

// Ctrl+C reaches the program as the console's control event: the write stops at its next
// transaction, the programmer leaves programming mode and the summary says how far it got.
TEST_F(CliUnderWineOnly, CtrlCStopsTheWriteCleanly) {
  Side side;
  side.Start(folder_ / "windows", {"--realtime", "--no-block-support"}, port_.Link());
  // A full flash on the word path: long enough to be stopped midway.
  std::vector<std::uint8_t> pattern(8192);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 7);
  const std::string hex = testing::IntelHex(pattern, 0);
  std::ofstream(side.dir / "full.hex", std::ios::binary) << hex;
  const ProgramRun run =
      RunWindows(port_.Name(), {"write-flash", "{dir}/full.hex"}, side.dir, {{1500ms, SIGINT}});
  EXPECT_EQ(run.status, 130) << Describe(run);
  EXPECT_NE(run.out.find("Live_ok"), std::string::npos) << "programming mode left\n"
                                                        << Describe(run);
  EXPECT_NE(run.err.find("write stopped at 0x"), std::string::npos) << Describe(run);
}

// A folder whose name is outside the user's code page, and a file there that exists already.
TEST_F(CliUnderWineOnly, SavesIntoAFolderWithANonAsciiName) {
  Side side;
  side.Start(folder_ / "windows", {}, port_.Link());
  const fs::path folder = side.dir / fs::path(u8"Прошивки");
  fs::create_directories(folder);
  const std::string file = (folder / "flash.bin").string();
  const ProgramRun first = RunWindows(port_.Name(), {"read-flash", "-o", file}, side.dir);
  ASSERT_EQ(first.status, 0) << Describe(first);
  EXPECT_EQ(FileContents(file), std::string(8192, '\xFF'));

  const ProgramRun refused = RunWindows(port_.Name(), {"read-flash", "-o", file}, side.dir);
  EXPECT_EQ(refused.status, 7) << Describe(refused);
  EXPECT_NE(refused.err.find("exists and would not be replaced"), std::string::npos)
      << Describe(refused);

  const ProgramRun replaced =
      RunWindows(port_.Name(), {"--yes", "read-flash", "-o", file}, side.dir);
  EXPECT_EQ(replaced.status, 0) << Describe(replaced);
  EXPECT_EQ(FileContents(file), std::string(8192, '\xFF'));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"flash.bin"}) << "no temporary file left";
}

}  // namespace
}  // namespace orovorirur
