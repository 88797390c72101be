#include <gtest/gtest.h>

#include <string>

#include "protocol/Commands.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using isp::AddressCommand;
using isp::Bytes;
using isp::WriteConfigCommand;

std::uint8_t ReadConfig(ProgrammerModel& model, std::string_view readCommand) {
  const std::string reply = model.Exchange(readCommand);
  EXPECT_EQ(reply.size(), 2u);
  EXPECT_EQ(reply.back(), '\r');
  return static_cast<std::uint8_t>(reply.front());
}

TEST(ModelEeprom, ByteWritesTakeAnyValueAndReadsAndWritesMoveTheAddressOn) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange(AddressCommand(0x10) + Bytes({'D', 0x00, 'D', 0x5A})), "\r\r\r");
  EXPECT_EQ(model.Address(), 0x12);
  EXPECT_EQ(model.Exchange(AddressCommand(0x10) + Bytes({'D', 0xFF})), "\r\r");  // 0 -> 1 too
  EXPECT_EQ(model.Exchange(AddressCommand(0x10) + "dd"), "\r" + Bytes({0xFF, 0x5A}));
  EXPECT_EQ(model.Address(), 0x12);
}

TEST(ModelEeprom, BlockAccessAndByteAddressesWrapWithin512) {
  ProgrammerModel model;
  EXPECT_EQ(
      model.Exchange(AddressCommand(0x1FE) + "B" + Bytes({0x00, 0x04}) + "E" + Bytes({1, 2, 3, 4})),
      "\r\r");
  EXPECT_EQ(model.Address(), 0x202);
  EXPECT_EQ(model.Chip().Eeprom()[0x1FE], 1);
  EXPECT_EQ(model.Chip().Eeprom()[0x1FF], 2);
  EXPECT_EQ(model.Chip().Eeprom()[0], 3);
  EXPECT_EQ(model.Chip().Eeprom()[1], 4);
  EXPECT_EQ(model.Exchange(AddressCommand(0x3FE) + "g" + Bytes({0x00, 0x04}) + "E"),
            "\r" + Bytes({1, 2, 3, 4}));
  EXPECT_EQ(model.Address(), 0x402);
}

TEST(ModelEeprom, PassThroughInstructionsReadAndWriteEeprom) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange(Bytes({'.', 0xC0, 0x01, 0x05, 0x77})), Bytes({0x05, '\r'}));
  EXPECT_EQ(model.Chip().Eeprom()[0x105], 0x77);
  EXPECT_EQ(model.Exchange(Bytes({'.', 0xA0, 0x01, 0x05, 0x00})), Bytes({0x77, '\r'}));
}

struct EraseCase {
  std::string name;
  std::uint8_t high_fuse;
  std::uint8_t eeprom_after;
};

class ChipErase : public ::testing::TestWithParam<EraseCase> {};

TEST_P(ChipErase, ClearsFlashAndLockAndTheEepromUnlessEesaveIsProgrammed) {
  ProgrammerModel model;
  model.Chip().Flash()[100] = 0x00;
  model.Chip().Eeprom()[7] = 0x42;
  model.Chip().SetHighFuse(GetParam().high_fuse);
  model.Chip().SetLowFuse(0x3F);
  model.Chip().SetLock(0xFC);
  const std::string erase =
      GetParam().name == "instruction" ? Bytes({'.', 0xAC, 0x80, 0, 0}) : std::string("e");
  EXPECT_EQ(model.Exchange(erase), GetParam().name == "instruction" ? Bytes({0, '\r'}) : "\r");
  EXPECT_EQ(model.Chip().Flash()[100], 0xFF);
  EXPECT_EQ(model.Chip().Lock(), 0xFF);
  EXPECT_EQ(model.Chip().Eeprom()[7], GetParam().eeprom_after);
  EXPECT_EQ(model.Chip().HighFuse(), GetParam().high_fuse);  // fuses stay
  EXPECT_EQ(model.Chip().LowFuse(), 0x3F);
}

INSTANTIATE_TEST_SUITE_P(Eesave, ChipErase,
                         ::testing::Values(EraseCase{"factory", 0xD9, 0xFF},
                                           EraseCase{"eesave", 0xD1, 0x42},
                                           EraseCase{"instruction", 0xD1, 0x42}),
                         [](const auto& info) { return info.param.name; });

