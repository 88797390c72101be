// Opening a file into the flash and EEPROM views.
#ifdef _WIN32
#include "os/win32/WinText.h"
#endif
#include "image/OpenImageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/FakeDialogs.h"
#include "image/HexRecords.h"
#include "image/ImageView.h"
#include "support/ElfFile.h"
#include "support/FileContents.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::FakeDialogs;
using testing::Load;
using testing::TestFolder;

const std::string kFilter =
    "intel16(*.hex)|*.hex|eep(*.eep)|*.eep|bin(*.bin)|*.bin|ELF (*.elf)|*.elf";
const std::string kHex16 = "EditHex File format: Hex16";
const std::string kUndefined = "EditHex File format: Undefined format";

std::string Fixture(const char* name) {
  return std::string(OROVORIRUR_TEST_DATA_DIR) + "/image/" + name;
}

// The hex digits a view shows for the byte with the 0-based index.
std::string ShownHex(const ListBox& list, int index) {
  return list[index / 16].substr(7 + 3 * static_cast<std::size_t>(index % 16), 2);
}

struct ViewCase {
  std::string name;
  Outcome (*open)(Dialogs&, TCH_Hex&, ListWindow&, const std::string&);
  int filterIndex;
  int lines;
  std::string lastLinePrefix;
  std::string elfBytes;  // what the view shows first of the ELF file below
};

// Flash at 0, EEPROM at 2 (from 0x810000), fuses and lock.
std::string ElfWithEveryMemory() {
  return testing::ElfFile({Load(0, "\x0C\x94\x2A"), Load(0x810002, "\xEE\x55"),
                           Load(0x820000, "\xE4\xD9"), Load(0x830000, "\xCF")});
}

class OpenImageFileTest : public ::testing::TestWithParam<ViewCase> {
 protected:
  void Open(std::optional<std::string> file) {
    dialogs.openFiles.push_back(std::move(file));
    outcome = GetParam().open(dialogs, image, view, "Which file");
  }

  Outcome outcome;
  FakeDialogs dialogs;
  TCH_Hex image;
  ListWindow view{"View", "Before"};
};

TEST_P(OpenImageFileTest, ListsTheFilesBytesAndThenFF) {
  const ViewCase& c = GetParam();
  Open(Fixture("hundred_bytes.hex"));

  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  EXPECT_EQ(dialogs.openRequests[0].filter, kFilter);
  EXPECT_EQ(dialogs.openRequests[0].title, "Which file");
  EXPECT_EQ(dialogs.openRequests[0].filterIndex, c.filterIndex);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_TRUE(dialogs.NothingShown());
  EXPECT_EQ(view.window.Caption(), kHex16);
  ASSERT_EQ(view.ListBox1.Count(), c.lines);
  EXPECT_EQ(view.ListBox1[0].substr(0, 31), " 0000: 41 0D 00 20 9F C4 E9 0E ");
  EXPECT_EQ(view.ListBox1[0].substr(57, 4), "A.. ");
  EXPECT_EQ(view.ListBox1[c.lines - 1].substr(0, 7), c.lastLinePrefix);
  for (int index = 0; index < c.lines * 16; ++index) {
    EXPECT_EQ(ShownHex(view.ListBox1, index), image.HexAt(index + 1)) << index;
    if (index >= 100) {
      EXPECT_EQ(ShownHex(view.ListBox1, index), "FF") << index;
    }
  }
}

TEST_P(OpenImageFileTest, ListsOnlyTheViewsShareOfALargerImage) {
  Open(Fixture("six_hundred_bytes.eep"));
  ASSERT_EQ(image.DataCount, 600);
  ASSERT_EQ(view.ListBox1.Count(), GetParam().lines);
  EXPECT_EQ(ShownHex(view.ListBox1, 511), image.HexAt(512));
}

TEST_P(OpenImageFileTest, ABinaryFileNotCalledBinShowsAsUndefinedAndAllFF) {
  TestFolder folder;
  const auto dump = folder.Write("program.dat", testing::FileContents(Fixture("program.bin")));
  Open(Fixture("hundred_bytes.hex"));
  Open(dump.string());

  EXPECT_TRUE(dialogs.NothingShown());
  EXPECT_EQ(outcome.kind, OutcomeKind::kFile);
  EXPECT_NE(outcome.detail.find("program.dat\" is not a valid Intel HEX file: line 1: "),
            std::string::npos)
      << outcome.detail;
  EXPECT_FALSE(image.Valid());
  EXPECT_EQ(view.window.Caption(), kUndefined);
  ASSERT_EQ(view.ListBox1.Count(), GetParam().lines);
  for (int index = 0; index < GetParam().lines * 16; ++index) {
    EXPECT_EQ(ShownHex(view.ListBox1, index), "FF") << index;
  }
}

// A raw dump is what "Save File As" writes: named .bin, or picked with the "bin" entry showing,
// it loads byte for byte from address 0.
TEST_P(OpenImageFileTest, ARawDumpLoadsAsBytesWhenNamedOrPickedAsBin) {
  TestFolder folder;
  const std::string bytes = testing::FileContents(Fixture("program.bin"));
  ASSERT_EQ(bytes.size(), 264u);
  struct Pick {
    std::filesystem::path file;
    int filterIndex;
  };
  const Pick picks[] = {{folder.Write("dump.bin", bytes), GetParam().filterIndex},
                        {folder.Write("DUMP.BIN", bytes), GetParam().filterIndex},
                        {folder.Write("dump.dat", bytes), 3}};
  for (const Pick& pick : picks) {
    dialogs.openFilterChoices.push_back(pick.filterIndex);
    Open(pick.file.string());
    EXPECT_TRUE(outcome.Succeeded()) << pick.file << ": " << outcome.detail;
    EXPECT_TRUE(dialogs.NothingShown());
    EXPECT_TRUE(image.IsBinary());
    EXPECT_EQ(image.DataCount, 264);
    EXPECT_EQ(view.window.Caption(), "EditHex File format: Bin");
    EXPECT_EQ(view.ListBox1[0].substr(0, 19), " 0000: 0C 94 2A 00 ") << pick.file;
    EXPECT_EQ(ShownHex(view.ListBox1, 263), "FF");
    EXPECT_EQ(ShownHex(view.ListBox1, 262), "FE");
    EXPECT_EQ(ShownHex(view.ListBox1, 264), "FF");
  }
}

