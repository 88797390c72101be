// The values write-fuses takes and the ones it refuses before touching the chip.
#include "cli/FuseRequest.h"

#include <gtest/gtest.h>

namespace orovorirur::cli {
namespace {

TEST(FuseRequest, ValuesAreHexWithPrefixOrDecimalWithinAByte) {
  const std::vector<std::pair<const char*, std::optional<std::uint8_t>>> cases{
      {"0xE1", 0xE1}, {"0Xe1", 0xE1}, {"225", 0xE1}, {"0", 0x00}, {"255", 0xFF},
      {"0xFF", 0xFF}, {"256", {}},    {"0x100", {}}, {"0x", {}},  {"", {}},
      {"-1", {}},     {"E1", {}},     {"12a", {}},   {" 12", {}}, {"0x1F ", {}}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseFuseValue(text), value) << text;
}

struct CheckCase {
  std::optional<std::uint8_t> high, lock;
  bool force;
  bool allowed;
};

TEST(FuseRequest, RefusesWhatTakesTheChipOutOfReachUnlessForcedAndLockValuesTheBoxesCannotShow) {
  const std::vector<CheckCase> cases{
      {0xD9, 0xFF, false, true}, {0xDF, 0xC0, false, true},  // SPIEN programmed, RSTDIS not
      {0x5F, {}, false, false},                              // RSTDIS programmed
      {0xFF, {}, false, false},                              // SPIEN unprogrammed
      {0x5F, {}, true, true},    {0xFF, {}, true, true},     // forced
      {{}, 0xBF, false, false},  {{}, 0x7F, true, false},    // bits 7..6 not 11, force or not
      {{}, {}, false, true}};
  for (const CheckCase& c : cases) {
    const Outcome outcome =
        CheckFuseRequest({.low = {}, .high = c.high, .lock = c.lock, .force = c.force});
    EXPECT_EQ(outcome.Succeeded(), c.allowed)
        << (c.high ? static_cast<int>(*c.high) : -1) << " " << (c.lock ? *c.lock : -1);
    if (!c.allowed) {
      EXPECT_EQ(outcome.kind, OutcomeKind::kUsage);
    }
  }
}

}  // namespace
}  // namespace orovorirur::cli
