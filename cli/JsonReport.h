#pragma once
// The one JSON object info, read-fuses and read-all print with --json: the port, the device
// panel (programmer, signature in datasheet order and the chip it names, calibration byte), the
// three configuration bytes with their datasheet fields, and the files saved.

#include <memory>
#include <string>

#include "chipops/Atmega8Configuration.h"
#include "ui/MainWindowModel.h"

namespace orovorirur::cli {

class JsonReport {
 public:
  JsonReport(const std::string& command, const std::string& port);
  ~JsonReport();
  JsonReport(const JsonReport&) = delete;
  JsonReport& operator=(const JsonReport&) = delete;

  // The "Device" fields that hold something.
  void AddDevicePanel(const MainWindowModel& form);
  void AddConfiguration(const Atmega8Configuration& configuration);
  // "flash" or "eeprom" saved to `path`.
  void AddSavedFile(const char* memory, const std::string& path);

  std::string Text() const;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
};

}  // namespace orovorirur::cli
