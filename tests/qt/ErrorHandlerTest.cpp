// Errors nobody handled reach the general error handler, wherever they come from, and the
// program goes on.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>

#include "ShellFixture.h"
#include "qt/GuardedApplication.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

// Collects what reaches the application's error handler while it exists.
class ErrorRecorder {
 public:
  ErrorRecorder() : app_(static_cast<GuardedApplication*>(QCoreApplication::instance())) {
    app_->OnError = [this](const std::string& text) { errors.push_back(text); };
  }
  ~ErrorRecorder() { app_->OnError = nullptr; }
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  std::vector<std::string> errors;

 private:
  GuardedApplication* app_;
};

struct ErrorSourceCase {
  std::string name;
  std::function<void(ShellFixture&, Task)> run;  // makes the program run the throwing code
};

class ErrorSourceTest : public ::testing::TestWithParam<ErrorSourceCase> {};

TEST_P(ErrorSourceTest, ReachesTheHandlerAndTheProgramGoesOn) {
  ShellFixture f;
  f.shell->Show();
  ErrorRecorder recorder;
  GetParam().run(f, [] { throw std::runtime_error("Cannot open file blinker.hex"); });
  EXPECT_EQ(recorder.errors, std::vector<std::string>{"Cannot open file blinker.hex"});
  EXPECT_TRUE(f.main().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ErrorSourceTest,
    ::testing::Values(
        ErrorSourceCase{"MenuItem",
                        [](ShellFixture& f, Task work) {
                          f.form().OpenFlashFile1.SetHandler(work);
                          f.Find<QAction>(QStringLiteral("OpenFlashFile1"))->trigger();
                        }},
        ErrorSourceCase{"CheckBox",
                        [](ShellFixture& f, Task work) {
                          f.form().CheckBox1.OnClick = work;
                          f.Find<QCheckBox>(QStringLiteral("CheckBox1"))->click();
                        }},
        ErrorSourceCase{"PostedTask",
                        [](ShellFixture& f, Task work) {
                          bool ran = false;
                          f.shell->Loop().Post([&ran, work] {
                            ran = true;
                            work();
                          });
                          while (!ran) f.shell->Loop().ProcessEvents();
                        }},
        ErrorSourceCase{"TimerTick",
                        [](ShellFixture& f, Task work) {
                          int ticks = 0;
                          auto timer = f.shell->Loop().CreateTimer(kTickInterval, [&ticks, work] {
                            if (++ticks == 1) work();
                          });
                          timer->SetEnabled(true);
                          while (ticks < 2) f.shell->Loop().ProcessEvents();
                        }},
        ErrorSourceCase{"AnyEventHandler",
                        [](ShellFixture&, Task work) {
                          QMetaObject::invokeMethod(QCoreApplication::instance(), work,
                                                    Qt::QueuedConnection);
                          QCoreApplication::processEvents();
                        }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur::gui