TEST(ModelFuses, FactoryValuesReadBackAndWritesReplaceThem) {
  ProgrammerModel model;
  EXPECT_EQ(ReadConfig(model, isp::kReadFuseLow), 0xE1);
  EXPECT_EQ(ReadConfig(model, isp::kReadFuseHigh), 0xD9);
  EXPECT_EQ(ReadConfig(model, isp::kReadLock), 0xFF);
  EXPECT_EQ(model.Exchange(WriteConfigCommand(isp::kWriteFuseLowOp, 0x3F)), Bytes({0x00, '\r'}));
  EXPECT_EQ(model.Exchange(WriteConfigCommand(isp::kWriteFuseHighOp, 0xC9)), Bytes({0x00, '\r'}));
  EXPECT_EQ(ReadConfig(model, isp::kReadFuseLow), 0x3F);
  EXPECT_EQ(ReadConfig(model, isp::kReadFuseHigh), 0xC9);
  model.Exchange(WriteConfigCommand(isp::kWriteFuseLowOp, 0xFF));  // fuses go both ways
  EXPECT_EQ(model.Chip().LowFuse(), 0xFF);
}

TEST(ModelFuses, CalibrationAndSignatureBytesByIndex) {
  ProgrammerModel model;
  const std::uint8_t calibration[] = {0xA7, 0xA3, 0x9E, 0x98};
  for (std::uint8_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ReadConfig(model, Bytes({'.', 0x38, 0x00, i, 0x00})), calibration[i]);
  }
  EXPECT_EQ(ReadConfig(model, isp::kReadCalibration), 0xA7);
  const std::uint8_t signature[] = {0x1E, 0x93, 0x07};
  for (std::uint8_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadConfig(model, Bytes({'.', 0x30, 0x00, i, 0x00})), signature[i]);
  }
  // Programming enable answers with the usual echo of the third byte.
  EXPECT_EQ(model.Exchange(Bytes({'.', 0xAC, 0x53, 0x00, 0x00})), Bytes({0x00, '\r'}));
}

struct LockCase {
  std::uint8_t first;
  std::uint8_t second;
  std::uint8_t reads;
};

class LockBits : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockBits, AreOnlyProgrammableAndTheTopTwoReadOne) {
  ProgrammerModel model;
  model.Exchange(WriteConfigCommand(isp::kWriteLockOp, GetParam().first));
  model.Exchange(WriteConfigCommand(isp::kWriteLockOp, GetParam().second));
  EXPECT_EQ(ReadConfig(model, isp::kReadLock), GetParam().reads);
  EXPECT_EQ(model.Chip().Lock(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Writes, LockBits,
                         ::testing::Values(LockCase{0x00, 0xFF, 0xC0}, LockCase{0xFE, 0xFF, 0xFE},
                                           LockCase{0xFD, 0xFE, 0xFC}, LockCase{0x3F, 0xFF, 0xFF},
                                           LockCase{0xCF, 0xFF, 0xCF}));

TEST(ModelLock, Lb1BlocksFlashEepromAndFuseProgrammingUntilChipErase) {
  ProgrammerModel model;
  model.Exchange(WriteConfigCommand(isp::kWriteLockOp, 0xFE));
  EXPECT_EQ(model.Exchange(AddressCommand(0) + Bytes({'c', 0x00, 'C', 0x00}) +
                           isp::PageWriteCommand(0, 0) + AddressCommand(0) + Bytes({'D', 0x00}) +
                           WriteConfigCommand(isp::kWriteFuseLowOp, 0x00) +
                           WriteConfigCommand(isp::kWriteFuseHighOp, 0x00)),
            "\r\r\r" + Bytes({0x00, '\r'}) + "\r\r" + Bytes({0x00, '\r', 0x00, '\r'}));
  EXPECT_EQ(model.Chip().Flash()[0], 0xFF);
  EXPECT_EQ(model.Chip().Eeprom()[0], 0xFF);
  EXPECT_EQ(model.Chip().LowFuse(), 0xE1);
  EXPECT_EQ(model.Chip().HighFuse(), 0xD9);

  model.Exchange("e");
  model.Exchange(AddressCommand(0) + Bytes({'D', 0x00}) +
                 WriteConfigCommand(isp::kWriteFuseLowOp, 0x00));
  EXPECT_EQ(model.Chip().Eeprom()[0], 0x00);
  EXPECT_EQ(model.Chip().LowFuse(), 0x00);
}

}  // namespace
}  // namespace orovorirur::sim
