#include "sim/model/FaultPlan.h"

#include <random>

#include "image/ImageFit.h"
#include "sim/model/Atmega8.h"

namespace orovorirur::sim {

namespace {

using namespace std::chrono_literals;

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}
  std::size_t Below(std::size_t limit) {
    return limit == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, limit - 1)(random_);
  }
  std::uint64_t Next() { return random_(); }

 private:
  std::mt19937_64 random_;
};

// One fault; appends what it is to `description`.
void AddOne(Draw& draw, std::size_t commands, SimOptions& options, std::string& description) {
  const std::size_t at = draw.Below(commands + 1);
  const std::string command = "command " + std::to_string(at);
  auto add = [&](ReplyFault fault, const std::string& what) {
    fault.command = at;
    options.reply_faults.push_back(fault);
    description += what;
  };
  // The time-outs the program waits: 30 ticks and 50 ticks of 10 ms; just before or after.
  static constexpr std::chrono::microseconds kNearTimeouts[] = {290ms, 310ms, 490ms, 510ms};
  switch (draw.Below(15)) {
    case 0:
      add({.kind = ReplyFault::Kind::kSilence}, command + " is not answered");
      break;
    case 1:
      options.silent_after_commands = at;
      description += "no answers after " + std::to_string(at) + " commands";
      break;
    case 2: {
      const std::size_t count = 1 + draw.Below(4);
      add({.kind = ReplyFault::Kind::kGarbage, .count = count},
          command + " is answered with " + std::to_string(count) + " garbage bytes");
      break;
    }
    case 3: {
      const std::size_t count = 1 + draw.Below(3);
      add({.kind = ReplyFault::Kind::kNoise, .count = count},
          std::to_string(count) + " noise bytes before the reply to " + command);
      break;
    }
    case 4: {
      const std::size_t count = 1 + draw.Below(3);
      add({.kind = ReplyFault::Kind::kSurplus, .count = count},
          std::to_string(count) + " surplus bytes after the reply to " + command);
      break;
    }
    case 5: {
      const auto gap = std::chrono::microseconds(100 + draw.Below(20000));
      add({.kind = ReplyFault::Kind::kSplit, .delay = gap},
          "the reply to " + command + " comes byte by byte, " + std::to_string(gap.count()) +
              " us apart");
      break;
    }
    case 6: {
      const auto delay = kNearTimeouts[draw.Below(4)];
      add({.kind = ReplyFault::Kind::kDelay, .delay = delay},
          "the reply to " + command + " comes " + std::to_string(delay.count() / 1000) +
              " ms late");
      break;
    }
    case 7: {
      const std::size_t bytes = draw.Below(3 * commands + 8);
      options.hang_up_after_bytes = bytes;
      description += "the device goes away after " + std::to_string(bytes) + " bytes";
      break;
    }
    case 8: {
      const std::size_t bytes = draw.Below(3 * commands + 8);
      options.silent_after_bytes = bytes;
      description += "silence after " + std::to_string(bytes) + " bytes";
      break;
    }
    case 9: {
      const StuckCell cell{.byte_address = static_cast<std::uint16_t>(draw.Below(0x10000)),
                           .value = static_cast<std::uint8_t>(draw.Next())};
      switch (draw.Below(3)) {
        case 0:
          options.stuck_flash_cell = cell;
          description +=
              "flash byte " +
              HexAddress(static_cast<std::uint32_t>(cell.byte_address % Atmega8::kFlashBytes));
          break;
        case 1:
          options.stuck_eeprom_cell = cell;
          description +=
              "EEPROM byte " +
              HexAddress(static_cast<std::uint32_t>(cell.byte_address % Atmega8::kEepromBytes));
          break;
        default:
          options.stuck_serial_eeprom_cell = cell;
          description += "24Cxx byte " + HexAddress(cell.byte_address);
          break;
      }
      description += " stuck at " + std::to_string(cell.value);
      break;
    }
    case 10: {
      options.programming_time_factor = 20.0 + static_cast<double>(draw.Below(200));
      description += "writes take " + std::to_string(options.programming_time_factor) +
                     " times the datasheet's time";
      break;
    }
    case 11:
      options.instruction_replies.push_back({std::string("\x58\x00", 2), std::string("\0\r", 2)});
      description += "the lock byte reads 0x00";
      break;
    case 12:
      options.signature = std::array<std::uint8_t, 3>{0x1E, 0x93, 0x08};
      description += "the chip answers another signature";
      break;
    case 13: {
      static constexpr const char kLetters[] = "SabVTAPsLRgBcCdDe.iIW";
      const char letter = kLetters[draw.Below(sizeof kLetters - 1)];
      options.unanswered_commands += letter;
      description += std::string("\"") + letter + "\" is never answered";
      break;
    }
    default: {
      const std::size_t count = 1 + draw.Below(2);
      for (std::size_t i = 0; i < count; ++i) {
        options.reply_surplus.push_back(static_cast<char>(draw.Next()));
      }
      description += "every reply has " + std::to_string(count) + " surplus bytes";
      break;
    }
  }
}

}  // namespace

DrawnFaults DrawFaults(std::uint64_t seed, std::size_t commands, SimOptions base) {
  Draw draw(seed);
  DrawnFaults drawn{std::move(base), {}};
  drawn.options.fault_seed = draw.Next();
  const std::size_t faults = draw.Below(4) == 0 ? 2 : 1;
  for (std::size_t i = 0; i < faults; ++i) {
    if (i > 0) drawn.description += "; ";
    AddOne(draw, commands, drawn.options, drawn.description);
  }
  return drawn;
}

}  // namespace orovorirur::sim
