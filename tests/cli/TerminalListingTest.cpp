// Listing lines on a terminal: bytes of 0x80 and above show as "." in the character column;
// every other line, and the hex bytes, stay as they are.
#include "cli/TerminalListing.h"

#include <gtest/gtest.h>

#include "cli/ConsoleStreams.h"

namespace orovorirur::cli {
namespace {

TEST(TerminalListing, BytesFrom0x80ShowAsDots) {
  // A read listing (two blanks before the characters): "hello", 0xFF as Cyrillic ya, 0xC0.
  const std::string read =
      " 0000: 68 65 6C 6C 6F 2C FF C0 00 20 41 42 7F 80 98 7E  hello,\xD1\x8F\xD0\x90. "
      "AB..\xEF\xBF\xBD~";
  EXPECT_EQ(ListingForTerminal(read),
            " 0000: 68 65 6C 6C 6F 2C FF C0 00 20 41 42 7F 80 98 7E  hello,... AB...~");
  // A 24Cxx listing (one blank), whose first character is a blank.
  const std::string serial =
      " 0010: 20 41 FF FF FF FF FF FF FF FF FF FF FF FF FF FF  A\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F"
      "\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F";
  EXPECT_EQ(ListingForTerminal(serial),
            " 0010: 20 41 FF FF FF FF FF FF FF FF FF FF FF FF FF FF  A..............");
}

TEST(TerminalListing, OtherLinesAreLeftAlone) {
  for (const std::string& line :
       {std::string("Avr isp_ok"), std::string("11100001"), std::string("SIGN\t 07 93 1E"),
        std::string(" 0000: 68 65 6C  hel"),  // not 16 bytes
        std::string(" 0000: 68 65 6C 6C 6F 2C FF C0 00 20 41 42 7F 80 98 7E  too short"),
        std::string(" 000G: 68 65 6C 6C 6F 2C FF C0 00 20 41 42 7F 80 98 7E  hello,xx. AB..x~"),
        std::string("{\"command\": \"info\"}")}) {
    EXPECT_EQ(ListingForTerminal(line), line);
  }
}

TEST(TerminalListing, OnlyATerminalGetsIt) {
  const std::string line =
      " 0000: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  "
      "\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F"
      "\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F\xD1\x8F";
  std::ostringstream piped_out, terminal_out, err;
  Console piped(piped_out, err, false, /*outIsTerminal=*/false);
  Console terminal(terminal_out, err, false, /*outIsTerminal=*/true);
  piped.Out(line);
  terminal.Out(line);
  EXPECT_EQ(piped_out.str(), line + "\n");
  EXPECT_EQ(terminal_out.str(),
            " 0000: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  ................\n");
}

}  // namespace
}  // namespace orovorirur::cli
