#pragma once
// Scope mode: the programmer samples its input on "W" and the program draws the readings as a
// running trace. Sampling runs on the main thread; TScopeThread sets the pace of the drawing.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "eventloop/EventLoop.h"
#include "protocol/Connection.h"
#include "protocol/Transactions.h"
#include "scope/ScopeThread.h"
#include "ui/Dialogs.h"
#include "ui/MainWindowModel.h"
#include "ui/Outcome.h"

namespace orovorirur {

class Scope {
 public:
  // Each trace step lasts ScopeDivider times this.
  static constexpr std::chrono::microseconds kPassTime{5};

  Scope(EventLoop& loop, CommandLink& link, Connection& connection, MainWindowModel& form,
        Dialogs& dialogs);
  // Stops the drawing thread: it never draws into a window that is going away.
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // The x of the next trace point, advanced by the drawing thread.
  std::atomic<std::uint32_t> ScopeX{0};
  // The y of the latest sample, in bitmap pixels from the top.
  std::int32_t ScopeSample = 0;
  // Trace steps come once per ScopeDivider passes of kPassTime: 1000 gives one per 5 ms.
  std::int64_t ScopeDivider = 1000;

  // "Scope" checked: starts the drawing and samples until the box is cleared or the programmer
  // stops answering; every end leaves programming mode, closes the port and says
  // "ADC MODE Error ". A port that does not open or a programmer that stops answering also
  // clears the box, ends the drawing and gives the window its title back.
  Outcome Start();
  // The sampling that runs ends without its closing message (the program is closing).
  void EndQuietly() { quiet_end_ = true; }
  // "Scope" cleared: the drawing thread ends; `leaveAndClose` also leaves programming mode and
  // closes the port (for a scope that is not sampling: a sampling one ends by itself).
  void Stop(bool leaveAndClose);
  // True while Start runs (from the port's opening to its end).
  bool Sampling() const { return sampling_; }
  bool Drawing() const { return thread_ != nullptr; }

  // One step of the trace: a line to (ScopeX, ScopeSample), shown one pixel to the left; past the
  // right edge (plus 30) the trace starts again at the left on a clean face.
  void DrawScopeStep();

  // The command line's scope: opens the port, enters programming mode, takes the first sample
  // (unused, as the window does) and then one per call of `onSample` while it returns true and
  // no stop is asked for; leaves programming mode and closes the port.
  Outcome Sample(const std::function<bool(std::uint8_t sample)>& onSample);

  // y of a sample byte: s div 2 - 40 (0x50 at the top edge, 0x00 above it, 0xFF at 87).
  static std::int32_t SampleToY(std::uint8_t sample) { return sample / 2 - 40; }

 private:
  // "P", the first "W", then "W" while `keepGoing`; each sample to `onSample`, then a pump.
  Outcome SampleLoop(const std::function<bool()>& keepGoing,
                     const std::function<void(std::uint8_t)>& onSample);
  // Leaves programming mode and closes the port.
  void End();
  // After a start that gets no samples: the box cleared, no drawing, the title back.
  void EndWithoutSamples();

  EventLoop& loop_;
  CommandLink& link_;
  Connection& connection_;
  MainWindowModel& form_;
  Dialogs& dialogs_;
  bool sampling_ = false;
  bool quiet_end_ = false;
  std::unique_ptr<TScopeThread> thread_;
};

}  // namespace orovorirur
