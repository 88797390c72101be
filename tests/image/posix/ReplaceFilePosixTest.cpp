// Replacing a file on POSIX: its permissions carry over, a link is followed, and a file the user
// may write in a folder the user may not is rewritten in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/FakeDialogs.h"
#include "image/ReplaceFile.h"
#include "image/SaveFileAs.h"
#include "image/SaveFileAsFixture.h"
#include "support/FileContents.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::FakeDialogs;
using testing::FileContents;
using testing::TestFolder;

using testing::AsText;
using testing::Counting;

// Its own suite name: gtest takes one fixture class per suite.
class SaveFileAsPosixTest : public testing::SaveFileAsFixture {};

TEST_F(SaveFileAsPosixTest, AReplacedFileKeepsItsPermissions) {
  const auto file = folder.Write("chip.bin", "old");
  std::filesystem::permissions(file, std::filesystem::perms(0640));
  dialogs.answers.push_back(Answer::kYes);
  Save(file, Counting(3));

  EXPECT_EQ(FileContents(file), AsText(Counting(3)));
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
}

TEST_F(SaveFileAsPosixTest, ALinkIsFollowedToTheFileItNames) {
  const auto file = folder.Write("chip.bin", "old");
  const auto link = folder / "link.bin";
  std::filesystem::create_symlink(file, link);
  dialogs.answers.push_back(Answer::kYes);
  Save(link, Counting(4));

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileContents(file), AsText(Counting(4)));
}

// A file the user may write, in a folder the user may not: saving over it still works, by
// rewriting it in place. Checked as an unprivileged user (a child process drops root first).
TEST(WriteFileReplacingTest, AWritableFileInAFolderThatIsNotIsRewrittenInPlace) {
  TestFolder folder;
  const auto locked = folder / "locked";
  std::filesystem::create_directory(locked);
  const auto file = folder.Write("locked/chip.bin", std::string(100, 'x'));
  std::filesystem::permissions(file, std::filesystem::perms(0666));
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
  const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03};

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(WriteFileReplacing(file, bytes) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::filesystem::permissions(locked, std::filesystem::perms(0755));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileContents(file), "\x01\x02\x03");
  EXPECT_EQ(std::filesystem::directory_iterator(locked)->path().filename(), "chip.bin");
}

}  // namespace
}  // namespace orovorirur
