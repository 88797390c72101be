// cbChip switches the window between the microcontroller and a 24Cxx.
#include <gtest/gtest.h>

#include "support/FormFixture.h"
#include "support/IntelHex.h"

namespace orovorirur {
namespace {

using testing::FormFixture;

// What the chip selection decides, read back from the controls.
struct ModeState {
  bool panel2;
  std::vector<bool> tool_buttons;  // cbReadFl, cbReadEE, cbFlWr, cbEEwr, cbErase, cbFuseBit
  std::vector<bool> menu_items;    // the eight AVR items of "Command"
  bool bitbtn2_and_erase;          // BitBtn2 and "Erase Chip" enabled (and visible)
  bool verify_all_runs;

  bool operator==(const ModeState&) const = default;
};

ModeState StateOf(MainWindowModel& form) {
  ModeState state;
  state.panel2 = form.Panel2.Visible();
  for (Action* button : {&form.cbReadFl, &form.cbReadEE, &form.cbFlWr, &form.cbEEwr, &form.cbErase,
                         &form.cbFuseBit}) {
    state.tool_buttons.push_back(button->Visible());
  }
  for (Action* item : {&form.ReadFlash1, &form.ReadEeprom1, &form.WriteFlash1, &form.WriteEeprom1,
                       &form.VerifuProgramFlash1, &form.VerifuProgramEeprom1,
                       &form.SecurityAndConfigurationBits1, &form.WriteConfigurationBits1}) {
    state.menu_items.push_back(item->Enabled());
  }
  EXPECT_TRUE(form.BitBtn2.Visible());
  EXPECT_TRUE(form.EraseChip1.Visible());
  state.bitbtn2_and_erase = form.BitBtn2.Enabled() && form.EraseChip1.Enabled();
  state.verify_all_runs = form.VreifyAll1.HasHandler();
  return state;
}

const ModeState kAvrMode{true, std::vector<bool>(6, true), std::vector<bool>(8, true), true, false};
// The erase and the configuration write work on the ATmega8 alone: with a 24Cxx chosen they
// would change a chip the user is not working on.
const ModeState kSerialEepromMode{false, std::vector<bool>(6, false), std::vector<bool>(8, false),
                                  false, true};

// What the programmer received when an item was triggered: the serial EEPROM commands start
// with "P", the microcontroller's with the handshake's "S".
std::string FirstCommandOf(FormFixture& f, const Action& action) {
  const std::size_t before = f.model.ReceivedCommands().size();
  action.Trigger();
  const auto& commands = f.model.ReceivedCommands();
  return commands.size() > before ? commands[before] : std::string();
}

TEST(ChipSelection, StartsForTheMicrocontroller) {
  FormFixture f;
  EXPECT_EQ(f.form().cbChip.Text(), "ATmega8");
  EXPECT_EQ(StateOf(f.form()), kAvrMode);
  EXPECT_EQ(FirstCommandOf(f, f.form().ReadAll1), "S");
  EXPECT_EQ(FirstCommandOf(f, f.form().VreifyAll1), "");
}

TEST(ChipSelection, A24C08AndBackToTheATmega8) {
  FormFixture f;
  ASSERT_TRUE(f.form1->FlashImage.LoadFromText(testing::IntelHex({1, 2, 3})));
  f.form().cbChip.UserSelect(4);
  EXPECT_EQ(StateOf(f.form()), kSerialEepromMode);
  for (const Action* action : {&f.form().ReadAll1, &f.form().cbReadAll, &f.form().WriteAll1,
                               &f.form().cbWriteAll, &f.form().VreifyAll1}) {
    EXPECT_EQ(FirstCommandOf(f, *action), "P") << action->Name();
  }
  // The greyed items do nothing: neither the erase nor the configuration write reaches the
  // ATmega8 on the programmer.
  EXPECT_EQ(FirstCommandOf(f, f.form().ReadFlash1), "");
  EXPECT_EQ(FirstCommandOf(f, f.form().cbFlWr), "");
  f.dialogs.answers = {Answer::kYes, Answer::kYes};
  EXPECT_EQ(FirstCommandOf(f, f.form().EraseChip1), "");
  EXPECT_EQ(FirstCommandOf(f, f.form().BitBtn2), "");
  EXPECT_TRUE(f.dialogs.questions.empty());

  f.form().cbChip.UserSelect(0);
  EXPECT_EQ(StateOf(f.form()), kAvrMode);
  for (const Action* action : {&f.form().ReadAll1, &f.form().cbReadAll}) {
    EXPECT_EQ(FirstCommandOf(f, *action), "S") << action->Name();
  }
  // The microcontroller's Write All begins by asking for its flash file.
  for (const Action* action : {&f.form().WriteAll1, &f.form().cbWriteAll}) {
    f.dialogs.open_requests.clear();
    action->Trigger();
    ASSERT_EQ(f.dialogs.open_requests.size(), 1u) << action->Name();
    EXPECT_EQ(f.dialogs.open_requests[0].title, "Write All: flash file") << action->Name();
  }
  EXPECT_EQ(FirstCommandOf(f, f.form().VreifyAll1), "");
}

TEST(ChipSelection, BetweenSerialEepromsOnlyTheSizeChanges) {
  FormFixture f;
  f.form().cbChip.UserSelect(1);
  int changes = 0;
  for (Control* control : std::initializer_list<Control*>{
           &f.form().Panel2, &f.form().cbReadFl, &f.form().ReadFlash1, &f.form().BitBtn2}) {
    control->Changed.Connect([&changes] { ++changes; });
  }
  f.form().cbChip.UserSelect(5);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(StateOf(f.form()), kSerialEepromMode);
  EXPECT_EQ(f.form1->serialEeprom().SerialEepromLastAddress(), 2047);
}

// Ctrl+A is "Write All": for a 24Cxx it writes the serial EEPROM.
TEST(ChipSelection, TheWriteAllShortcutFollowsTheChip) {
  FormFixture f;
  EXPECT_EQ(f.form().WriteAll1.Shortcut(), "Ctrl+A");
  ASSERT_TRUE(f.form1->FlashImage.LoadFromText(testing::IntelHex({1, 2, 3})));
  f.form().cbChip.UserSelect(2);
  f.form().WriteAll1.Trigger();
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_EQ(f.model.SerialEepromChip().Bytes()[2], 3);
}

}  // namespace
}  // namespace orovorirur
