#pragma once
// Reply bytes waiting for their time to go out to the client. Like a USB serial adapter, bytes
// that are due go out together: when the whole queued reply is due, when a 64-byte packet is
// full, or when the oldest due byte has waited a millisecond - so a long reply reaches the client
// in pieces rather than byte by byte, and the end of a reply is never held back. With a chunk
// size set (a fault), at most that many go out at once and the next piece waits a little.

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sim/model/SimTime.h"

namespace orovorirur::sim {

class OutputQueue {
 public:
  // Between two pieces when replies are chunked: long enough for the client's reader to wake.
  static constexpr SimTime kChunkGap = std::chrono::milliseconds(2);
  // The adapter's packet size and how long it holds due bytes back at most.
  static constexpr std::size_t kPacketBytes = 64;
  static constexpr SimTime kLatency = std::chrono::milliseconds(1);

  explicit OutputQueue(std::size_t chunkSize) : chunk_size_(chunkSize) {}

  void Push(const std::vector<TimedByte>& bytes);
  bool Empty() const { return bytes_.empty(); }
  void Clear() { bytes_.clear(); }
  // When the next byte may go out.
  std::optional<SimTime> NextDue() const;
  // How many bytes from the front are due at `now`.
  std::size_t DueCount(SimTime now) const;
  // The bytes that may go out at `now` (they stay queued until Consumed).
  std::string Due(SimTime now) const;
  // `count` bytes from the front went out at `now`.
  void Consumed(std::size_t count, SimTime now);

 private:
  std::size_t chunk_size_;
  std::deque<TimedByte> bytes_;
  SimTime not_before_{0};
};

}  // namespace orovorirur::sim
