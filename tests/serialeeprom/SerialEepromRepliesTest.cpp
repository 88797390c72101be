// How the serial EEPROM operations take the programmer's replies, against a scripted programmer
// whose answers a test shapes byte by byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "eventloop/VirtualTimeEventLoop.h"
#include "form/TForm1.h"
#include "support/IntelHex.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedTransport.h"

namespace orovorirur {
namespace {

using testing::RecordingDialogs;
using testing::ScriptedTransport;

// A 24C01 behind a programmer that answers "P", "A" hi lo, "i" v, "I" and "L"; `address_reply`
// and `read_reply` may shape the answers at given addresses.
class ScriptedChip {
 public:
  ScriptedChip() {
    TForm1Options options;
    options.make_port = [this](EventLoop& l) {
      auto port = std::make_unique<ScriptedTransport>(l);
      port_ = port.get();
      port->OnWrite = [this](const std::string& written) { Answer(written); };
      return port;
    };
    options.fill_port_list = [](std::vector<std::string>& list) { list.push_back("/dev/ttyUSB0"); };
    form1 = std::make_unique<TForm1>(loop, dialogs, options);
    form1->FormCreate();
    form1->form.cbChip.UserSelect(1);  // 24C01
    memory.fill(0xFF);
  }

  ScriptedTransport& port() { return *port_; }

  VirtualTimeEventLoop loop;
  RecordingDialogs dialogs;
  std::unique_ptr<TForm1> form1;
  std::array<std::uint8_t, 128> memory{};
  std::map<unsigned, std::string> address_reply;  // instead of 0x0D
  std::map<unsigned, std::string> read_reply;     // instead of 0x0D and the byte

 private:
  void Answer(const std::string& written) {
    if (written_byte_next_) {
      written_byte_next_ = false;
      memory[address_++ % 128] = static_cast<std::uint8_t>(written[0]);
      port_->Reply({"\r"});
      return;
    }
    switch (written[0]) {
      case 'P':
      case 'L':
        port_->Reply({"\r"});
        return;
      case 'A': {
        address_ =
            static_cast<std::uint8_t>(written[1]) << 8 | static_cast<std::uint8_t>(written[2]);
        const auto shaped = address_reply.find(address_);
        port_->Reply({shaped != address_reply.end() ? shaped->second : "\r"});
        return;
      }
      case 'i':
        written_byte_next_ = written.size() == 1;
        return;
      case 'I': {
        const auto shaped = read_reply.find(address_);
        port_->Reply({shaped != read_reply.end()
                          ? shaped->second
                          : std::string{'\r', static_cast<char>(memory[address_ % 128])}});
        ++address_;
        return;
      }
    }
  }

  ScriptedTransport* port_ = nullptr;
  unsigned address_ = 0;
  bool written_byte_next_ = false;
};

TEST(SerialEepromReplies, AReadReplyOf0x0DThenAByteIsThatByte) {
  ScriptedChip chip;
  chip.read_reply[0x10] = "\r\x41";
  chip.form1->form.ReadAll1.Trigger();
  EXPECT_TRUE(chip.form1->LastOutcome().Succeeded());
  ASSERT_EQ(chip.form1->serialEepromBuffer.size(), 128u);
  EXPECT_EQ(chip.form1->serialEepromBuffer[0x10], 0x41);
  EXPECT_EQ(chip.form1->form.lbReadData[1].substr(0, 10), " 0010: 41 ");
  EXPECT_EQ(chip.form1->form.lbReadData[1].substr(55, 1), "A");
}

TEST(SerialEepromReplies, AReadReplyThatDoesNotBeginWith0x0DFailsTheReadThere) {
  ScriptedChip chip;
  chip.read_reply[5] = "\x41\r";
  chip.form1->form.ReadAll1.Trigger();
  EXPECT_EQ(chip.dialogs.messages, std::vector<std::string>{"24C01:\rRead Error !!"});
  EXPECT_EQ(chip.form1->LastOutcome().address, 5u);
  EXPECT_EQ(chip.form1->serialEepromBuffer.size(), 5u);
}

// 0D 0D 41 is no "0x0D, then the byte": taking its second byte would store 0x0D. Every command
// that reads a byte fails at that address instead.
struct SurplusCase {
  const char* name;
  Action MainWindowModel::*action;
};

TEST(SerialEepromReplies, AReadReplyWithOneByteTooManyFailsEachCommandThatReads) {
  for (const SurplusCase& c : {SurplusCase{"Read", &MainWindowModel::ReadAll1},
                               SurplusCase{"Verify", &MainWindowModel::VreifyAll1},
                               SurplusCase{"WriteThenVerify", &MainWindowModel::WriteAll1}}) {
    ScriptedChip chip;
    const auto image = testing::Pattern(128);
    ASSERT_TRUE(chip.form1->FlashImage.LoadFromText(testing::IntelHex(image)));
    std::copy(image.begin(), image.end(), chip.memory.begin());
    chip.read_reply[5] = "\r\r\x41";
    (chip.form1->form.*c.action).Trigger();
    const Outcome& outcome = chip.form1->LastOutcome();
    EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer) << c.name;
    EXPECT_EQ(outcome.address, 5u) << c.name;
    if (c.action == &MainWindowModel::ReadAll1) {
      // Nothing from address 5 on was kept.
      EXPECT_EQ(chip.form1->serialEepromBuffer.size(), 5u);
    }
  }
}

// The write only asks that the address's first reply byte be 0x0D; the read wants exactly 0x0D.
TEST(SerialEepromReplies, SurplusAfterTheAddressAcknowledgementPassesTheWriteNotTheVerify) {
  ScriptedChip chip;
  chip.address_reply[7] = "\r\x41\x42";
  ASSERT_TRUE(chip.form1->FlashImage.LoadFromText(testing::IntelHex(testing::Pattern(128))));
  chip.form1->form.WriteAll1.Trigger();
  // The whole chip was written; the verify stopped at the address answered with surplus.
  const auto image = testing::Pattern(128);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), chip.memory.begin()));
  EXPECT_EQ(chip.dialogs.messages, std::vector<std::string>{"24C01:\rRead Error !!7"});
  EXPECT_EQ(chip.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(chip.form1->LastOutcome().address, 7u);
}

// "i" goes out on its own and the data byte after it, as two writes.
TEST(SerialEepromReplies, TheWriteCommandAndItsByteAreTwoWrites) {
  ScriptedChip chip;
  ASSERT_TRUE(chip.form1->FlashImage.LoadFromText(testing::IntelHex({0x3C})));
  chip.form1->form.WriteAll1.Trigger();
  ASSERT_TRUE(chip.form1->LastOutcome().Succeeded());
  const auto& writes = chip.port().writes;
  ASSERT_GE(writes.size(), 7u);
  EXPECT_EQ(writes[0], "P");
  EXPECT_EQ(writes[1], std::string("A\0\0", 3));
  EXPECT_EQ(writes[2], "i");
  EXPECT_EQ(writes[3], "\x3C");
  EXPECT_EQ(writes[5], "i");
  EXPECT_EQ(writes[6], "\xFF");
}

}  // namespace
}  // namespace orovorirur
