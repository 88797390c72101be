#include "sim/model/CommandFramer.h"

namespace orovorirur::sim {

bool CommandFramer::Add(std::uint8_t byte) {
  if (complete_) {
    command_.clear();
    complete_ = false;
  }
  command_.push_back(static_cast<char>(byte));
  const std::size_t expected = ExpectedLength();
  complete_ = expected != 0 && command_.size() == expected;
  return complete_;
}

void CommandFramer::Reset() {
  command_.clear();
  complete_ = false;
}

std::size_t CommandFramer::ExpectedLength() const {
  switch (command_.front()) {
    case 'T':
    case 'c':
    case 'C':
    case 'D':
    case 'i':
    case 'x':
    case 'y':
      return 2;
    case 'A':
      return 3;
    case ':':
      return 4;
    case '.':
      return 5;
    case 'g':
      return block_commands_ ? 4 : 1;
    case 'B': {
      if (!block_commands_) return 1;
      if (command_.size() < 3) return 0;
      const std::size_t count =
          static_cast<std::uint8_t>(command_[1]) * 256u + static_cast<std::uint8_t>(command_[2]);
      return 4 + count;
    }
    default:
      return 1;
  }
}

}  // namespace orovorirur::sim
