// Reading files whole, with the system's reason when that fails.
#include "image/FileBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::TestFolder;

TEST(ReadFileBytesTest, ReadsEveryByte) {
  TestFolder folder;
  std::string contents(200000, '\0');
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 31);
  const FileBytes file = ReadFileBytes(folder.Write("data.bin", contents));
  EXPECT_FALSE(file.error);
  EXPECT_EQ(file.bytes, contents);
}

struct FailureCase {
  std::string name;
  std::size_t maxBytes;
  std::errc expected;
};

TEST(ReadFileBytesTest, GivesTheReasonWhenItCannot) {
  TestFolder folder;
  folder.Write("five.bin", "12345");
  std::filesystem::create_directory(folder / "folder");
  const std::vector<FailureCase> cases = {
      {"missing.bin", kMaxFileBytes, std::errc::no_such_file_or_directory},
#ifdef _WIN32
      {"folder", kMaxFileBytes, std::errc::permission_denied},  // what Windows says of a folder
#else
      {"folder", kMaxFileBytes, std::errc::is_a_directory},
#endif
      {"five.bin", 4, std::errc::file_too_large},
  };
  for (const FailureCase& c : cases) {
    const FileBytes file = ReadFileBytes(folder / c.name, c.maxBytes);
    EXPECT_TRUE(file.error == c.expected) << c.name << ": " << file.error.message();
    EXPECT_TRUE(file.bytes.empty()) << c.name;
  }
  EXPECT_FALSE(ReadFileBytes(folder / "five.bin", 5).error);
}

TEST(ReadFileBytesTest, ErrorTextNamesTheFileAndTheReason) {
  EXPECT_EQ(CannotOpenText("/x/y.hex", std::make_error_code(std::errc::no_such_file_or_directory)),
            "Cannot open file \"/x/y.hex\". No such file or directory");
}

}  // namespace
}  // namespace orovorirur
