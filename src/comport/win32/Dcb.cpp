#include "comport/win32/Dcb.h"

#include <cstring>

namespace orovorirur {

static_assert(sizeof(DCB) == 28, "the device-control block is 28 bytes");

DCB BuildDcb(const TComProp& settings) {
  DCB dcb;
  std::memset(&dcb, 0, sizeof dcb);
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = settings.BitRate();
  dcb.fBinary = 1;  // the flags word is 1: every other flag off
  dcb.ByteSize = static_cast<BYTE>(settings.DataBits());
  dcb.Parity = static_cast<BYTE>(settings.Parity);
  dcb.StopBits = static_cast<BYTE>(settings.Stopbits);
  return dcb;
}

}  // namespace orovorirur
