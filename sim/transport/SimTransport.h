#pragma once
// SimTransport: the simulated programmer behind the core's Transport interface, in-process.
// Replies travel through the event loop and arrive only at pump points, never inside SendText;
// with pacing or programming delays on they arrive when the model says (virtual time on a
// VirtualTimeEventLoop). Bytes that arrive while the reader is paused wait, as in a driver's
// queue; closing the port drops them and opening it flushes what is left.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "comport/Transport.h"
#include "eventloop/EventLoop.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {

class SimTransport final : public Transport {
 public:
  // The time the model sees for each write.
  using Clock = std::function<SimTime()>;

  // With its own programmer, built from `options`.
  explicit SimTransport(EventLoop& loop, SimOptions options = {});
  // With a programmer the caller owns (for example one that outlives several transports).
  SimTransport(EventLoop& loop, ProgrammerModel& model);
  ~SimTransport() override = default;
  SimTransport(const SimTransport&) = delete;
  SimTransport& operator=(const SimTransport&) = delete;

  void SetPortName(const std::string& name) override;
  const std::string& PortName() const override { return port_name_; }
  void Open() override;
  void Close() override;
  bool Connected() const override { return connected_; }
  bool SendText(std::string_view bytes) override;
  bool SetQueueSizes() override { return connected_; }
  void SetReaderActive(bool active) override;
  std::uint32_t InBufSize() const override { return in_buf_size_; }
  void SetInBufSize(std::uint32_t size) override;
  int LastOpenErrorCode() const override { return last_open_errno_; }
  std::string LastOpenError() const override;

  ProgrammerModel& Model() { return model_; }
  const ProgrammerModel& Model() const { return model_; }

  // Every Open fails with `error` (an errno value) until called again with 0.
  void FailOpensWith(int error) { open_errno_ = error; }
  // Opening the port `name` fails with `error`, whatever else holds (ENOENT: it does not exist).
  void FailOpensOf(const std::string& name, int error) { failing_ports_[name] = error; }

  int OpenAttempts() const { return open_attempts_; }
  int OpenCount() const { return opens_; }
  int CloseCount() const { return closes_; }
  // The hang-up fault struck: later writes vanish and fail.
  bool HungUp() const override { return model_.HungUp(); }

  // Replaces the clock chosen at construction (the loop's virtual time, or the steady clock).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  void Schedule(const std::vector<TimedByte>& replies, SimTime now);
  void Arrive(std::uint64_t session, const std::string& bytes);
  void Deliver();
  void PostDelivery();

  EventLoop& loop_;
  std::optional<ProgrammerModel> owned_model_;
  ProgrammerModel& model_;
  Clock clock_;
  std::string port_name_;
  bool connected_ = false;
  bool reader_active_ = false;
  std::uint32_t in_buf_size_ = 128;
  int last_open_errno_ = 0;
  int open_errno_ = 0;
  std::map<std::string, int> failing_ports_;
  int open_attempts_ = 0;
  int opens_ = 0;
  int closes_ = 0;
  // Bumped on every open and close, so replies meant for an earlier session are dropped.
  std::uint64_t session_ = 0;
  // Arrived and not yet handed over.
  std::string arrived_;
  // When the last chunk scheduled in this session arrives: later ones never overtake it.
  std::optional<SimTime> last_arrival_;
  bool delivery_posted_ = false;
  // Tasks in the loop hold a weak reference: they do nothing once the transport is gone.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orovorirur::sim
