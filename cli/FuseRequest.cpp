#include "cli/FuseRequest.h"

#include "chipops/Atmega8Configuration.h"
#include "chipops/FuseOptions.h"
#include "image/HexText.h"

namespace orovorirur::cli {

namespace {

constexpr std::uint8_t kRstdis = 0x80;
constexpr std::uint8_t kSpien = 0x20;
constexpr std::uint8_t kUnusedLockBits = 0xC0;

std::string Hex(std::uint8_t value) {
  return "0x" + HexByte(value);
}

}  // namespace

std::optional<std::uint8_t> ParseFuseValue(std::string_view text) {
  return ParseByteValue(text);
}

FuseRequest ElfFuseRequest(std::uint8_t low, std::uint8_t high, std::uint8_t lock, bool force) {
  return {.low = low,
          .high = high,
          .lock = lock,
          .force = force,
          .high_name = "the ELF file's high fuse",
          .lock_name = "the ELF file's lock byte"};
}

Outcome CheckFuseRequest(const FuseRequest& request) {
  const auto refuse = [](std::string why) {
    return Outcome::Failure(OutcomeKind::kUsage, std::move(why));
  };
  if (request.lock && (*request.lock & kUnusedLockBits) != kUnusedLockBits) {
    return refuse(request.lock_name + " " + Hex(*request.lock) +
                  ": bits 7..6 must be 11; only bits 5..0 are lock bits (0xC0..0xFF)");
  }
  if (request.high && !request.force) {
    if (const auto danger = HighFuseDanger(*request.high, request.high_name)) {
      return refuse(
          *danger +
          " and this programmer could no longer reach the chip; --force writes it anyway");
    }
  }
  return Outcome::Success();
}

std::optional<std::string> HighFuseDanger(std::uint8_t high, std::string_view name) {
  const std::string option = std::string(name) + " " + Hex(high);
  if ((high & kRstdis) == 0) {
    return option + " programs RSTDIS (bit 7 = 0): the reset pin becomes an I/O pin";
  }
  if ((high & kSpien) != 0) {
    return option + " unprograms SPIEN (bit 5 = 1): serial programming is disabled";
  }
  return std::nullopt;
}

Outcome CheckLockBitsKept(std::uint8_t requested, std::uint8_t held) {
  const auto cleared = static_cast<std::uint8_t>(requested & ~held & ~kUnusedLockBits);
  if (cleared == 0) return Outcome::Success();
  std::string bits;
  for (const ConfigurationBit& bit : DecodeAtmega8Configuration(0xFF, 0xFF, held).lock_bits) {
    if ((cleared >> bit.bit & 1) == 0) continue;
    bits += (bits.empty() ? "" : ", ") + std::string(bit.name);
  }
  return Outcome::Failure(OutcomeKind::kUsage, "--lock " + Hex(requested) +
                                                   " would clear the programmed lock bits " + bits +
                                                   " (the chip holds " + Hex(held) +
                                                   "): only a chip erase clears lock bits");
}

std::optional<std::string> ClockWarning(const ComboBox& clock, std::uint8_t lowFuse) {
  const char* needs = ExternalClockNeed(clock.ItemIndex());
  if (needs == nullptr) return std::nullopt;
  return "warning: the low fuse " + Hex(lowFuse) + " chooses \"" + clock.Text() +
         "\", which needs " + needs + ": without one the chip stops and no programmer reaches it";
}

}  // namespace orovorirur::cli
