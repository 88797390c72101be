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
#include <functional>

#include "comport/PortNames.h"
#include "eventloop/RealTimeEventLoop.h"
#include "support/PtyPair.h"
#include "support/ThreadStates.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::PtyPair;

struct Packet {
  std::string bytes;
};

// Who reads the device: the main thread, in the loop's pump (a loop that watches descriptors), or
// a reader thread (a loop that cannot).
enum class Reading { kMainLoop, kReaderThread };

// The real-time loop without its descriptor watches, as a loop that cannot watch is.
class LoopWithoutWatches final : public EventLoop {
 public:
  ~LoopWithoutWatches() override { Shutdown(); }
  void ProcessEvents() override { inner_.ProcessEvents(); }
  void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
  void Post(Task task) override { inner_.Post(std::move(task)); }
  void PostAfter(std::chrono::microseconds delay, Task task) override {
    inner_.PostAfter(delay, std::move(task));
  }
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override {
    return inner_.CreateTimer(interval, std::move(onTick));
  }

 private:
  RealTimeEventLoop inner_;
};

std::unique_ptr<EventLoop> MakeLoop(Reading reading) {
  if (reading == Reading::kMainLoop) return std::make_unique<RealTimeEventLoop>();
  return std::make_unique<LoopWithoutWatches>();
}

class ComPortTest : public ::testing::TestWithParam<Reading> {
 protected:
  ComPortTest() : loop_owner(MakeLoop(GetParam())), loop(*loop_owner), port(loop) {
    port.ComProp.BaudRate = br115200;
    port.ComProp.ByteSize = bs8;
    port.OnReadPacket = [this](const void* data, std::int32_t size, std::uint32_t) {
      packets.push_back(
          {std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))});
    };
  }
  bool ByReaderThread() const { return GetParam() == Reading::kReaderThread; }
  std::string Received() const {
    std::string all;
    for (const auto& p : packets) all += p.bytes;
    return all;
  }
  // Pumps until `done` or `timeout` passed; whether it is done.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 2s) {
    auto wake = loop.CreateTimer(10ms, [] {});
    wake->SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) loop.ProcessEvents();
    return done();
  }
  // Pumps until `count` bytes arrived or `timeout` passed.
  void PumpUntilReceived(std::size_t count, std::chrono::milliseconds timeout = 2s) {
    PumpUntil([&] { return Received().size() >= count; }, timeout);
  }
  // One pump with nothing else to do.
  void PumpOnce() {
    loop.Post([] {});
    loop.ProcessEvents();
  }

  std::unique_ptr<EventLoop> loop_owner;
  EventLoop& loop;
  PtyPair pty;
  TComPort port;
  std::vector<Packet> packets;
};

INSTANTIATE_TEST_SUITE_P(Readings, ComPortTest,
                         ::testing::Values(Reading::kMainLoop, Reading::kReaderThread),
                         [](const auto& info) {
                           return info.param == Reading::kMainLoop ? "MainLoop" : "ReaderThread";
                         });

TEST(DevicePath, ComNamesMapToTtySAndPathsStayAsGiven) {
  EXPECT_EQ(DevicePathForPortName("COM1"), "/dev/ttyS0");
  EXPECT_EQ(DevicePathForPortName("COM12"), "/dev/ttyS11");
  EXPECT_EQ(DevicePathForPortName("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathForPortName("COM0"), "COM0");
  EXPECT_EQ(DevicePathForPortName("COMX"), "COMX");
}

TEST_P(ComPortTest, OpenFailureLeavesThePortClosedWithTheOsReason) {
  port.SetPortName("/dev/does-not-exist-orovorirur");
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), ENOENT);
  EXPECT_FALSE(port.LastOpenError().empty());
  port.SetReaderActive(true);  // no reader: nothing happens
  EXPECT_FALSE(port.SendText("S"));
}

TEST_P(ComPortTest, ARegularFileIsNotAPort) {
  const auto path = std::filesystem::temp_directory_path() / "orovorirur-not-a-tty";
  std::ofstream(path) << "x";
  port.SetPortName(path.string());
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), ENOTTY);
  std::filesystem::remove(path);
}

TEST_P(ComPortTest, BurstArrivesInOrderInPacketsOfAtMostInBufSize) {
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

TEST_P(ComPortTest, AChunkStaysIntactUntilTakenWhileMoreArrives) {
  if (!ByReaderThread()) GTEST_SKIP() << "the main thread reads only when it takes the chunk";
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
  const auto others = testing::ThreadStates::SnapshotOnceAsleep();
  pty.Write(second);
  ASSERT_TRUE(pty.AwaitUnread(128));
  // The reader has woken for the second chunk and gone back to sleep: a reader that would read
  // into the chunk not yet taken has done so by now.
  ASSERT_TRUE(others.AwaitAllAsleepAfterAWake());
  EXPECT_EQ(pty.Unread(), 128u) << "the buffer must not be read into before it is taken";
  PumpUntilReceived(256);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].bytes, first) << "the buffer must not be read into before it is taken";
  EXPECT_EQ(packets[1].bytes, second);
}

// Read by the main thread: a pump reads one chunk of at most InBufSize and delivers it; the
// rest stays in the device for the next pump.
TEST_P(ComPortTest, EachPumpTakesOneChunkAndLeavesTheRestInTheDevice) {
  if (ByReaderThread()) GTEST_SKIP() << "a reader thread reads ahead of the pumps";
  pty.WatchSlave();
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  port.SetReaderActive(true);
  pty.Write(std::string(128, 'a') + std::string(72, 'b'));
  ASSERT_TRUE(pty.AwaitUnread(200));
  EXPECT_TRUE(packets.empty()) << "nothing is read outside a pump";
  loop.ProcessEvents();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].bytes, std::string(128, 'a'));
  EXPECT_EQ(pty.Unread(), 72u);
  loop.ProcessEvents();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1].bytes, std::string(72, 'b'));
}

