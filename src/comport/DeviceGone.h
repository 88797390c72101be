#pragma once
// Whether a failed call on an open port means the device itself went away (a USB adapter pulled
// out, the other end of a pseudo-terminal closed), rather than a refusal of the call.

namespace orovorirur {

// `error`: errno on POSIX, GetLastError() on Windows.
bool MeansDeviceGone(int error);

}  // namespace orovorirur