TEST_P(OpenImageFileTest, IntelHexNamedBinIsStillReadByItsRecords) {
  TestFolder folder;
  const auto file =
      folder.Write("program.bin", testing::FileContents(Fixture("hundred_bytes.hex")));
  dialogs.openFilterChoices.push_back(3);
  Open(file.string());
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_FALSE(image.IsBinary());
  EXPECT_EQ(image.DataCount, 100);
  EXPECT_EQ(view.window.Caption(), kHex16);
}

TEST_P(OpenImageFileTest, CancellingKeepsTheListAndTellsTheFormat) {
  Open(std::nullopt);
  EXPECT_EQ(outcome.kind, OutcomeKind::kRefused);
  EXPECT_EQ(view.window.Caption(), kUndefined);
  EXPECT_EQ(view.ListBox1.Count(), 0);

  Open(Fixture("hundred_bytes.hex"));
  const std::vector<std::string> listed = view.ListBox1.Lines();
  Open(std::nullopt);

  EXPECT_EQ(view.ListBox1.Lines(), listed);
  EXPECT_EQ(view.window.Caption(), kHex16);
  EXPECT_EQ(image.DataCount, 100);
  EXPECT_TRUE(dialogs.NothingShown());
}

TEST_P(OpenImageFileTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing) {
  TestFolder folder;
  Open(Fixture("hundred_bytes.hex"));
  view.window.SetCaption("Kept");
  const std::vector<std::string> listed = view.ListBox1.Lines();

  const std::vector<std::string> unopenable = {(folder / "missing.hex").string(),
                                               folder.Path().string()};
  for (const std::string& path : unopenable) {
    dialogs.errors.clear();
    Open(path);
    EXPECT_EQ(outcome.kind, OutcomeKind::kFile);
    ASSERT_EQ(dialogs.errors.size(), 1u) << path;
    EXPECT_EQ(dialogs.errors[0].rfind("Cannot open file \"" + path + "\". ", 0), 0u)
        << dialogs.errors[0];
    EXPECT_EQ(view.ListBox1.Lines(), listed);
    EXPECT_EQ(view.window.Caption(), "Kept");
    EXPECT_EQ(image.DataCount, 100);
  }
#ifdef _WIN32
  // Windows refuses to open a folder as a file: access denied, in the system's words.
  const std::string reason = win32::ErrorText(5);
#else
  const std::string reason = std::make_error_code(std::errc::is_a_directory).message();
#endif
  EXPECT_EQ(dialogs.errors[0], "Cannot open file \"" + folder.Path().string() + "\". " + reason);
}

TEST_P(OpenImageFileTest, WiderAddressesShowInTheCaption) {
  TestFolder folder;
  const auto file = folder.Write(
      "wide.hex", testing::Record(4, 0, 0, {1}) + "\r\n" + testing::Record(4, 0, 1, {}) + "\r\n");
  Open(file.string());
  EXPECT_EQ(view.window.Caption(), "EditHex File format: Hex32");
}

// An ELF file gives each view its own memory, whatever its name: the ELF magic decides.
TEST_P(OpenImageFileTest, AnElfFileGivesTheViewsOwnMemory) {
  TestFolder folder;
  for (const char* name : {"program.elf", "program.out"}) {
    Open(folder.Write(name, ElfWithEveryMemory()).string());
    EXPECT_TRUE(outcome.Succeeded()) << name << ": " << outcome.detail;
    EXPECT_TRUE(dialogs.NothingShown());
    ASSERT_NE(image.Elf(), nullptr);
    EXPECT_TRUE(image.Elf()->HasConfiguration());
    EXPECT_EQ(view.window.Caption(), "EditHex File format: ELF");
    ASSERT_EQ(view.ListBox1.Count(), GetParam().lines);
    EXPECT_EQ(view.ListBox1[0].substr(0, 19), GetParam().elfBytes) << name;
  }
}

// A broken ELF file is refused as ELF, not read as Intel HEX, and says why.
TEST_P(OpenImageFileTest, AnElfFileForAnotherMachineIsRefusedWithItsReason) {
  TestFolder folder;
  std::string file = ElfWithEveryMemory();
  file[18] = 40;  // e_machine: ARM
  Open(folder.Write("arm.elf", file).string());
  EXPECT_EQ(outcome.kind, OutcomeKind::kFile);
  EXPECT_NE(outcome.detail.find("arm.elf\" is not an ELF file for the ATmega8: it is an ELF file "
                                "for machine 40, not for an AVR (83)"),
            std::string::npos)
      << outcome.detail;
  EXPECT_FALSE(image.Valid());
  EXPECT_EQ(view.window.Caption(), kUndefined);
}

INSTANTIATE_TEST_SUITE_P(
    Views, OpenImageFileTest,
    ::testing::Values(ViewCase{"Flash", &OpenFlashFile, 1, 512, " 1FF0: ", " 0000: 0C 94 2A FF "},
                      ViewCase{"Eeprom", &OpenEepromFile, 2, 32, " 01F0: ", " 0000: FF FF EE 55 "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur
