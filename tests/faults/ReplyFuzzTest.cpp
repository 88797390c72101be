// The reply fuzzer: every user command against a simulated programmer with faults drawn from a
// seed. Whatever the line does, the command must end, close the port, leave no timer or thread
// running, and never claim success when the chip does not hold what was written, or when what
// was read is not what the chip holds.
//
// CI runs a fixed set of seeds; OROVORIRUR_FUZZ_SEEDS=N (and OROVORIRUR_FUZZ_FIRST=K) run more.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "serialeeprom/SerialEepromFixture.h"
#include "sim/model/FaultPlan.h"
#include "sim/model/ScopeWave.h"
#include "support/ChipOpsHelpers.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::ChipItem;
using testing::FormFixture;
using testing::IntelHex;
using testing::LoadEeprom;
using testing::LoadFlash;
using testing::SizeOf;
using enum testing::ChipItem;

// One user command as the fuzzer runs it.
struct Family {
  std::string name;
  std::size_t commands;  // about how many commands it sends, where the faults may land
  std::function<void(sim::SimOptions&)> configure = [](sim::SimOptions&) {};
  // Sets up the images and the chip, then runs the command.
  std::function<void(FormFixture&, std::mt19937_64&)> run;
  // After a success: whether the chip and what was read agree with what the command promised.
  std::function<::testing::AssertionResult(FormFixture&)> holds;
};

// Test listings and failures name the command, not the structure's bytes.
void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

