#include "comport/ComPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "comport/PortNames.h"
#include "eventloop/RealTimeEventLoop.h"
#include "support/PtyPair.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::PtyPair;

struct Packet {
  std::string bytes;
};

class ComPortTest : public ::testing::Test {
 protected:
  ComPortTest() : port(loop) {
    port.ComProp.BaudRate = br115200;
    port.ComProp.ByteSize = bs8;
    port.OnReadPacket = [this](const void* data, std::int32_t size, std::uint32_t) {
      packets.push_back(
          {std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))});
    };
  }
  std::string Received() const {
    std::string all;
    for (const auto& p : packets) all += p.bytes;
    return all;
  }
  // Pumps until `count` bytes arrived or `timeout` passed.
  void PumpUntilReceived(std::size_t count, std::chrono::milliseconds timeout = 2s) {
    auto wake = loop.CreateTimer(10ms, [] {});
    wake->SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Received().size() < count && std::chrono::steady_clock::now() < deadline) {
      loop.ProcessEvents();
    }
  }

  RealTimeEventLoop loop;
  PtyPair pty;
  TComPort port;
  std::vector<Packet> packets;
};

TEST(DevicePath, ComNamesMapToTtySAndPathsStayAsGiven) {
  EXPECT_EQ(DevicePathForPortName("COM1"), "/dev/ttyS0");
  EXPECT_EQ(DevicePathForPortName("COM12"), "/dev/ttyS11");
  EXPECT_EQ(DevicePathForPortName("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathForPortName("COM0"), "COM0");
  EXPECT_EQ(DevicePathForPortName("COMX"), "COMX");
}

TEST_F(ComPortTest, OpenFailureLeavesThePortClosedWithTheOsReason) {
  port.SetPortName("/dev/does-not-exist-orovorirur");
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), ENOENT);
  EXPECT_FALSE(port.LastOpenError().empty());
  port.SetReaderActive(true);  // no reader: nothing happens
  EXPECT_FALSE(port.SendText("S"));
}

TEST_F(ComPortTest, ARegularFileIsNotAPort) {
  const auto path = std::filesystem::temp_directory_path() / "orovorirur-not-a-tty";
  std::ofstream(path) << "x";
  port.SetPortName(path.string());
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), ENOTTY);
  std::filesystem::remove(path);
}

TEST_F(ComPortTest, BurstArrivesInOrderInPacketsOfAtMostInBufSize) {
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  port.SetReaderActive(true);
  std::string burst;
  for (int i = 0; i < 300; ++i) burst.push_back(static_cast<char>(i & 0xFF));
  pty.Write(burst);
  PumpUntilReceived(300);
  EXPECT_EQ(Received(), burst);
  EXPECT_GE(packets.size(), 3u);
  for (const auto& p : packets) EXPECT_LE(p.bytes.size(), 128u);
}

TEST_F(ComPortTest, AChunkStaysIntactUntilTakenWhileMoreArrives) {
  pty.WatchSlave();
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  const std::string first(128, 'a');
  const std::string second(128, 'b');
  pty.Write(first);
  ASSERT_TRUE(pty.AwaitUnread(128));
  port.SetReaderActive(true);
  // Read and handed over; the main thread has not taken it.
  ASSERT_TRUE(pty.AwaitUnread(0));
  pty.Write(second);
  ASSERT_TRUE(pty.AwaitUnread(128));
  // The reader has more to read; a reader that would read into the chunk not yet taken has the
  // time to.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(pty.Unread(), 128u) << "the buffer must not be read into before it is taken";
  PumpUntilReceived(256);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].bytes, first) << "the buffer must not be read into before it is taken";
  EXPECT_EQ(packets[1].bytes, second);
}

