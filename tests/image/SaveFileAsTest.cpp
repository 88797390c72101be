// "Save File As": raw bytes, the overwrite question, and files that survive failures.
#include "image/SaveFileAs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/FakeDialogs.h"
#include "image/IntelHexWriter.h"
#include "image/ReplaceFile.h"
#include "image/SaveFileAsFixture.h"
#include "support/FileContents.h"
#include "support/TestFolder.h"
#include "ui/FileFilter.h"

namespace orovorirur {
namespace {

using testing::FakeDialogs;
using testing::FileContents;
using testing::TestFolder;

using testing::AsText;
using testing::Counting;

class SaveFileAsTest : public testing::SaveFileAsFixture {};

struct NewFileCase {
  std::string typed;  // the name typed in the dialog
  int filter;         // the filter entry showing: 1 Hex(*.hex), 2 bin(*.bin)
  std::string saved;  // the file that results
  bool hex;           // whether it holds Intel HEX
  int size;
};

// The format follows the final name, so what is saved can be opened again; a name typed without
// an extension takes the one of the filter entry showing.
TEST_F(SaveFileAsTest, AnIntelHexNameGetsIntelHexAnyOtherTheRawBytes) {
  const std::vector<NewFileCase> cases = {
      {"full.hex", 1, "full.hex", true, 256},  {"FULL.EEP", 2, "FULL.EEP", true, 256},
      {"full.ihx", 2, "full.ihx", true, 256},  {"full.bin", 1, "full.bin", false, 256},
      {"full.txt", 1, "full.txt", false, 256}, {"noext", 1, "noext.hex", true, 256},
      {"noext2", 2, "noext2.bin", false, 256}, {"one.hex", 1, "one.hex", true, 1},
      {"big.bin", 2, "big.bin", false, 65536}};
  for (const NewFileCase& c : cases) {
    dialogs.saveFilterChoices.push_back(c.filter);
    Save(folder / c.typed, Counting(c.size));
    const std::string expected = c.hex ? IntelHexText(Counting(c.size)) : AsText(Counting(c.size));
    EXPECT_EQ(FileContents(folder / c.saved), expected) << c.typed;
  }
  EXPECT_TRUE(dialogs.NothingShown());
  ASSERT_EQ(dialogs.saveRequests.size(), cases.size());
  EXPECT_EQ(dialogs.saveRequests[0].filter, "Hex(*.hex)|*.hex|bin(*.bin)|*.bin");
  EXPECT_EQ(dialogs.saveRequests[0].filterIndex, 1);
  EXPECT_EQ(folder.Names().size(), cases.size());  // no temporary files left
}

struct FilterCase {
  std::string filter;
  int index;
  std::string extension;
};

TEST(FilterExtension, TheFirstPatternOfTheEntryNamesTheExtension) {
  const std::string eeprom = "eep(*.eep)|*.eep|intel16(*.hex)|*.hex|bin(*.bin)|*.bin";
  for (const FilterCase& c : std::vector<FilterCase>{{eeprom, 1, ".eep"},
                                                     {eeprom, 3, ".bin"},
                                                     {eeprom, 4, ""},
                                                     {eeprom, 0, ""},
                                                     {"All(*.*)|*.*", 1, ""},
                                                     {"Both|*.hex;*.eep", 1, ".hex"},
                                                     {"Broken", 1, ""}}) {
    EXPECT_EQ(FilterExtension(c.filter, c.index), c.extension) << c.filter << " " << c.index;
  }
  EXPECT_EQ(WithFilterExtension("dump", eeprom, 3), "dump.bin");
  EXPECT_EQ(WithFilterExtension("dump.txt", eeprom, 3), "dump.txt");
  EXPECT_EQ(WithFilterExtension("dump", eeprom, 0), "dump");
}

// A 24C02 read saved as Intel HEX opens again as the same 256 bytes.
TEST_F(SaveFileAsTest, ASavedIntelHexFileOpensAgainAsTheSameBytes) {
  Save(folder / "24c02.hex", Counting(256));
  TCH_Hex image;
  ASSERT_FALSE(image.LoadFromFile(folder / "24c02.hex"));
  ASSERT_TRUE(image.Valid()) << image.LoadError();
  EXPECT_EQ(image.Data, Counting(256));
}

// Nothing read yet: refused before any dialog, so an existing file is never emptied.
TEST_F(SaveFileAsTest, NothingReadIsRefusedAndLeavesTheFileAlone) {
  const auto file = folder.Write("old.bin", "old contents");
  dialogs.saveFiles.push_back(file.string());
  const Outcome outcome = SaveFileAs(dialogs, {});
  EXPECT_EQ(outcome.kind, OutcomeKind::kUsage);
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Nothing to save: read the 24Cxx first (Command > ReadAll)."});
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(FileContents(file), "old contents");
  dialogs.saveFiles.clear();
}

TEST_F(SaveFileAsTest, CancellingWritesNothing) {
  dialogs.saveFiles.push_back(std::nullopt);
  SaveFileAs(dialogs, Counting(16));
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_TRUE(dialogs.NothingShown());
}

struct ExistingCase {
  Answer answer;
  std::string expected;
};

TEST_F(SaveFileAsTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  const std::string old = "the old contents, longer than the new";
  const std::vector<ExistingCase> cases = {{Answer::kNo, old}, {Answer::kYes, AsText(Counting(5))}};
  for (const ExistingCase& c : cases) {
    const auto file = folder.Write("chip.bin", old);
    dialogs.answers.push_back(c.answer);
    dialogs.questions.clear();
    Save(file, Counting(5));

    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "This file exists ! Save file ?");
    EXPECT_EQ(dialogs.questions[0].buttons, Buttons::kYesNo);
    EXPECT_EQ(FileContents(file), c.expected);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"chip.bin"});
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(SaveFileAsTest, AFailureIsReportedAndLeavesWhatWasThere) {
  const auto directory = folder / "taken.bin";
  std::filesystem::create_directory(directory);
  folder.Write("taken.bin/inside.txt", "kept");
  dialogs.answers.push_back(Answer::kYes);
  Save(directory, Counting(16));

  const auto missingFolder = folder / "no-such-folder" / "chip.bin";
  Save(missingFolder, Counting(16));

  ASSERT_EQ(dialogs.errors.size(), 2u);
  // The system's own reason follows the file's name.
#ifdef _WIN32
  for (int i = 0; i < 2; ++i) {
    const auto path = i == 0 ? directory : missingFolder;
    const std::string start = "Cannot create file \"" + path.string() + "\". ";
    EXPECT_EQ(dialogs.errors[i].substr(0, start.size()), start);
    EXPECT_GT(dialogs.errors[i].size(), start.size()) << "no reason given";
  }
#else
  EXPECT_EQ(dialogs.errors[0], "Cannot create file \"" + directory.string() + "\". " +
                                   std::make_error_code(std::errc::is_a_directory).message());
  EXPECT_EQ(dialogs.errors[1],
            "Cannot create file \"" + missingFolder.string() + "\". " +
                std::make_error_code(std::errc::no_such_file_or_directory).message());
#endif
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_EQ(FileContents(directory / "inside.txt"), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken.bin"});
}

TEST(WriteFileReplacingTest, ReplacesContentsCompletely) {
  TestFolder folder;
  const auto file = folder.Write("data.bin", std::string(1000, 'x'));
  const std::vector<std::uint8_t> bytes = {0x00, 0x0D, 0x0A, 0xFF};
  EXPECT_FALSE(WriteFileReplacing(file, bytes));
  EXPECT_EQ(FileContents(file), std::string("\x00\x0D\x0A\xFF", 4));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.bin"});
}

}  // namespace
}  // namespace orovorirur
