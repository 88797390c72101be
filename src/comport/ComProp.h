#pragma once
// Line settings of a serial port.

#include <array>
#include <cstdint>

namespace orovorirur {

enum TBaudRate : std::uint8_t {
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200
};
enum TByteSize : std::uint8_t { bs5, bs6, bs7, bs8 };
enum TParity : std::uint8_t { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TStopbits : std::uint8_t { sb1BITS, sb1HALFBITS, sb2BITS };

inline constexpr std::array<std::uint32_t, 13> kBaudRateTable{
    110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

struct TComProp {
  TBaudRate BaudRate = br110;
  TByteSize ByteSize = bs5;
  TParity Parity = ptNONE;
  TStopbits Stopbits = sb1BITS;

  std::uint32_t BitRate() const { return kBaudRateTable[BaudRate]; }
  int DataBits() const { return static_cast<int>(ByteSize) + 5; }
};

}  // namespace orovorirur
