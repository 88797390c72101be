// The line that sums a command up, in the window's status bar and on the command line's stderr.
#include "ui/Summary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace orovorirur {
namespace {

using std::chrono::milliseconds;

struct SummaryCase {
  const char* name;
  const char* verb;
  Outcome outcome;
  std::string line;
};

Outcome With(Outcome outcome, std::string step) {
  outcome.step = std::move(step);
  return outcome;
}

TEST(Summary, SaysWhatWasDoneOrWhereAndWhyItStopped) {
  const std::vector<SummaryCase> cases{
      {"Done", "write", Outcome::Success("wrote and verified 8192 bytes of flash"),
       "wrote and verified 8192 bytes of flash in 2.6 s"},
      {"Mismatch", "verify", Outcome::Failure(OutcomeKind::kMismatch, "file 0C, chip 03", 0x0123),
       "verify failed: differs at 0x0123: file 0C, chip 03"},
      {"MismatchOfAStep", "write",
       With(Outcome::Failure(OutcomeKind::kMismatch, "file 0C, chip 03", 0x0123), "flash verify"),
       "flash verify failed: differs at 0x0123: file 0C, chip 03"},
      {"ReadBack", "fuse write",
       Outcome::Failure(OutcomeKind::kMismatch, "the lock byte reads back 0xFE, not 0xFF"),
       "fuse write failed: the lock byte reads back 0xFE, not 0xFF"},
      {"Stopped", "write",
       With(Outcome::Failure(OutcomeKind::kInterrupted,
                             "the chip is erased and written up to 0x0A7F", 0x0A80),
            "flash write"),
       "flash write stopped at 0x0A80; the chip is erased and written up to 0x0A7F"},
      {"Silent", "read", Outcome::Failure(OutcomeKind::kProgrammer, {}, 0x0040),
       "read failed at 0x0040: the programmer did not answer, or answered wrongly"},
      {"Port", "erase", Outcome::Failure(OutcomeKind::kPortNotOpened, "/dev/ttyUSB0: busy"),
       "erase failed: /dev/ttyUSB0: busy"},
      {"Refused", "erase", Outcome::Failure(OutcomeKind::kRefused, "the erase was not confirmed"),
       "erase not done: the erase was not confirmed"},
  };
  for (const SummaryCase& c : cases) {
    EXPECT_EQ(Summary(c.verb, c.outcome, milliseconds(2600)), c.line) << c.name;
  }
}

TEST(Summary, CountsBytesInWords) {
  EXPECT_EQ(ByteCount(1), "1 byte");
  EXPECT_EQ(ByteCount(0), "0 bytes");
  EXPECT_EQ(ByteCount(512), "512 bytes");
}

}  // namespace
}  // namespace orovorirur
