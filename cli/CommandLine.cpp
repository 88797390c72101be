#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <vector>

#include "form/TForm1.h"

namespace orovorirur::cli {

namespace {

std::string ExitCodesFooter() {
  std::string text = "Exit status:\n";
  for (const auto& [code, meaning] : kExitCodeMeanings) {
    text += "  " + std::to_string(ToStatus(code)) + "  " + std::string(meaning) + "\n";
  }
  text +=
      "\nMessages and questions go to stderr, the log and results to stdout. Yes/No questions "
      "are answered No unless --yes is given (or, with --interactive on a terminal, by you); a "
      "verify mismatch is always answered Abort.";
  return text;
}

// A command that does not fit the chip is refused before anything reaches the programmer.
void RequireCommandFitsChip(const Request& request, const std::string& name) {
  const bool serial_chip = request.chip != kChipItems[0];
  if (IsSerialEepromCommand(request.command) == serial_chip) return;
  if (serial_chip) {
    throw CLI::ValidationError(name + " is an ATmega8 command; for the " + request.chip +
                               " use read, write or verify");
  }
  throw CLI::ValidationError(name +
                             " is a serial EEPROM command: name the chip with --chip 24C01 ... "
                             "24C16 (for the ATmega8 use read-flash, write-flash or "
                             "verify-flash)");
}

// A fuse or lock byte: 0..255 or 0x00..0xFF.
CLI::Validator FuseByte() {
  return CLI::Validator(
      [](const std::string& text) {
        return ParseFuseValue(text) ? std::string() : "not a byte (0..255 or 0x00..0xFF)";
      },
      "");
}

}  // namespace

bool IsSerialEepromCommand(Command command) {
  return command == Command::kReadSerialEeprom || command == Command::kWriteSerialEeprom ||
         command == Command::kVerifySerialEeprom;
}

std::variant<Request, EarlyExit> ParseCommandLine(int argc, const char* const* argv,
                                                  std::ostream& out, std::ostream& err) {
  Request request;
  CLI::App app{
      "Drives the ISP programmer from a terminal or a script: the main window's "
      "operations, one per command.",
      "orovorirur-cli"};
  app.set_version_flag("--version", OROVORIRUR_VERSION);
  app.footer(ExitCodesFooter());
  app.require_subcommand(1, 1);
  // Paths may start with "/" (a POSIX path, or one under wine): no "/option" forms on Windows.
  app.allow_windows_style_options(false);
  // Options of the program may also follow the command.
  app.fallthrough();

  app.add_option("--port", request.port, "The programmer's serial port, e.g. /dev/ttyUSB0 or COM4")
      ->type_name("PATH")
      ->required();
  const std::vector<std::string> chips(kChipItems.begin(), kChipItems.end());
  app.add_option("--chip", request.chip, "The chip: ATmega8 (default), 24C01 ... 24C16")
      ->type_name("NAME")
      // As cbChip lists it, whatever the case it was typed in ("24c02" is "24C02").
      ->transform(CLI::IsMember(chips, CLI::ignore_case));
  app.add_flag("-y,--yes", request.yes, "Answer Yes to confirmations (erase, overwrite a file)");
  app.add_flag("--interactive", request.interactive,
               "Ask confirmations on the terminal (only when stdin is one)");

  struct Subcommand {
    const char* name;
    const char* description;
    Command command;
  };
  const Subcommand subcommands[] = {
      {"info", "Read the programmer's identity, the signature and the calibration byte",
       Command::kInfo},
      {"read-flash", "Read the whole flash; list it, or save it with -o", Command::kReadFlash},
      {"write-flash", "Erase, write an Intel HEX file to the flash, and verify",
       Command::kWriteFlash},
      {"verify-flash", "Compare the flash with an Intel HEX file", Command::kVerifyFlash},
      {"erase", "Erase the chip (asks first; see --yes)", Command::kErase},
      {"scope",
       "Sample the programmer's input like the Scope box: one \"time_ms,value\" line per sample "
       "(value 0..255) until --count samples or Ctrl+C",
       Command::kScope},
      {"read-fuses", "Read the low fuse, high fuse and lock byte and say what they mean",
       Command::kReadFuses},
      {"write-fuses",
       "Write fuse and lock bytes; a byte not given keeps the value read from the chip",
       Command::kWriteFuses},
      {"read-eeprom", "Read the whole EEPROM; list it, or save it with -o", Command::kReadEeprom},
      {"write-eeprom", "Write an Intel HEX file (.eep) to the EEPROM, and verify",
       Command::kWriteEeprom},
      {"verify-eeprom", "Compare the whole EEPROM with an Intel HEX file (0xFF past its data)",
       Command::kVerifyEeprom},
      {"read", "24Cxx: read the whole chip; list it, or save it with -o",
       Command::kReadSerialEeprom},
      {"write", "24Cxx: write a file (Intel HEX, or raw .bin) to the whole chip, and verify",
       Command::kWriteSerialEeprom},
      {"verify", "24Cxx: compare the whole chip with a file", Command::kVerifySerialEeprom},
      {"read-all",
       "Read the signature, calibration byte, lock and fuse bytes, the whole flash and EEPROM",
       Command::kReadAll},
      {"write-all",
       "Erase, write and verify the flash, write and verify the EEPROM, and write the fuse and "
       "lock bytes when all three are given",
       Command::kWriteAll},
  };
  std::optional<std::string> low, high, lock;
  std::vector<std::pair<CLI::App*, Command>> parsed;
  std::string output;
  std::string flash_out, eeprom_out, eeprom_file;
  for (const auto& [name, description, command] : subcommands) {
    CLI::App* sub = app.add_subcommand(name, description);
    parsed.emplace_back(sub, command);
    if (command == Command::kReadFlash || command == Command::kReadSerialEeprom) {
      sub->add_option("-o,--output", output,
                      "Save the bytes read: Intel HEX for .hex, raw for any other name")
          ->type_name("FILE");
    }
    if (command == Command::kWriteFlash || command == Command::kVerifyFlash ||
        command == Command::kWriteSerialEeprom || command == Command::kVerifySerialEeprom) {
      sub->add_option("file", request.file, "The file: Intel HEX, or raw bytes named .bin")
          ->type_name("FILE")
          ->required();
    }
    if (command == Command::kScope) {
      sub->add_option("--count", request.count, "Stop after N samples")
          ->type_name("N")
          ->check(CLI::PositiveNumber);
      sub->add_flag("--csv", request.csv_header, "Start with the column names time_ms,value");
    }
    if (command == Command::kWriteFuses) {
      sub->add_option("--low", low, "The low fuse, e.g. 0xE1")
          ->check(FuseByte())
          ->type_name("BYTE");
      sub->add_option("--high", high, "The high fuse, e.g. 0xD9")
          ->check(FuseByte())
          ->type_name("BYTE");
      sub->add_option("--lock", lock, "The lock byte, 0xC0..0xFF")
          ->check(FuseByte())
          ->type_name("BYTE");
      sub->add_flag("--force", request.fuses.force,
                    "Write a high fuse that programs RSTDIS or unprograms SPIEN (this programmer "
                    "then no longer reaches the chip)");
    }
    if (command == Command::kReadEeprom) {
      sub->add_option("-o,--output", output,
                      "Save the bytes read: Intel HEX for .hex and .eep, raw for any other name")
          ->type_name("FILE");
    }
    if (command == Command::kWriteEeprom || command == Command::kVerifyEeprom) {
      sub->add_option("file", request.file, "The Intel HEX file (.eep)")
          ->type_name("FILE")
          ->required();
    }
    if (command == Command::kReadAll) {
      const char* saved =
          "Save the bytes read: Intel HEX for .hex and .eep, raw for any other name";
      sub->add_option("--flash-out", flash_out, saved)->type_name("FILE");
      sub->add_option("--eeprom-out", eeprom_out, saved)->type_name("FILE");
    }
    if (command == Command::kWriteAll) {
      sub->add_option("flash", request.file, "The flash's Intel HEX file")
          ->type_name("FLASH")
          ->required();
      sub->add_option("eeprom", eeprom_file,
                      "The EEPROM's Intel HEX file (.eep); without it the sequence ends after "
                      "the flash")
          ->type_name("EEPROM");
      // The three bytes are written together, so none is written that was not given.
      CLI::Option* l = sub->add_option("--low", low, "The low fuse, e.g. 0xE1");
      CLI::Option* h = sub->add_option("--high", high, "The high fuse, e.g. 0xD9");
      CLI::Option* k = sub->add_option("--lock", lock, "The lock byte, 0xC0..0xFF");
      for (CLI::Option* option : {l, h, k}) {
        option->check(FuseByte())->type_name("BYTE");
        for (CLI::Option* other : {l, h, k}) {
          if (other != option) option->needs(other);
        }
      }
      sub->add_flag("--force", request.fuses.force,
                    "Write a high fuse that programs RSTDIS or unprograms SPIEN (this programmer "
                    "then no longer reaches the chip)");
    }
  }

  try {
    app.parse(argc, argv);
    for (const auto& [sub, command] : parsed) {
      if (!sub->parsed()) continue;
      request.command = command;
      RequireCommandFitsChip(request, sub->get_name());
    }
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);
    return EarlyExit{status == 0 ? ExitCode::kOk : ExitCode::kUsage};
  }
  if (!output.empty()) request.output = output;
  if (!flash_out.empty()) request.flash_out = flash_out;
  if (!eeprom_out.empty()) request.eeprom_out = eeprom_out;
  if (!eeprom_file.empty()) request.eeprom_file = eeprom_file;
  if (request.command == Command::kWriteAll && low && !request.eeprom_file) {
    err << "write-all: --low, --high and --lock need the EEPROM file: without it the sequence "
           "ends before the fuse bits\n";
    return EarlyExit{ExitCode::kUsage};
  }
  if (low) request.fuses.low = ParseFuseValue(*low);
  if (high) request.fuses.high = ParseFuseValue(*high);
  if (lock) request.fuses.lock = ParseFuseValue(*lock);
  return request;
}

}  // namespace orovorirur::cli
