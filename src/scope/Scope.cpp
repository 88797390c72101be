#include "scope/Scope.h"

#include <string>

#include "protocol/Commands.h"

namespace orovorirur {

namespace {
constexpr const char* kAdcModeError = "ADC MODE Error ";
constexpr const char* kPortIsNotOpened = "Port is not opened ?";
// The trace runs this far past the right edge before it starts again.
constexpr int kTraceOverrun = 30;
}  // namespace

Scope::Scope(EventLoop& loop, CommandLink& link, Connection& connection, MainWindowModel& form,
             Dialogs& dialogs)
    : loop_(loop), link_(link), connection_(connection), form_(form), dialogs_(dialogs) {}

Scope::~Scope() {
  thread_.reset();
}

Outcome Scope::Start() {
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(sampling_);
  quiet_end_ = false;
  thread_.reset();
  thread_ = std::make_unique<TScopeThread>(
      loop_, ScopeDivider * kPassTime, [this] { DrawScopeStep(); }, ScopeX);
  if (!connection_.OpenPort()) {
    EndWithoutSamples();
    dialogs_.ShowMessage(kPortIsNotOpened);
    return connection_.PortFailure();
  }
  std::size_t taken = 0;
  Outcome outcome = SampleLoop([this] { return form_.CheckBox1.Checked(); },
                               [this, &taken](std::uint8_t sample) {
                                 form_.Form1.SetCaption(link_.ReceivedHex);
                                 ScopeSample = SampleToY(sample);
                                 ++taken;
                               });
  if (outcome.Succeeded()) outcome.done = "the scope took " + std::to_string(taken) + " samples";
  End();
  // The trace stops before the message, which waits for the user.
  if (!outcome.Succeeded()) EndWithoutSamples();
  if (!quiet_end_) dialogs_.ShowMessage(kAdcModeError);
  return outcome;
}

void Scope::EndWithoutSamples() {
  // Without samples the trace would draw the last one as a flat line for ever: the box clears,
  // the drawing ends and the window's title comes back.
  form_.CheckBox1.SetChecked(false);
  thread_.reset();
  form_.Form1.SetCaption(kApplicationTitle);
}

void Scope::Stop(bool leaveAndClose) {
  thread_.reset();  // asks the thread to end and waits: it may be waiting for a step of ours
  if (leaveAndClose) End();
}

void Scope::End() {
  link_.LeaveProgrammingModeRegardless();
  connection_.ClosePort();
}

Outcome Scope::SampleLoop(const std::function<bool()>& keepGoing,
                          const std::function<void(std::uint8_t)>& onSample) {
  const std::string sample_command(1, isp::kScopeSample);
  if (!link_.SendAndMatchHex(std::string(1, isp::kEnterProgramming), isp::kAckHex)) {
    return Outcome::Failure(OutcomeKind::kProgrammer,
                            "the programmer did not acknowledge programming mode (\"P\")");
  }
  form_.lbReadData.Add("P_ok");
  form_.lbReadData.Clear();
  // The first sample after "P" is not used.
  if (!link_.SendAndCollect(sample_command, 3)) {
    return Outcome::Failure(OutcomeKind::kProgrammer, "the programmer sent no sample");
  }
  while (keepGoing()) {
    if (!link_.SendAndCollect(sample_command, 3)) {
      return Outcome::Failure(OutcomeKind::kProgrammer, "the programmer stopped sending samples");
    }
    onSample(static_cast<std::uint8_t>(link_.ReceivedByte(1)));
    // Draw steps and a click on the box are served here; nothing is waited for.
    loop_.ProcessPendingEvents();
  }
  return Outcome::Success();
}

void Scope::DrawScopeStep() {
  Bitmap& bitmap = form_.ScopeBitmap;
  PaintBox& image = form_.Image1;
  bitmap.LineTo(static_cast<int>(ScopeX.load()), ScopeSample);
  image.Draw(bitmap, -1, 0);
  if (ScopeX.load() > static_cast<std::uint32_t>(image.width + kTraceOverrun)) {
    ScopeX = 0;
    bitmap.Fill();
    bitmap.MoveTo(-1, image.height / 2);
  }
}

Outcome Scope::Sample(const std::function<bool(std::uint8_t)>& onSample) {
  if (!connection_.OpenPort()) {
    dialogs_.ShowMessage(kPortIsNotOpened);
    return connection_.PortFailure();
  }
  bool more = true;
  Outcome outcome = SampleLoop([&] { return more && !link_.StopRequested(); },
                               [&](std::uint8_t sample) { more = onSample(sample); });
  if (outcome.Succeeded() && link_.StopRequested()) {
    outcome = Outcome::Failure(OutcomeKind::kInterrupted, "sampling stopped on request");
  }
  End();
  if (outcome.kind == OutcomeKind::kProgrammer) dialogs_.ShowMessage(kAdcModeError);
  return outcome;
}

}  // namespace orovorirur
