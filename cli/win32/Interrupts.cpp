#include "cli/Interrupts.h"

#include <windows.h>

#include <csignal>

namespace orovorirur::cli {

namespace {

// The console calls a plain function, on a thread of its own: it finds the watcher here. One
// watcher at a time.
std::atomic<InterruptWatcher*> active_watcher{nullptr};

BOOL WINAPI OnConsoleControl(DWORD type) {
  InterruptWatcher* watcher = active_watcher.load();
  if (watcher == nullptr) return FALSE;
  const bool interrupt = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT;
  watcher->Deliver(interrupt ? SIGINT : SIGTERM);
  if (!interrupt) {
    // The window is closing (or the user logs off): the system ends the program once this
    // returns, so it waits here while the operation leaves programming mode and the program
    // ends by itself (the system allows a few seconds).
    ::Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

InterruptWatcher::InterruptWatcher(std::function<void(int)> onFirst)
    : on_first_(std::move(onFirst)) {
  active_watcher.store(this);
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptWatcher::~InterruptWatcher() {
  ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  active_watcher.store(nullptr);
}

}  // namespace orovorirur::cli
