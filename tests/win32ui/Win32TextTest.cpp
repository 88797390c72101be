// What the Win32 front end makes of the core's texts: message lines, menu shortcuts, file dialog
// filters and the answers of question boxes.
#include <gtest/gtest.h>

#include "win32/Text.h"
#include "win32/Win32Dialogs.h"

namespace orovorirur::win32gui {
namespace {

TEST(Win32Text, ALoneCarriageReturnStartsANewLineInAMessageBox) {
  EXPECT_EQ(MessageText("24C08:\rWrite Error !!"), L"24C08:\r\nWrite Error !!");
  EXPECT_EQ(MessageText("a\r\nb"), L"a\r\nb");
  EXPECT_EQ(MessageText("ends\r"), L"ends\r\n");
}

TEST(Win32Text, TextsAreUtf8) {
  EXPECT_EQ(MessageText("Edit \xE2\x80\xBA Flash"), L"Edit \u203A Flash");
}

TEST(Win32Text, ACtrlLetterShortcutIsAnAccelerator) {
  const auto accel = AcceleratorOf("Ctrl+R", 120);
  ASSERT_TRUE(accel.has_value());
  EXPECT_EQ(accel->fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(accel->key, 'R');
  EXPECT_EQ(accel->cmd, 120);
  EXPECT_EQ(AcceleratorOf("Ctrl+e", 1)->key, 'E');
}

TEST(Win32Text, OtherShortcutTextsAreNoAccelerator) {
  for (const char* text : {"", "Ctrl+", "Ctrl+RR", "Alt+R", "Ctrl+-", "R"}) {
    EXPECT_FALSE(AcceleratorOf(text, 1).has_value()) << text;
  }
}

TEST(Win32Text, AMenuItemShowsItsShortcutAfterATab) {
  EXPECT_EQ(MenuText("&Read Program (Flash)", "Ctrl+R"), L"&Read Program (Flash)\tCtrl+R");
  EXPECT_EQ(MenuText("E&xit", ""), L"E&xit");
}

TEST(Win32Dialogs, AFilterBecomesNullSeparatedPairs) {
  const std::wstring expected(L"Hex(*.hex)\0*.hex\0bin(*.bin)\0*.bin\0\0", 35);
  EXPECT_EQ(DialogFilter("Hex(*.hex)|*.hex|bin(*.bin)|*.bin"), expected);
}

TEST(Win32Dialogs, QuestionButtonsAndTheirAnswers) {
  struct Case {
    Buttons buttons;
    UINT flags;
    int escape_result;  // what closing the box with Escape gives
    Answer on_escape;
  };
  const Case cases[] = {
      {Buttons::kYesNo, MB_YESNO, IDCANCEL, Answer::kNo},
      {Buttons::kYesNoDefaultNo, MB_YESNO | MB_DEFBUTTON2, IDCANCEL, Answer::kNo},
      {Buttons::kAbortRetryIgnore, MB_ABORTRETRYIGNORE, IDCANCEL, Answer::kAbort},
      {Buttons::kAbortRetry, 0, IDCANCEL, Answer::kAbort},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxButtons(c.buttons), c.flags);
    EXPECT_EQ(AnswerOf(c.escape_result, c.buttons), c.on_escape);
  }
  EXPECT_EQ(AnswerOf(IDYES, Buttons::kYesNo), Answer::kYes);
  EXPECT_EQ(AnswerOf(IDRETRY, Buttons::kAbortRetry), Answer::kRetry);
  EXPECT_EQ(AnswerOf(IDIGNORE, Buttons::kAbortRetryIgnore), Answer::kIgnore);
}

}  // namespace
}  // namespace orovorirur::win32gui
