#pragma once
// The simulated programmer as a byte-in, byte-out state machine without I/O: feed it what the
// host wrote, split anywhere, and get back the reply bytes with the time each reaches the host.
// It records everything it received, and its memories are open to tests.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model/CommandFramer.h"
#include "sim/model/LineTiming.h"
#include "sim/model/ProgrammerFirmware.h"
#include "sim/model/SimOptions.h"
#include "sim/model/SimTime.h"

namespace orovorirur::sim {

class ProgrammerModel {
 public:
  explicit ProgrammerModel(SimOptions options = {});

  // Bytes the host wrote at `now`; the replies of the commands they complete, in order.
  std::vector<TimedByte> Receive(std::string_view bytes, SimTime now = SimTime{0});
  // Receive without the times: just the reply bytes.
  std::string Exchange(std::string_view bytes);

  // Forgets a half-received command (a client that died mid-command).
  void AbandonPartialCommand() { framer_.Reset(); }
  bool MidCommand() const { return framer_.MidCommand(); }

  // Every byte that reached the programmer, and the whole commands among them.
  const std::string& ReceivedBytes() const { return received_; }
  const std::vector<std::string>& ReceivedCommands() const { return commands_; }
  // The hang-up fault struck: the line is closed and nothing more gets through.
  bool HungUp() const;

  Atmega8& Chip() { return firmware_.Chip(); }
  const Atmega8& Chip() const { return firmware_.Chip(); }
  SerialEeprom& SerialEepromChip() { return firmware_.SerialEepromChip(); }
  const SerialEeprom& SerialEepromChip() const { return firmware_.SerialEepromChip(); }
  std::uint16_t Address() const { return firmware_.Address(); }
  bool ProgrammingMode() const { return firmware_.ProgrammingMode(); }
  const SimOptions& Options() const { return options_; }

 private:
  void Answer(const std::string& command, SimTime arrived, std::vector<TimedByte>& replies);
  // The reply as the faults for command `index` make it, and how late and spread out it goes.
  std::string Distort(std::size_t index, std::string reply, SimTime& delay, SimTime& gap);
  std::string DrawBytes(std::size_t count);

  SimOptions options_;
  ProgrammerFirmware firmware_;
  CommandFramer framer_;
  LineTiming timing_;
  std::string received_;
  std::vector<std::string> commands_;
  std::mt19937_64 fault_bytes_;
};

}  // namespace orovorirur::sim
