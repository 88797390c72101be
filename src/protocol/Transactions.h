#pragma once
// Command transactions: clear the receive accumulators, write a command, then pump the event loop
// until the bytes received so far satisfy a condition or TickCount reaches its limit. Received
// bytes reach the accumulators only inside a pump, so clearing them after a write loses nothing.
// A write the port refuses fails the primitive at once (the port keeps why): no reply can come.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "comport/Transport.h"
#include "eventloop/EventLoop.h"
#include "ui/ListBox.h"

namespace orovorirur {

// Tick limits of the waits and the TickCount a success leaves.
inline constexpr std::uint8_t kMatchLimit = 50;
inline constexpr std::uint8_t kMatchSuccessTicks = 51;
inline constexpr std::uint8_t kTakeLimit = 30;
inline constexpr std::uint8_t kTakeSuccessTicks = 40;
inline constexpr std::uint8_t kShortReadLimit = 30;
inline constexpr std::uint8_t kShortReadSuccessTicks = 31;

// " %.2X" of one byte.
void AppendHexGroup(std::string& hex, std::uint8_t byte);
std::string HexGroup(std::uint8_t byte);

class CommandLink {
 public:
  CommandLink(EventLoop& loop, Transport& port, ListBox& lbReadData);

  // The bytes received since the current transaction began, as characters and as " %.2X" groups.
  std::string ReceivedText;
  std::string ReceivedHex;
  // Advanced by Timer1's ticks, wraps from 255 to 0.
  std::uint8_t TickCount = 0;

  RepeatingTimer& Timer1() { return *timer1_; }
  Transport& Port() { return port_; }
  EventLoop& Loop() { return loop_; }

  // OnReadPacket handler: appends every byte to both accumulators.
  void PortReadPacket(const void* packet, std::int32_t size, std::uint32_t errCode);
  void Timer1Timer();

  [[nodiscard]] bool SendAndMatchText(std::string_view command, std::string_view expectedText);
  [[nodiscard]] bool SendAndMatchHex(std::string_view command, std::string_view expectedHex);
  // `limit`: the ticks to wait, more than the usual for a reply that follows slow work.
  [[nodiscard]] bool MatchHexPrefix(std::string_view expectedHex, std::uint8_t limit = kMatchLimit);
  [[nodiscard]] bool SendAndCollect(std::string_view command, std::int32_t minimumHexLength);
  void SendAndTake(std::string_view command, std::int32_t start, std::int32_t count,
                   std::int32_t minimumHexLength, std::string& result);
  [[nodiscard]] bool LeaveProgrammingMode();
  // Leaving programming mode where the answer changes nothing (a command that failed already, or
  // is over): the programmer is asked, whatever it says.
  void LeaveProgrammingModeRegardless() { static_cast<void>(LeaveProgrammingMode()); }
  // SendAndCollect for a data reply that must be exactly `hexLength` long: more at the moment it
  // is complete (noise before it, a reply meant for something else) fails it as out of step.
  [[nodiscard]] bool SendAndCollectExactly(std::string_view command, std::int32_t hexLength);
  // After a completed data reply: false (and out of step) when more than `hexLength` came.
  [[nodiscard]] bool ReplyWasExactly(std::int32_t hexLength);

  // Whether bytes came out of step since the last reset: a data reply longer than asked, or
  // other bytes where leaving programming mode expected only its acknowledgement. Data that
  // travelled in such an exchange cannot be trusted even when every transaction passed.
  bool OutOfStep() const { return out_of_step_; }
  void ResetOutOfStep() { out_of_step_ = false; }

  // Writes bytes that a primitive below then waits for the reply to (it does not clear the
  // accumulators). False when the port refused them: there is no reply to wait for.
  [[nodiscard]] bool Send(std::string_view bytes) { return port_.SendText(bytes); }

  // Lets the main thread process its pending events once.
  void PumpMessages() { loop_.ProcessEvents(); }
  void ClearReceived();
  // Enables Timer1, pumps until TickCount reaches `ticks`, disables it (the settle and page
  // pauses).
  void PauseTicks(std::uint8_t ticks);
  // Reply byte k (1-based) read back from ReceivedHex; -1 when it has not arrived.
  int ReceivedByte(int k) const;

  // A request to stop the running operation (Ctrl+C on the command line). Operations check it
  // between transactions and end the way a failed transaction ends, leaving programming mode
  // and closing the port. Any thread may ask; the request stays until cleared.
  void RequestStop() { stop_requested_.store(true); }
  bool StopRequested() const { return stop_requested_.load(); }
  void ClearStopRequest() { stop_requested_.store(false); }

 private:
  bool WaitFor(std::uint8_t limit, std::uint8_t successTicks, const auto& satisfied);
  // Sends (unless empty) and waits until `received` equals `expected`.
  bool SendAndMatch(std::string_view command, const std::string& received,
                    std::string_view expected);

  EventLoop& loop_;
  Transport& port_;
  ListBox& lbReadData_;
  std::unique_ptr<RepeatingTimer> timer1_;
  std::atomic<bool> stop_requested_{false};
  bool out_of_step_ = false;
};

}  // namespace orovorirur
