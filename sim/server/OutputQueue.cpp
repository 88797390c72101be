#include "sim/server/OutputQueue.h"

#include <algorithm>

namespace orovorirur::sim {

void OutputQueue::Push(const std::vector<TimedByte>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::optional<SimTime> OutputQueue::NextDue() const {
  if (bytes_.empty()) return std::nullopt;
  return std::max(bytes_.front().due, not_before_);
}

std::string OutputQueue::Due(SimTime now) const {
  std::string due;
  if (now < not_before_) return due;
  for (const TimedByte& byte : bytes_) {
    if (byte.due > now || (chunk_size_ > 0 && due.size() == chunk_size_)) break;
    due.push_back(static_cast<char>(byte.value));
  }
  return due;
}

void OutputQueue::Consumed(std::size_t count, SimTime now) {
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
  if (chunk_size_ > 0 && count > 0) not_before_ = now + kChunkGap;
}

}  // namespace orovorirur::sim
