#pragma once
// The device-control block that SetCommState applies: 28 bytes, zero-filled, binary mode only
// (no parity checking, no flow control, DTR and RTS off, no character replacement or stripping).

#include <windows.h>

#include "comport/ComProp.h"

namespace orovorirur {

DCB BuildDcb(const TComProp& settings);

}  // namespace orovorirur
