// Serial ports on Windows: CreateFileA exclusive and overlapped, SetCommState, SetupComm,
// overlapped WriteFile waited on an event, and the reader thread of ReadThread.h.
#include <windows.h>

#include "comport/PortNames.h"
#include "comport/SerialDevice.h"
#include "comport/win32/Dcb.h"
#include "comport/win32/ReadThread.h"
#include "os/win32/WinText.h"

namespace orovorirur {

namespace {

// A write the device does not take within this long fails instead of hanging the program.
constexpr DWORD kWriteStallMs = 2000;
// In read mode a pending read returns this long after the last byte of a burst.
constexpr DWORD kReadPauseMs = 1;

PortStatus Failure(const char* call, DWORD error) {
  return PortStatus::Failure(call, static_cast<int>(error), win32::ErrorText(error));
}

// An event object, closed with its owner.
class EventHandle {
 public:
  EventHandle() : handle_(::CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
  ~EventHandle() {
    if (handle_) ::CloseHandle(handle_);
  }
  EventHandle(const EventHandle&) = delete;
  EventHandle& operator=(const EventHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

class Win32Device final : public SerialDevice {
 public:
  explicit Win32Device(HANDLE handle) : handle_(handle) {}
  ~Win32Device() override { ::CloseHandle(handle_); }
  Win32Device(const Win32Device&) = delete;
  Win32Device& operator=(const Win32Device&) = delete;

  PortStatus Apply(const TComProp& settings) override {
    DCB dcb = BuildDcb(settings);
    if (!::SetCommState(handle_, &dcb)) return Failure("SetCommState", ::GetLastError());
    return PortStatus::Ok();
  }

  PortStatus SetQueueSizes(std::uint32_t inBytes, std::uint32_t outBytes) override {
    if (!::SetupComm(handle_, inBytes, outBytes)) return Failure("SetupComm", ::GetLastError());
    return PortStatus::Ok();
  }

  PortStatus Write(const void* bytes, std::size_t count) override {
    // A fresh event per write, manual reset and initially signalled.
    const EventHandle event;
    if (!event.Get()) return Failure("CreateEvent", ::GetLastError());
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.Get();
    const auto size = static_cast<DWORD>(count);
    DWORD written = 0;
    if (!::WriteFile(handle_, bytes, size, nullptr, &overlapped)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_IO_PENDING) return Failure("WriteFile", error);
      if (::WaitForSingleObject(event.Get(), kWriteStallMs) != WAIT_OBJECT_0) {
        // The write must be over before its record goes.
        ::CancelIoEx(handle_, &overlapped);
        ::GetOverlappedResult(handle_, &overlapped, &written, TRUE);
        return PortStatus::Failure("WriteFile", ERROR_TIMEOUT,
                                   "the device took nothing for 2 s (flow control stuck?)");
      }
    }
    if (!::GetOverlappedResult(handle_, &overlapped, &written, FALSE)) {
      return Failure("WriteFile", ::GetLastError());
    }
    if (written != size) {
      return PortStatus::Failure(
          "WriteFile", ERROR_WRITE_FAULT,
          "the device took " + std::to_string(written) + " of " + std::to_string(size) + " bytes");
    }
    return PortStatus::Ok();
  }

  std::unique_ptr<PortReader> StartReader(EventLoop& loop, std::uint32_t bufferSize,
                                          ReaderEvents events) override {
    return std::make_unique<Win32ReadThread>(loop, handle_, bufferSize, std::move(events));
  }

 private:
  HANDLE handle_;
};

class Win32Serial final : public SerialSystem {
 public:
  OpenedDevice Open(const std::string& portName) override {
    const std::string path = DevicePathForPortName(portName);
    // Read and write, no sharing (exclusive), open-existing only, overlapped.
    const HANDLE handle =
        ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {nullptr, Failure("CreateFile", ::GetLastError())};
    auto device = std::make_unique<Win32Device>(handle);
    if (::GetFileType(handle) != FILE_TYPE_CHAR) {
      return {nullptr, Failure("GetFileType", ERROR_BAD_DEVICE)};  // a file, not a port
    }
    // Reads take the bytes that are there: all that is queued at once when the reader asks for
    // what an event announced, and a short pause after the first byte when a read waits (no
    // total time-outs). Writes have no time-outs; a stalled write is cancelled after 2 s.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kReadPauseMs;
    if (!::SetCommTimeouts(handle, &timeouts)) {
      return {nullptr, Failure("SetCommTimeouts", ::GetLastError())};
    }
    // Bytes left from an earlier session are not replies to us.
    ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return {std::move(device), PortStatus::Ok()};
  }
};

}  // namespace

std::unique_ptr<SerialSystem> MakeSystemSerial() {
  return std::make_unique<Win32Serial>();
}

}  // namespace orovorirur
