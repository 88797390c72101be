#pragma once
// Reply bytes waiting for their time to go out to the client. With a chunk size set, at most
// that many go out at once and the next piece waits a little, so the client reads them apart.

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

  explicit OutputQueue(std::size_t chunkSize) : chunk_size_(chunkSize) {}

  void Push(const std::vector<TimedByte>& bytes);
  bool Empty() const { return bytes_.empty(); }
  void Clear() { bytes_.clear(); }
  // When the next byte may go out.
  std::optional<SimTime> NextDue() const;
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
