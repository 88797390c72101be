#pragma once
// The program's own serial port (TComPort on the real-time loop) as a client of orovorirur-sim.

#include <chrono>
#include <string>

#include "comport/ComPort.h"
#include "eventloop/RealTimeEventLoop.h"

namespace orovorirur::sim::testing {

class PtyClient {
 public:
  PtyClient() : port(loop), wake(loop.CreateTimer(std::chrono::milliseconds(5), [] {})) {
    port.ComProp.BaudRate = br115200;
    port.ComProp.ByteSize = bs8;
    port.OnReadPacket = [this](const void* data, std::int32_t size, std::uint32_t) {
      received.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    wake->SetEnabled(true);
  }

  bool Open(const std::string& path) {
    port.SetPortName(path);
    if (!port.Connected()) return false;
    port.SetReaderActive(true);
    return true;
  }
  void Close() { port.Close(); }

  // Sends `command` and returns what came back once `replyLength` bytes arrived or `limit`
  // passed (a generous bound for a loaded machine, not a speed check).
  std::string Exchange(const std::string& command, std::size_t replyLength,
                       std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    received.clear();
    if (!port.SendText(command)) return "(write failed)";
    PumpUntil([&] { return received.size() >= replyLength; }, limit);
    return received;
  }
  template <typename Condition>
  bool PumpUntil(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      loop.ProcessEvents();
    }
    return true;
  }

  RealTimeEventLoop loop;
  TComPort port;
  std::string received;

 private:
  std::unique_ptr<RepeatingTimer> wake;
};

}  // namespace orovorirur::sim::testing
