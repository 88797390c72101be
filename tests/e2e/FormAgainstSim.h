#pragma once
// One run of the program: the main window object on the real-time loop with the real TComPort,
// against orovorirur-sim on a pseudo-terminal, with recorded dialogs.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"
#include "sim/SimProcess.h"
#include "support/AvrFixtures.h"
#include "support/FileContents.h"
#include "support/RecordingDialogs.h"

namespace orovorirur::testing {

class FormAgainstSim {
 public:
  explicit FormAgainstSim(const std::vector<std::string>& sim_args)
      : sim_(sim_args), form1_(loop_, dialogs, Options(sim_.DevicePath())) {
    form1_.FormCreate();
  }
  ~FormAgainstSim() {
    if (sim_.Running()) Stop();
  }
  FormAgainstSim(const FormAgainstSim&) = delete;
  FormAgainstSim& operator=(const FormAgainstSim&) = delete;

  bool SimStarted() const { return !sim_.DevicePath().empty(); }

  // Triggers `action`, which is to succeed without a message and leave the port closed.
  void Run(const Action& action) {
    action.Trigger();
    EXPECT_TRUE(form1_.LastOutcome().Succeeded())
        << action.Name() << ": " << form1_.LastOutcome().detail;
    EXPECT_TRUE(dialogs.messages.empty()) << action.Name() << ": " << dialogs.messages.front();
    EXPECT_FALSE(form1_.port().Connected()) << action.Name();
  }
  // Ends the simulator, which saves its memories.
  void Stop() {
    sim_.Signal(SIGTERM);
    EXPECT_EQ(sim_.WaitExit(), 0);
  }

  TForm1& form1() { return form1_; }
  MainWindowModel& form() { return form1_.form; }
  RecordingDialogs dialogs;

 private:
  static TForm1Options Options(const std::string& device) {
    TForm1Options options;
    options.port = device;
    options.fill_port_list = [](std::vector<std::string>&) {};
    return options;
  }

  sim::testing::SimProcess sim_;
  RealTimeEventLoop loop_;
  TForm1 form1_;
};

}  // namespace orovorirur::testing
