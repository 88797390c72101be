#pragma once
// orovorirur-cli as a user runs it against orovorirur-sim on a pseudo-terminal: a folder per test
// whose state/ holds the simulator's memories, the simulator started and ended, and the program
// run with "{sim}", "{dir}", "{hex}" and "{eep}" in its arguments standing for the device, the
// test's folder and the avr-gcc fixture's flash and EEPROM files.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/MemoryImages.h"
#include "sim/SimProcess.h"
#include "support/AvrFixtures.h"
#include "support/TestFolder.h"

namespace orovorirur::cli::testing {

using orovorirur::testing::kAvrFixtures;

// False where avr-gcc was missing and the fixture was not built.
inline bool HaveAvrFixtures() {
  return std::filesystem::exists(kAvrFixtures / "blinker.hex") &&
         std::filesystem::exists(kAvrFixtures / "blinker.eep.hex");
}

// The fixture program at its addresses, erased flash elsewhere.
inline std::string FixtureFlash() {
  return FlashHolding(FileContents(kAvrFixtures / "blinker.flash.bin"));
}

// The fixture's EEPROM data from address 0, then erased bytes.
inline std::string FixtureEeprom() {
  std::string bytes = FileContents(kAvrFixtures / "blinker.eeprom.bin");
  bytes.resize(kEepromSize, '\xFF');
  return bytes;
}

// The simulator's fuse state file holding these bytes.
inline std::string Fuses(const char* low, const char* high, const char* lock) {
  return std::string("lfuse=") + low + "\nhfuse=" + high + "\nlock=" + lock + "\n";
}
// The bytes an ATmega8 is shipped with.
inline const std::string kFactoryFuses = Fuses("0xE1", "0xD9", "0xFF");

inline bool Has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// Every `name` in `text` replaced by `value`.
inline std::string ReplaceAll(std::string text, const std::string& name, const std::string& value) {
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
    text.replace(at, name.size(), value);
  return text;
}

// "{hex}" and "{eep}" stand for the fixture's flash and EEPROM files.
inline std::string ExpandFixtures(std::string arg) {
  arg = ReplaceAll(std::move(arg), "{hex}", (kAvrFixtures / "blinker.hex").string());
  return ReplaceAll(std::move(arg), "{eep}", (kAvrFixtures / "blinker.eep.hex").string());
}

// A run for a failure message: its exit, stdout (cut short) and stderr.
inline std::string Describe(const CliRun& run) {
  return "exit " + std::to_string(run.status) + (run.timed_out ? " (timed out)" : "") +
         "\n--- stdout\n" + run.out.substr(0, 3000) + "\n--- stderr\n" + run.err;
}

// A command that ends early: the simulator's options, the command's arguments, its exit status
// and texts its stderr holds ("{dir}" and the like stand as in the arguments).
struct FailureCase {
  const char* name;
  std::vector<std::string> sim_args;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> stderr_has;
};
inline void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class CliSimTest : public ::testing::Test {
 protected:
  CliSimTest() { std::filesystem::create_directories(dir_ / "state"); }

  // Starts the simulated programmer with its memories in dir_/state.
  void StartSim(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--state", (dir_ / "state").string()});
    sim_.emplace(args);
    ASSERT_FALSE(sim_->DevicePath().empty()) << "orovorirur-sim did not start";
  }
  // Ends the simulator, which saves its memories.
  void StopSim() {
    sim_->Signal(SIGTERM);
    EXPECT_EQ(sim_->WaitExit(), 0);
  }
  // One of the simulator's state files ("flash.bin", "eeprom.bin", "fuses.txt", "24cxx.bin").
  std::string State(const char* file) const { return FileContents(dir_ / "state" / file); }
  // Something else is on the chip before the command: flash 0x11s, EEPROM 0x22s, factory fuses.
  void PutOldContentsOnTheChip() {
    WriteFile(dir_ / "state" / "flash.bin", std::string(kFlashSize, '\x11'));
    WriteFile(dir_ / "state" / "eeprom.bin", std::string(kEepromSize, '\x22'));
    WriteFile(dir_ / "state" / "fuses.txt", kFactoryFuses);
  }
  // The chip holds what PutOldContentsOnTheChip put there (the simulator has stopped).
  void ExpectOldContents() const {
    EXPECT_EQ(State("flash.bin"), std::string(kFlashSize, '\x11'));
    EXPECT_EQ(State("eeprom.bin"), std::string(kEepromSize, '\x22'));
    EXPECT_EQ(State("fuses.txt"), kFactoryFuses);
  }
  std::string StopSimAndRead(const char* file) {
    StopSim();
    return State(file);
  }

  std::string Expand(std::string arg) const {
    arg = ReplaceAll(std::move(arg), "{sim}", sim_ ? sim_->DevicePath() : std::string());
    return ExpandFixtures(ReplaceAll(std::move(arg), "{dir}", dir_.string()));
  }
  // Runs the program; `--port {sim}` first unless the arguments name a port.
  CliRun Cli(const std::vector<std::string>& args) {
    std::vector<std::string> expanded;
    if (std::find(args.begin(), args.end(), "--port") == args.end()) {
      expanded = {"--port", Expand("{sim}")};
    }
    for (const auto& arg : args) expanded.push_back(Expand(arg));
    CliRun run = RunCli(expanded);
    EXPECT_FALSE(run.timed_out) << Describe(run);
    return run;
  }
  // Runs `c` against a simulator started for it and checks its exit status and words.
  CliRun RunFailure(const FailureCase& c) {
    StartSim(c.sim_args);
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << Describe(run);
    for (const std::string& text : c.stderr_has) {
      EXPECT_TRUE(Has(run.err, Expand(text))) << text << "\n" << Describe(run);
    }
    return run;
  }

  ::orovorirur::testing::TestFolder folder_{"orovorirur-cli"};
  const std::filesystem::path dir_ = folder_.Path();
  std::optional<sim::testing::SimProcess> sim_;  // ends before its folder is removed
};

}  // namespace orovorirur::cli::testing