std::vector<std::uint8_t> RandomBytes(std::mt19937_64& random, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

std::size_t Size(std::mt19937_64& random, std::size_t largest) {
  // Mostly small images (the runs stay fast), now and then a full one.
  return random() % 4 == 0 ? largest : 1 + random() % std::min<std::size_t>(largest, 600);
}

template <typename Memory>
void Fill(Memory memory, std::mt19937_64& random) {
  for (auto& byte : memory) byte = static_cast<std::uint8_t>(random());
}

::testing::AssertionResult Same(std::span<const std::uint8_t> actual,
                                std::span<const std::uint8_t> expected, const char* what) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << what << ": " << actual.size() << " bytes, not " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure() << what << " differs at " << i << ": " << int(actual[i])
                                           << " instead of " << int(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// The memory as an image of `size` bytes says it should read: its bytes, 0xFF after them.
std::vector<std::uint8_t> Expected(const TCH_Hex& image, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = image.ByteAt(static_cast<std::int32_t>(i + 1));
  return bytes;
}

// What the chip gives when read (a stuck cell reads its value, whatever was written).
std::vector<std::uint8_t> FlashAsRead(FormFixture& f) {
  std::vector<std::uint8_t> bytes(8192);
  for (std::uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = f.model.Chip().ReadFlashByte(i);
  return bytes;
}
std::vector<std::uint8_t> EepromAsRead(FormFixture& f) {
  std::vector<std::uint8_t> bytes(512);
  for (std::uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = f.model.Chip().ReadEeprom(i);
  return bytes;
}
std::vector<std::uint8_t> SerialEepromAsRead(FormFixture& f) {
  std::vector<std::uint8_t> bytes(f.model.SerialEepromChip().Size());
  for (std::uint32_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = f.model.SerialEepromChip().Read(static_cast<std::uint16_t>(i));
  }
  return bytes;
}

// A flash write or verify vouches for the image's bytes (the rest of the flash is not its
// business).
::testing::AssertionResult FlashHoldsImage(FormFixture& f) {
  const auto size = static_cast<std::size_t>(std::min(f.form1->FlashImage.DataCount, 8192));
  const std::vector<std::uint8_t> flash = FlashAsRead(f);
  return Same(std::span(flash).subspan(0, size),
              std::span(f.form1->FlashImage.Data).subspan(0, size), "flash");
}

// An EEPROM write or verify vouches for the file's bytes, which start at address 0 here; the rest
// of the EEPROM is not its business.
::testing::AssertionResult EepromHoldsImage(FormFixture& f) {
  const auto count = static_cast<std::size_t>(f.form1->EepromImage.DataCount);
  const std::vector<std::uint8_t> eeprom = EepromAsRead(f);
  return Same(std::span(eeprom).subspan(0, count),
              std::span(f.form1->EepromImage.Data).subspan(0, count), "EEPROM");
}

Family FlashRead(bool blocks) {
  return {
      (blocks ? "FlashReadBlocks" : "FlashReadWords"), blocks ? 80u : 8200u,
      [blocks](sim::SimOptions& o) { o.block_support = blocks; },
      [](FormFixture& f, std::mt19937_64& random) {
        Fill(f.model.Chip().Flash(), random);
        f.form().ReadFlash1.Trigger();
      },
      [](FormFixture& f) { return Same(f.form1->flashReadBytes, FlashAsRead(f), "flash read"); }};
}

Family FlashWrite(bool blocks) {
  return {(blocks ? "FlashWriteBlocks" : "FlashWriteWords"), blocks ? 60u : 1200u,
          [blocks](sim::SimOptions& o) { o.block_support = blocks; },
          [](FormFixture& f, std::mt19937_64& random) {
            Fill(f.model.Chip().Flash(), random);
            const std::size_t size = Size(random, 8192) / (random() % 8 == 0 ? 1 : 8);
            LoadFlash(f, RandomBytes(random, std::max<std::size_t>(size, 1)));
            f.form().WriteFlash1.Trigger();
          },
          [](FormFixture& f) { return FlashHoldsImage(f); }};
}

Family FlashVerify(bool blocks) {
  return {(blocks ? "FlashVerifyBlocks" : "FlashVerifyWords"), blocks ? 20u : 600u,
          [blocks](sim::SimOptions& o) { o.block_support = blocks; },
          [](FormFixture& f, std::mt19937_64& random) {
            const auto bytes = RandomBytes(random, Size(random, 8192) / 8 + 1);
            LoadFlash(f, bytes);
            const auto expected = Expected(f.form1->FlashImage, 8192);
            std::copy(expected.begin(), expected.end(), f.model.Chip().Flash().begin());
            f.form().VerifuProgramFlash1.Trigger();
          },
          [](FormFixture& f) { return FlashHoldsImage(f); }};
}

Family EepromRead() {
  return {"EepromRead", 1040, [](sim::SimOptions&) {},
          [](FormFixture& f, std::mt19937_64& random) {
            Fill(f.model.Chip().Eeprom(), random);
            f.form().ReadEeprom1.Trigger();
          },
          [](FormFixture& f) {
            return Same(f.form1->eepromReadBytes, EepromAsRead(f), "EEPROM read");
          }};
}

// "Write Data (Eeprom)" (bytes) or the fuse group's button (blocks when there are any).
Family EepromWrite(bool button, bool blocks) {
  std::string name = button ? (blocks ? "EepromButtonBlocks" : "EepromButtonBytes") : "EepromWrite";
  return {name, 400, [blocks](sim::SimOptions& o) { o.block_support = blocks; },
          [button](FormFixture& f, std::mt19937_64& random) {
            Fill(f.model.Chip().Eeprom(), random);
            LoadEeprom(f, RandomBytes(random, 1 + random() % 200));
            (button ? f.form().BitBtn1 : f.form().WriteEeprom1).Trigger();
          },
          [](FormFixture& f) { return EepromHoldsImage(f); }};
}

Family EepromVerify() {
  return {"EepromVerify", 1040, [](sim::SimOptions&) {},
          [](FormFixture& f, std::mt19937_64& random) {
            LoadEeprom(f, RandomBytes(random, 1 + random() % 512));
            const auto expected = Expected(f.form1->EepromImage, 512);
            std::copy(expected.begin(), expected.end(), f.model.Chip().Eeprom().begin());
            f.form().VerifuProgramEeprom1.Trigger();
          },
          [](FormFixture& f) { return EepromHoldsImage(f); }};
}

// Whether the fuse and lock controls compose the bytes the chip holds.
::testing::AssertionResult ControlsShowTheChipsBytes(FormFixture& f, const char* otherwise) {
  const FuseOptions& shown = f.form1->fuseOptions();
  const sim::Atmega8& chip = f.model.Chip();
  if (shown.ComposeFuseL() != chip.LowFuse() || shown.ComposeFuseH() != chip.HighFuse() ||
      shown.ComposeLockByte() != chip.Lock()) {
    return ::testing::AssertionFailure() << otherwise;
  }
  return ::testing::AssertionSuccess();
}

Family ConfigurationRead() {
  return {"ConfigurationRead", 12, [](sim::SimOptions&) {},
          [](FormFixture& f, std::mt19937_64& random) {
            f.model.Chip().SetLowFuse(static_cast<std::uint8_t>(random()));
            f.model.Chip().SetHighFuse(static_cast<std::uint8_t>(random()));
            f.model.Chip().SetLock(static_cast<std::uint8_t>(random()));
            f.form().SecurityAndConfigurationBits1.Trigger();
          },
          [](FormFixture& f) {
            return ControlsShowTheChipsBytes(f, "the controls do not show the chip's bytes");
          }};
}

Family ConfigurationWrite() {
  return {"ConfigurationWrite", 16, [](sim::SimOptions&) {},
          [](FormFixture& f, std::mt19937_64& random) {
            FuseOptions& options = f.form1->fuseOptions();
            options.ShowFuseL(BitString(static_cast<std::uint8_t>(random())));
            options.ShowFuseH(BitString(static_cast<std::uint8_t>(random())));
            options.ShowLockBits(BitString(static_cast<std::uint8_t>(random() | 0xC0)));
            // The user confirms writing controls no read filled, and any clock choice.
            f.dialogs.answers = {Answer::kYes, Answer::kYes};
            f.form().WriteConfigurationBits1.Trigger();
          },
          [](FormFixture& f) {
            // Success: the chip holds what the controls show (they show the bytes read back).
            return ControlsShowTheChipsBytes(f, "the chip does not hold the bytes shown");
          }};
}

// The serial EEPROM commands with the chip of `index` (k24C01 .. k24C16) selected.
Family SerialEeprom(const std::string& what, ChipItem index) {
  const std::size_t bytes = static_cast<std::size_t>(SizeOf(index));
  const std::string chip = "24C" + std::string(index == k24C01   ? "01"
                                               : index == k24C02 ? "02"
                                               : index == k24C04 ? "04"
                                               : index == k24C08 ? "08"
                                                                 : "16");
  return {what + chip, (what == "Write" ? 4 : 2) * bytes + 4,
          [index](sim::SimOptions& o) { o.serial_eeprom = SizeOf(index); },
          [what, index, bytes](FormFixture& f, std::mt19937_64& random) {
            f.form().cbChip.UserSelect(index);
            Fill(f.model.SerialEepromChip().Bytes(), random);
            if (what != "Read") {
              LoadFlash(f, RandomBytes(random, 1 + random() % bytes));
              if (what == "Verify") {
                const auto expected = Expected(f.form1->FlashImage, bytes);
                std::copy(expected.begin(), expected.end(),
                          f.model.SerialEepromChip().Bytes().begin());
              }
            }
            (what == "Read"    ? f.form().ReadAll1
             : what == "Write" ? f.form().WriteAll1
                               : f.form().VreifyAll1)
                .Trigger();
          },
          [what, bytes](FormFixture& f) {
            if (what == "Read") {
              return Same(f.form1->serialEepromBuffer, SerialEepromAsRead(f), "24Cxx read");
            }
            return Same(SerialEepromAsRead(f), Expected(f.form1->FlashImage, bytes), "24Cxx");
          }};
}

Family WriteAll(bool blocks) {
  return {(blocks ? "WriteAllBlocks" : "WriteAllWords"), blocks ? 900u : 1600u,
          [blocks](sim::SimOptions& o) { o.block_support = blocks; },
          [](FormFixture& f, std::mt19937_64& random) {
            const testing::TestFolder folder;
            const auto flash = RandomBytes(random, 1 + random() % 300);
            const auto eeprom = RandomBytes(random, 1 + random() % 100);
            f.dialogs.open_files = {folder.Write("flash.hex", IntelHex(flash, 0)).string(),
                                    folder.Write("data.eep", IntelHex(eeprom, 0)).string()};
            FuseOptions& options = f.form1->fuseOptions();
            options.ShowFuseL(BitString(static_cast<std::uint8_t>(random())));
            options.ShowFuseH(BitString(static_cast<std::uint8_t>(random())));
            options.ShowLockBits(BitString(static_cast<std::uint8_t>(random() | 0xC0)));
            // "Program Fuse Bits ?"
            f.dialogs.answers = {random() % 2 == 0 ? Answer::kYes : Answer::kNo};
            f.form().WriteAll1.Trigger();
          },
          [](FormFixture& f) -> ::testing::AssertionResult {
            if (auto flash = FlashHoldsImage(f); !flash) return flash;
            const auto count = static_cast<std::size_t>(f.form1->EepromImage.DataCount);
            const std::vector<std::uint8_t> eeprom = EepromAsRead(f);
            if (auto data = Same(std::span(eeprom).subspan(0, count),
                                 std::span(f.form1->EepromImage.Data).subspan(0, count), "EEPROM");
                !data) {
              return data;
            }
            // When the fuse bits were written, the chip holds what the controls show.
            const auto& sent = f.model.ReceivedCommands();
            const bool fuses_written = std::any_of(sent.begin(), sent.end(), [](const auto& c) {
              return c.starts_with(std::string("\x2E\xAC\xA0", 3));
            });
            return fuses_written
                       ? ControlsShowTheChipsBytes(f, "the controls and the chip's bytes differ")
                       : ::testing::AssertionSuccess();
          }};
}

Family ReadAll(bool blocks) {
  return {(blocks ? "ReadAllBlocks" : "ReadAllWords"), blocks ? 1120u : 9240u,
          [blocks](sim::SimOptions& o) { o.block_support = blocks; },
          [](FormFixture& f, std::mt19937_64& random) {
            Fill(f.model.Chip().Flash(), random);
            Fill(f.model.Chip().Eeprom(), random);
            f.model.Chip().SetLowFuse(static_cast<std::uint8_t>(random()));
            f.model.Chip().SetHighFuse(static_cast<std::uint8_t>(random()));
            f.model.Chip().SetLock(static_cast<std::uint8_t>(random() | 0x03));  // readable
            f.form().ReadAll1.Trigger();
          },
          [](FormFixture& f) -> ::testing::AssertionResult {
            if (auto flash = Same(f.form1->flashReadBytes, FlashAsRead(f), "flash read"); !flash) {
              return flash;
            }
            if (auto eeprom = Same(f.form1->eepromReadBytes, EepromAsRead(f), "EEPROM read");
                !eeprom) {
              return eeprom;
            }
            return ControlsShowTheChipsBytes(f, "the controls and the chip's bytes differ");
          }};
}

// Whether a fault may have put other bytes where a sample was: the scope takes the first byte of
// each reply as it comes, as the protocol has it, so garbage, noise and surplus bytes can stand
// for a sample.
bool SamplesMayBeAltered(const sim::SimOptions& options) {
  if (!options.reply_surplus.empty()) return true;
  for (const sim::ReplyFault& fault : options.reply_faults) {
    using Kind = sim::ReplyFault::Kind;
    if (fault.kind == Kind::kGarbage || fault.kind == Kind::kNoise ||
        fault.kind == Kind::kSurplus) {
      return true;
    }
  }
  return false;
}

// The last sample, shown in the caption, is the last one the programmer took.
::testing::AssertionResult ScopeShowsTheLastSample(FormFixture& f) {
  const auto& commands = f.model.ReceivedCommands();
  const auto samples = static_cast<std::size_t>(std::count(commands.begin(), commands.end(), "W"));
  if (samples < 2 || SamplesMayBeAltered(f.model.Options())) return ::testing::AssertionSuccess();
  const std::uint8_t last = sim::ScopeWave::Sample(samples - 1);
  char caption[8];
  std::snprintf(caption, sizeof caption, " %02X", last);
  // A scope cleared by the user keeps the last reply as the window's caption.
  if (f.form().Form1.Caption() != caption) {
    return ::testing::AssertionFailure()
           << "the caption is \"" << f.form().Form1.Caption() << "\", not \"" << caption << "\"";
  }
  return ::testing::AssertionSuccess();
}

Family ScopeMode() {
  return {"Scope", 40,
          // Paced, so that sampling takes (virtual) time and the user's click comes due.
          [](sim::SimOptions& o) { o.line_pacing = true; },
          [](FormFixture& f, std::mt19937_64& random) {
            // Clears the box after a while, as the user would.
            const auto after = std::chrono::milliseconds(20 + random() % 400);
            f.loop.PostAfter(after, [&f] { f.form().CheckBox1.UserToggle(false); });
            f.form().CheckBox1.UserToggle(true);
            if (f.form().CheckBox1.Checked()) f.form().CheckBox1.UserToggle(false);
          },
          [](FormFixture& f) { return ScopeShowsTheLastSample(f); }};
}

std::vector<Family> Families() {
  std::vector<Family> families = {FlashRead(true),
                                  FlashRead(false),
                                  FlashWrite(true),
                                  FlashWrite(false),
                                  FlashVerify(true),
                                  FlashVerify(false),
                                  EepromRead(),
                                  EepromWrite(false, false),
                                  EepromWrite(true, true),
                                  EepromWrite(true, false),
                                  EepromVerify(),
                                  ConfigurationRead(),
                                  ConfigurationWrite(),
                                  WriteAll(true),
                                  WriteAll(false),
                                  ReadAll(true),
                                  ReadAll(false),
                                  ScopeMode()};
  for (const ChipItem index : {k24C01, k24C02, k24C04, k24C08, k24C16}) {
    for (const char* what : {"Read", "Write", "Verify"})
      families.push_back(SerialEeprom(what, index));
  }
  return families;
}

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

class ReplyFuzz : public ::testing::TestWithParam<Family> {};

TEST_P(ReplyFuzz, EndsCleanlyAndNeverClaimsSuccessWrongly) {
  const Family& family = GetParam();
  const std::uint64_t first = FromEnvironment("OROVORIRUR_FUZZ_FIRST", 1);
  const std::uint64_t seeds = FromEnvironment("OROVORIRUR_FUZZ_SEEDS", 200);
  std::map<OutcomeKind, int> outcomes;
  for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
    sim::SimOptions base;
    family.configure(base);
    const sim::DrawnFaults drawn = sim::DrawFaults(seed, family.commands, base);
    SCOPED_TRACE(family.name + " seed " + std::to_string(seed) + ": " + drawn.description);
    FormFixture f(drawn.options);
    std::mt19937_64 random(seed);
    try {
      family.run(f, random);
    } catch (const EventLoopStalled& stalled) {
      ADD_FAILURE() << "the command waited for nothing: " << stalled.what();
      continue;
    }
    EXPECT_FALSE(f.form1->CommandRunning());
    EXPECT_FALSE(f.port->Connected()) << "the port is left open";
    EXPECT_FALSE(f.form1->link().Timer1().Enabled()) << "Timer1 is left running";
    EXPECT_FALSE(f.form1->scope().Drawing()) << "the scope's thread is left running";
    EXPECT_LT(f.loop.Elapsed(), std::chrono::minutes(30)) << "the command took too long";
    ++outcomes[f.form1->LastOutcome().kind];
    if (f.form1->LastOutcome().Succeeded()) {
      EXPECT_TRUE(family.holds(f)) << "success claimed wrongly";
    }
  }
  // Seeds that all succeed, or all fail, would mean the faults never reach the command, or the
  // command never copes: either way this family tests nothing.
  if (seeds >= 50) {
    EXPECT_GT(outcomes[OutcomeKind::kSuccess], 0) << "no seed let the command succeed";
    EXPECT_LT(outcomes[OutcomeKind::kSuccess], static_cast<int>(seeds)) << "no seed made it fail";
  }
  std::string tally;
  for (const auto& [kind, count] : outcomes) {
    tally += " " + std::to_string(static_cast<int>(kind)) + ":" + std::to_string(count);
  }
  RecordProperty("outcomes", tally);
  std::printf("%s: %llu runs, outcomes by kind:%s\n", family.name.c_str(),
              static_cast<unsigned long long>(seeds), tally.c_str());
}

INSTANTIATE_TEST_SUITE_P(Commands, ReplyFuzz, ::testing::ValuesIn(Families()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur
