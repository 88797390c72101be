#pragma once
// Helpers for the tests of the chip commands on a FormFixture: the transfer path, images loaded
// from Intel HEX text, what the chip holds afterwards, transcripts of the commands sent, and the
// state every command is to leave the window and the port in.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "image/CH_Hex.h"
#include "support/FormFixture.h"
#include "support/IntelHex.h"

namespace orovorirur::testing {

// The commands of a complete handshake as the programmer receives them.
inline const std::vector<std::string> kHandshake{"S", "a", "b", "V", "TA", "P"};

// The reads of the lock byte and the two fuse bytes as the programmer receives them.
inline const std::string kReadLock("\x2E\x58\x00\x00\x00", 5);
inline const std::string kReadLow("\x2E\x50\x00\x00\x00", 5);
inline const std::string kReadHigh("\x2E\x58\x08\x00\x00", 5);

// A programmer with block support (the block path) or without it (the word or byte path).
inline sim::SimOptions Path(bool blocks) {
  sim::SimOptions options;
  options.block_support = blocks;
  return options;
}

// A programmer that executes the commands whose letters are in `commands` without answering them.
inline sim::SimOptions Unanswered(std::string commands) {
  sim::SimOptions options;
  options.unanswered_commands = std::move(commands);
  return options;
}

// A programmer that answers the instructions beginning with `prefix` with `reply` instead.
inline sim::SimOptions Answering(std::string prefix, std::string reply) {
  sim::SimOptions options;
  options.instruction_replies.push_back({std::move(prefix), std::move(reply)});
  return options;
}

// The flash or EEPROM image as an Intel HEX file with `bytes` at `address` loads it.
inline void LoadFlash(FormFixture& f, const std::vector<std::uint8_t>& bytes,
                      unsigned address = 0) {
  ASSERT_TRUE(f.form1->FlashImage.LoadFromText(IntelHex(bytes, address)));
}
inline void LoadEeprom(FormFixture& f, const std::vector<std::uint8_t>& bytes,
                       unsigned address = 0) {
  ASSERT_TRUE(f.form1->EepromImage.LoadFromText(IntelHex(bytes, address)));
}

// The flash reads as the image says it should: its bytes, 0xFF elsewhere.
inline void ExpectFlashHolds(const FormFixture& f, const TCH_Hex& image) {
  const auto flash = f.model.Chip().Flash();
  for (int i = 0; i < 8192; ++i) {
    ASSERT_EQ(flash[i], image.ByteAt(i + 1)) << "flash byte " << i;
  }
}
// The EEPROM's first `upTo` bytes read as the image says they should.
inline void ExpectEepromHolds(const FormFixture& f, const TCH_Hex& image, int upTo = 512) {
  const auto eeprom = f.model.Chip().Eeprom();
  for (int i = 0; i < upTo; ++i) ASSERT_EQ(eeprom[i], image.ByteAt(i + 1)) << "address " << i;
}

// Every address command the programmer was sent lies at or below `last`.
inline void ExpectNoAddressPast(const FormFixture& f, unsigned last) {
  for (const auto& command : f.model.ReceivedCommands()) {
    if (command.size() == 3 && command[0] == 'A') {
      EXPECT_LE(static_cast<unsigned>((static_cast<std::uint8_t>(command[1]) << 8) |
                                      static_cast<std::uint8_t>(command[2])),
                last);
    }
  }
}

// Transcript pieces, one after the other.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// How every command ends, whatever happened: the port closed, the window and the port choice
// enabled, the progress window hidden and enabled, no command running.
inline void ExpectEndedCleanly(FormFixture& f) {
  EXPECT_FALSE(f.port->Connected());
  EXPECT_TRUE(f.form().cbPort.Enabled());
  EXPECT_TRUE(f.form().Form1.Enabled());
  EXPECT_TRUE(f.form().TForm3.Enabled());
  EXPECT_FALSE(f.form().TForm3.Visible());
  EXPECT_FALSE(f.form1->CommandRunning());
}

}  // namespace orovorirur::testing
