// "Save File As": raw bytes, the overwrite question, and files that survive failures.
#include "image/SaveFileAs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/FakeDialogs.h"
#include "image/ReplaceFile.h"
#include "support/FileContents.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::FakeDialogs;
using testing::FileContents;
using testing::TestFolder;

SerialEepromBuffer Counting(int size) {
  SerialEepromBuffer buffer;
  for (int i = 0; i < size; ++i) buffer.push_back(static_cast<std::uint8_t>(i));
  return buffer;
}

std::string AsText(const SerialEepromBuffer& buffer) {
  return {buffer.begin(), buffer.end()};
}

class SaveFileAsTest : public ::testing::Test {
 protected:
  void Save(const std::filesystem::path& file, const SerialEepromBuffer& buffer) {
    dialogs.saveFiles.push_back(file.string());
    SaveFileAs(dialogs, buffer);
  }

  FakeDialogs dialogs;
  TestFolder folder;
};

struct NewFileCase {
  std::string name;
  int size;
};

TEST_F(SaveFileAsTest, WritesTheBufferRawWhateverTheExtension) {
  const std::vector<NewFileCase> cases = {{"empty.bin", 0},  {"full.hex", 256}, {"full.bin", 256},
                                          {"full.txt", 256}, {"noext", 256},    {"one.hex", 1},
                                          {"big.bin", 65536}};
  for (const NewFileCase& c : cases) {
    Save(folder / c.name, Counting(c.size));
    EXPECT_EQ(FileContents(folder / c.name), AsText(Counting(c.size))) << c.name;
  }
  EXPECT_TRUE(dialogs.NothingShown());
  ASSERT_EQ(dialogs.saveRequests.size(), cases.size());
  EXPECT_EQ(dialogs.saveRequests[0].filter, "Hex(*.hex)|*.hex|bin(*.bin)|*.bin");
  EXPECT_EQ(dialogs.saveRequests[0].filterIndex, 1);
  EXPECT_EQ(folder.Names().size(), cases.size());  // no temporary files left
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
  const auto directory = folder / "taken";
  std::filesystem::create_directory(directory);
  folder.Write("taken/inside.txt", "kept");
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
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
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