TEST_P(ComPortTest, InBufSizeIsSetOnlyWhileClosedAndNonZero) {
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

TEST_P(ComPortTest, WrittenBytesReachTheDeviceUnchanged) {
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  const std::string command("\x2E\x4C\x00\x0D\x0A\xFF", 6);
  EXPECT_TRUE(port.SendText(command));
  EXPECT_TRUE(port.SendText(""));
  EXPECT_EQ(pty.Read(command.size()), command);
}

TEST_P(ComPortTest, NothingIsDeliveredAfterClose) {
  pty.WatchSlave();
  port.SetPortName(pty.SlavePath());
  pty.Write("late");
  ASSERT_TRUE(pty.AwaitUnread(4));
  port.SetReaderActive(true);
  // A reader thread has read it and waits to hand it over; the main loop has it ready to read.
  if (ByReaderThread()) {
    ASSERT_TRUE(pty.AwaitUnread(0));
  }
  port.Close();
  EXPECT_FALSE(port.Connected());
  for (int i = 0; i < 5; ++i) PumpOnce();
  EXPECT_TRUE(packets.empty());
}

// Closed by the handler of an earlier event in the same pump: the port's ready descriptor is
// not read, its chunk already read not handed over.
TEST_P(ComPortTest, APortClosedEarlierInThePumpDeliversNothing) {
  PtyPair other_pty;
  other_pty.WatchSlave();
  TComPort other(loop);
  other.OnReadPacket = [this](const void*, std::int32_t, std::uint32_t) { port.Close(); };
  other.SetPortName(other_pty.SlavePath());  // watched before the port
  pty.WatchSlave();
  port.SetPortName(pty.SlavePath());
  other_pty.Write("x");
  ASSERT_TRUE(other_pty.AwaitUnread(1));
  other.SetReaderActive(true);
  if (ByReaderThread()) {
    ASSERT_TRUE(other_pty.AwaitUnread(0));
    // Its reader has posted the chunk and sleeps again: the port's comes after it.
    testing::ThreadStates::SnapshotOnceAsleep();
  }
  pty.Write("late");
  ASSERT_TRUE(pty.AwaitUnread(4));
  port.SetReaderActive(true);
  if (ByReaderThread()) {
    ASSERT_TRUE(pty.AwaitUnread(0));
  }
  loop.ProcessEvents();
  EXPECT_FALSE(port.Connected());
  for (int i = 0; i < 5; ++i) PumpOnce();
  EXPECT_TRUE(packets.empty());
}

TEST_P(ComPortTest, APausedReaderDeliversNothingUntilResumed) {
  pty.WatchSlave();
  port.SetPortName(pty.SlavePath());
  pty.Write("abc");
  ASSERT_TRUE(pty.AwaitUnread(3));
  PumpOnce();
  EXPECT_TRUE(packets.empty());
  EXPECT_EQ(pty.Unread(), 3u) << "a paused port reads nothing off the device";
  port.SetReaderActive(true);
  PumpUntilReceived(3);
  EXPECT_EQ(Received(), "abc");
}

TEST_P(ComPortTest, ASecondOpenOfTheSameDeviceFailsAsBusy) {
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
TEST_P(ComPortTest, WhileOpenTheDeviceIsKeptFromProgramsThatTakeNoLock) {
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

TEST_P(ComPortTest, CloseThenOpenGivesAFreshReader) {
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

// Hung up: every wait still ends by its time-out, and the pump does not spin on the dead
// descriptor (nor a reader thread on it).
TEST_P(ComPortTest, FarSideHangingUpEndsReadingWithoutABusyLoop) {
  port.SetPortName(pty.SlavePath());
  port.SetReaderActive(true);
  pty.Write("x");
  PumpUntilReceived(1);
  pty.CloseMaster();
  EXPECT_TRUE(PumpUntil([&] { return port.HungUp(); }));
  const double cpu = ProcessCpuSeconds();
  const auto pumped = std::chrono::steady_clock::now();
  int pumps = 0;
  EXPECT_FALSE(PumpUntil([&] { return ++pumps < 0; }, 200ms));
  EXPECT_GE(std::chrono::steady_clock::now() - pumped, 200ms);
  // A 10 ms tick: about 20 pumps. One that spins on the dead descriptor makes thousands, however
  // little CPU a loaded machine gives it.
  EXPECT_LT(pumps, 60);
  EXPECT_LT(ProcessCpuSeconds() - cpu, 0.1);
  EXPECT_TRUE(port.Connected()) << "the port stays open until the program closes it";
  port.Close();
}

// A write can meet a device that went away before any pump or reader has seen it: the port
// says the device went away at once, not only that the write was refused.
TEST_P(ComPortTest, AWriteThatFindsTheDeviceGoneSaysSoBeforeAnyPump) {
  port.SetPortName(pty.SlavePath());
  port.SetReaderActive(false);  // nobody looks at the device
  pty.CloseMaster();
  EXPECT_FALSE(port.SendText("S"));
  EXPECT_TRUE(port.HungUp());
  EXPECT_NE(port.LastFault().find("the port refused the write"), std::string::npos)
      << port.LastFault();
  port.Close();
}

}  // namespace
}  // namespace orovorirur
