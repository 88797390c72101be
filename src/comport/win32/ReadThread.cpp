#include "comport/win32/ReadThread.h"

#include <algorithm>
#include <chrono>

namespace orovorirur {

namespace {

// Received character, CTS, DSR and ring: EV_RXCHAR | EV_CTS | EV_DSR | EV_RING.
constexpr DWORD kEventMask = 0x119;
static_assert(kEventMask == (EV_RXCHAR | EV_CTS | EV_DSR | EV_RING));
// Until the driver's event wait has announced received bytes once, the reader looks this often
// whether bytes wait unannounced.
constexpr DWORD kProbeMs = 20;

unsigned LineStates(DWORD modem) {
  return ((modem & MS_CTS_ON) ? kLineCts : 0) | ((modem & MS_DSR_ON) ? kLineDsr : 0) |
         ((modem & MS_RING_ON) ? kLineRing : 0);
}

unsigned ChangedLines(DWORD events) {
  return ((events & EV_CTS) ? kLineCts : 0) | ((events & EV_DSR) ? kLineDsr : 0) |
         ((events & EV_RING) ? kLineRing : 0);
}

}  // namespace

Win32ReadThread::Win32ReadThread(EventLoop& loop, HANDLE port, std::uint32_t bufferSize,
                                 ReaderEvents events)
    : loop_(loop),
      port_(port),
      buffer_(bufferSize),
      events_(std::move(events)),
      wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      io_done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

Win32ReadThread::~Win32ReadThread() {
  stopping_ = true;
  thread_.request_stop();
  if (wake_) ::SetEvent(wake_);
  if (thread_.joinable()) thread_.join();
  if (wake_) ::CloseHandle(wake_);
  if (io_done_) ::CloseHandle(io_done_);
}

void Win32ReadThread::SetActive(bool active) {
  if (active_.exchange(active) != active && wake_) ::SetEvent(wake_);
}

void Win32ReadThread::Run(std::stop_token stop) {
  if (!wake_ || !io_done_) {
    hung_up_ = true;  // no events to wait on: the port cannot be read
    return;
  }
  overlapped_.hEvent = io_done_;
  // The last chunk's hand-over: the buffer is the main thread's until it has run.
  HandOverTicket handed;
  bool events_work = ::SetCommMask(port_, kEventMask) != 0;
  while (!stop.stop_requested()) {
    if (!active_.load() || hung_up_.load()) {
      ::WaitForSingleObject(wake_, INFINITE);
      continue;
    }
    if (events_work) {
      events_work = WaitForEvents(stop, handed);
    } else {
      ReadPending(stop, handed);
    }
  }
  // Asked to stop: a chunk the main thread has not started is dropped, one it has is waited for.
  handed.Await(stop);
  ::SetCommMask(port_, 0);
}

Win32ReadThread::Ended Win32ReadThread::Complete(BOOL started, DWORD wait_ms, DWORD& transferred,
                                                 DWORD& error) {
  transferred = 0;
  error = 0;
  if (!started) {
    error = ::GetLastError();
    if (error != ERROR_IO_PENDING) return Ended::kFailed;
    const HANDLE handles[2] = {io_done_, wake_};
    DWORD woke = ::WaitForMultipleObjects(2, handles, FALSE, wait_ms);
    // A wake-up that leaves the reader running (resumed twice) lets the call go on: cancelling
    // it would only risk its bytes.
    while (woke == WAIT_OBJECT_0 + 1 && active_.load() && !stopping_.load()) {
      woke = ::WaitForMultipleObjects(2, handles, FALSE, wait_ms);
    }
    if (woke != WAIT_OBJECT_0) {
      ::CancelIoEx(port_, &overlapped_);
      // Waits for the cancel to land: the call may still have finished, with bytes.
      if (::GetOverlappedResult(port_, &overlapped_, &transferred, TRUE)) return Ended::kDone;
      transferred = 0;
      return Ended::kWoken;
    }
  }
  if (::GetOverlappedResult(port_, &overlapped_, &transferred, FALSE)) return Ended::kDone;
  error = ::GetLastError();
  return Ended::kFailed;
}

bool Win32ReadThread::WaitForEvents(std::stop_token stop, HandOverTicket& handed) {
  DWORD events = 0;
  ::ResetEvent(io_done_);
  if (!::WaitCommEvent(port_, &events, &overlapped_)) {
    // No event wait at all (wine on a pseudo-terminal says so at once): read mode.
    if (::GetLastError() != ERROR_IO_PENDING) return false;
    const HANDLE handles[2] = {io_done_, wake_};
    for (;;) {
      const DWORD woke =
          ::WaitForMultipleObjects(2, handles, FALSE, events_proven_ ? INFINITE : kProbeMs);
      if (woke == WAIT_OBJECT_0) break;
      if (woke == WAIT_OBJECT_0 + 1 && active_.load() && !stopping_.load()) continue;
      bool unannounced = false;
      if (woke == WAIT_TIMEOUT) {
        // Until an event has announced received bytes, bytes waiting unannounced mean the
        // driver's event wait does not work (or fails only later): read mode.
        DWORD errors = 0;
        COMSTAT status{};
        unannounced = ::ClearCommError(port_, &errors, &status) && status.cbInQue > 0;
        if (!unannounced) continue;
      }
      ::CancelIoEx(port_, &overlapped_);
      DWORD ignored = 0;
      ::GetOverlappedResult(port_, &overlapped_, &ignored, TRUE);
      return !unannounced;
    }
    DWORD transferred = 0;
    if (!::GetOverlappedResult(port_, &overlapped_, &transferred, FALSE)) {
      // Failed after all: read mode tells whether the device is still there.
      return ::GetLastError() == ERROR_OPERATION_ABORTED && events_proven_;
    }
  }
  if (events & EV_RXCHAR) {
    events_proven_ = true;
    if (!ReadQueued(stop, handed)) return true;
  }
  // The modem lines are read whatever the event, and reported for the lines that changed.
  if (const unsigned changed = ChangedLines(events); changed != 0 && events_.watch_lines) {
    CheckModemLines(stop, changed);
  }
  return true;
}

bool Win32ReadThread::ReadQueued(std::stop_token stop, HandOverTicket& handed) {
  for (;;) {
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(port_, &errors, &status) || status.cbInQue == 0) return true;
    if (!handed.Await(stop)) return false;
    const DWORD want = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(buffer_.size()));
    DWORD got = 0, error = 0;
    ::ResetEvent(io_done_);
    // The bytes are queued, so the read finishes at once; it is waited for all the same, so
    // that nothing read is lost.
    const Ended ended = Complete(::ReadFile(port_, buffer_.data(), want, nullptr, &overlapped_),
                                 INFINITE, got, error);
    if (ended == Ended::kFailed && error != ERROR_OPERATION_ABORTED) {
      hung_up_ = true;
      return true;
    }
    if (got > 0) Deliver(handed, got, errors);
    // More was queued than one chunk holds: the rest is read once this chunk is taken, not left
    // until another character arrives.
    if (ended != Ended::kDone || status.cbInQue <= want) return true;
  }
}

