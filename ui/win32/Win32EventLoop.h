#pragma once
// The core's event loop on the Win32 message queue of the main thread. Posted tasks are queued
// here and announced to a message-only window with PostMessage (one message per batch); timers
// and delayed tasks are SetTimer timers of that window; a pump dispatches the queue's messages.
// While nothing is queued the thread sleeps in the system's wait: no polling.

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "eventloop/EventLoop.h"
#include "win32/ErrorGuard.h"

namespace orovorirur::win32gui {

class Win32EventLoop final : public EventLoop {
 public:
  // Create on the main thread.
  Win32EventLoop();
  ~Win32EventLoop() override;
  Win32EventLoop(const Win32EventLoop&) = delete;
  Win32EventLoop& operator=(const Win32EventLoop&) = delete;

  void ProcessEvents() override;
  void ProcessPendingEvents() override;
  void Post(Task task) override;
  void PostAfter(std::chrono::microseconds delay, Task task) override;
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override;

  // Every message a pump takes goes through this first; true: it was handled (an accelerator,
  // dialog navigation) and is not dispatched.
  std::function<bool(MSG&)> PreTranslate;

  // Set once a pump took WM_QUIT (PostQuitMessage): the program's main loop ends.
  bool QuitRequested() const { return quit_requested_; }
  int ExitCode() const { return exit_code_; }

  ErrorGuard& Guard() { return guard_; }

 private:
  class Timer;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Dispatches what the queue holds now; false when it held nothing.
  bool DispatchQueued();
  void Dispatch(MSG& message);
  void RunPosted();
  void OnTimer(UINT_PTR id);
  UINT_PTR NextTimerId() { return next_timer_id_++; }

  ErrorGuard guard_;
  HWND window_ = nullptr;
  std::mutex mutex_;
  std::deque<Task> posted_;  // guarded by mutex_
  // Whether a message announcing posted tasks is on its way: later posts need not send another.
  std::atomic<bool> announced_{false};
  // Main thread only: one-shot tasks and repeating timers by SetTimer id.
  std::map<UINT_PTR, Task> delayed_;
  std::map<UINT_PTR, Task> ticks_;
  UINT_PTR next_timer_id_ = 1;
  bool quit_requested_ = false;
  int exit_code_ = 0;
};

}  // namespace orovorirur::win32gui
