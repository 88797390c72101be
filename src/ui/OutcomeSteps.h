#pragma once
// The names of the steps a sequence can end at (Outcome::step). Front ends compare them to tell
// a failed verify from a failed write, and print them in their summaries.

#include <string_view>

namespace orovorirur::steps {

inline constexpr std::string_view kConnect = "connect";
inline constexpr std::string_view kErase = "erase";
inline constexpr std::string_view kLeave = "leave";
inline constexpr std::string_view kFlashWrite = "flash write";
inline constexpr std::string_view kFlashVerify = "flash verify";
inline constexpr std::string_view kFlashRead = "flash read";
inline constexpr std::string_view kFlashFile = "flash file";
inline constexpr std::string_view kEepromFile = "eeprom file";
inline constexpr std::string_view kEepromWrite = "eeprom write";
inline constexpr std::string_view kEepromVerify = "eeprom verify";
inline constexpr std::string_view kEepromRead = "eeprom read";
inline constexpr std::string_view kConfigurationWrite = "configuration write";
inline constexpr std::string_view kFuseRead = "fuse read";
inline constexpr std::string_view kSignatureRead = "signature read";
inline constexpr std::string_view kCalibrationRead = "calibration read";
// A 24Cxx write and the verify after it.
inline constexpr std::string_view kWrite = "write";
inline constexpr std::string_view kVerify = "verify";

}  // namespace orovorirur::steps
