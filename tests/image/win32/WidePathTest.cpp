// Files in folders whose names are not in the user's code page: the program's paths are UTF-8,
// the system's wide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/FileBytes.h"
#include "image/OpenImageFile.h"
#include "image/ReplaceFile.h"
#include "image/Utf8Path.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

// "<folder>/Прошивки/мигалка.bin" as the command line and the file dialogs hand it over: UTF-8.
std::string Utf8Name(const std::filesystem::path& folder) {
  return Utf8FromPath(folder) +
         "/\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB8/"
         "\xD0\xBC\xD0\xB8\xD0\xB3\xD0\xB0\xD0\xBB\xD0\xBA\xD0\xB0.bin";
}

std::filesystem::path Utf8Path(const std::filesystem::path& folder) {
  return PathFromUtf8(Utf8Name(folder));
}

TEST(WidePaths, TheUtf8NameBecomesTheWideOne) {
  const std::filesystem::path path = PathFromUtf8("\xD0\x9F.hex");
  EXPECT_EQ(path.wstring(), L"\u041F.hex");
  EXPECT_EQ(Utf8FromPath(path), "\xD0\x9F.hex");
}

TEST(WidePaths, AFileIsWrittenReplacedAndReadBackUnderANonAsciiName) {
  testing::TestFolder folder;
  const std::filesystem::path file = Utf8Path(folder.Path());
  std::filesystem::create_directory(file.parent_path());
  const std::vector<std::uint8_t> first = {0x0C, 0x94, 0x2A, 0x00};
  const std::vector<std::uint8_t> second = {0xFF, 0x0D, 0x0A};

  ASSERT_FALSE(WriteFileReplacing(file, first));
  EXPECT_EQ(ReadFileBytes(file).bytes, std::string(first.begin(), first.end()));
  ASSERT_FALSE(WriteFileReplacing(file, second));
  const FileBytes read = ReadFileBytes(file);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.bytes, std::string(second.begin(), second.end()));
  // Only the file itself: the temporary one went into its place.
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    names.push_back(entry.path().filename());
  }
  EXPECT_EQ(names, std::vector<std::filesystem::path>{file.filename()});

  // Opened as the open dialog's choice, by its UTF-8 name.
  TCH_Hex image;
  const ImageFileLoad load = LoadImageFile(ChosenFile{Utf8Name(folder.Path()), 3}, image);
  EXPECT_TRUE(load.outcome.Succeeded()) << load.outcome.detail;
  EXPECT_EQ(image.DataCount, 3);
}

TEST(WidePaths, AMissingFileSaysWhyInTheUsersWords) {
  testing::TestFolder folder;
  const std::filesystem::path file = Utf8Path(folder.Path());
  const FileBytes read = ReadFileBytes(file);
  ASSERT_TRUE(read.error);
  const std::string text = CannotOpenText(file, read.error);
  const std::string name = "\"" + Utf8Name(folder.Path()) + "\". ";
  ASSERT_NE(text.find(name), std::string::npos) << text;
  EXPECT_GT(text.size(), text.find(name) + name.size()) << "no reason given: " << text;
}

TEST(WidePaths, AFailedReplaceLeavesTheFileAndNoTemporaryOne) {
  testing::TestFolder folder;
  const std::filesystem::path missing_folder = folder / "no-such-folder" / "chip.bin";
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  EXPECT_TRUE(WriteFileReplacing(missing_folder, bytes));
  const auto directory = folder / "taken";
  std::filesystem::create_directory(directory);
  EXPECT_TRUE(WriteFileReplacing(directory, bytes));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace orovorirur