TEST_F(ComPortTest, InBufSizeIsSetOnlyWhileClosedAndNonZero) {
  port.SetInBufSize(0);
  EXPECT_EQ(port.InBufSize(), 128u);
  port.SetInBufSize(64);
  EXPECT_EQ(port.InBufSize(), 64u);
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  port.SetInBufSize(32);
  EXPECT_EQ(port.InBufSize(), 64u);
  port.SetReaderActive(true);
  pty.Write(std::string(200, 'x'));
  PumpUntilReceived(200);
  EXPECT_EQ(Received().size(), 200u);
  for (const auto& p : packets) EXPECT_LE(p.bytes.size(), 64u);
}

TEST_F(ComPortTest, WrittenBytesReachTheDeviceUnchanged) {
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  const std::string command("\x2E\x4C\x00\x0D\x0A\xFF", 6);
  EXPECT_TRUE(port.SendText(command));
  EXPECT_TRUE(port.SendText(""));
  EXPECT_EQ(pty.Read(command.size()), command);
}

TEST_F(ComPortTest, NothingIsDeliveredAfterClose) {
  port.SetPortName(pty.SlavePath());
  port.SetReaderActive(true);
  pty.Write("late");
  std::this_thread::sleep_for(50ms);  // the reader is now blocked handing the chunk over
  port.Close();
  EXPECT_FALSE(port.Connected());
  for (int i = 0; i < 5; ++i) {
    loop.Post([] {});
    loop.ProcessEvents();
  }
  EXPECT_TRUE(packets.empty());
}

TEST_F(ComPortTest, APausedReaderDeliversNothingUntilResumed) {
  port.SetPortName(pty.SlavePath());
  pty.Write("abc");
  std::this_thread::sleep_for(30ms);
  loop.Post([] {});
  loop.ProcessEvents();
  EXPECT_TRUE(packets.empty());
  port.SetReaderActive(true);
  PumpUntilReceived(3);
  EXPECT_EQ(Received(), "abc");
}

TEST_F(ComPortTest, ASecondOpenOfTheSameDeviceFailsAsBusy) {
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  TComPort second(loop);
  second.SetPortName(pty.SlavePath());
  EXPECT_FALSE(second.Connected());
  EXPECT_EQ(second.LastOpenErrorCode(), EBUSY);
  port.Close();
  second.Open();
  EXPECT_TRUE(second.Connected()) << "closing releases the device";
}

// A program that takes no lock (a terminal program opening the device) is kept out while the
// port is open, and let in once it is closed. Checked as an unprivileged user: the exclusive
// mode does not bind root.
TEST_F(ComPortTest, WhileOpenTheDeviceIsKeptFromProgramsThatTakeNoLock) {
  ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0666), 0);
  const auto open_as_nobody = [this] {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
      const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      ::_exit(fd >= 0 ? 0 : (errno == EBUSY ? 1 : 2));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  EXPECT_EQ(open_as_nobody(), 1) << "kept out with EBUSY";
  port.Close();
  EXPECT_EQ(open_as_nobody(), 0) << "let in once the port is closed";
}

TEST_F(ComPortTest, CloseThenOpenGivesAFreshReader) {
  port.SetPortName(pty.SlavePath());
  port.Close();
  port.Close();  // closing a closed port does nothing
  port.Open();
  ASSERT_TRUE(port.Connected());
  port.SetReaderActive(true);
  pty.Write("again");
  PumpUntilReceived(5);
  EXPECT_EQ(Received(), "again");
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

TEST_F(ComPortTest, FarSideHangingUpEndsTheReaderWithoutABusyLoop) {
  port.SetPortName(pty.SlavePath());
  port.SetReaderActive(true);
  pty.Write("x");
  PumpUntilReceived(1);
  pty.CloseMaster();
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!port.HungUp() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(port.HungUp());
  const double cpu = ProcessCpuSeconds();
  std::this_thread::sleep_for(200ms);
  EXPECT_LT(ProcessCpuSeconds() - cpu, 0.1);
  EXPECT_TRUE(port.Connected()) << "the port stays open until the program closes it";
  port.Close();
}

}  // namespace
}  // namespace orovorirur
