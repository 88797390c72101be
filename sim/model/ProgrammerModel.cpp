#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {

ProgrammerModel::ProgrammerModel(SimOptions options)
    : options_(std::move(options)),
      firmware_(options_),
      framer_(options_.block_support),
      timing_(options_.line_pacing, options_.programming_delays, options_.reply_latency) {}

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
  commands_.push_back(command);
  CommandResult result = firmware_.Execute(command);
  const SimTime ready = timing_.Run(arrived, result.busy);
  if (options_.unanswered_commands.find(command.front()) != std::string::npos) return;
  if (!result.reply.empty()) result.reply += options_.reply_surplus;
  for (const char value : result.reply) {
    replies.push_back({timing_.Send(ready), static_cast<std::uint8_t>(value)});
  }
}

}  // namespace orovorirur::sim
