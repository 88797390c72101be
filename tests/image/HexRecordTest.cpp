// Single record lines: checksum sums and line splitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/HexRecord.h"
#include "image/HexRecords.h"
#include "image/TextLines.h"

namespace orovorirur {
namespace {

struct SumCase {
  std::string line;
  std::uint8_t sum;
};

TEST(CollectRecordTest, SumsTheBytePairsAfterTheColon) {
  const std::vector<SumCase> cases = {
      {":0300300002337A1E", 0x00},
      {":0300300002337A1F", 0x01},
      {":00000001FF", 0x00},
      {":0300300002337a1e", 0x00},
      {":FF", 0xFF},
      {":FFFF", 0xFE},
      {":", 0x00},
      {":0102030", 0x06},  // a lone last digit is left out
  };
  for (const SumCase& c : cases) EXPECT_EQ(TCH_Hex::CollectRecord(c.line), c.sum) << c.line;
}

TEST(CollectRecordTest, TheTestsRecordBuilderWritesValidRecords) {
  EXPECT_EQ(testing::DataRecord(0x30, {0x02, 0x33, 0x7A}), ":0300300002337A1E");
  EXPECT_EQ(testing::Record(2, 0, 1, {}), testing::kEnd);
  EXPECT_EQ(TCH_Hex::CollectRecord(testing::DataRecord(0x1234, testing::Bytes(255))), 0);
}

struct RecordCase {
  std::string line;
  std::uint8_t width, count, type;
  std::uint64_t address;
  std::size_t dataColumn;
};

TEST(ParseHexRecordTest, ReadsTheFieldsOfWellFormedLines) {
  const std::vector<RecordCase> cases = {
      {":0300300002337A1E", 2, 3, 0, 0x30, 9},
      {" \t:0300300002337A1E\t", 2, 3, 0, 0x30, 11},
      {":00000001FF", 2, 0, 1, 0, 9},
      {testing::Record(1, 0xAB, 0, {1}), 1, 1, 0, 0xAB, 7},
      {testing::Record(8, 0x0102030405060708, 0, {1}), 8, 1, 0, 0x0102030405060708, 21},
  };
  for (const RecordCase& c : cases) {
    const auto record = ParseHexRecord(c.line);
    ASSERT_TRUE(record) << c.line;
    EXPECT_EQ(record->addressWidth, c.width) << c.line;
    EXPECT_EQ(record->count, c.count) << c.line;
    EXPECT_EQ(record->type, c.type) << c.line;
    EXPECT_EQ(record->address, c.address) << c.line;
    EXPECT_EQ(record->dataColumn, c.dataColumn) << c.line;
  }
}

TEST(ParseHexRecordTest, RejectsMalformedLines) {
  for (const std::string line :
       {"", "   ", "0300300002337A1E", ":", ":0", ":G0", ":0001FF", ":0300300002337A1F",
        ":0300300002337A1", ":03003000 2337A1E", ":0300300002337A1E0"}) {
    EXPECT_FALSE(ParseHexRecord(line)) << '"' << line << '"';
  }
}

TEST(TrimTest, RemovesEveryCodeUpToBlankFromBothEndsOnly) {
  EXPECT_EQ(TrimControlsAndBlanks(std::string("\x00\x01\t \x1F:0 1\x20\r", 10)), ":0 1");
  EXPECT_EQ(TrimControlsAndBlanks("\xA0:01\x7F"), "\xA0:01\x7F");
  EXPECT_EQ(TrimControlsAndBlanks(" \t "), "");
}

struct SplitCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(SplitTextLinesTest, EndsLinesAtCarriageReturnLineFeedOrBoth) {
  const std::vector<SplitCase> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\n\n", {"a", ""}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace orovorirur
