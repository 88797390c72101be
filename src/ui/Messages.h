#pragma once
// The program's message-box and question texts, word for word as users know them (spelling
// included), in one place: the operations show them and the command-line program classifies
// them. "\r" starts a new line in a message box.

namespace orovorirur::msg {

inline constexpr const char* kPortNotOpened = "Port not Opened";
inline constexpr const char* kProgrammerSilent = "ZELMAR ISP Programmer:\rDo Not Response !!";
inline constexpr const char* kIspError = "Avr Isp Error";
inline constexpr const char* kCalibrationError = "Calibration Byte Error ";
inline constexpr const char* kBufferEmptyHex = "Bufer Empty Open \"hex.\" File";
inline constexpr const char* kFlashReadError = "Avr Zovi Flash Read Error";
inline constexpr const char* kFlashEraseError = "Avr Zovi Flash Erase Error";
inline constexpr const char* kFlashWriteError = "Avr Zovi Flash Write Error";
inline constexpr const char* kFlashVerifyError = "Avr Zovi Flash Verify Error";
inline constexpr const char* kVerifyFlashError = "Avr Zovi Verify Flash Error";

// Configuration bits. The fuse write error has two spaces before "Error"; the same words with one
// space report an unacknowledged lock write.
inline constexpr const char* kChipLocked = "Chip Locked ?";
inline constexpr const char* kFuseWriteError = "Avr Zovi FuseWrite  Error";
inline constexpr const char* kLockWriteAckError = "Avr Zovi FuseWrite Error";
inline constexpr const char* kLockWriteError = "Avr Zovi LockWrite Error";

// EEPROM: its write and verify failures share the flash texts above.
inline constexpr const char* kEepromReadError = "Avr Zovi EEprom Read Error";
inline constexpr const char* kBufferEmptyEep = "Bufer Empty Open \"eep.\" File";
inline constexpr const char* kVerifyEepromConnectError = "error";
// Serial EEPROM (24Cxx) operations. The chip's name, ":" and "\r" go before the error texts,
// and the verify puts the address (decimal) after its one.
inline constexpr const char* kPortNotOpenedQuestion = "Port is not opened ?";
inline constexpr const char* kHexSizeNotCorrect = "Hex Sise No Correct!!";
inline constexpr const char* kSerialEepromReadError = "Read Error !!";
inline constexpr const char* kSerialEepromWriteError = "Write Error !!";

// Write All and Read All.
inline constexpr const char* kAskProgramFuseBits = "Program Fuse Bits ?";
inline constexpr const char* kWriteAllOk = "Write All ok!";
inline constexpr const char* kReadAllOk = "Read All ok !";
inline constexpr const char* kChipResetError = "Chip Reset Error ?";
inline constexpr const char* kWriteFlashError = "Write Flash Error";

inline constexpr const char* kAskErase = "Are You Sure Erasing ?";
inline constexpr const char* kAskReplaceFile = "This file exists ! Save file ?";

// The beginnings of the general error handler's texts for files.
inline constexpr const char* kCannotOpenFile = "Cannot open file ";
inline constexpr const char* kCannotCreateFile = "Cannot create file ";

}  // namespace orovorirur::msg
