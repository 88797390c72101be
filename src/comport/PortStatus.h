#pragma once
// What an operating-system call on a serial port did: nothing to report, or which call failed,
// the system's error number (errno; GetLastError() on Windows) and its text.

#include <string>
#include <utility>

namespace orovorirur {

class [[nodiscard]] PortStatus {
 public:
  static PortStatus Ok() { return {}; }
  static PortStatus Failure(std::string call, int code, std::string reason) {
    PortStatus status;
    status.failed_ = true;
    status.call_ = std::move(call);
    status.code_ = code;
    status.reason_ = std::move(reason);
    return status;
  }

  bool ok() const { return !failed_; }
  // The system's error number; 0 when the call succeeded, or failed without one.
  int Code() const { return code_; }
  // The system's text for the error ("Input/output error").
  const std::string& Reason() const { return reason_; }
  // "write: Input/output error"; empty when the call succeeded.
  std::string ToString() const { return failed_ ? call_ + ": " + reason_ : std::string(); }

 private:
  bool failed_ = false;
  std::string call_;
  int code_ = 0;
  std::string reason_;
};

}  // namespace orovorirur
