#include "sim/server/OutputQueue.h"

#include <algorithm>

namespace orovorirur::sim {

void OutputQueue::Push(const std::vector<TimedByte>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::optional<SimTime> OutputQueue::NextDue() const {
  if (bytes_.empty()) return std::nullopt;
  if (chunk_size_ > 0) return std::max(bytes_.front().due, not_before_);
  SimTime next = std::min(bytes_.back().due, bytes_.front().due + kLatency);
  if (bytes_.size() >= kPacketBytes) next = std::min(next, bytes_[kPacketBytes - 1].due);
  return next;
}

std::size_t OutputQueue::DueCount(SimTime now) const {
  std::size_t count = 0;
  while (count < bytes_.size() && bytes_[count].due <= now) ++count;
  return count;
}

std::string OutputQueue::Due(SimTime now) const {
  std::string due;
  if (now < not_before_ || bytes_.empty()) return due;
  std::size_t count = DueCount(now);
  if (chunk_size_ > 0) {
    count = std::min(count, chunk_size_);
  } else if (count < bytes_.size() && count < kPacketBytes && now - bytes_.front().due < kLatency) {
    count = 0;  // more of this reply is coming: wait for a fuller packet
  }
  for (std::size_t i = 0; i < count; ++i) due.push_back(static_cast<char>(bytes_[i].value));
  return due;
}

void OutputQueue::Consumed(std::size_t count, SimTime now) {
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
  if (chunk_size_ > 0 && count > 0) not_before_ = now + kChunkGap;
}

}  // namespace orovorirur::sim
