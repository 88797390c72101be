#pragma once
// The reader of a Windows port. Where the driver supports it, it waits for device events
// (WaitCommEvent, mask received-character, CTS, DSR and ring), asks how much is queued
// (ClearCommError) and reads at most InBufSize bytes of it; where the driver refuses the event
// wait (wine on a pseudo-terminal, some USB drivers), it keeps an overlapped ReadFile pending
// instead, which returns a short pause after the first byte. Either way each chunk is handed
// synchronously to the main thread and nothing more is read until the main thread has taken it.
// A stop cancels the pending wait or read (CancelIoEx). Created paused.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "comport/SerialDevice.h"
#include "eventloop/EventLoop.h"

namespace orovorirur {

class Win32ReadThread final : public PortReader {
 public:
  Win32ReadThread(EventLoop& loop, HANDLE port, std::uint32_t bufferSize, ReaderEvents events);
  // Stops the thread and waits for it; nothing is delivered once this returns.
  ~Win32ReadThread() override;
  Win32ReadThread(const Win32ReadThread&) = delete;
  Win32ReadThread& operator=(const Win32ReadThread&) = delete;

  void SetActive(bool active) override;
  bool HungUp() const override { return hung_up_.load(); }

 private:
  // How an overlapped call ended.
  enum class Ended { kDone, kWoken, kFailed };

  void Run(std::stop_token stop);
  // Event mode: one event waited for and handled. False when the driver has no event wait.
  bool WaitForEvents(std::stop_token stop, HandOverTicket& handed);
  // Reads what the driver has queued, a chunk at a time. False when asked to stop.
  bool ReadQueued(std::stop_token stop, HandOverTicket& handed);
  // Read mode: one pending read into the buffer, handed over when it brings bytes.
  void ReadPending(std::stop_token stop, HandOverTicket& handed);
  // Starts an overlapped call (`started`: what it returned) and waits for it or a wake-up, in
  // which case it is cancelled. `transferred`: what it moved, also when it finished as it was
  // cancelled.
  Ended Complete(BOOL started, DWORD wait_ms, DWORD& transferred, DWORD& error);
  void Deliver(HandOverTicket& handed, DWORD size, DWORD errors);
  void CheckModemLines(std::stop_token stop, unsigned changed);

  EventLoop& loop_;
  const HANDLE port_;
  std::vector<std::uint8_t> buffer_;
  ReaderEvents events_;
  HANDLE wake_ = nullptr;     // auto-reset: SetActive and the stop set it
  HANDLE io_done_ = nullptr;  // manual reset: the overlapped calls' completion
  OVERLAPPED overlapped_{};   // reader thread only
  std::atomic<bool> active_{false};
  std::atomic<bool> hung_up_{false};
  std::atomic<bool> stopping_{false};
  bool lines_unsupported_ = false;  // reader thread only
  bool events_proven_ = false;      // reader thread only: an event announced received bytes
  int last_lines_ = -1;             // reader thread only
  int empty_reads_ = 0;             // reader thread only: reads in a row that brought nothing
  std::jthread thread_;             // last member: started after everything it uses exists
};

}  // namespace orovorirur
