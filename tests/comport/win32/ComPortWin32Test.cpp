// The Windows serial binding: port names, the device-control block, why an open failed, and the
// real TComPort against orovorirur-sim through a COM port (OROVORIRUR_TEST_COM_PORT names it; the
// Windows test run maps it to the simulator's pseudo-terminal in its wine prefix).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comport/ComPort.h"
#include "comport/OpenFailure.h"
#include "comport/PortNames.h"
#include "comport/win32/Dcb.h"
#include "eventloop/RealTimeEventLoop.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;

TEST(PortNames, ComTenAndAboveGoThroughTheDeviceNamespace) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"COM1", "COM1"},
                                                                  {"COM9", "COM9"},
                                                                  {"COM10", "\\\\.\\COM10"},
                                                                  {"com12", "\\\\.\\com12"},
                                                                  {"COM256", "\\\\.\\COM256"},
                                                                  {"\\\\.\\COM3", "\\\\.\\COM3"},
                                                                  {"COMX", "COMX"},
                                                                  {"COM1X", "COM1X"}};
  for (const auto& [name, path] : cases) EXPECT_EQ(DevicePathForPortName(name), path) << name;
}

std::vector<std::uint8_t> Bytes(const DCB& dcb) {
  std::vector<std::uint8_t> bytes(sizeof dcb);
  std::memcpy(bytes.data(), &dcb, sizeof dcb);
  return bytes;
}

struct DcbCase {
  TComProp settings;
  std::uint32_t rate;
  std::uint8_t size, parity, stop;
};

TEST(Dcb, TwentyEightBytesWithOnlyRateBinaryModeSizeParityAndStopBits) {
  const std::vector<DcbCase> cases = {
      {{br115200, bs8, ptNONE, sb1BITS}, 115200, 8, 0, 0},
      {{br9600, bs7, ptEVEN, sb2BITS}, 9600, 7, 2, 2},
      {{br110, bs5, ptSPACE, sb1HALFBITS}, 110, 5, 4, 1},
  };
  for (const DcbCase& c : cases) {
    const std::vector<std::uint8_t> bytes = Bytes(BuildDcb(c.settings));
    ASSERT_EQ(bytes.size(), 28u);
    std::vector<std::uint8_t> expected(28, 0);
    expected[0] = 28;  // DCBlength
    for (int i = 0; i < 4; ++i) expected[4 + i] = static_cast<std::uint8_t>(c.rate >> (8 * i));
    expected[8] = 1;  // the flags word: binary mode, everything else off
    expected[18] = c.size;
    expected[19] = c.parity;
    expected[20] = c.stop;
    EXPECT_EQ(bytes, expected) << c.rate;
  }
}

TEST(OpenFailure, BusyAndMissingPortsSayWhatToDo) {
  const std::string busy = DescribeOpenFailure("COM4", ERROR_ACCESS_DENIED);
  EXPECT_EQ(busy.rfind("COM4: ", 0), 0u) << busy;
  EXPECT_NE(busy.find("another program holds the port"), std::string::npos) << busy;
  const std::string missing = DescribeOpenFailure("COM4", ERROR_FILE_NOT_FOUND);
  EXPECT_NE(missing.find("no such port"), std::string::npos) << missing;
  // The system's own reason stands between the name and the hint.
  EXPECT_GT(missing.find(" (no such port"), std::string("COM4: ").size()) << missing;
}

