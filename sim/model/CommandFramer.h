#pragma once
// Cuts the byte stream from the host into whole commands. A command's length follows from its
// letter (and, for a block load, from its count bytes); bytes may arrive split anywhere.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orovorirur::sim {

class CommandFramer {
 public:
  // Without block commands "B" and "g" are single unknown letters, as on a programmer that
  // answers "b" with "N".
  explicit CommandFramer(bool blockCommands) : block_commands_(blockCommands) {}

  // Adds one byte; true when it completes a command, then held by Command() until the next Add.
  bool Add(std::uint8_t byte);
  const std::string& Command() const { return command_; }
  // Forgets a half-received command.
  void Reset();
  bool MidCommand() const { return !command_.empty() && !complete_; }

 private:
  // The whole command's length, or 0 while the bytes so far do not tell it yet.
  std::size_t ExpectedLength() const;

  bool block_commands_;
  std::string command_;
  bool complete_ = false;
};

}  // namespace orovorirur::sim
