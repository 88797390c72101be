#pragma once
// The names of the steps a sequence can end at (Outcome::step). Front ends compare them to tell
// a failed verify from a failed write, and print them in their summaries.

namespace orovorirur::steps {

inline constexpr const char* kConnect = "connect";
inline constexpr const char* kErase = "erase";
inline constexpr const char* kLeave = "leave";
inline constexpr const char* kFlashWrite = "flash write";
inline constexpr const char* kFlashVerify = "flash verify";
inline constexpr const char* kFlashRead = "flash read";
inline constexpr const char* kFlashFile = "flash file";
inline constexpr const char* kEepromFile = "eeprom file";
inline constexpr const char* kEepromWrite = "eeprom write";
inline constexpr const char* kEepromVerify = "eeprom verify";
inline constexpr const char* kEepromRead = "eeprom read";
inline constexpr const char* kConfigurationWrite = "configuration write";
inline constexpr const char* kFuseRead = "fuse read";
inline constexpr const char* kSignatureRead = "signature read";
inline constexpr const char* kCalibrationRead = "calibration read";
// A 24Cxx write and the verify after it.
inline constexpr const char* kWrite = "write";
inline constexpr const char* kVerify = "verify";

}  // namespace orovorirur::steps
