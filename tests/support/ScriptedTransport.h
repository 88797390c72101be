#pragma once
// A transport for protocol tests: records what was written and delivers scripted replies through
// the event loop, so replies arrive only at pump points, as the real reader's do.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "comport/Transport.h"
#include "eventloop/EventLoop.h"

namespace orovorirur::testing {

class ScriptedTransport final : public Transport {
 public:
  explicit ScriptedTransport(EventLoop& loop) : loop_(loop) {}

  // Called for every write; the test answers with Reply().
  std::function<void(const std::string& written)> OnWrite;

  // Delivers `chunks` one per pump, the first after `delayTicks` ticks of 10 ms (0: next pump).
  void Reply(std::vector<std::string> chunks, int delayTicks = 0) {
    std::chrono::microseconds delay = std::chrono::milliseconds(10 * delayTicks);
    for (auto& chunk : chunks) {
      loop_.PostAfter(delay, [this, chunk] {
        if (!connected_ || !active_ || !OnReadPacket) return;
        OnReadPacket(chunk.data(), static_cast<std::int32_t>(chunk.size()), 0);
      });
      delay += std::chrono::microseconds(1);
    }
  }

  void SetPortName(const std::string& name) override {
    name_ = name;
    Open();
  }
  const std::string& PortName() const override { return name_; }
  void Open() override {
    ++open_attempts;
    if (!connected_ && openable && !name_.empty()) connected_ = true;
  }
  void Close() override {
    connected_ = false;
    active_ = false;
  }
  bool Connected() const override { return connected_; }
  bool SendText(std::string_view bytes) override {
    if (!connected_) return false;
    writes.emplace_back(bytes);
    if (OnWrite) OnWrite(writes.back());
    return true;
  }
  bool SetQueueSizes() override { return connected_; }
  void SetReaderActive(bool active) override { active_ = connected_ && active; }
  std::uint32_t InBufSize() const override { return 128; }
  void SetInBufSize(std::uint32_t) override {}
  int LastOpenErrorCode() const override { return connected_ ? 0 : open_errno; }
  std::string LastOpenError() const override {
    return connected_ ? "" : "No such file or directory";
  }

  // Everything written, in order, as one string.
  std::string AllWritten() const {
    std::string all;
    for (const auto& w : writes) all += w;
    return all;
  }

  std::vector<std::string> writes;
  bool openable = true;
  int open_errno = 2;
  int open_attempts = 0;

 private:
  EventLoop& loop_;
  std::string name_;
  bool connected_ = false;
  bool active_ = false;
};

}  // namespace orovorirur::testing
