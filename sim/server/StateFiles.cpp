#include "sim/server/StateFiles.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <system_error>

#include "image/HexText.h"
#include "image/ReplaceFile.h"

namespace fs = std::filesystem;

namespace orovorirur::sim {

namespace {

// Fills `memory` from `path` when the file is there and exactly the memory's size.
void LoadBytes(const fs::path& path, std::span<std::uint8_t> memory,
               std::vector<std::string>& warnings) {
  std::error_code error;
  if (!fs::exists(path, error)) return;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    warnings.push_back(path.string() + ": unreadable, ignored");
    return;
  }
  if (bytes.size() != memory.size()) {
    warnings.push_back(path.string() + ": " + std::to_string(bytes.size()) + " bytes instead of " +
                       std::to_string(memory.size()) + ", ignored");
    return;
  }
  std::copy(bytes.begin(), bytes.end(), memory.begin());
}

void LoadFuses(const fs::path& path, Atmega8& chip, std::vector<std::string>& warnings) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const auto equals = line.find('=');
    const std::string key = line.substr(0, equals);
    const auto value = equals == std::string::npos
                           ? std::nullopt
                           : ParseByteValue(std::string_view(line).substr(equals + 1));
    if (value && key == "lfuse") {
      chip.SetLowFuse(*value);
    } else if (value && key == "hfuse") {
      chip.SetHighFuse(*value);
    } else if (value && key == "lock") {
      chip.SetLock(*value);
    } else {
      warnings.push_back(path.string() + ": line \"" + line + "\" ignored");
    }
  }
}

std::string Hex(std::uint8_t value) {
  return "0x" + HexByte(value);
}

// Saved through a temporary file, so an interrupted save never leaves a torn state file.
void WriteAtomically(const fs::path& path, std::span<const std::uint8_t> contents) {
  if (const std::error_code error = WriteFileReplacing(path, contents)) {
    throw fs::filesystem_error("cannot save the state", path, error);
  }
}

void WriteAtomically(const fs::path& path, std::string_view text) {
  WriteAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

std::vector<std::string> LoadState(const fs::path& dir, ProgrammerModel& model) {
  std::vector<std::string> warnings;
  LoadBytes(dir / kFlashFile, model.Chip().Flash(), warnings);
  LoadBytes(dir / kEepromFile, model.Chip().Eeprom(), warnings);
  LoadBytes(dir / kSerialEepromFile, model.SerialEepromChip().Bytes(), warnings);
  LoadFuses(dir / kFusesFile, model.Chip(), warnings);
  return warnings;
}

void SaveState(const fs::path& dir, const ProgrammerModel& model) {
  fs::create_directories(dir);
  WriteAtomically(dir / kFlashFile, model.Chip().Flash());
  WriteAtomically(dir / kEepromFile, model.Chip().Eeprom());
  WriteAtomically(dir / kSerialEepromFile, model.SerialEepromChip().Bytes());
  const Atmega8& chip = model.Chip();
  WriteAtomically(dir / kFusesFile, "lfuse=" + Hex(chip.LowFuse()) + "\nhfuse=" +
                                        Hex(chip.HighFuse()) + "\nlock=" + Hex(chip.Lock()) + "\n");
}

}  // namespace orovorirur::sim
