// The progress window's Stop, Escape there and closing it all stop the running operation; the
// buffer views close with Escape and their Close button.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ShellFixture.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

struct StopCase {
  std::string name;
  std::function<void(ShellFixture&)> stop;
};

class ProgressWindowStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(ProgressWindowStop, StopsAPacedReadAtItsNextTransaction) {
  sim::SimOptions options;
  options.block_support = false;
  options.line_pacing = true;
  ShellFixture f(options);
  f.shell->Show();
  bool main_disabled = false;
  bool stop_usable = false;
  QTimer reading;
  reading.setInterval(5);
  QObject::connect(&reading, &QTimer::timeout, [&] {
    if (!f.shell->Progress().isVisible() || f.form().Gauge1.Progress() == 0) return;
    reading.stop();
    main_disabled = !f.main().isEnabled();
    stop_usable = f.shell->Progress().StopButton().isEnabled() &&
                  f.shell->Progress().StopButton().isVisible();
    GetParam().stop(f);
  });
  reading.start();
  f.form().ReadFlash1.Trigger();

  EXPECT_TRUE(main_disabled);
  EXPECT_TRUE(stop_usable);
  const Outcome& outcome = f.shell->Form1().LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kInterrupted);
  EXPECT_EQ(f.model.ReceivedCommands().back(), "L");
  EXPECT_FALSE(f.model.ProgrammingMode());
  EXPECT_FALSE(f.port->Connected());
  EXPECT_FALSE(f.shell->Progress().isVisible());
  EXPECT_TRUE(f.main().isEnabled());
  EXPECT_EQ(f.shell->Main().StatusText().text().left(16), QStringLiteral("read stopped at "));
  // A stop is no error: no box says the read failed.
  EXPECT_TRUE(f.messages.texts.empty()) << f.messages.texts.front();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgressWindowStop,
    ::testing::Values(
        StopCase{"Button", [](ShellFixture& f) { f.shell->Progress().StopButton().click(); }},
        StopCase{"Escape",
                 [](ShellFixture& f) { QTest::keyClick(&f.shell->Progress(), Qt::Key_Escape); }},
        StopCase{"WindowManagerClose", [](ShellFixture& f) { f.shell->Progress().close(); }}),
    [](const auto& info) { return info.param.name; });

struct ViewCase {
  std::string name;
  Action MainWindowModel::*item;
  BufferView& (Shell::*view)() const;
  bool escape;  // else the Close button
};

class ViewClosing : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewClosing, TheViewClosesWithoutAWindowManager) {
  ShellFixture f;
  f.shell->Show();
  BufferView& view = (f.shell.get()->*GetParam().view)();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = view.isVisible();
    if (GetParam().escape) {
      QTest::keyClick(&view, Qt::Key_Escape);
    } else {
      view.findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    }
  });
  (f.form().*GetParam().item).Trigger();  // shows the view modally until it closes
  EXPECT_TRUE(shown);
  EXPECT_FALSE(view.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewClosing,
    ::testing::Values(ViewCase{"FlashEscape", &MainWindowModel::Flash1, &Shell::FlashView, true},
                      ViewCase{"FlashButton", &MainWindowModel::Flash1, &Shell::FlashView, false},
                      ViewCase{"EepromEscape", &MainWindowModel::Eeprom1, &Shell::EepromView, true},
                      ViewCase{"EepromButton", &MainWindowModel::Eeprom1, &Shell::EepromView,
                               false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur::gui
