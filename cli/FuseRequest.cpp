#include "cli/FuseRequest.h"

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

Outcome CheckFuseRequest(const FuseRequest& request) {
  const auto refuse = [](std::string why) {
    return Outcome::Failure(OutcomeKind::kUsage, std::move(why));
  };
  if (request.lock && (*request.lock & kUnusedLockBits) != kUnusedLockBits) {
    return refuse("--lock " + Hex(*request.lock) +
                  ": bits 7..6 must be 11; only bits 5..0 are lock bits (0xC0..0xFF)");
  }
  if (request.high && !request.force) {
    const std::string high = "--high " + Hex(*request.high);
    const std::string unreachable =
        " and this programmer could no longer reach the chip; --force writes it anyway";
    if ((*request.high & kRstdis) == 0) {
      return refuse(high + " programs RSTDIS (bit 7 = 0): the reset pin becomes an I/O pin" +
                    unreachable);
    }
    if ((*request.high & kSpien) != 0) {
      return refuse(high + " unprograms SPIEN (bit 5 = 1): serial programming is disabled" +
                    unreachable);
    }
  }
  return Outcome::Success();
}

std::optional<std::string> ClockWarning(const ComboBox& clock, std::uint8_t lowFuse) {
  const char* needs = ExternalClockNeed(clock.ItemIndex());
  if (needs == nullptr) return std::nullopt;
  return "warning: the low fuse " + Hex(lowFuse) + " chooses \"" + clock.Text() +
         "\", which needs " + needs + ": without one the chip stops and no programmer reaches it";
}

}  // namespace orovorirur::cli
