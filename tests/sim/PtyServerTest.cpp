// orovorirur-sim on a pseudo-terminal, reached through the program's own TComPort.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PtyClient.h"
#include "SimProcess.h"
#include "protocol/Commands.h"
#include "support/FileContents.h"
#include "support/TestFolder.h"

namespace orovorirur::sim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using isp::AddressCommand;
using isp::Bytes;
using testing::PtyClient;
using testing::SimProcess;

using orovorirur::testing::FileContents;

TEST(PtyServer, SurvivesFiftyOpensAndClosesWithACommandEachTime) {
  SimProcess sim({});
  ASSERT_FALSE(sim.DevicePath().empty());
  PtyClient client;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(client.Open(sim.DevicePath())) << i << ": " << client.port.LastOpenError();
    // Every other session writes an EEPROM byte the next one reads back.
    if (i % 2 == 0) {
      ASSERT_EQ(client.Exchange(AddressCommand(i) + Bytes({'D', static_cast<std::uint8_t>(i)}), 2),
                "\r\r")
          << i;
    } else {
      ASSERT_EQ(client.Exchange(AddressCommand(i - 1) + "d", 2),
                "\r" + Bytes({static_cast<std::uint8_t>(i - 1)}))
          << i;
    }
    client.Close();
  }
  ASSERT_TRUE(client.Open(sim.DevicePath()));
  EXPECT_EQ(client.Exchange("S", 7), "AVR ISP");
  client.Close();
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.WaitExit(), 0);
}

TEST(PtyServer, AClientThatLeavesMidCommandDoesNotConfuseTheNext) {
  SimProcess sim({"--report-clients"});
  PtyClient client;
  ASSERT_TRUE(client.Open(sim.DevicePath()));
  ASSERT_TRUE(client.port.SendText(Bytes({'A', 0x01})));
  client.Close();
  // The server took the two bytes and saw the client go before the next one comes.
  ASSERT_TRUE(sim.WaitForLine("client left after 2 bytes", 10s));
  ASSERT_TRUE(client.Open(sim.DevicePath()));
  EXPECT_EQ(client.Exchange("S", 7), "AVR ISP");
}

TEST(PtyServer, RealTimePacingAndByteWiseRepliesKeepTheBytes) {
  SimProcess sim({"--realtime", "--chunk-size", "1"});
  PtyClient client;
  ASSERT_TRUE(client.Open(sim.DevicePath()));
  EXPECT_EQ(client.Exchange("S", 7), "AVR ISP");
  const std::string data(64, '\x5A');
  EXPECT_EQ(client.Exchange(AddressCommand(0) + "B" + Bytes({0, 64}) + "F" + data, 2), "\r\r");
  EXPECT_EQ(client.Exchange(AddressCommand(0) + "g" + Bytes({0, 64}) + "F", 65), "\r" + data);
}