void Win32ReadThread::ReadPending(std::stop_token stop, HandOverTicket& handed) {
  if (!handed.Await(stop)) return;
  const bool watching = events_.watch_lines && !lines_unsupported_;
  DWORD got = 0, error = 0;
  ::ResetEvent(io_done_);
  // The read is never cancelled to look at the modem lines: wine completes a read that a cancel
  // meets as cancelled with nothing, though it took the bytes from the device (a reply lost now
  // and then). The lines are looked at after each read instead.
  const Ended ended = Complete(
      ::ReadFile(port_, buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr, &overlapped_),
      INFINITE, got, error);
  if (got > 0) {
    empty_reads_ = 0;
    // Bytes a pause cancelled the read too late for are still the device's: they go to the main
    // thread unless the port is closing.
    if (!stop.stop_requested()) Deliver(handed, got, 0);
  } else if (ended == Ended::kFailed && error != ERROR_OPERATION_ABORTED) {
    hung_up_ = true;  // the device went away; nothing is read any more
  } else if (ended != Ended::kWoken && ++empty_reads_ > 1) {
    // Finished with nothing, or cancelled by someone else (a driver does so when its device is
    // removed), twice in a row: the device is gone, and looking again would only spin.
    hung_up_ = true;
  }
  if (watching) CheckModemLines(stop, 0);
}

void Win32ReadThread::Deliver(HandOverTicket& handed, DWORD size, DWORD errors) {
  handed = loop_.BeginInvoke([this, size, errors] {
    events_.packet(buffer_.data(), static_cast<std::int32_t>(size), errors);
  });
}

void Win32ReadThread::CheckModemLines(std::stop_token stop, unsigned changed) {
  DWORD modem = 0;
  if (!::GetCommModemStatus(port_, &modem)) {
    lines_unsupported_ = true;  // no modem lines on this device (a pseudo-terminal under wine)
    return;
  }
  const int states = static_cast<int>(LineStates(modem));
  // An event names the lines that changed; a look of its own compares with the last one.
  if (changed == 0 && last_lines_ >= 0) changed = static_cast<unsigned>(states ^ last_lines_);
  if (changed != 0) {
    loop_.InvokeAndWait(
        [this, changed, states] { events_.lines(changed, static_cast<unsigned>(states)); }, stop);
  }
  last_lines_ = states;
}

}  // namespace orovorirur
