// "Write All" and "ReadAll": the order of the steps on both paths, where each sequence stops and
// how, the closing message only after a sequence in which every step succeeded, and the answers
// to "Program Fuse Bits ?".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "chipops/FuseOptions.h"
#include "chipops/WholeChipSteps.h"
#include "support/ChipOpsHelpers.h"
#include "support/ElfFile.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::Concat;
using testing::ExpectEndedCleanly;
using testing::FormFixture;
using testing::IntelHex;
using testing::kHandshake;
using testing::Load;
using testing::Path;
using testing::Pattern;
using testing::Steps;
using testing::TestFolder;
using testing::Unanswered;

// Two upper-case hex digits.
std::string Hex2(std::uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// The chip's configuration bytes.
struct ConfigBytes {
  std::uint8_t low = 0xE1, high = 0xD9, lock = 0xFF;  // as shipped
};

const std::vector<std::string> kBlocksFlash =
    Concat({kHandshake, {"e", "write flash blocks", "read flash blocks"}});
const std::vector<std::string> kWordsFlash =
    Concat({kHandshake, {"e", "write flash words", "read flash words"}});
// The EEPROM written on the byte path, then verified; each connects and leaves by itself.
const std::vector<std::string> kEepromWriteAndVerify =
    Concat({kHandshake, {"write eeprom bytes", "L"}, kHandshake, {"read eeprom bytes", "L"}});
const std::vector<std::string> kFuseWrite{"write low fuse", "write high fuse", "read low fuse",
                                          "read high fuse", "write lock",      "read lock"};

// A Write All whose file choices are answered with these images.
class WriteAllRun {
 public:
  explicit WriteAllRun(sim::SimOptions options, std::size_t flashBytes = 300,
                       std::size_t eepromBytes = 20)
      : f(std::move(options)),
        flash(Pattern(flashBytes, 1)),
        eeprom(Pattern(eepromBytes, 2)),
        flash_file(folder.Write("program.hex", IntelHex(flash))),
        eeprom_file(folder.Write("program.eep", IntelHex(eeprom))) {
    f.dialogs.open_files = {flash_file.string(), eeprom_file.string()};
  }

  const Outcome& Run() {
    f.form().WriteAll1.Trigger();
    return f.form1->LastOutcome();
  }
  // The chip's flash and EEPROM hold the images, 0xFF past them.
  void ExpectChipHoldsTheImages() {
    const auto chip_flash = f.model.Chip().Flash();
    for (std::size_t i = 0; i < 8192; ++i) {
      ASSERT_EQ(chip_flash[i], i < flash.size() ? flash[i] : 0xFF) << "flash byte " << i;
    }
    const auto chip_eeprom = f.model.Chip().Eeprom();
    for (std::size_t i = 0; i < eeprom.size(); ++i) {
      ASSERT_EQ(chip_eeprom[i], eeprom[i]) << "EEPROM byte " << i;
    }
  }

  FormFixture f;
  TestFolder folder;
  std::vector<std::uint8_t> flash, eeprom;
  std::filesystem::path flash_file, eeprom_file;
};

// ---- The order of the steps

struct OrderCase {
  const char* name;
  bool blocks;
  bool fuses;  // the answer to "Program Fuse Bits ?"
  std::vector<std::string> steps;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class WriteAllOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WriteAllOrder, RunsTheStepsInOrderAndEndsWithWriteAllOk) {
  const OrderCase& c = GetParam();
  WriteAllRun run(Path(c.blocks));
  FuseOptions& options = run.f.form1->fuseOptions();
  options.ShowFuseL(BitString(0xE4));
  options.ShowFuseH(BitString(0xD1));
  options.ShowLockBits(BitString(0xFC));
  // A Yes, and a Yes to writing controls that were not read from the chip.
  run.f.dialogs.answers = {c.fuses ? Answer::kYes : Answer::kNo, Answer::kYes};

  const Outcome& outcome = run.Run();
  EXPECT_TRUE(outcome.Succeeded()) << outcome.step << ": " << outcome.detail;
  EXPECT_EQ(Steps(run.f.model), c.steps);
  EXPECT_EQ(run.f.dialogs.messages, std::vector<std::string>{"Write All ok!"});
  EXPECT_EQ(run.f.dialogs.beeps, 0) << "a step was refused as a nested command";
  ASSERT_EQ(run.f.dialogs.questions.size(), c.fuses ? 2u : 1u);
  EXPECT_EQ(run.f.dialogs.questions[0].text,
            "Program Fuse Bits ?\rlow fuse 0xE4, high fuse 0xD1, lock 0xFC");
  EXPECT_EQ(run.f.dialogs.questions[0].buttons, Buttons::kYesNo);
  if (c.fuses) {
    EXPECT_EQ(run.f.dialogs.questions[1].buttons, Buttons::kYesNoDefaultNo);
  }
  ASSERT_EQ(run.f.dialogs.open_requests.size(), 2u);
  EXPECT_EQ(run.f.dialogs.open_requests[0].filter_index, 1);  // intel16(*.hex)
  EXPECT_EQ(run.f.dialogs.open_requests[1].filter_index, 2);  // eep(*.eep)
  EXPECT_EQ(run.f.dialogs.open_requests[0].title, "Write All: flash file");
  EXPECT_EQ(run.f.dialogs.open_requests[1].title, "Write All: EEPROM file");
  run.ExpectChipHoldsTheImages();
  const ConfigBytes expected = c.fuses ? ConfigBytes{0xE4, 0xD1, 0xFC} : ConfigBytes{};
  EXPECT_EQ(run.f.model.Chip().LowFuse(), expected.low);
  EXPECT_EQ(run.f.model.Chip().HighFuse(), expected.high);
  EXPECT_EQ(run.f.model.Chip().Lock(), expected.lock);
  ExpectEndedCleanly(run.f);
}

// The EEPROM routines connect and leave by themselves; after a Yes the configuration write ends
// with the port closed, so no last "L" goes out.
INSTANTIATE_TEST_SUITE_P(
    Paths, WriteAllOrder,
    ::testing::Values(
        OrderCase{"BlocksNo", true, false, Concat({kBlocksFlash, kEepromWriteAndVerify, {"L"}})},
        OrderCase{"BlocksYes", true, true,
                  Concat({kBlocksFlash, kEepromWriteAndVerify, kHandshake, kFuseWrite, {"L"}})},
        OrderCase{"WordsNo", false, false, Concat({kWordsFlash, kEepromWriteAndVerify, {"L"}})},
        OrderCase{"WordsYes", false, true,
                  Concat({kWordsFlash, kEepromWriteAndVerify, kHandshake, kFuseWrite, {"L"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// An ELF file chosen for the flash gives the EEPROM and the configuration bytes: there is no
// second file choice, and the question names the file's bytes, which a Yes writes.
struct ElfCase {
  const char* name;
  bool blocks;
  bool withEeprom;
  std::vector<std::string> steps;
};
void PrintTo(const ElfCase& c, std::ostream* os) {
  *os << c.name;
}

class WriteAllElf : public ::testing::TestWithParam<ElfCase> {};

TEST_P(WriteAllElf, TakesTheEepromAndTheFuseBytesFromTheFlashFile) {
  const ElfCase& c = GetParam();
  FormFixture f(Path(c.blocks));
  TestFolder folder;
  std::vector<testing::ElfSegmentLayout> segments{
      Load(0, "\x0C\x94\x2A"), Load(0x820000, "\xE4\xD1"), Load(0x830000, "\xFC")};
  if (c.withEeprom) segments.push_back(Load(0x810004, "\x55\xAA"));
  f.dialogs.open_files = {folder.Write("program.elf", testing::ElfFile(segments)).string()};
  // Yes to the fuse bits, and to writing controls that were not read from the chip.
  f.dialogs.answers = {Answer::kYes, Answer::kYes};

  f.form().WriteAll1.Trigger();
  const Outcome& outcome = f.form1->LastOutcome();
  EXPECT_TRUE(outcome.Succeeded()) << outcome.step << ": " << outcome.detail;
  EXPECT_EQ(Steps(f.model), c.steps);
  ASSERT_EQ(f.dialogs.open_requests.size(), 1u);
  ASSERT_GE(f.dialogs.questions.size(), 1u);
  EXPECT_EQ(f.dialogs.questions[0].text,
            "Program Fuse Bits ?\rlow fuse 0xE4, high fuse 0xD1, lock 0xFC (from the ELF file)");
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Write All ok!"});
  EXPECT_EQ(f.model.Chip().Flash()[2], 0x2A);
  EXPECT_EQ(f.model.Chip().LowFuse(), 0xE4);
  EXPECT_EQ(f.model.Chip().HighFuse(), 0xD1);
  EXPECT_EQ(f.model.Chip().Lock(), 0xFC);
  EXPECT_EQ(f.form().TForm6.window.Caption(), "EditHex File format: ELF");
  if (c.withEeprom) {
    EXPECT_EQ(f.model.Chip().Eeprom()[4], 0x55);
    EXPECT_EQ(f.model.Chip().Eeprom()[5], 0xAA);
    EXPECT_EQ(f.form().TForm6.ListBox1[0].substr(0, 25), " 0000: FF FF FF FF 55 AA ");
    EXPECT_NE(outcome.done.find("2 bytes of EEPROM at the file's addresses, both from the ELF "
                                "file, wrote and read back low fuse 0xE4"),
              std::string::npos)
        << outcome.done;
  } else {
    EXPECT_NE(outcome.done.find("from the ELF file, which holds no EEPROM data"), std::string::npos)
        << outcome.done;
  }
  ExpectEndedCleanly(f);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WriteAllElf,
    ::testing::Values(
        ElfCase{"BlocksWithEeprom", true, true,
                Concat({kBlocksFlash, kEepromWriteAndVerify, kHandshake, kFuseWrite, {"L"}})},
        ElfCase{"WordsWithEeprom", false, true,
                Concat({kWordsFlash, kEepromWriteAndVerify, kHandshake, kFuseWrite, {"L"}})},
        // No EEPROM data: the EEPROM is left as the erase left it.
        ElfCase{"BlocksWithoutEeprom", true, false,
                Concat({kBlocksFlash, kHandshake, kFuseWrite, {"L"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that would take the chip out of this programmer's reach are pointed out in the question.
TEST(WriteAllElfFuses, TheQuestionPointsOutAHighFuseThatEndsSerialProgramming) {
  FormFixture f(Path(true));
  TestFolder folder;
  f.dialogs.open_files = {folder
                              .Write("program.elf", testing::ElfFile({Load(0, "\x0C\x94\x2A"),
                                                                      Load(0x820000, "\xE4\x59"),
                                                                      Load(0x830000, "\xFF")}))
                              .string()};
  f.dialogs.answers = {Answer::kNo};

  f.form().WriteAll1.Trigger();
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded()) << f.form1->LastOutcome().detail;
  ASSERT_EQ(f.dialogs.questions.size(), 1u);
  EXPECT_EQ(f.dialogs.questions[0].text,
            "Program Fuse Bits ?\rlow fuse 0xE4, high fuse 0x59, lock 0xFF (from the ELF file)"
            "\rRSTDISBL programmed: the reset pin becomes an I/O pin and this programmer no longer "
            "reaches the chip");
  EXPECT_EQ(f.model.Chip().HighFuse(), 0xD9);
  ExpectEndedCleanly(f);
}

// ---- Where Write All stops

struct StopCase {
  const char* name;
  bool blocks;
  sim::SimOptions options;
  std::size_t eeprom_bytes;
  std::vector<std::optional<std::string>> files;  // "flash", "eeprom" or nullopt (cancelled)
  std::vector<std::string> messages;
  OutcomeKind kind;
  std::string step;
  std::vector<std::string> steps;  // what the programmer was asked to do
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

sim::SimOptions With(bool blocks, void (*change)(sim::SimOptions&)) {
  sim::SimOptions options = Path(blocks);
  change(options);
  return options;
}

// A flash write that fails part way is told as Write Flash tells it: why, then what the chip holds.
class WriteAllFlashWriteFails : public ::testing::TestWithParam<bool> {};

TEST_P(WriteAllFlashWriteFails, SaysWhyAndWhatTheChipHolds) {
  const bool blocks = GetParam();
  sim::SimOptions options;
  options.block_support = blocks;
  options.unanswered_commands = blocks ? "B" : "c";
  WriteAllRun run(options);
  const Outcome& outcome = run.Run();
  EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(outcome.step, "flash write");
  EXPECT_EQ(outcome.detail,
            "the programmer did not answer, or answered wrongly; the chip is erased; nothing was "
            "written");
}

INSTANTIATE_TEST_SUITE_P(Paths, WriteAllFlashWriteFails, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocks" : "Words"; });

class WriteAllStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(WriteAllStops, StopsWithItsMessageAndTheStepNamedAndThePortClosed) {
  const StopCase& c = GetParam();
  sim::SimOptions options = c.options;
  options.block_support = c.blocks;
  WriteAllRun run(options, 300, c.eeprom_bytes);
  run.f.dialogs.open_files.clear();
  for (const auto& file : c.files) {
    if (!file) {
      run.f.dialogs.open_files.push_back(std::nullopt);
    } else {
      run.f.dialogs.open_files.push_back(
          (*file == "flash" ? run.flash_file : run.eeprom_file).string());
    }
  }
  run.f.dialogs.answers = {Answer::kAbort};  // a flash verify difference

  const Outcome& outcome = run.Run();
  EXPECT_EQ(run.f.dialogs.messages, c.messages);
  EXPECT_EQ(outcome.kind, c.kind) << outcome.detail;
  EXPECT_EQ(outcome.step, c.step);
  EXPECT_EQ(Steps(run.f.model), c.steps);
  // "Program Fuse Bits ?" is never reached.
  for (const auto& question : run.f.dialogs.questions) {
    EXPECT_NE(question.text.rfind("Program Fuse Bits ?", 0), 0u) << question.text;
  }
  ExpectEndedCleanly(run.f);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, WriteAllStops,
    ::testing::Values(
        // Cancelled with no image loaded: nothing reaches the programmer.
        StopCase{"FlashFileCancelled",
                 true,
                 {},
                 20,
                 {std::nullopt},
                 {"Bufer Empty Open \"hex.\" File"},
                 OutcomeKind::kRefused,
                 "flash file",
                 {}},
        StopCase{"ProgrammerSilent",
                 true,
                 With(true, [](sim::SimOptions& o) { o.version = "U3"; }),
                 20,
                 {"flash"},
                 {"ZELMAR ISP Programmer:\rDo Not Response !!"},
                 OutcomeKind::kProgrammer,
                 "connect",
                 {"S", "a", "b", "V", "L", "L"}},
        StopCase{"EraseUnanswered",
                 true,
                 With(true, [](sim::SimOptions& o) { o.unanswered_commands = "e"; }),
                 20,
                 {"flash"},
                 {"Avr Zovi Flash Erase Error"},
                 OutcomeKind::kProgrammer,
                 "erase",
                 Concat({kHandshake, {"e"}})},
        StopCase{"BlockWriteUnanswered",
                 true,
                 With(true, [](sim::SimOptions& o) { o.unanswered_commands = "B"; }),
                 20,
                 {"flash"},
                 {"Avr Zovi Flash Write Error"},
                 OutcomeKind::kProgrammer,
                 "flash write",
                 Concat({kHandshake, {"e", "write flash blocks", "L"}})},
        // Leaving fails too: the port closes all the same and the failure is told.
        StopCase{"BlockWriteAndLeaveUnanswered",
                 true,
                 With(true, [](sim::SimOptions& o) { o.unanswered_commands = "BL"; }),
                 20,
                 {"flash"},
                 {"Avr Zovi Flash Write Error"},
                 OutcomeKind::kProgrammer,
                 "flash write",
                 Concat({kHandshake, {"e", "write flash blocks", "L"}})},
        StopCase{"BlockVerifyDiffers",
                 true,
                 With(true,
                      [](sim::SimOptions& o) {
                        o.stuck_flash_cell = sim::StuckCell{0x20, 0x00};
                      }),
                 20,
                 {"flash"},
                 {"Avr Zovi Flash Verify Error"},
                 OutcomeKind::kMismatch,
                 "flash verify",
                 Concat({kBlocksFlash, {"L"}})},
        // The word path closes the port without leaving programming mode.
        StopCase{"WordWriteUnanswered",
                 false,
                 With(false, [](sim::SimOptions& o) { o.unanswered_commands = "c"; }),
                 20,
                 {"flash"},
                 {"Write Flash Error"},
                 OutcomeKind::kProgrammer,
                 "flash write",
                 Concat({kHandshake, {"e", "write flash words"}})},
        StopCase{"BlocksEepromFileCancelled",
                 true,
                 {},
                 20,
                 {"flash", std::nullopt},
                 {"Bufer Empty Open \"eep.\" File"},
                 OutcomeKind::kRefused,
                 "eeprom file",
                 Concat({kBlocksFlash, {"L"}})},
        StopCase{"WordsEepromFileCancelled",
                 false,
                 {},
                 20,
                 {"flash", std::nullopt},
                 {"Bufer Empty Open \"hex.\" File"},
                 OutcomeKind::kRefused,
                 "eeprom file",
                 Concat({kWordsFlash, {"L"}})},
        // More than the EEPROM holds would be written in part and reported as written.
        StopCase{"WordsEepromImageLargerThanTheEeprom",
                 false,
                 {},
                 600,
                 {"flash", "eeprom"},
                 {"Bufer Empty Open \"hex.\" File"},
                 OutcomeKind::kFile,
                 "eeprom file",
                 Concat({kWordsFlash, {"L"}})},
        StopCase{"BlocksEepromImageLargerThanTheEeprom",
                 true,
                 {},
                 513,
                 {"flash", "eeprom"},
                 {"Bufer Empty Open \"eep.\" File"},
                 OutcomeKind::kFile,
                 "eeprom file",
                 Concat({kBlocksFlash, {"L"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteAll, AFullEepromImageIsWrittenOnBothPaths) {
  for (const bool blocks : {true, false}) {
    WriteAllRun run(Path(blocks), 300, 512);
    EXPECT_TRUE(run.Run().Succeeded()) << blocks;
    EXPECT_EQ(run.f.dialogs.messages, std::vector<std::string>{"Write All ok!"}) << blocks;
    run.ExpectChipHoldsTheImages();
  }
}

// Cancel ends the sequence even when an image was loaded before: the user did not choose to
// write it now. At the flash choice nothing reaches the programmer.
TEST(WriteAll, CancellingTheFlashChoiceSendsNothingWhateverWasLoaded) {
  WriteAllRun run(Path(true));
  run.f.form().OpenFlashFile1.Trigger();
  run.f.dialogs.open_files = {std::nullopt};
  const Outcome& outcome = run.Run();
  EXPECT_EQ(outcome.kind, OutcomeKind::kRefused);
  EXPECT_EQ(outcome.step, "flash file");
  EXPECT_EQ(outcome.detail, "cancelled at the flash file choice: nothing was sent to the chip");
  EXPECT_TRUE(run.f.dialogs.messages.empty());
  EXPECT_TRUE(run.f.model.ReceivedBytes().empty());
  EXPECT_EQ(run.f.port->OpenAttempts(), 1);
  ExpectEndedCleanly(run.f);
}

// At the EEPROM choice the flash stays as written; the EEPROM and the fuses are left alone and
// the programmer leaves programming mode.
TEST(WriteAll, CancellingTheEepromChoiceKeepsTheFlashAndLeavesTheRestAlone) {
  for (const bool blocks : {true, false}) {
    WriteAllRun run(Path(blocks));
    run.f.dialogs.open_files = {run.eeprom_file.string()};
    run.f.form().OpenEepromFile1.Trigger();
    const std::vector<std::uint8_t> eeprom_before(run.f.model.Chip().Eeprom().begin(),
                                                  run.f.model.Chip().Eeprom().end());
    run.f.dialogs.open_files = {run.flash_file.string(), std::nullopt};
    const Outcome& outcome = run.Run();
    SCOPED_TRACE(blocks ? "blocks" : "words");
    EXPECT_EQ(outcome.kind, OutcomeKind::kRefused);
    EXPECT_EQ(outcome.step, "eeprom file");
    EXPECT_EQ(outcome.detail,
              "cancelled at the EEPROM file choice, after the flash: the flash is written, the "
              "EEPROM and the fuse and lock bytes are unchanged");
    EXPECT_TRUE(run.f.dialogs.messages.empty());
    EXPECT_TRUE(run.f.dialogs.questions.empty());
    EXPECT_EQ(Steps(run.f.model), Concat({blocks ? kBlocksFlash : kWordsFlash, {"L"}}));
    const auto chip_flash = run.f.model.Chip().Flash();
    for (std::size_t i = 0; i < run.flash.size(); ++i) ASSERT_EQ(chip_flash[i], run.flash[i]);
    EXPECT_EQ(std::vector<std::uint8_t>(run.f.model.Chip().Eeprom().begin(),
                                        run.f.model.Chip().Eeprom().end()),
              eeprom_before);
    EXPECT_FALSE(run.f.model.ProgrammingMode());
    ExpectEndedCleanly(run.f);
  }
}

// A file that cannot be read is reported; the image loaded before is not written in its place.
TEST(WriteAll, AnUnreadableFlashFileEndsTheSequenceBeforeAnythingIsSent) {
  WriteAllRun run(Path(true));
  run.f.dialogs.open_files = {run.flash_file.string()};
  run.f.form().OpenFlashFile1.Trigger();
  run.f.dialogs.open_files = {(run.folder / "missing.hex").string()};
  const Outcome& outcome = run.Run();
  EXPECT_EQ(outcome.kind, OutcomeKind::kFile);
  EXPECT_EQ(outcome.step, "flash file");
  EXPECT_EQ(run.f.dialogs.errors.size(), 1u);
  EXPECT_TRUE(run.f.dialogs.messages.empty());
  EXPECT_TRUE(run.f.model.ReceivedBytes().empty());
  ExpectEndedCleanly(run.f);
}

// ---- Success is claimed only when every step succeeded

struct GoesOnCase {
  const char* name;
  bool blocks;
  sim::SimOptions options;
  std::vector<Answer> answers;
  std::vector<std::string> messages;
  OutcomeKind kind;
  std::string step;
};
void PrintTo(const GoesOnCase& c, std::ostream* os) {
  *os << c.name;
}

class WriteAllGoesOn : public ::testing::TestWithParam<GoesOnCase> {};

TEST_P(WriteAllGoesOn, FinishesTheSequenceButEndsWithTheFailedStepsMessage) {
  const GoesOnCase& c = GetParam();
  sim::SimOptions options = c.options;
  options.block_support = c.blocks;
  WriteAllRun run(options);
  run.f.dialogs.answers = {c.answers.begin(), c.answers.end()};
  const Outcome& outcome = run.Run();
  EXPECT_EQ(run.f.dialogs.messages, c.messages);
  EXPECT_EQ(outcome.kind, c.kind) << outcome.detail;
  EXPECT_EQ(outcome.step, c.step);
  // The question still comes: the sequence went on to its end.
  ASSERT_FALSE(run.f.dialogs.questions.empty());
  EXPECT_TRUE(std::any_of(
      run.f.dialogs.questions.begin(), run.f.dialogs.questions.end(),
      [](const auto& question) { return question.text.rfind("Program Fuse Bits ?", 0) == 0; }));
  ExpectEndedCleanly(run.f);
}

INSTANTIATE_TEST_SUITE_P(
    Mended, WriteAllGoesOn,
    ::testing::Values(GoesOnCase{"EepromVerifyDiffers",
                                 true,
                                 With(true,
                                      [](sim::SimOptions& o) {
                                        o.stuck_eeprom_cell = sim::StuckCell{3, 0x00};
                                      }),
                                 {Answer::kNo},
                                 {"Writen Adress:  0003:" + Hex2(Pattern(20, 2)[3]) + "\rRead : 00",
                                  "Avr Zovi Verify Flash Error", "Avr Zovi Verify Flash Error"},
                                 OutcomeKind::kMismatch,
                                 "eeprom verify"},
                      GoesOnCase{
                          "EepromWriteUnanswered",
                          false,
                          With(false, [](sim::SimOptions& o) { o.unanswered_commands = "D"; }),
                          {Answer::kNo},
                          {"Avr Zovi Flash Write Error",
                           "Writen Adress:  0001:" + Hex2(Pattern(20, 2)[1]) + "\rRead : FF",
                           "Avr Zovi Verify Flash Error", "Avr Zovi Flash Write Error"},
                          OutcomeKind::kProgrammer,
                          "eeprom write"},
                      // Ignore goes on past the difference, which still fails the sequence.
                      GoesOnCase{"WordFlashVerifyDiffers",
                                 false,
                                 With(false,
                                      [](sim::SimOptions& o) {
                                        o.stuck_flash_cell = sim::StuckCell{0x20, 0x00};
                                      }),
                                 {Answer::kIgnore, Answer::kNo},
                                 {"Avr Zovi Verify Flash Error", "Avr Zovi Verify Flash Error"},
                                 OutcomeKind::kMismatch,
                                 "flash verify"},
                      // The configuration write's own message is the last one.
                      GoesOnCase{"FuseWriteUnacknowledged",
                                 true,
                                 With(true,
                                      [](sim::SimOptions& o) {
                                        o.instruction_replies.push_back({"\xAC\xA0", ""});
                                      }),
                                 // Yes, and Yes to writing controls not read from the chip.
                                 {Answer::kYes, Answer::kYes},
                                 {"Avr Zovi FuseWrite  Error", "Avr Zovi FuseWrite Error"},
                                 OutcomeKind::kProgrammer,
                                 "configuration write"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asks for a stop once the progress window `caption` has moved on from 0.
void StopDuring(FormFixture& f, const std::string& caption) {
  f.form().Gauge1.Changed.Connect([&f, caption] {
    if (f.form().TForm3.Caption() == caption && f.form().Gauge1.Progress() > 0) {
      f.form1->link().RequestStop();
    }
  });
}

// A stop asked for in a step the sequence would go on after ends the sequence there.
TEST(WholeChip, AStopRequestEndsTheSequenceLeavingProgrammingModeAndClosingThePort) {
  {
    WriteAllRun run(Path(true), 300, 200);
    StopDuring(run.f, "Write Eeprom");
    const Outcome& outcome = run.Run();
    EXPECT_EQ(outcome.kind, OutcomeKind::kInterrupted);
    EXPECT_EQ(outcome.step, "eeprom write");
    EXPECT_TRUE(run.f.dialogs.questions.empty());
    EXPECT_EQ(Steps(run.f.model),
              Concat({kBlocksFlash, kHandshake, {"write eeprom bytes", "L", "L"}}));
    EXPECT_FALSE(run.f.model.ProgrammingMode());
    ExpectEndedCleanly(run.f);
  }
  {
    FormFixture f;
    StopDuring(f, "Read Falsh");
    f.form().ReadAll1.Trigger();
    EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kInterrupted);
    EXPECT_EQ(f.form1->LastOutcome().step, "flash read");
    EXPECT_TRUE(f.form1->flashReadBytes.empty());
    EXPECT_TRUE(f.dialogs.messages.empty());
    const auto steps = Steps(f.model);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], "read flash blocks");
    EXPECT_EQ(steps.back(), "L");
    ExpectEndedCleanly(f);
  }
}

}  // namespace
}  // namespace orovorirur
