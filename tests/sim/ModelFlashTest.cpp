#include <gtest/gtest.h>

#include <string>

#include "protocol/Commands.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using isp::AddressCommand;
using isp::Bytes;

std::string PageWrite(unsigned word) {
  return isp::PageWriteCommand(static_cast<std::uint8_t>(word >> 8),
                               static_cast<std::uint8_t>(word & 0xFF));
}

std::string LoadWord(std::uint8_t low, std::uint8_t high) {
  return Bytes({'c', low, 'C', high});
}

std::string BlockCommand(char letter, std::size_t count, char memory) {
  return std::string(1, letter) +
         Bytes({static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)}) +
         memory;
}

std::string Pattern(std::size_t count, std::uint8_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(seed + 7 * i));
  return bytes;
}

TEST(ModelFlash, LoadedWordsStayInThePageBufferUntilThePageIsWritten) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange(AddressCommand(0x40) + LoadWord(0x34, 0x12) + LoadWord(0x78, 0x56)),
            "\r\r\r\r\r");
  EXPECT_EQ(model.Address(), 0x42);
  EXPECT_EQ(model.Chip().PageBuffer()[0], 0x34);
  EXPECT_EQ(model.Chip().PageBuffer()[3], 0x56);
  EXPECT_EQ(model.Chip().Flash()[0x80], 0xFF);  // not programmed yet

  EXPECT_EQ(model.Exchange(PageWrite(0x40)), Bytes({0x40, '\r'}));
  EXPECT_EQ(model.Chip().Flash()[0x80], 0x34);
  EXPECT_EQ(model.Chip().Flash()[0x81], 0x12);
  EXPECT_EQ(model.Chip().Flash()[0x83], 0x56);
  for (const std::uint8_t byte : model.Chip().PageBuffer()) EXPECT_EQ(byte, 0xFF);

  // "R" answers high byte first and moves on by one word.
  EXPECT_EQ(model.Exchange(AddressCommand(0x40) + "RR"), "\r" + Bytes({0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(model.Address(), 0x42);
}

TEST(ModelFlash, ProgrammingOnlyClearsBitsSoOverwritingWithoutEraseMismatches) {
  ProgrammerModel model;
  const std::string write = AddressCommand(0) + LoadWord(0xF0, 0x0F) + PageWrite(0);
  model.Exchange(write);
  model.Exchange(AddressCommand(0) + LoadWord(0x3C, 0xFF) + PageWrite(0));
  EXPECT_EQ(model.Exchange(AddressCommand(0) + "R"), "\r" + Bytes({0x0F, 0x30}));

  model.Exchange("e");
  EXPECT_EQ(model.Exchange(AddressCommand(0) + "R"), "\r" + Bytes({0xFF, 0xFF}));
  model.Exchange(AddressCommand(0) + LoadWord(0x3C, 0xFF) + PageWrite(0));
  EXPECT_EQ(model.Exchange(AddressCommand(0) + "R"), "\r" + Bytes({0xFF, 0x3C}));
}

TEST(ModelFlash, PageWriteProgramsThePageHoldingTheWordWhateverItsOffset) {
  ProgrammerModel model;
  model.Exchange(AddressCommand(0x65) + LoadWord(0x11, 0x22));  // offset 5 of page 0x60
  model.Exchange(PageWrite(0x7F));                              // any word of that page
  EXPECT_EQ(model.Chip().Flash()[2 * 0x65], 0x11);
  EXPECT_EQ(model.Chip().Flash()[2 * 0x65 + 1], 0x22);
  EXPECT_EQ(model.Exchange("m"), "\r");  // "m" writes the page at the address as well
}

TEST(ModelFlash, BlockLoadFillsPagesAndBlockReadGivesThemBackInMemoryOrder) {
  ProgrammerModel model;
  const std::string data = Pattern(200, 3);  // 100 words from word 0x30: four pages touched
  EXPECT_EQ(model.Exchange(AddressCommand(0x30) + BlockCommand('B', data.size(), 'F') + data),
            "\r\r");
  EXPECT_EQ(model.Address(), 0x30 + 100);
  for (std::size_t i = 0; i < data.size(); ++i) {
    ASSERT_EQ(model.Chip().Flash()[0x60 + i], static_cast<std::uint8_t>(data[i])) << i;
  }
  EXPECT_EQ(model.Chip().Flash()[0x5F], 0xFF);
  EXPECT_EQ(model.Chip().Flash()[0x60 + 200], 0xFF);
  for (const std::uint8_t byte : model.Chip().PageBuffer()) EXPECT_EQ(byte, 0xFF);

  EXPECT_EQ(model.Exchange(AddressCommand(0x30) + BlockCommand('g', data.size(), 'F')),
            "\r" + data);
  EXPECT_EQ(model.Address(), 0x30 + 100);
}

TEST(ModelFlash, BlockLoadWithAnOddCountProgramsTheLastLowByte) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange(AddressCommand(8) + BlockCommand('B', 3, 'F') + "\x01\x02\x03"), "\r\r");
  EXPECT_EQ(model.Address(), 9);
  EXPECT_EQ(model.Chip().Flash()[16], 0x01);
  EXPECT_EQ(model.Chip().Flash()[17], 0x02);
  EXPECT_EQ(model.Chip().Flash()[18], 0x03);
  EXPECT_EQ(model.Chip().Flash()[19], 0xFF);
}

TEST(ModelFlash, WordAddressesWrapWithinTheFlashLikeThePart) {
  ProgrammerModel model;
  model.Chip().Flash()[0] = 0xAA;
  model.Chip().Flash()[1] = 0xBB;
  model.Chip().Flash()[0x1FFE] = 0xCC;
  model.Chip().Flash()[0x1FFF] = 0xDD;
  // 0x1FFF is word 0x0FFF once the bits above the flash size are dropped.
  EXPECT_EQ(model.Exchange(AddressCommand(0x1FFF) + "RR"), "\r" + Bytes({0xDD, 0xCC, 0xBB, 0xAA}));
  EXPECT_EQ(model.Exchange(AddressCommand(0x0FFF) + BlockCommand('g', 4, 'F')),
            "\r" + Bytes({0xCC, 0xDD, 0xAA, 0xBB}));
  model.Exchange("e" + AddressCommand(0x0FFF) + BlockCommand('B', 4, 'F') + "\x01\x02\x03\x04");
  EXPECT_EQ(model.Chip().Flash()[0x1FFE], 0x01);
  EXPECT_EQ(model.Chip().Flash()[0], 0x03);
}

TEST(ModelFlash, PassThroughInstructionsReadLoadAndWriteFlash) {
  ProgrammerModel model;
  const std::string load = Bytes({'.', 0x40, 0x00, 0x03, 0x5A, '.', 0x48, 0x00, 0x03, 0xA5});
  EXPECT_EQ(model.Exchange(load), Bytes({0x03, '\r', 0x03, '\r'}));
  EXPECT_EQ(model.Exchange(PageWrite(0x0120)), Bytes({0x20, '\r'}));
  EXPECT_EQ(model.Exchange(Bytes({'.', 0x20, 0x01, 0x23, 0x00, '.', 0x28, 0x01, 0x23, 0x00})),
            Bytes({0x5A, '\r', 0xA5, '\r'}));
  EXPECT_EQ(model.Exchange(Bytes({':', 0x28, 0x01, 0x23})), Bytes({0xA5, '\r'}));
}

}  // namespace
}  // namespace orovorirur::sim
