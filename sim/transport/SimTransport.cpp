#include "sim/transport/SimTransport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "eventloop/VirtualTimeEventLoop.h"

namespace orovorirur::sim {

namespace {

SimTransport::Clock ClockFor(EventLoop& loop) {
  if (auto* virtual_loop = dynamic_cast<VirtualTimeEventLoop*>(&loop)) {
    return [virtual_loop] { return SimTime(virtual_loop->Elapsed()); };
  }
  const auto start = std::chrono::steady_clock::now();
  return [start] { return SimTime(std::chrono::steady_clock::now() - start); };
}

}  // namespace

SimTransport::SimTransport(EventLoop& loop, SimOptions options)
    : loop_(loop),
      owned_model_(std::in_place, std::move(options)),
      model_(*owned_model_),
      clock_(ClockFor(loop)) {}

SimTransport::SimTransport(EventLoop& loop, ProgrammerModel& model)
    : loop_(loop), model_(model), clock_(ClockFor(loop)) {}

void SimTransport::SetPortName(const std::string& name) {
  port_name_ = name;
  Open();
}

void SimTransport::Open() {
  ++open_attempts_;
  if (connected_) return;
  last_open_errno_ = 0;
  if (const auto failing = failing_ports_.find(port_name_); failing != failing_ports_.end()) {
    last_open_errno_ = failing->second;
  } else if (open_errno_ != 0) {
    last_open_errno_ = open_errno_;
  } else if (port_name_.empty()) {
    last_open_errno_ = ENOENT;
  }
  if (last_open_errno_ != 0) return;
  connected_ = true;
  ++opens_;
  ++session_;
  arrived_.clear();
  last_arrival_.reset();
  // A client that died mid-command must not leave the next one out of step.
  model_.AbandonPartialCommand();
}

void SimTransport::Close() {
  if (!connected_) return;
  connected_ = false;
  reader_active_ = false;
  ++closes_;
  ++session_;
  arrived_.clear();
}

bool SimTransport::SendText(std::string_view bytes) {
  if (!connected_ || model_.HungUp()) return false;
  const std::size_t before = model_.ReceivedBytes().size();
  const SimTime now = clock_();
  Schedule(model_.Receive(bytes, now), now);
  return model_.ReceivedBytes().size() - before == bytes.size();
}

void SimTransport::Schedule(const std::vector<TimedByte>& replies, SimTime now) {
  const std::size_t chunk_limit = std::min<std::size_t>(
      model_.Options().reply_chunk_size > 0 ? model_.Options().reply_chunk_size : in_buf_size_,
      in_buf_size_);
  // Bytes due together go as one chunk (up to the limit). Each chunk arrives after the one
  // before it, a microsecond later at least, so each gets a pump of its own and no reply ever
  // overtakes bytes that left before it, as on a real line.
  std::size_t first = 0;
  while (first < replies.size()) {
    const SimTime due = replies[first].due;
    std::string chunk;
    std::size_t next = first;
    while (next < replies.size() && replies[next].due == due && chunk.size() < chunk_limit) {
      chunk.push_back(static_cast<char>(replies[next++].value));
    }
    first = next;
    const SimTime arrives =
        last_arrival_ ? std::max(due, *last_arrival_ + std::chrono::microseconds(1)) : due;
    last_arrival_ = arrives;
    const auto delay =
        std::chrono::ceil<std::chrono::microseconds>(std::max(arrives - now, SimTime{0}));
    loop_.PostAfter(delay, [this, alive = std::weak_ptr<int>(lifetime_), session = session_,
                            chunk = std::move(chunk)] {
      if (alive.expired()) return;
      Arrive(session, chunk);
    });
  }
}

void SimTransport::Arrive(std::uint64_t session, const std::string& bytes) {
  if (session != session_ || !connected_) return;
  arrived_ += bytes;
  Deliver();
}

void SimTransport::Deliver() {
  if (!connected_ || !reader_active_ || arrived_.empty()) return;
  // At most one buffer's worth per pump, as the reader thread reads.
  const std::string piece = arrived_.substr(0, in_buf_size_);
  arrived_.erase(0, piece.size());
  if (!arrived_.empty()) PostDelivery();
  if (OnReadPacket) OnReadPacket(piece.data(), static_cast<std::int32_t>(piece.size()), 0);
}

void SimTransport::PostDelivery() {
  if (delivery_posted_) return;
  delivery_posted_ = true;
  loop_.Post([this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.expired()) return;
    delivery_posted_ = false;
    Deliver();
  });
}

void SimTransport::SetReaderActive(bool active) {
  reader_active_ = connected_ && active;
  if (reader_active_ && !arrived_.empty()) PostDelivery();
}

void SimTransport::SetInBufSize(std::uint32_t size) {
  if (size == 0 || connected_) return;
  in_buf_size_ = size;
}

std::string SimTransport::LastOpenError() const {
  if (last_open_errno_ == 0) return {};
  return std::system_category().message(last_open_errno_);
}

}  // namespace orovorirur::sim