class ComPortWin32Test : public ::testing::Test {
 protected:
  ComPortWin32Test() : port(loop) {
    port.ComProp.BaudRate = br115200;
    port.ComProp.ByteSize = bs8;
    port.OnReadPacket = [this](const void* data, std::int32_t size, std::uint32_t) {
      packets.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
  }
  std::string Received() const {
    std::string all;
    for (const auto& p : packets) all += p;
    return all;
  }
  // Pumps until `count` bytes arrived or `timeout` passed.
  void PumpUntilReceived(std::size_t count, std::chrono::milliseconds timeout = 5s) {
    auto wake = loop.CreateTimer(10ms, [] {});
    wake->SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Received().size() < count && std::chrono::steady_clock::now() < deadline) {
      loop.ProcessEvents();
    }
  }
  // The COM port the simulated programmer answers on, or empty (the test is skipped).
  static std::string SimPort() {
    const char* name = std::getenv("OROVORIRUR_TEST_COM_PORT");
    return name ? name : "";
  }
  void OpenSimPort() {
    port.SetPortName(SimPort());
    ASSERT_TRUE(port.Connected()) << port.LastOpenError();
    ASSERT_TRUE(port.SetQueueSizes()) << port.LastFault();
    port.SetReaderActive(true);
  }

  RealTimeEventLoop loop;
  TComPort port;
  std::vector<std::string> packets;
};

TEST_F(ComPortWin32Test, APortThatDoesNotExistStaysClosedWithTheSystemsReason) {
  port.SetPortName("COM98");
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(port.LastOpenError().empty());
  port.SetReaderActive(true);  // no reader: nothing happens
  EXPECT_FALSE(port.SendText("S"));
}

TEST_F(ComPortWin32Test, AFileIsNotAPort) {
  testing::TestFolder folder;
  const auto file = folder.Write("not-a-port.txt", "x");
  port.SetPortName(file.string());
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), ERROR_BAD_DEVICE);
}

TEST_F(ComPortWin32Test, TheProgrammerAnswersThroughThePort) {
  if (SimPort().empty()) GTEST_SKIP() << "no simulated programmer (OROVORIRUR_TEST_COM_PORT)";
  OpenSimPort();
  EXPECT_TRUE(port.SendText("S"));
  PumpUntilReceived(7);
  EXPECT_EQ(Received(), "AVR ISP");
  EXPECT_EQ(port.LastFault(), "");
}

TEST_F(ComPortWin32Test, ABlockArrivesInOrderInPacketsOfAtMostInBufSize) {
  if (SimPort().empty()) GTEST_SKIP() << "no simulated programmer (OROVORIRUR_TEST_COM_PORT)";
  port.SetInBufSize(64);
  OpenSimPort();
  // Programming mode, word address 0, then one 256-byte block of flash.
  ASSERT_TRUE(port.SendText("P"));
  PumpUntilReceived(1);
  ASSERT_TRUE(port.SendText(std::string("A\x00\x00", 3)));
  PumpUntilReceived(2);
  ASSERT_EQ(Received(), "\r\r");
  packets.clear();
  ASSERT_TRUE(
      port.SendText(std::string("g\x01\x00"
                                "F",
                                4)));
  PumpUntilReceived(256);
  EXPECT_EQ(Received(), std::string(256, '\xFF'));  // an erased flash
  EXPECT_GE(packets.size(), 4u);
  for (const auto& p : packets) EXPECT_LE(p.size(), 64u);
  ASSERT_TRUE(port.SendText("L"));
  PumpUntilReceived(257);
}

TEST_F(ComPortWin32Test, NothingIsDeliveredAfterCloseAndAReopenedPortReadsAgain) {
  if (SimPort().empty()) GTEST_SKIP() << "no simulated programmer (OROVORIRUR_TEST_COM_PORT)";
  OpenSimPort();
  ASSERT_TRUE(port.SendText("S"));
  port.Close();
  EXPECT_FALSE(port.Connected());
  auto pause = loop.CreateTimer(100ms, [] {});
  pause->SetEnabled(true);
  loop.ProcessEvents();  // the reply had the time to arrive, and goes nowhere
  EXPECT_TRUE(packets.empty());

  port.Close();  // closing a closed port does nothing
  OpenSimPort();
  ASSERT_TRUE(port.SendText("S"));
  PumpUntilReceived(7);
  EXPECT_EQ(Received(), "AVR ISP");
}

}  // namespace
}  // namespace orovorirur
