#pragma once
// The programmer's memories on disk, so a session can pick up where the last one ended:
// flash.bin (8192 bytes), eeprom.bin (512), 24cxx.bin (the chip's size) and fuses.txt
// ("lfuse=0xE1", "hfuse=0xD9", "lock=0xFF", one a line).

#include <filesystem>
#include <string>
#include <vector>

#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {

inline constexpr const char* kFlashFile = "flash.bin";
inline constexpr const char* kEepromFile = "eeprom.bin";
inline constexpr const char* kSerialEepromFile = "24cxx.bin";
inline constexpr const char* kFusesFile = "fuses.txt";

// Loads whichever files `dir` holds. A file of the wrong size or a line that does not parse is
// left out and reported in the returned warnings; a missing directory is a fresh start.
std::vector<std::string> LoadState(const std::filesystem::path& dir, ProgrammerModel& model);

// Writes every file (creating `dir`), each through a temporary file renamed into place so a
// crash never leaves half a file. Throws std::filesystem::filesystem_error on failure.
void SaveState(const std::filesystem::path& dir, const ProgrammerModel& model);

}  // namespace orovorirur::sim
