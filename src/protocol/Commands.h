#pragma once
// The ISP command protocol: every command the program sends and the reply it relies on.
// Replies are written in ReceivedHex form: " %.2X" per byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace orovorirur::isp {

// Single-letter commands.
inline constexpr char kIdentify = 'S';           // reply "AVR ISP"
inline constexpr char kAcknowledge = 'a';        // reply 0x0D
inline constexpr char kBlockSupport = 'b';       // reply 0x59 0x00 0x80 when supported
inline constexpr char kSoftwareVersion = 'V';    // reply "U2"
inline constexpr char kSelectDevice = 'T';       // followed by "A": one 0x0D for the pair
inline constexpr char kSetAddress = 'A';         // hi lo, reply 0x0D
inline constexpr char kEnterProgramming = 'P';   // reply 0x0D
inline constexpr char kReadSignature = 's';      // reply 0x07 0x93 0x1E (last byte first)
inline constexpr char kLeaveProgramming = 'L';   // reply 0x0D
inline constexpr char kReadFlashWord = 'R';      // reply high byte, low byte
inline constexpr char kBlockRead = 'g';          // count hi lo, memory type
inline constexpr char kLoadFlashLow = 'c';       // v, reply 0x0D
inline constexpr char kLoadFlashHigh = 'C';      // v, reply 0x0D
inline constexpr char kBlockLoad = 'B';          // count hi lo, memory type, data; reply 0x0D
inline constexpr char kReadEepromByte = 'd';     // reply the byte
inline constexpr char kWriteEepromByte = 'D';    // v, reply 0x0D
inline constexpr char kChipErase = 'e';          // reply 0x0D
inline constexpr char kInstruction = '.';        // 4 instruction bytes; reply value, 0x0D
inline constexpr char kWriteSerialEeprom = 'i';  // v, reply 0x0D
inline constexpr char kReadSerialEeprom = 'I';   // reply 0x0D, value
inline constexpr char kScopeSample = 'W';        // reply at least one byte: the sample
inline constexpr char kMemoryFlash = 'F';
inline constexpr char kMemoryEeprom = 'E';

inline constexpr std::string_view kIdentifyReply = "AVR ISP";
inline constexpr std::string_view kVersionReply = "U2";
inline constexpr std::string_view kAckHex = " 0D";
inline constexpr std::string_view kBlockSupportHex = " 59 00 80";
inline constexpr std::string_view kSignatureHex = " 07 93 1E";
inline constexpr std::string_view kFuseWriteAckHex = " 00 0D";

// Serial-programming instructions of the ATmega8, sent after kInstruction.
inline constexpr std::string_view kReadCalibration{"\x2E\x38\x00\x00\x00", 5};
inline constexpr std::string_view kReadFuseLow{"\x2E\x50\x00\x00\x00", 5};
inline constexpr std::string_view kReadFuseHigh{"\x2E\x58\x08\x00\x00", 5};
inline constexpr std::string_view kReadLock{"\x2E\x58\x00\x00\x00", 5};
inline constexpr std::uint8_t kWriteFuseLowOp = 0xA0;
inline constexpr std::uint8_t kWriteFuseHighOp = 0xA8;
inline constexpr std::uint8_t kWriteLockOp = 0xE0;
inline constexpr std::uint8_t kWritePageOp = 0x4C;

// A command from single bytes (any value, 0x00 included).
inline std::string Bytes(std::initializer_list<std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// "A" with a big-endian address.
inline std::string AddressCommand(unsigned address) {
  return Bytes({static_cast<std::uint8_t>(kSetAddress), static_cast<std::uint8_t>(address >> 8),
                static_cast<std::uint8_t>(address & 0xFF)});
}

// 0x2E 0xAC op 0x00 value: write a fuse or lock byte.
inline std::string WriteConfigCommand(std::uint8_t op, std::uint8_t value) {
  return Bytes({static_cast<std::uint8_t>(kInstruction), 0xAC, op, 0x00, value});
}

// 0x2E 0x4C hi lo 0x00: program the flash page holding word hi*256+lo.
inline std::string PageWriteCommand(std::uint8_t high, std::uint8_t low) {
  return Bytes({static_cast<std::uint8_t>(kInstruction), kWritePageOp, high, low, 0x00});
}

}  // namespace orovorirur::isp
