// Alt keys for menus: one letter a caption, none taken twice in a group.
#include "ui/Mnemonics.h"

#include <gtest/gtest.h>

namespace orovorirur {
namespace {

TEST(Mnemonics, EachCaptionGetsTheFirstLetterNoneBeforeItTook) {
  EXPECT_EQ(WithMnemonics({"File", "Edit", "Command", "About"}),
            (std::vector<std::string>{"&File", "&Edit", "&Command", "&About"}));
  EXPECT_EQ(WithMnemonics({"Read Program (Flash)", "Read Data (Eeprom)", "ReadAll"}),
            (std::vector<std::string>{"&Read Program (Flash)", "R&ead Data (Eeprom)", "Re&adAll"}));
  // Case does not matter; a caption whose letters are all taken goes without.
  EXPECT_EQ(WithMnemonics({"ab", "AB", "c", "CAB"}),
            (std::vector<std::string>{"&ab", "A&B", "&c", "CAB"}));
  // An ampersand of the caption's own is doubled so that it shows.
  EXPECT_EQ(WithMnemonics({"R&D"}), (std::vector<std::string>{"&R&&D"}));
}

}  // namespace
}  // namespace orovorirur
