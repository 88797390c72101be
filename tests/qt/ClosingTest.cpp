// Closing the main window: a running command is stopped first, as Stop does; then the form is
// destroyed (the port closed) and the program ends.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "ShellFixture.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

struct CloseCase {
  std::string name;
  std::function<void(ShellFixture&)> request_close;
};

class CloseDuringCommandTest : public ::testing::TestWithParam<CloseCase> {};

// A paced word-by-word flash read takes seconds: closing during it stops it at its next
// transaction (programming mode left, port closed, no error box), and then the window closes.
TEST_P(CloseDuringCommandTest, StopsTheCommandThenCloses) {
  sim::SimOptions options;
  options.block_support = false;
  options.line_pacing = true;
  ShellFixture f(options);
  f.shell->Show();
  QSignalSpy finished(f.shell.get(), &Shell::Finished);
  bool running_when_asked = false;
  bool kept_open = false;
  QTimer reading;
  reading.setInterval(5);
  QObject::connect(&reading, &QTimer::timeout, [&] {
    if (f.form().Gauge1.Progress() == 0) return;  // wait until the read got going
    reading.stop();
    running_when_asked = f.shell->Form1().CommandRunning();
    GetParam().request_close(f);
    kept_open = f.main().isVisible() && f.shell->ClosePending();
  });
  reading.start();
  f.form().ReadFlash1.Trigger();

  EXPECT_TRUE(running_when_asked);
  EXPECT_TRUE(kept_open) << "the close was put off";
  EXPECT_EQ(f.shell->Form1().LastOutcome().kind, OutcomeKind::kInterrupted);
  EXPECT_EQ(f.model.ReceivedCommands().back(), "L");
  EXPECT_EQ(finished.count(), 0) << "nothing torn down under the command";

  ASSERT_TRUE(finished.wait(5000));
  EXPECT_FALSE(f.main().isVisible());
  EXPECT_FALSE(f.port->Connected());
  EXPECT_FALSE(f.shell->ClosePending());
  EXPECT_TRUE(f.messages.texts.empty()) << f.messages.texts.front();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseDuringCommandTest,
    ::testing::Values(CloseCase{"CloseBox", [](ShellFixture& f) { f.main().close(); }},
                      CloseCase{"ExitItem",
                                [](ShellFixture& f) {
                                  f.Find<QAction>(QStringLiteral("Exit1"))->trigger();
                                }}),
    [](const auto& info) { return info.param.name; });

TEST(Closing, WhenIdleClosesAnOpenPortAndEnds) {
  ShellFixture f;
  f.shell->Show();
  ASSERT_TRUE(f.shell->Form1().connection().OpenPort());
  ASSERT_TRUE(f.port->Connected());
  QSignalSpy finished(f.shell.get(), &Shell::Finished);
  EXPECT_TRUE(f.main().close());
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(f.port->Connected());
}

}  // namespace
}  // namespace orovorirur::gui
