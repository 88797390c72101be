#include <gtest/gtest.h>

#include <string>

#include "protocol/Commands.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using isp::AddressCommand;
using isp::Bytes;

class SerialEepromSizes : public ::testing::TestWithParam<SerialEepromSize> {};

TEST_P(SerialEepromSizes, StartBlankAndWrapAddressesWithinTheChip) {
  ProgrammerModel model(SimOptions{.serial_eeprom = GetParam()});
  const std::size_t size = static_cast<std::size_t>(GetParam());
  ASSERT_EQ(model.SerialEepromChip().Size(), size);
  for (const std::uint8_t byte : model.SerialEepromChip().Bytes()) ASSERT_EQ(byte, 0xFF);

  // The last byte, then one past it: that is byte 0 again.
  EXPECT_EQ(model.Exchange(AddressCommand(static_cast<unsigned>(size - 1)) + Bytes({'i', 0x11}) +
                           Bytes({'i', 0x22})),
            "\r\r\r");
  EXPECT_EQ(model.SerialEepromChip().Bytes()[size - 1], 0x11);
  EXPECT_EQ(model.SerialEepromChip().Bytes()[0], 0x22);
  EXPECT_EQ(model.Exchange(AddressCommand(static_cast<unsigned>(size))), "\r");
  EXPECT_EQ(model.Exchange("I"), Bytes({'\r', 0x22}));
  EXPECT_EQ(model.Exchange(AddressCommand(static_cast<unsigned>(2 * size - 1)) + "II"),
            "\r" + Bytes({'\r', 0x11, '\r', 0x22}));
}

INSTANTIATE_TEST_SUITE_P(Chips, SerialEepromSizes,
                         ::testing::Values(SerialEepromSize::k24C01, SerialEepromSize::k24C02,
                                           SerialEepromSize::k24C04, SerialEepromSize::k24C08,
                                           SerialEepromSize::k24C16));

TEST(SerialEepromNames, PartNamesAndShortFormsMapToSizes) {
  EXPECT_EQ(SerialEepromSizeFromName("01"), SerialEepromSize::k24C01);
  EXPECT_EQ(SerialEepromSizeFromName("24C02"), SerialEepromSize::k24C02);
  EXPECT_EQ(SerialEepromSizeFromName("4"), SerialEepromSize::k24C04);
  EXPECT_EQ(SerialEepromSizeFromName("24c08"), SerialEepromSize::k24C08);
  EXPECT_EQ(SerialEepromSizeFromName("16"), SerialEepromSize::k24C16);
  EXPECT_EQ(SerialEepromSizeFromName("32"), std::nullopt);
  EXPECT_EQ(SerialEepromSizeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace orovorirur::sim
