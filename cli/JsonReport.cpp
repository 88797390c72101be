#include "cli/JsonReport.h"

#include <nlohmann/json.hpp>

#include "image/HexText.h"
#include "protocol/Signature.h"

namespace orovorirur::cli {

// Keys stay in the order they are added, as a person reads them.
using json = nlohmann::ordered_json;

struct JsonReport::Document {
  json root;
};

namespace {

json Byte(std::uint8_t value, const auto& bits) {
  json named = json::object();
  for (const ConfigurationBit& bit : bits) named[bit.name] = bit.value;
  return {{"value", value}, {"hex", "0x" + HexByte(value)}, {"bits", named}};
}

json Mode(const LockMode& mode) {
  return {{"mode", mode.mode}, {"meaning", mode.meaning}};
}

}  // namespace

JsonReport::JsonReport(const std::string& command, const std::string& port)
    : document_(std::make_unique<Document>()) {
  document_->root = {{"command", command}, {"port", port}};
}

JsonReport::~JsonReport() = default;

void JsonReport::AddDevicePanel(const MainWindowModel& form) {
  json& root = document_->root;
  if (!form.Avrisp.Text().empty() || !form.Swver.Text().empty()) {
    root["programmer"] = {{"id", form.Avrisp.Text()}, {"version", form.Swver.Text()}};
  }
  if (const auto signature = SignatureFromPanelText(form.Signature.Text())) {
    const char* chip = ChipNamed(*signature);
    root["signature"] = {{"bytes", *signature},
                         {"text", SignatureText(*signature)},
                         {"chip", chip != nullptr ? json(std::string(chip)) : json(nullptr)}};
  }
  const std::string& calibration = form.Calibration.Text();
  if (calibration.rfind("0x", 0) == 0) {
    if (const auto value = ParseByteValue(calibration)) {
      root["calibration"] = {{"value", *value}, {"hex", calibration}};
    }
  }
}

void JsonReport::AddConfiguration(const Atmega8Configuration& c) {
  const StartUpTime& s = c.start_up;
  document_->root["fuses"] = {
      {"low", Byte(c.low, c.low_bits)},
      {"high", Byte(c.high, c.high_bits)},
      {"lock", Byte(c.lock, c.lock_bits)},
      {"clock",
       {{"source", c.clock.name},
        {"frequency", c.clock.frequency},
        {"cksel", c.low & 0x0F},
        {"ckopt", c.clock.ckopt}}},
      {"start_up",
       {{"reserved", s.reserved},
        {"from_power_down", s.from_power_down},
        {"reset_delay", s.reset_delay},
        {"usage", s.usage},
        {"table", s.table}}},
      {"brown_out", {{"enabled", c.brown_out.enabled}, {"level", c.brown_out.level}}},
      {"boot",
       {{"size_words", c.boot.size_words},
        {"start_word", c.boot.start_word},
        {"reset_to_boot_section", c.boot.reset_to_boot}}},
      {"eeprom_preserved_on_erase", c.eeprom_preserved},
      {"watchdog_always_on", c.watchdog_always_on},
      {"serial_programming_enabled", c.serial_programming},
      {"reset_pin_disabled", c.reset_pin_disabled},
      {"lock_modes",
       {{"LB", Mode(c.memory_lock)},
        {"BLB0", Mode(c.application_lock)},
        {"BLB1", Mode(c.boot_lock)}}},
  };
}

void JsonReport::AddSavedFile(const char* memory, const std::string& path) {
  document_->root["files"][memory] = path;
}

std::string JsonReport::Text() const {
  // Strict UTF-8: a path that is not is written with replacement characters, never refused.
  return document_->root.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace orovorirur::cli
