#include "sim/server/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <string_view>

#include "sim/model/FaultPlan.h"
#include "version/Version.h"

namespace orovorirur::sim {

namespace {

// The whole of `text` as an unsigned number, without sign or blanks (std::stoul would take
// "-1" as the largest number). Base 0 is C notation: 0x hex, a leading 0 octal, else decimal.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text, int base = 10) {
  if (base == 0) {
    base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
      text.remove_prefix(2);
      base = 16;
    } else if (text.size() > 1 && text.front() == '0') {
      text.remove_prefix(1);
      base = 8;
    }
  }
  std::uint64_t value = 0;
  const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || last != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "N:KIND[:VALUE]": silence, garbage:COUNT, noise:COUNT, surplus:COUNT, split:MICROSECONDS,
// delay:MILLISECONDS.
std::optional<ReplyFault> ParseReplyFault(const std::string& text) {
  const auto first = text.find(':');
  if (first == std::string::npos) return std::nullopt;
  const auto second = text.find(':', first + 1);
  const std::string kind =
      text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  const std::string value = second == std::string::npos ? "" : text.substr(second + 1);
  ReplyFault fault;
  const auto command = ParseUnsigned(std::string_view(text).substr(0, first));
  const auto number = value.empty() ? std::optional<std::uint64_t>(1) : ParseUnsigned(value);
  if (!command || !number) return std::nullopt;
  fault.command = *command;
  if (kind == "silence" && value.empty()) {
    fault.kind = ReplyFault::Kind::kSilence;
  } else if (kind == "garbage" || kind == "noise" || kind == "surplus") {
    fault.kind = kind == "garbage" ? ReplyFault::Kind::kGarbage
                 : kind == "noise" ? ReplyFault::Kind::kNoise
                                   : ReplyFault::Kind::kSurplus;
    fault.count = *number;
  } else if (kind == "split" && !value.empty()) {
    fault.kind = ReplyFault::Kind::kSplit;
    fault.delay = std::chrono::microseconds(*number);
  } else if (kind == "delay" && !value.empty()) {
    fault.kind = ReplyFault::Kind::kDelay;
    fault.delay = std::chrono::milliseconds(*number);
  } else {
    return std::nullopt;
  }
  return fault;
}

// "0D", "0x0D,00", "0D 00": hex bytes separated by commas or spaces.
std::optional<std::string> ParseHexBytes(const std::string& text) {
  std::string bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ',' || text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find_first_of(", ", at);
    if (end == std::string::npos) end = text.size();
    std::string_view token(text.data() + at, end - at);
    if (token.starts_with("0x") || token.starts_with("0X")) token.remove_prefix(2);
    const auto value = ParseUnsigned(token, 16);
    if (!value || *value > 0xFF) return std::nullopt;
    bytes.push_back(static_cast<char>(*value));
    at = end;
  }
  return bytes;
}

// "ADDRESS" or "ADDRESS=VALUE" (value 0xFF when left out), numbers in C notation.
std::optional<StuckCell> ParseStuckCell(const std::string& text) {
  const auto equals = text.find('=');
  StuckCell cell;
  const auto address = ParseUnsigned(std::string_view(text).substr(0, equals), 0);
  if (!address || *address > 0xFFFF) return std::nullopt;
  cell.byte_address = static_cast<std::uint16_t>(*address);
  if (equals != std::string::npos) {
    const auto value = ParseUnsigned(std::string_view(text).substr(equals + 1), 0);
    if (!value || *value > 0xFF) return std::nullopt;
    cell.value = static_cast<std::uint8_t>(*value);
  }
  return cell;
}

// "PREFIX=REPLY", both hex bytes as for --surplus; the reply may be empty (no answer).
std::optional<InstructionReply> ParseInstructionReply(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const auto prefix = ParseHexBytes(text.substr(0, equals));
  const auto reply = ParseHexBytes(text.substr(equals + 1));
  if (!prefix || !reply || prefix->empty() || prefix->size() > 4) return std::nullopt;
  return InstructionReply{*prefix, *reply};
}

}  // namespace

