#pragma once
// Serves a ProgrammerModel on a pseudo-terminal until a signal ends it or the hang-up fault
// strikes. Single-threaded: one poll over the device and the signals, with a time-out until the
// next reply byte is due, so an idle server uses no CPU.
//
// Clients open and close the port around every command. While no client has it open, the
// master reports EIO; the server then looks again every few milliseconds. When a client goes,
// its half-received command and undelivered replies are dropped: a real programmer would
// stay confused, but a test double should not punish the next client for the last one's death.

#include <chrono>
#include <functional>
#include <optional>

#include "sim/model/ProgrammerModel.h"
#include "sim/server/EarlyWake.h"
#include "sim/server/OutputQueue.h"
#include "sim/server/PtyMaster.h"
#include "sim/server/SignalEvents.h"

namespace orovorirur::sim {

enum class ServerEnd { kSignal, kHungUp };

class PtyServer {
 public:
  // How often the server looks for a client while none has the port open.
  static constexpr std::chrono::milliseconds kClientPollInterval{5};

  PtyServer(ProgrammerModel& model, const PtyMaster& pty, SignalEvents& signals);

  // Runs on SIGUSR1.
  std::function<void()> OnSaveRequest;
  // Runs when a client closed the port, with how many bytes it sent.
  std::function<void(std::size_t bytes)> OnClientLeft;

  ServerEnd Run();

 private:
  SimTime Now() const;
  // Reads what the client wrote; false when no client has the port open.
  bool ReadClient();
  // Writes the due reply bytes; false when the client went away.
  bool WriteDue();
  void ClientLeft();
  // Spins until the next reply byte is due when that is closer than a sleep could end.
  void SpinToDue();
  // The poll time-out: until shortly before the next due byte (see EarlyWake), none when nothing
  // is due, or the client poll interval. Precise to the microsecond, so paced replies leave when
  // the line would have delivered them, not at the next millisecond.
  std::optional<SimTime> Timeout() const;

  ProgrammerModel& model_;
  const PtyMaster& pty_;
  SignalEvents& signals_;
  OutputQueue output_;
  EarlyWake early_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool client_present_ = false;
  bool output_blocked_ = false;
  std::size_t bytes_from_client_ = 0;
};

}  // namespace orovorirur::sim