TEST(PtyServer, StateIsSavedOnExitAndOnSigusr1AndLoadedAtStart) {
  orovorirur::testing::TestFolder dir("orovorirur-sim-state");
  const fs::path state = dir.Path() / "state";
  {
    SimProcess sim({"--state", state.string(), "--24c", "02"});
    PtyClient client;
    ASSERT_TRUE(client.Open(sim.DevicePath()));
    ASSERT_EQ(client.Exchange(AddressCommand(0x10) + Bytes({'c', 0x11, 'C', 0x22}) +
                                  isp::PageWriteCommand(0x00, 0x10),
                              5),
              "\r\r\r" + Bytes({0x10, '\r'}));
    ASSERT_EQ(client.Exchange(AddressCommand(0x1FF) + Bytes({'D', 0x33}), 2), "\r\r");
    ASSERT_EQ(client.Exchange(AddressCommand(0xFF) + Bytes({'i', 0x44}), 2), "\r\r");
    ASSERT_EQ(client.Exchange(isp::WriteConfigCommand(isp::kWriteFuseHighOp, 0xC9) +
                                  isp::WriteConfigCommand(isp::kWriteLockOp, 0xFC),
                              4),
              Bytes({0x00, '\r', 0x00, '\r'}));
    client.Close();

    sim.Signal(SIGUSR1);
    ASSERT_TRUE(client.PumpUntil([&] { return fs::exists(state / "fuses.txt"); }));
    EXPECT_TRUE(sim.Running());
    sim.Signal(SIGTERM);
    ASSERT_EQ(sim.WaitExit(), 0);
  }
  const std::string flash = FileContents(state / "flash.bin");
  ASSERT_EQ(flash.size(), 8192u);
  EXPECT_EQ(flash.substr(0x20, 3), Bytes({0x11, 0x22, 0xFF}));
  const std::string eeprom = FileContents(state / "eeprom.bin");
  ASSERT_EQ(eeprom.size(), 512u);
  EXPECT_EQ(eeprom[0x1FF], '\x33');
  const std::string serial_eeprom = FileContents(state / "24cxx.bin");
  ASSERT_EQ(serial_eeprom.size(), 256u);
  EXPECT_EQ(serial_eeprom[0xFF], '\x44');
  EXPECT_EQ(FileContents(state / "fuses.txt"), "lfuse=0xE1\nhfuse=0xC9\nlock=0xFC\n");
  for (const auto& entry : fs::directory_iterator(state)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }

  SimProcess again({"--state", state.string(), "--24c", "02"});
  PtyClient client;
  ASSERT_TRUE(client.Open(again.DevicePath()));
  EXPECT_EQ(client.Exchange(AddressCommand(0x10) + "R", 3), "\r" + Bytes({0x22, 0x11}));
  EXPECT_EQ(client.Exchange(AddressCommand(0x1FF) + "d", 2), "\r\x33");
  EXPECT_EQ(client.Exchange(AddressCommand(0xFF) + "I", 3), "\r\r\x44");
  EXPECT_EQ(client.Exchange(std::string(isp::kReadFuseHigh) + std::string(isp::kReadLock), 4),
            Bytes({0xC9, '\r', 0xFC, '\r'}));
}

class PtyServerEnd : public ::testing::TestWithParam<int> {};

TEST_P(PtyServerEnd, SignalEndsItCleanlyAndTakesTheLinkAlong) {
  orovorirur::testing::TestFolder dir("orovorirur-sim-link");
  const fs::path link = dir.Path() / "ttyISP";
  fs::create_symlink("/dev/nonexistent-stale-device", link);  // left by a killed run
  SimProcess sim({"--link", link.string()});
  ASSERT_FALSE(sim.DevicePath().empty());
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), sim.DevicePath());
  PtyClient client;
  ASSERT_TRUE(client.Open(link.string()));
  EXPECT_EQ(client.Exchange("S", 7), "AVR ISP");
  client.Close();
  sim.Signal(GetParam());
  EXPECT_EQ(sim.WaitExit(), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

INSTANTIATE_TEST_SUITE_P(Signals, PtyServerEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                           return info.param == SIGTERM ? "Sigterm" : "Sigint";
                         });

TEST(PtyServer, LinkOverSomethingElseIsRefused) {
  orovorirur::testing::TestFolder dir("orovorirur-sim-link");
  const fs::path file = dir.Path() / "precious";
  std::ofstream(file) << "keep me";
  SimProcess sim({"--link", file.string()});
  EXPECT_EQ(sim.DevicePath(), "");
  EXPECT_EQ(sim.WaitExit(), 1);
  EXPECT_EQ(FileContents(file), "keep me");
}

TEST(PtyServer, HangUpClosesTheLineAndEndsTheServer) {
  SimProcess sim({"--hang-up-after", "1"});
  PtyClient client;
  ASSERT_TRUE(client.Open(sim.DevicePath()));
  EXPECT_TRUE(client.port.SendText("S"));
  EXPECT_EQ(sim.WaitExit(), 0);
  EXPECT_TRUE(client.PumpUntil([&] { return client.port.HungUp(); }));
}

TEST(PtyServer, BadCommandLineEndsAtOnceWithAnError) {
  for (const auto& args : {std::vector<std::string>{"--24c", "32"},
                           {"--surplus", "XYZ"},
                           {"--no-such-option"},
                           {"--stuck-flash-cell", "0x100=0x1FF"}}) {
    SimProcess sim(args);
    EXPECT_EQ(sim.DevicePath(), "") << args[0];
    EXPECT_NE(sim.WaitExit(), 0) << args[0];
  }
}

}  // namespace
}  // namespace orovorirur::sim
