// Scope mode: the sample mapping, the trace's geometry, and starting and stopping the sampling
// and the drawing thread against the simulated programmer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "eventloop/RealTimeEventLoop.h"
#include "scope/Scope.h"
#include "scope/ScopeThread.h"
#include "sim/model/ScopeWave.h"
#include "support/FormFixture.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::FormFixture;

TEST(ScopeSample, MapsTheByteToAPixelRow) {
  const std::pair<std::uint8_t, std::int32_t> cases[] = {{0x50, 0}, {0x00, -40}, {0xFF, 87},
                                                         {0x51, 0}, {0x52, 1},   {0x7F, 23}};
  for (const auto& [sample, y] : cases) EXPECT_EQ(Scope::SampleToY(sample), y) << int(sample);
}

// The trace as the drawing thread steps it: a step, then x moves on.
void Step(Scope& scope) {
  scope.DrawScopeStep();
  scope.ScopeX += 1;
}

TEST(ScopeTrace, RunsPastTheEdgeAndStartsAgainOnACleanFace) {
  FormFixture f;
  ASSERT_TRUE(f.form1->connection().OpenPort());  // prepares the trace
  f.form1->connection().ClosePort();
  Scope& scope = f.form1->scope();
  const Bitmap& bitmap = f.form().ScopeBitmap;
  ASSERT_EQ(bitmap.Width(), 201);
  ASSERT_EQ(bitmap.Height(), 97);
  EXPECT_EQ(bitmap.PenX(), 0);
  EXPECT_EQ(bitmap.PenY(), 48);

  scope.ScopeSample = 10;
  for (int i = 0; i < 231; ++i) Step(scope);
  EXPECT_EQ(scope.ScopeX.load(), 231u);
  EXPECT_EQ(bitmap.PenX(), 230);
  // The line from mid-height to row 10 is drawn, black on green; the screen shows it one pixel
  // to the left.
  EXPECT_EQ(bitmap.Pixel(0, 48), kBlack);
  EXPECT_EQ(bitmap.Pixel(100, 10), kBlack);
  EXPECT_EQ(bitmap.Pixel(100, 11), kGreen);
  const auto& shown = f.form().Image1.Pixels();
  ASSERT_EQ(shown.size(), 201u * 97u);
  EXPECT_EQ(shown[10 * 201 + 99], kBlack);
  EXPECT_EQ(shown[11 * 201 + 99], kGreen);

  Step(scope);  // x 231: not yet past 201 + 30
  EXPECT_EQ(bitmap.PenX(), 231);
  Step(scope);  // x 232: the face is cleaned, the pen goes back
  EXPECT_EQ(scope.ScopeX.load(), 1u);
  EXPECT_EQ(bitmap.PenX(), -1);
  EXPECT_EQ(bitmap.PenY(), 48);
  for (int x = 0; x < 201; ++x) ASSERT_EQ(bitmap.Pixel(x, 10), kGreen) << x;

  // 232 steps from that reset bring the next one.
  for (int i = 0; i < 231; ++i) Step(scope);
  EXPECT_NE(bitmap.PenX(), -1);
  Step(scope);
  EXPECT_EQ(bitmap.PenX(), -1);
  EXPECT_EQ(bitmap.PenY(), 48);
}

TEST(ScopeTrace, SamplesAboveTheFaceAreNotDrawn) {
  Bitmap bitmap;
  bitmap.SetSize(20, 10);
  bitmap.MoveTo(0, -40);
  bitmap.LineTo(15, -40);
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 10; ++y) ASSERT_EQ(bitmap.Pixel(x, y), kGreen);
  }
}

class ScopeMode : public ::testing::Test {
 protected:
  // Checks the box as the user does, with `during` run once `samples` samples were asked for.
  void RunScope(std::function<void()> during, std::size_t samples = 10) {
    WhenSampled(samples, std::move(during));
    f.form().CheckBox1.UserToggle(true);
  }
  void WhenSampled(std::size_t samples, std::function<void()> then) {
    f.loop.PostAfter(1ms, [this, samples, then = std::move(then)]() mutable {
      const auto& commands = f.model.ReceivedCommands();
      if (std::count(commands.begin(), commands.end(), "W") >= static_cast<long>(samples)) {
        then();
      } else {
        WhenSampled(samples, std::move(then));
      }
    });
  }

  // Paced like the real line, so that sampling takes time and checks come due in between.
  static sim::SimOptions Paced() {
    sim::SimOptions options;
    options.line_pacing = true;
    return options;
  }
  FormFixture f{Paced()};
};

