#pragma once
// The main window object on the virtual-time loop, talking to an in-process simulated
// programmer, with recorded dialogs: every command runs headless and deterministic.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "eventloop/VirtualTimeEventLoop.h"
#include "form/TForm1.h"
#include "sim/model/ProgrammerModel.h"
#include "sim/transport/SimTransport.h"
#include "support/RecordingDialogs.h"

namespace orovorirur::testing {

inline constexpr const char* kSimPortName = "/dev/ttyUSB0";

// The log of a complete handshake.
inline const std::vector<std::string> kHandshakeLog{"Avr isp_ok", "Ack_ok", "U2_ok",
                                                    "T_ok",       "A_ok",   "P_ok"};
// What the programmer receives during it: six commands ("T" takes the "A" as its argument).
inline const std::string kHandshakeBytes = "SabVTAP";
inline constexpr std::size_t kHandshakeCommands = 6;

class FormFixture {
 public:
  explicit FormFixture(sim::SimOptions options = {}) : model(std::move(options)) {
    TForm1Options form_options;
    form_options.make_port = [this](EventLoop& l) {
      auto transport = std::make_unique<sim::SimTransport>(l, model);
      port = transport.get();
      return transport;
    };
    form_options.fill_port_list = [](std::vector<std::string>& list) {
      list.push_back("/dev/ttyS0");
      list.push_back(kSimPortName);
    };
    form1 = std::make_unique<TForm1>(loop, dialogs, form_options);
    form1->FormCreate();
  }

  MainWindowModel& form() { return form1->form; }
  std::vector<std::string> Log() { return form().lbReadData.Lines(); }
  // The whole commands the programmer received after the handshake.
  std::vector<std::string> CommandsAfterHandshake() const {
    const auto& all = model.ReceivedCommands();
    return {all.begin() + std::min<std::size_t>(all.size(), kHandshakeCommands), all.end()};
  }
  // The bytes the programmer received since the last call.
  std::string TakeSent() {
    const std::string& all = model.ReceivedBytes();
    std::string fresh = all.substr(sent_seen_);
    sent_seen_ = all.size();
    return fresh;
  }

  VirtualTimeEventLoop loop;
  RecordingDialogs dialogs;
  sim::ProgrammerModel model;
  sim::SimTransport* port = nullptr;  // owned by form1
  std::unique_ptr<TForm1> form1;

 private:
  std::size_t sent_seen_ = 0;
};

}  // namespace orovorirur::testing