std::variant<ServerConfig, EarlyExit> ParseCommandLine(int argc, const char* const* argv) {
  ServerConfig config;
  SimOptions& options = config.options;
  CLI::App app{
      "Simulated ISP programmer with an ATmega8 and a 24Cxx EEPROM, served on a "
      "pseudo-terminal. Prints the device path as its first line, then serves until SIGINT or "
      "SIGTERM; SIGUSR1 saves the state.",
      "orovorirur-sim"};
  app.set_version_flag("--version", VersionLine("orovorirur-sim"));

  std::string link, state_dir, serial_eeprom = "16", surplus, stuck, stuck_eeprom, stuck_24c;
  std::vector<std::string> instruction_replies;
  bool realtime = false;
  long latency_ms = 0;
  app.add_option("--link", link, "Also make a symbolic link PATH to the device")->type_name("PATH");
  app.add_option("--state", state_dir,
                 "Load the memories from DIR at start, save them there on exit and on SIGUSR1")
      ->type_name("DIR");
  app.add_flag("--realtime", realtime, "115200 8N1 line pacing and datasheet programming times");
  app.add_flag("--report-clients", config.report_clients,
               "Print \"client left after N bytes\" each time a client closes the port");
  app.add_flag("--line-pacing", options.line_pacing, "Only the line pacing");
  app.add_flag("--programming-delays", options.programming_delays, "Only the programming times");
  app.add_option("--latency-ms", latency_ms, "Delay every reply byte (a USB adapter's latency)")
      ->check(CLI::NonNegativeNumber)
      ->type_name("MS");
  app.add_option("--24c", serial_eeprom, "The 24Cxx EEPROM: 01, 02, 04, 08 or 16")
      ->check(CLI::IsMember({"01", "02", "04", "08", "16", "1", "2", "4", "8"}))
      ->type_name("SIZE");

  auto* faults = app.add_option_group("Faults");
  faults->add_option("--version-reply", options.version, "Answer \"V\" with this instead of U2")
      ->type_name("TEXT");
  bool no_block_support = false;
  faults->add_flag("--no-block-support", no_block_support,
                   "Answer \"b\" with N; B and g are unknown");
  faults
      ->add_option("--unanswered", options.unanswered_commands,
                   "Command letters that run but are never answered")
      ->type_name("LETTERS");
  faults
      ->add_option("--silent-after", options.silent_after_bytes,
                   "Ignore every byte after this many")
      ->type_name("N");
  faults
      ->add_option("--hang-up-after", options.hang_up_after_bytes,
                   "Close the line after this many bytes (the server then ends)")
      ->type_name("N");
  faults->add_option("--surplus", surplus, "Hex bytes appended to every reply, e.g. 0D or 00,FF")
      ->type_name("HEX");
  faults
      ->add_option("--chunk-size", options.reply_chunk_size,
                   "Send replies in pieces of this many bytes (1: byte by byte)")
      ->type_name("K");
  faults
      ->add_option("--corrupt-flash-read", options.corrupt_flash_read,
                   "Invert the flash byte sent to the host at this 0-based count")
      ->type_name("K");
  faults
      ->add_option("--stuck-flash-cell", stuck,
                   "A flash byte that always reads VALUE (default 0xFF)")
      ->type_name("ADDRESS[=VALUE]");
  faults
      ->add_option("--instruction-reply", instruction_replies,
                   "Answer the passed-through instructions beginning with PREFIX with REPLY "
                   "(hex bytes; empty: no answer), e.g. 58,00=00,0D or AC=")
      ->type_name("PREFIX=REPLY");
  faults
      ->add_option("--stuck-eeprom-cell", stuck_eeprom,
                   "An EEPROM byte that always reads VALUE (default 0xFF)")
      ->type_name("ADDRESS[=VALUE]");
  std::vector<std::string> reply_faults;
  std::string signature, random_faults;
  faults
      ->add_option("--silent-after-commands", options.silent_after_commands,
                   "Answer no command after this many (they still run)")
      ->type_name("N");
  faults
      ->add_option("--reply-fault", reply_faults,
                   "What the reply to command N (from 0) suffers: silence, garbage:COUNT, "
                   "noise:COUNT, surplus:COUNT, split:MICROSECONDS or delay:MILLISECONDS")
      ->type_name("N:KIND[:VALUE]");
  faults
      ->add_option("--slow-writes", options.programming_time_factor,
                   "Writes and erases take FACTOR times the datasheet's time (with its delays)")
      ->check(CLI::Range(1.0, 10000.0))
      ->type_name("FACTOR");
  faults->add_option("--signature", signature, "Answer \"s\" with another chip's, e.g. 1E,93,08")
      ->type_name("HEX");
  faults
      ->add_option("--fault-seed", options.fault_seed,
                   "Seed of the bytes that garbage, noise and surplus faults send")
      ->type_name("N");
  faults
      ->add_option("--random-faults", random_faults,
                   "Faults drawn from SEED, landing within the first COMMANDS commands (default "
                   "100); they are listed on stderr")
      ->type_name("SEED[:COMMANDS]");
  faults
      ->add_option("--stuck-24c-cell", stuck_24c,
                   "A 24Cxx byte that always reads VALUE (default 0xFF)")
      ->type_name("ADDRESS[=VALUE]");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return EarlyExit{app.exit(error)};
  }
  auto fail = [&app](const std::string& message) {
    return EarlyExit{app.exit(CLI::ValidationError(message))};
  };

  if (realtime) options.line_pacing = options.programming_delays = true;
  options.reply_latency = std::chrono::milliseconds(latency_ms);
  options.serial_eeprom = *SerialEepromSizeFromName(serial_eeprom);
  options.block_support = !no_block_support;
  if (!surplus.empty()) {
    const auto bytes = ParseHexBytes(surplus);
    if (!bytes) return fail("--surplus: not hex bytes: " + surplus);
    options.reply_surplus = *bytes;
  }
  if (!stuck.empty()) {
    options.stuck_flash_cell = ParseStuckCell(stuck);
    if (!options.stuck_flash_cell) return fail("--stuck-flash-cell: not ADDRESS[=VALUE]: " + stuck);
  }
  for (const std::string& text : instruction_replies) {
    const auto fault = ParseInstructionReply(text);
    if (!fault) return fail("--instruction-reply: not PREFIX=REPLY in hex bytes: " + text);
    options.instruction_replies.push_back(*fault);
  }
  if (!stuck_eeprom.empty()) {
    options.stuck_eeprom_cell = ParseStuckCell(stuck_eeprom);
    if (!options.stuck_eeprom_cell) {
      return fail("--stuck-eeprom-cell: not ADDRESS[=VALUE]: " + stuck_eeprom);
    }
  }
  if (!stuck_24c.empty()) {
    options.stuck_serial_eeprom_cell = ParseStuckCell(stuck_24c);
    if (!options.stuck_serial_eeprom_cell) {
      return fail("--stuck-24c-cell: not ADDRESS[=VALUE]: " + stuck_24c);
    }
  }
  for (const std::string& text : reply_faults) {
    const auto fault = ParseReplyFault(text);
    if (!fault) return fail("--reply-fault: not N:KIND[:VALUE]: " + text);
    options.reply_faults.push_back(*fault);
  }
  if (!signature.empty()) {
    const auto bytes = ParseHexBytes(signature);
    if (!bytes || bytes->size() != 3) return fail("--signature: not three hex bytes: " + signature);
    options.signature = {static_cast<std::uint8_t>((*bytes)[0]),
                         static_cast<std::uint8_t>((*bytes)[1]),
                         static_cast<std::uint8_t>((*bytes)[2])};
  }
  if (!random_faults.empty()) {
    const auto colon = random_faults.find(':');
    const std::string_view text = random_faults;
    const auto seed = ParseUnsigned(text.substr(0, colon), 0);
    const auto commands = colon == std::string::npos ? std::optional<std::uint64_t>(100)
                                                     : ParseUnsigned(text.substr(colon + 1));
    if (!seed || !commands) return fail("--random-faults: not SEED[:COMMANDS]: " + random_faults);
    DrawnFaults drawn = DrawFaults(*seed, *commands, options);
    options = std::move(drawn.options);
    config.drawn_faults = std::move(drawn.description);
  }
  if (!link.empty()) config.link = link;
  if (!state_dir.empty()) config.state_dir = state_dir;
  return config;
}

}  // namespace orovorirur::sim
