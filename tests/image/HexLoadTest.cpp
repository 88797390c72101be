// Which files load as an image and which empty it.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/HexRecords.h"
#include "image/TextLines.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::Bytes;
using testing::DataRecord;
using testing::kEnd;
using testing::Record;
using testing::TestFolder;

struct LoadCase {
  std::string name;
  std::string text;
  bool loads;
  std::int32_t dataCount = 0;
  std::uint8_t addressWidth = 2;
};

std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

const std::string kSample = ":0300300002337A1E";  // 02 33 7A at 0x0030

std::vector<LoadCase> LoadCases() {
  return {
      // Rejected files.
      {"Empty", "", false},
      {"OnlyEndRecord", kEnd + "\r\n", false},
      {"MissingColon", Join({"0300300002337A1E", kEnd}), false},
      {"BadDigitInData", Join({":0300300002337G1E", kEnd}), false},
      {"BadDigitInCount", Join({":0G00300002337A1E", kEnd}), false},
      {"OneDigitShort", Join({":0300300002337A1", kEnd}), false},
      {"OneDigitLong", Join({kSample + "0", kEnd}), false},
      {"CountLargerThanLine", Join({":1000300002337A1E", kEnd}), false},
      {"WidthMismatch", Join({kSample, Record(3, 0x40, 0, {1}), kEnd}), false},
      {"EndRecordOfOtherWidth", Join({kSample, ":0000000001FF"}), false},
      {"ChecksumOffByOne", Join({":0300300002337A1F", kEnd}), false},
      {"EmptyDataRecord", Join({":0000000000", kEnd}), false},
      {"UnknownRecordType", Join({kSample, Record(2, 0, 6, {1}), kEnd}), false},
      {"ExtendedAddressOfOneByte", Join({Record(2, 0, 4, {1}), kSample, kEnd}), false},
      {"ExtendedAddressBeyondTheLargestImage", Join({":020000040010EA", kSample, kEnd}), false},
      {"NoEndRecord", Join({DataRecord(0, Bytes(16)), DataRecord(16, Bytes(16))}), false},
      {"TruncatedMidFile", Join({DataRecord(0, Bytes(16)), DataRecord(16, Bytes(16))}) + ":1000",
       false},
      {"WidthZero", Join({":0001FF", kEnd}), false},
      {"WidthNine", Join({Record(9, 0, 1, {}), Record(9, 0, 1, {})}), false},
      {"Overlap", Join({DataRecord(0x10, Bytes(16)), DataRecord(0x1F, Bytes(2)), kEnd}), false},
      {"OverlapOutOfOrder", Join({DataRecord(0x1F, Bytes(2)), DataRecord(0x10, Bytes(16)), kEnd}),
       false},
      {"SameAddressTwice", Join({DataRecord(0, {1}), DataRecord(0, {1}), kEnd}), false},
      {"BeyondTheLargestImage", Join({Record(4, 0xFFFFFF00, 0, {1}), Record(4, 0, 1, {})}), false},
      {"JustBeyondTheLargestImage",
       Join({Record(4, TCH_Hex::kMaxDataCount - 1, 0, {1, 2}), Record(4, 0, 1, {})}), false},
      {"RawBinary", std::string("\x0C\x94\x2A\x00\r\n\xFF\xFF", 8), false},

      // Loaded files.
      {"Sample", Join({kSample, kEnd}), true, 0x33},
      {"LowerCaseDigits", Join({":0300300002337a1e", kEnd}), true, 0x33},
      {"BlanksAndTabsAround", Join({" \t" + kSample + " \t", "\t" + kEnd + "  "}), true, 0x33},
      {"LineFeedsOnly", Join({kSample, kEnd}, "\n"), true, 0x33},
      {"CarriageReturnsOnly", Join({kSample, kEnd}, "\r"), true, 0x33},
      {"NoEndAfterLastLine", kSample + "\r\n" + kEnd, true, 0x33},
      {"GarbageAfterEnd", Join({kSample, kEnd, "", "not a record", "\x01\x02"}), true, 0x33},
      {"ExtendedSegmentAddress", Join({":020000021000EC", kSample, kEnd}), true, 0x10033},
      {"ExtendedLinearAddress", Join({":020000040000FA", kSample, kEnd}), true, 0x33},
      {"ExtendedLinearAddressOne", Join({":020000040001F9", kSample, kEnd}), true, 0x10033},
      {"StartSegmentAddress", Join({kSample, Record(2, 0, 3, {0, 0, 0, 0}), kEnd}), true, 0x33},
      {"StartLinearAddress", Join({kSample, Record(2, 0, 5, {0, 0, 0, 0}), kEnd}), true, 0x33},
      {"BlankLineBeforeEnd", Join({kSample, "", kEnd}), true, 0x33},
      {"BlanksOnlyLineBeforeEnd", Join({kSample, " \t ", kEnd}), true, 0x33},
      {"Gap", Join({DataRecord(0, Bytes(4)), DataRecord(0x20, Bytes(4)), kEnd}), true, 0x24},
      {"NonZeroStart", Join({DataRecord(0x100, Bytes(16)), kEnd}), true, 0x110},
      {"FullLengthRecords", Join({DataRecord(0, Bytes(255)), DataRecord(255, Bytes(255, 7)), kEnd}),
       true, 510},
      {"OutOfOrder", Join({DataRecord(0x10, Bytes(16)), DataRecord(0, Bytes(16)), kEnd}), true, 32},
      {"Adjacent", Join({DataRecord(0, Bytes(16)), DataRecord(16, Bytes(1)), kEnd}), true, 17},
      {"EndRecordFirst", Join({kEnd, kEnd}), true, 0},
      {"EndRecordWithData", Join({kSample, Record(2, 0, 1, {0xAA})}), true, 0x33},
      {"WidthOne", Join({Record(1, 0x20, 0, {5, 6}), Record(1, 0, 1, {})}), true, 0x22, 1},
      {"WidthFour", Join({Record(4, 0x12345, 0, {5}), Record(4, 0, 1, {})}), true, 0x12346, 4},
      {"WidthEightUpToTheLargestImage",
       Join({Record(8, TCH_Hex::kMaxDataCount - 2, 0, {1, 2}), Record(8, 0, 1, {})}), true,
       TCH_Hex::kMaxDataCount, 8},
  };
}

class HexLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(HexLoadTest, LoadsOrEmptiesTheImage) {
  const LoadCase& c = GetParam();
  TestFolder folder;
  TCH_Hex image;
  // A previous valid image must not survive a failed load.
  ASSERT_TRUE(image.LoadFromText(Join({DataRecord(0, Bytes(8)), kEnd})));

  EXPECT_FALSE(image.LoadFromFile(folder.Write("image.hex", c.text)));

  if (c.loads) {
    EXPECT_EQ(image.AddressWidth, c.addressWidth);
    EXPECT_EQ(image.DataCount, c.dataCount);
    EXPECT_EQ(image.Data.size(), static_cast<std::size_t>(c.dataCount));
    EXPECT_EQ(image.Lines(), SplitTextLines(c.text));
  } else {
    EXPECT_EQ(image.AddressWidth, 0);
    EXPECT_EQ(image.DataCount, 0);
    EXPECT_TRUE(image.Data.empty());
    EXPECT_TRUE(image.Lines().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HexLoadTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return info.param.name; });

TCH_Hex Loaded(const std::vector<std::string>& lines) {
  TCH_Hex image;
  EXPECT_TRUE(image.LoadFromText(Join(lines)));
  return image;
}

TEST(HexImageTest, RecordBytesGoToTheirAddressesAndGapsReadFF) {
  const TCH_Hex image = Loaded({kSample, kEnd});
  ASSERT_EQ(image.DataCount, 0x33);
  for (std::int32_t position = 1; position <= 0x30; ++position) {
    EXPECT_EQ(image.ByteAt(position), 0xFF) << position;
    EXPECT_EQ(image.FileHexAt(position), "00") << position;
  }
  EXPECT_EQ(image.ByteAt(0x31), 0x02);
  EXPECT_EQ(image.ByteAt(0x32), 0x33);
  EXPECT_EQ(image.ByteAt(0x33), 0x7A);
  EXPECT_EQ(image.FileHexAt(0x31), "02");
  EXPECT_EQ(image.FileHexAt(0x33), "7A");
  EXPECT_EQ(image.HexAt(0x33), "7A");
}

TEST(HexImageTest, PositionsOutsideTheDataReadFF) {
  const TCH_Hex image = Loaded({kSample, kEnd});
  for (const std::int32_t position : {-1, 0, 0x34, 0x35, 100000, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(image.ByteAt(position), 0xFF) << position;
    EXPECT_EQ(image.HexAt(position), "FF") << position;
    EXPECT_EQ(image.FileHexAt(position), "00") << position;
  }
}

TEST(HexImageTest, FileTextKeepsLetterCaseWhileBytesAreUpperCase) {
  const TCH_Hex image = Loaded({"  :0300300002337a1e", kEnd});
  EXPECT_EQ(image.FileHexAt(0x33), "7a");
  EXPECT_EQ(image.HexAt(0x33), "7A");
  EXPECT_EQ(image.ByteAt(0x33), 0x7A);
}

TEST(HexImageTest, EveryPositionMapsBackToItsRecordInTheFile) {
  // Out of order, a gap, a full-length record, lower-case digits in one line.
  std::string lower = DataRecord(0x300, {0xAB, 0xCD, 0xEF});
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const TCH_Hex image = Loaded(
      {DataRecord(0x200, Bytes(255, 1)), "\t" + lower, DataRecord(0x10, Bytes(16, 0x80)), kEnd});
  ASSERT_EQ(image.DataCount, 0x303);
  for (std::int32_t position = 1; position <= image.DataCount; ++position) {
    const std::int32_t address = position - 1;
    const bool held = (address >= 0x10 && address < 0x20) ||
                      (address >= 0x200 && address < 0x2FF) || address >= 0x300;
    std::string expected = held ? image.HexAt(position) : "00";
    if (address >= 0x300) {
      for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(image.FileHexAt(position), expected) << position;
    if (!held) {
      EXPECT_EQ(image.ByteAt(position), 0xFF) << position;
    }
  }
  EXPECT_EQ(image.ByteAt(0x11), 0x80);
  EXPECT_EQ(image.ByteAt(0x201), 0x01);
  EXPECT_EQ(image.ByteAt(0x2FF), 0xFF);  // 1 + 254 wraps to 0xFF, the record's last byte
  EXPECT_EQ(image.ByteAt(0x301), 0xAB);
}

TEST(HexImageTest, WideAddressesAreBigEndian) {
  const TCH_Hex image = Loaded({Record(3, 0x010203, 0, {0x5A}), Record(3, 0, 1, {})});
  EXPECT_EQ(image.AddressWidth, 3);
  EXPECT_EQ(image.DataCount, 0x010204);
  EXPECT_EQ(image.ByteAt(0x010204), 0x5A);
  EXPECT_EQ(image.FileHexAt(0x010204), "5A");
}

TEST(HexImageTest, LinesAreKeptExactlyAsRead) {
  const std::string text = " " + kSample + "\t\r\n" + kEnd + "\r\ntrailing junk";
  TCH_Hex image;
  ASSERT_TRUE(image.LoadFromText(text));
  EXPECT_EQ(image.Lines(), (std::vector<std::string>{" " + kSample + "\t", kEnd, "trailing junk"}));
}

struct RefusalCase {
  std::string name;
  std::string text;
  std::string reason;
};

class HexRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HexRefusalTest, SaysWhyWithTheLineNumber) {
  TCH_Hex image;
  EXPECT_FALSE(image.LoadFromText(GetParam().text));
  EXPECT_EQ(image.LoadError(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HexRefusalTest,
    ::testing::Values(
        RefusalCase{"Empty", "", "the file is empty"},
        RefusalCase{"Checksum", Join({kSample, ":0300300002337A1F", kEnd}),
                    "line 2: checksum is 0x1F, expected 0x1E"},
        RefusalCase{"Truncated", Join({kSample, DataRecord(0x40, Bytes(4))}),
                    "no end-of-file record: the file may be truncated"},
        RefusalCase{"NotAHexDigit", Join({"", kSample, ":03003000023X7A1E", kEnd}),
                    "line 3: 'X' is not a hex digit"},
        RefusalCase{"NoColon", Join({"0300300002337A1E", kEnd}),
                    "line 1: not an Intel HEX record (no ':' at its start)"},
        RefusalCase{"Length", Join({":0300300002", kEnd}),
                    "line 1: its length does not fit its byte count 0x03"},
        RefusalCase{"RecordType", Join({kSample, Record(2, 0, 6, {1}), kEnd}),
                    "line 2: record type 0x06 is not one of Intel HEX's"},
        RefusalCase{"Overlap",
                    Join({DataRecord(0x10, Bytes(16)), DataRecord(0x1F, Bytes(2)), kEnd}),
                    "line 2: its data overlaps line 1's at 0x001F"},
        RefusalCase{"EepromSectionAddress", Join({":02000004008179", DataRecord(0, {1}), kEnd}),
                    "line 2: data at 0x810000 lies beyond 1 MiB, far past any chip's memory "
                    "(EEPROM data: make the file with avr-objcopy --change-section-lma "
                    ".eeprom=0)"}),
    [](const auto& info) { return info.param.name; });

TEST(HexImageTest, ASuccessfulLoadClearsTheLastReason) {
  TCH_Hex image;
  EXPECT_FALSE(image.LoadFromText("junk\r\n"));
  EXPECT_FALSE(image.LoadError().empty());
  EXPECT_TRUE(image.LoadFromText(Join({kSample, kEnd})));
  EXPECT_EQ(image.LoadError(), "");
}

TEST(HexImageTest, DataBeyondALimitIsTheFirstStretchPastIt) {
  const TCH_Hex image = Loaded({DataRecord(0x1FF8, Bytes(16)), DataRecord(0x2100, Bytes(4)), kEnd});
  EXPECT_EQ(image.DataBeyond(0x2000), (std::pair<std::uint32_t, std::uint32_t>{0x2000, 0x2007}));
  EXPECT_EQ(image.DataBeyond(0x2008), (std::pair<std::uint32_t, std::uint32_t>{0x2100, 0x2103}));
  EXPECT_EQ(image.DataBeyond(0x2104), std::nullopt);
}

TEST(HexImageTest, AFileThatCannotBeReadLeavesTheImageAsItWas) {
  TestFolder folder;
  const std::vector<std::filesystem::path> unreadable = {folder / "missing.hex", folder.Path()};
  for (const auto& path : unreadable) {
    TCH_Hex image = Loaded({kSample, kEnd});
    const std::error_code error = image.LoadFromFile(path);
    EXPECT_TRUE(error) << path;
    EXPECT_FALSE(error.message().empty());
    EXPECT_EQ(image.AddressWidth, 2);
    EXPECT_EQ(image.DataCount, 0x33);
    EXPECT_EQ(image.Lines().size(), 2u);
  }
}

TEST(HexImageTest, MissingFileGivesTheSystemsReason) {
  TestFolder folder;
  TCH_Hex image;
  const std::error_code error = image.LoadFromFile(folder / "missing.hex");
  EXPECT_TRUE(error == std::errc::no_such_file_or_directory) << error.message();
}

}  // namespace
}  // namespace orovorirur