TEST_F(ScopeMode, SamplesUntilTheBoxIsClearedThenLeavesClosesAndSaysSo) {
  bool log_empty_while_sampling = false;
  bool another_command_refused = false;
  std::string caption;
  RunScope([&] {
    log_empty_while_sampling = f.form().lbReadData.Count() == 0;
    const int beeps = f.dialogs.beeps;
    f.form().ReadFlash1.Trigger();  // the scope owns the port
    another_command_refused = f.dialogs.beeps == beeps + 1;
    f.form().CheckBox1.UserToggle(false);
  });
  caption = f.form().Form1.Caption();
  EXPECT_TRUE(log_empty_while_sampling);
  EXPECT_TRUE(another_command_refused);
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"ADC MODE Error "});
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_FALSE(f.port->Connected());
  EXPECT_FALSE(f.model.ProgrammingMode());
  EXPECT_FALSE(f.form1->scope().Drawing());
  EXPECT_FALSE(f.form1->CommandRunning());

  // "P", the unused first "W", then one "W" per sample; the caption is the last reply.
  const auto& commands = f.model.ReceivedCommands();
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(commands[0], "P");
  std::size_t samples = 0;
  while (1 + samples < commands.size() && commands[1 + samples] == "W") ++samples;
  ASSERT_GE(samples, 3u);
  // Programming mode is left once, after the last sample's reply.
  EXPECT_EQ(std::vector<std::string>(commands.begin() + 1 + samples, commands.end()),
            std::vector<std::string>{"L"});
  // The caption shows the reply to the last "W".
  const std::uint8_t last = sim::ScopeWave::Sample(samples - 1);
  char hex[8];
  std::snprintf(hex, sizeof hex, " %02X", last);
  EXPECT_EQ(caption, hex);
  // and the trace is at that sample's row (the mapping has its own literal cases above).
  EXPECT_EQ(f.form1->scope().ScopeSample, Scope::SampleToY(last));
}

// Without samples the trace would draw a flat line for ever: the box clears, the drawing ends,
// the title comes back and the status line says why; the message stays as users know it.
TEST_F(ScopeMode, AProgrammerThatStopsSendingSamplesEndsTheScopeAndSaysWhy) {
  sim::SimOptions options;
  options.silent_after_bytes = 5;  // "P" and four "W"
  FormFixture silent(options);
  silent.form().CheckBox1.UserToggle(true);
  EXPECT_EQ(silent.dialogs.messages, std::vector<std::string>{"ADC MODE Error "});
  EXPECT_EQ(silent.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_FALSE(silent.port->Connected());
  EXPECT_FALSE(silent.form().CheckBox1.Checked());
  EXPECT_FALSE(silent.form1->scope().Drawing());
  EXPECT_EQ(silent.form().Form1.Caption(), "ZuvivaDar Orovorirur");
  EXPECT_EQ(silent.form().StatusBar.Text(), "scope failed: the programmer stopped sending samples");
}

TEST_F(ScopeMode, APortThatDoesNotOpenClearsTheBoxAndDrawsNothing) {
  f.port->FailOpensWith(ENOENT);
  f.form().CheckBox1.UserToggle(true);
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Port is not opened ?"});
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kPortNotOpened);
  EXPECT_TRUE(f.model.ReceivedBytes().empty());
  EXPECT_FALSE(f.form().CheckBox1.Checked());
  EXPECT_FALSE(f.form1->scope().Drawing());
}

// Stop (or closing the main window) while the scope samples ends it as clearing the box does;
// a close says nothing.
TEST_F(ScopeMode, StopAndCloseEndTheSampling) {
  RunScope([&] { f.form1->StopRunningCommand(); });
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"ADC MODE Error "});
  EXPECT_FALSE(f.form().CheckBox1.Checked());
  EXPECT_FALSE(f.form1->scope().Drawing());
  EXPECT_FALSE(f.model.ProgrammingMode());

  f.dialogs.messages.clear();
  RunScope([&] { f.form1->StopForClose(); });
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_FALSE(f.form1->CommandRunning());
  EXPECT_FALSE(f.port->Connected());
}

TEST_F(ScopeMode, CheckingTheBoxWhileAnotherCommandRunsIsRefused) {
  sim::SimOptions options;
  options.block_support = false;  // a long word-by-word read
  FormFixture busy(options);
  bool refused = false;
  busy.loop.PostAfter(300ms, [&] {
    busy.form().CheckBox1.UserToggle(true);
    refused = !busy.form().CheckBox1.Checked() && !busy.form1->scope().Drawing();
  });
  busy.form().ReadFlash1.Trigger();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(busy.form1->LastOutcome().Succeeded()) << busy.form1->LastOutcome().detail;
  EXPECT_GE(busy.dialogs.beeps, 1);
  for (const auto& command : busy.model.ReceivedCommands()) EXPECT_NE(command, "W");
}

// The thread on a real loop: paced (never more than one step per period), and none once it is
// gone. It runs at idle priority, so a busy machine may give it fewer steps, never more.
TEST(ScopeThread, StepsAtItsPaceAndStopsForGood) {
  RealTimeEventLoop loop;
  std::atomic<std::uint32_t> x{0};
  int steps_run = 0;
  auto thread = std::make_unique<TScopeThread>(
      loop, 5ms, [&] { ++steps_run; }, x);
  const auto started = std::chrono::steady_clock::now();
  const auto give_up = started + 10s;
  while (steps_run < 5 && std::chrono::steady_clock::now() < give_up) loop.ProcessEvents();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(steps_run, 5);
  EXPECT_LE(steps_run, 1 + took / 5ms) << "more steps than periods";
  thread.reset();
  EXPECT_EQ(x.load(), static_cast<std::uint32_t>(steps_run));
  const int before = steps_run;
  loop.Post([] {});
  loop.ProcessEvents();
  std::this_thread::sleep_for(20ms);
  loop.Post([] {});
  loop.ProcessEvents();
  EXPECT_EQ(steps_run, before);
}

}  // namespace
}  // namespace orovorirur
