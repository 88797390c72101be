#include "protocol/Transactions.h"

#include "image/HexText.h"
#include "protocol/Commands.h"

namespace orovorirur {

void AppendHexGroup(std::string& hex, std::uint8_t byte) {
  hex.push_back(' ');
  AppendHexByte(hex, byte);
}

std::string HexGroup(std::uint8_t byte) {
  std::string group;
  AppendHexGroup(group, byte);
  return group;
}

CommandLink::CommandLink(EventLoop& loop, Transport& port, ListBox& lbReadData)
    : loop_(loop),
      port_(port),
      lbReadData_(lbReadData),
      timer1_(loop.CreateTimer(kTickInterval, [this] { Timer1Timer(); })) {}

void CommandLink::PortReadPacket(const void* packet, std::int32_t size, std::uint32_t /*errCode*/) {
  const auto* bytes = static_cast<const std::uint8_t*>(packet);
  ReceivedText.reserve(ReceivedText.size() + static_cast<std::size_t>(size));
  ReceivedHex.reserve(ReceivedHex.size() + 3 * static_cast<std::size_t>(size));
  for (std::int32_t i = 0; i < size; ++i) {
    ReceivedText.push_back(static_cast<char>(bytes[i]));
    AppendHexGroup(ReceivedHex, bytes[i]);
  }
}

void CommandLink::Timer1Timer() {
  ++TickCount;
}

void CommandLink::ClearReceived() {
  ReceivedText.clear();
  ReceivedHex.clear();
}

bool CommandLink::WaitFor(std::uint8_t limit, std::uint8_t successTicks, const auto& satisfied) {
  while (TickCount < limit) {
    if (satisfied()) {
      TickCount = successTicks;
      timer1_->SetEnabled(false);
      return true;
    }
    PumpMessages();
  }
  return false;
}

bool CommandLink::SendAndMatch(std::string_view command, const std::string& received,
                               std::string_view expected) {
  ClearReceived();
  timer1_->SetEnabled(true);
  TickCount = 0;
  if (!command.empty() && !port_.SendText(command)) {
    timer1_->SetEnabled(false);
    return false;
  }
  if (WaitFor(kMatchLimit, kMatchSuccessTicks, [&] { return received == expected; })) return true;
  timer1_->SetEnabled(false);
  return false;
}

bool CommandLink::SendAndMatchText(std::string_view command, std::string_view expectedText) {
  return SendAndMatch(command, ReceivedText, expectedText);
}

bool CommandLink::SendAndMatchHex(std::string_view command, std::string_view expectedHex) {
  return SendAndMatch(command, ReceivedHex, expectedHex);
}

bool CommandLink::MatchHexPrefix(std::string_view expectedHex, std::uint8_t limit) {
  ClearReceived();
  timer1_->SetEnabled(true);
  TickCount = 0;
  if (WaitFor(limit, kMatchSuccessTicks,
              [&] { return std::string_view(ReceivedHex).substr(0, 3) == expectedHex; })) {
    return true;
  }
  timer1_->SetEnabled(false);
  lbReadData_.Add(ReceivedHex);
  return false;
}

bool CommandLink::SendAndCollect(std::string_view command, std::int32_t minimumHexLength) {
  timer1_->SetEnabled(true);
  TickCount = 0;
  ClearReceived();
  if (!port_.SendText(command)) {
    timer1_->SetEnabled(false);
    return false;
  }
  // On time-out Timer1 stays enabled, as the program always had it.
  return WaitFor(kMatchLimit, kMatchSuccessTicks,
                 [&] { return static_cast<std::int64_t>(ReceivedHex.size()) >= minimumHexLength; });
}

void CommandLink::SendAndTake(std::string_view command, std::int32_t start, std::int32_t count,
                              std::int32_t minimumHexLength, std::string& result) {
  timer1_->SetEnabled(true);
  TickCount = 0;
  const bool sent = port_.SendText(command);
  ClearReceived();
  if (sent && WaitFor(kTakeLimit, kTakeSuccessTicks, [&] {
        return static_cast<std::int64_t>(ReceivedHex.size()) >= minimumHexLength;
      })) {
    const std::size_t from = start >= 1 ? static_cast<std::size_t>(start - 1) : 0;
    const std::size_t length = count > 0 ? static_cast<std::size_t>(count) : 0;
    result = from < ReceivedHex.size() ? ReceivedHex.substr(from, length) : std::string();
    return;
  }
  result.clear();
  timer1_->SetEnabled(false);
}

bool CommandLink::LeaveProgrammingMode() {
  if (!SendAndMatchHex(std::string(1, isp::kLeaveProgramming), isp::kAckHex)) {
    if (!ReceivedHex.empty()) out_of_step_ = true;  // not silence: something else came
    return false;
  }
  lbReadData_.Add("Live_ok");
  return true;
}

bool CommandLink::SendAndCollectExactly(std::string_view command, std::int32_t hexLength) {
  return SendAndCollect(command, hexLength) && ReplyWasExactly(hexLength);
}

bool CommandLink::ReplyWasExactly(std::int32_t hexLength) {
  if (static_cast<std::int64_t>(ReceivedHex.size()) <= hexLength) return true;
  out_of_step_ = true;
  return false;
}

void CommandLink::PauseTicks(std::uint8_t ticks) {
  timer1_->SetEnabled(true);
  TickCount = 0;
  while (TickCount < ticks) PumpMessages();
  timer1_->SetEnabled(false);
}

int CommandLink::ReceivedByte(int k) const {
  const std::size_t at = 3 * static_cast<std::size_t>(k - 1);
  if (k < 1 || at + 3 > ReceivedHex.size()) return -1;
  return HexPairValue(std::string_view(ReceivedHex).substr(at + 1, 2)).value_or(0);
}

}  // namespace orovorirur
