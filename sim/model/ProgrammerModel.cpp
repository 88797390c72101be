#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {

ProgrammerModel::ProgrammerModel(SimOptions options)
    : options_(std::move(options)),
      firmware_(options_),
      framer_(options_.block_support),
      // Slow writes are a fault of their own: they keep the programmer busy without the
      // datasheet delays being asked for.
      timing_(options_.line_pacing,
              options_.programming_delays || options_.programming_time_factor > 1.0,
              options_.reply_latency),
      fault_bytes_(options_.fault_seed) {}

bool ProgrammerModel::HungUp() const {
  return options_.hang_up_after_bytes && received_.size() >= *options_.hang_up_after_bytes;
}

std::vector<TimedByte> ProgrammerModel::Receive(std::string_view bytes, SimTime now) {
  std::vector<TimedByte> replies;
  for (const char byte : bytes) {
    if (HungUp()) break;  // the line is closed: the bytes never arrive
    received_.push_back(byte);
    const SimTime arrived = timing_.Arrive(now);
    if (options_.silent_after_bytes && received_.size() > *options_.silent_after_bytes) continue;
    if (framer_.Add(static_cast<std::uint8_t>(byte))) Answer(framer_.Command(), arrived, replies);
  }
  return replies;
}

std::string ProgrammerModel::Exchange(std::string_view bytes) {
  std::string reply;
  for (const TimedByte& byte : Receive(bytes)) reply.push_back(static_cast<char>(byte.value));
  return reply;
}

void ProgrammerModel::Answer(const std::string& command, SimTime arrived,
                             std::vector<TimedByte>& replies) {
  const std::size_t index = commands_.size();
  commands_.push_back(command);
  CommandResult result = firmware_.Execute(command);
  const auto busy =
      std::chrono::duration_cast<SimTime>(result.busy * options_.programming_time_factor);
  SimTime ready = timing_.Run(arrived, busy);
  if (options_.unanswered_commands.find(command.front()) != std::string::npos) return;
  if (options_.silent_after_commands && index >= *options_.silent_after_commands) return;
  if (!result.reply.empty()) result.reply += options_.reply_surplus;
  SimTime delay{0}, gap{0};
  const std::string reply = Distort(index, std::move(result.reply), delay, gap);
  ready += delay;
  for (const char value : reply) {
    const SimTime due = timing_.Send(ready);
    replies.push_back({due, static_cast<std::uint8_t>(value)});
    if (gap > SimTime{0}) ready = due + gap;
  }
}

std::string ProgrammerModel::Distort(std::size_t index, std::string reply, SimTime& delay,
                                     SimTime& gap) {
  for (const ReplyFault& fault : options_.reply_faults) {
    if (fault.command != index) continue;
    switch (fault.kind) {
      case ReplyFault::Kind::kSilence:
        return {};
      case ReplyFault::Kind::kGarbage:
        // Never as many bytes as the reply: wrong bytes in the right number are data to anyone.
        reply = DrawBytes(fault.count == reply.size() ? fault.count + 1 : fault.count);
        break;
      case ReplyFault::Kind::kNoise:
        reply = DrawBytes(fault.count) + reply;
        break;
      case ReplyFault::Kind::kSurplus:
        reply += DrawBytes(fault.count);
        break;
      case ReplyFault::Kind::kSplit:
        gap = fault.delay;
        break;
      case ReplyFault::Kind::kDelay:
        delay += fault.delay;
        break;
    }
  }
  return reply;
}

std::string ProgrammerModel::DrawBytes(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(fault_bytes_()));
  return bytes;
}

}  // namespace orovorirur::sim
