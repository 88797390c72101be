#include "cli/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "cli/CommandLineApp.h"
#include "cli/Completion.h"
#include "cli/PortChoice.h"
#include "form/TForm1.h"
#include "image/Elf32.h"
#include "image/FileExtension.h"
#include "image/Utf8Path.h"
#include "version/Version.h"

namespace orovorirur::cli {

namespace {

struct Subcommand {
  const char* name;
  const char* description;
  Command command;
};

const Subcommand kSubcommands[] = {
    {"info", "Read the programmer's identity, the signature and the calibration byte",
     Command::kInfo},
    {"read-flash", "Read the whole flash; list it, or save it with -o", Command::kReadFlash},
    {"write-flash",
     "Erase, write an Intel HEX file (or an ELF file's flash) to the flash, and verify",
     Command::kWriteFlash},
    {"verify-flash", "Compare the flash with an Intel HEX file", Command::kVerifyFlash},
    {"erase", "Erase the chip (asks first; see --yes)", Command::kErase},
    {"scope",
     "Sample the programmer's input like the Scope box: one \"time_ms,value\" line per sample "
     "(value 0..255) until --count samples or Ctrl+C",
     Command::kScope},
    {"read-fuses",
     "Read the low fuse, high fuse and lock byte; show them as the window does and as the "
     "ATmega8 datasheet defines them",
     Command::kReadFuses},
    {"write-fuses",
     "Write fuse and lock bytes; a byte not given keeps the value read from the chip",
     Command::kWriteFuses},
    {"read-eeprom", "Read the whole EEPROM; list it, or save it with -o", Command::kReadEeprom},
    {"write-eeprom", "Write an Intel HEX file (.eep) or an ELF file's EEPROM data, and verify",
     Command::kWriteEeprom},
    {"verify-eeprom", "Compare the whole EEPROM with an Intel HEX file (0xFF past its data)",
     Command::kVerifyEeprom},
    {"read", "24Cxx: read the whole chip; list it, or save it with -o", Command::kReadSerialEeprom},
    {"write", "24Cxx: write a file (Intel HEX, or raw .bin) to the whole chip, and verify",
     Command::kWriteSerialEeprom},
    {"verify", "24Cxx: compare the whole chip with a file", Command::kVerifySerialEeprom},
    {"read-all",
     "Read the signature, calibration byte, lock and fuse bytes, the whole flash and EEPROM",
     Command::kReadAll},
    {"write-all",
     "Erase, write and verify the flash, write and verify the EEPROM, and write the fuse and "
     "lock bytes when all three are given; an ELF file gives all of them",
     Command::kWriteAll},
    {"ports",
     "List the USB serial devices the programmer may be on: device, by-id name, USB "
     "vendor:product, serial number, maker and product",
     Command::kPorts},
};

std::string ExitCodesFooter() {
  std::string text = "Exit status:\n";
  for (const auto& [code, meaning] : kExitCodeMeanings) {
    text += "  " + std::to_string(ToStatus(code)) + "  " + std::string(meaning) + "\n";
  }
  text +=
      "\nMessages and questions go to stderr, the log and results to stdout. Yes/No questions "
      "are answered No unless --yes is given (or, with --interactive on a terminal, by you); a "
      "verify mismatch is always answered Abort. Without --port the port is $" +
      std::string(kPortVariable) + ", else the only USB serial device present.";
  return text;
}

// A command that does not fit the chip is refused before anything reaches the programmer.
void RequireCommandFitsChip(const Request& request, const std::string& name) {
  if (!NeedsPort(request.command)) return;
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

// An ELF file by its name or its first bytes; one that cannot be read is not.
bool NamesElfFile(const std::string& file) {
  const std::filesystem::path path = PathFromUtf8(file);
  if (HasElfExtension(path)) return true;
  std::ifstream stream(path, std::ios::binary);
  char start[4] = {};
  stream.read(start, sizeof start);
  return HasElfMagic(std::string_view(start, static_cast<std::size_t>(stream.gcount())));
}

// A fuse or lock byte: 0..255 or 0x00..0xFF.
CLI::Validator FuseByte() {
  return CLI::Validator(
      [](const std::string& text) {
        return ParseFuseValue(text) ? std::string() : "not a byte (0..255 or 0x00..0xFF)";
      },
      "");
}

std::string SavedAs() {
  return "Save the bytes read: Intel HEX for " + HexExtensionsText() + ", raw for any other name";
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The first word that is neither an option nor an option's value: the command.
std::optional<std::string> CommandWord(const CLI::App& app, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") return std::nullopt;
    if (arg.size() > 1 && arg[0] == '-') {
      if (arg.find('=') != std::string::npos) continue;
      const CLI::Option* option = app.get_option_no_throw(arg);
      if (option != nullptr && option->get_expected_min() > 0) ++i;  // its value
      continue;
    }
    return arg;
  }
  return std::nullopt;
}

}  // namespace

bool IsSerialEepromCommand(Command command) {
  return command == Command::kReadSerialEeprom || command == Command::kWriteSerialEeprom ||
         command == Command::kVerifySerialEeprom;
}

bool NeedsPort(Command command) {
  return command != Command::kPorts;
}

std::string HexExtensionsText(std::string_view quote) {
  std::string text;
  for (std::size_t i = 0; i < kHexExtensions.size(); ++i) {
    if (i > 0) text += i + 1 == kHexExtensions.size() ? " and " : ", ";
    text += std::string(quote) + std::string(kHexExtensions[i]) + std::string(quote);
  }
  return text;
}

std::optional<std::string> NearestCommand(std::string_view typed) {
  std::optional<std::string> nearest;
  std::size_t best = 0;
  for (const Subcommand& sub : kSubcommands) {
    const std::size_t distance = EditDistance(typed, sub.name);
    if (!nearest || distance < best) {
      nearest = sub.name;
      best = distance;
    }
  }
  // Near enough to be a slip of the fingers, not another word.
  if (best > std::max<std::size_t>(2, typed.size() / 4)) return std::nullopt;
  return nearest;
}

CommandLineApp::CommandLineApp()
    : app_(std::make_unique<CLI::App>(
          "Drives the ISP programmer from a terminal or a script: the main window's "
          "operations, one per command.",
          "orovorirur-cli")) {
  CLI::App& app = *app_;
  Request& request = request_;
  app.set_version_flag("--version", VersionLine("orovorirur-cli"));
  app.footer(ExitCodesFooter());
  app.require_subcommand(1, 1);
  // Paths may start with "/" (a POSIX path, or one under wine): no "/option" forms on Windows.
  app.allow_windows_style_options(false);
  // Options of the program may also follow the command.
  app.fallthrough();

  app.add_option("--port", request.port,
                 std::string("The programmer's serial port, e.g. /dev/ttyUSB0 or COM4; else $") +
                     kPortVariable + ", else the only USB serial device (see ports)")
      ->type_name("PATH");
  const std::vector<std::string> chips(kChipItems.begin(), kChipItems.end());
  app.add_option("--chip", request.chip, "The chip: ATmega8 (default), 24C01 ... 24C16")
      ->type_name("NAME")
      // As cbChip lists it, whatever the case it was typed in ("24c02" is "24C02").
      ->transform(CLI::IsMember(chips, CLI::ignore_case));
  app.add_flag("-y,--yes", request.yes, "Answer Yes to confirmations (erase, overwrite a file)");
  app.add_flag("--interactive", request.interactive,
               "Ask confirmations on the terminal (only when stdin is one)");
  app.add_flag("--ignore-signature", request.ignore_signature,
               "Go on with an ATmega8 command although the chip's signature is not the "
               "ATmega8's (1E 93 07)");
  app.add_flag("-q,--quiet", request.quiet,
               "No log: stdout carries only the data asked for (a listing, samples, JSON), stderr "
               "only the summary line and warnings");

  for (const auto& [name, description, command] : kSubcommands) {
    CLI::App* sub = app.add_subcommand(name, description);
    subcommands_.emplace_back(sub, command);
    const auto saving = [&](const char* names, std::optional<std::string>& file) {
      saving_.push_back(sub->add_option(names, file, SavedAs())->type_name("FILE"));
    };
    const auto json = [&] {
      sub->add_flag("--json", request.json,
                    "Print one JSON object on stdout (the log goes to stderr)");
    };
    const auto fuse_bytes = [&] {
      std::vector<CLI::Option*> bytes{
          sub->add_option("--low", low_, "The low fuse, e.g. 0xE1"),
          sub->add_option("--high", high_, "The high fuse, e.g. 0xD9"),
          sub->add_option("--lock", lock_, "The lock byte, 0xC0..0xFF")};
      for (CLI::Option* option : bytes) option->check(FuseByte())->type_name("BYTE");
      sub->add_flag("--force", request.fuses.force,
                    "Write a high fuse that programs RSTDIS or unprograms SPIEN (this programmer "
                    "then no longer reaches the chip)");
    };
    switch (command) {
      case Command::kInfo:
      case Command::kReadFuses:
        json();
        break;
      case Command::kReadFlash:
      case Command::kReadEeprom:
      case Command::kReadSerialEeprom:
        saving("-o,--output", output_);
        break;
      case Command::kWriteFlash:
      case Command::kVerifyFlash:
      case Command::kWriteSerialEeprom:
      case Command::kVerifySerialEeprom:
        sub->add_option("file", request.file,
                        "The file: Intel HEX, raw bytes named .bin, or ELF (its flash)")
            ->type_name("FILE")
            ->required();
        break;
      case Command::kWriteEeprom:
      case Command::kVerifyEeprom:
        sub->add_option("file", request.file, "The Intel HEX file (.eep), or ELF (its EEPROM data)")
            ->type_name("FILE")
            ->required();
        break;
      case Command::kScope:
        sub->add_option("--count", request.count, "Stop after N samples (at least 1)")
            ->type_name("N");
        sub->add_flag("--csv", request.csv_header, "Start with the column names time_ms,value");
        break;
      case Command::kWriteFuses:
        fuse_bytes();
        break;
      case Command::kReadAll:
        saving("--flash-out", flash_out_);
        saving("--eeprom-out", eeprom_out_);
        json();
        break;
      case Command::kWriteAll:
        sub->add_option("flash", request.file,
                        "The flash's Intel HEX file, or an ELF file holding the flash, the EEPROM "
                        "and the fuse and lock bytes")
            ->type_name("FLASH")
            ->required();
        sub->add_option("eeprom", eeprom_file_,
                        "The EEPROM's Intel HEX file (.eep); without it the sequence ends after "
                        "the flash")
            ->type_name("EEPROM");
        // The three bytes are written together, so none is written that was not given.
        fuse_bytes();
        break;
      case Command::kErase:
      case Command::kPorts:
        break;
    }
  }
}

void CommandLineApp::CheckParsed(const CLI::App& sub) {
  const std::string name = sub.get_name();
  RequireCommandFitsChip(request_, name);
  for (const CLI::Option* option : saving_) {
    if (option->count() > 0 && option->as<std::string>().empty()) {
      std::string names = option->get_name(false, true);  // "-o,--output"
      std::replace(names.begin(), names.end(), ',', '/');
      throw CLI::ValidationError(names + " needs a file name");
    }
  }
  if (request_.command == Command::kScope && request_.count && *request_.count < 1) {
    throw CLI::ValidationError("--count must be at least 1");
  }
  const int bytes = (low_ ? 1 : 0) + (high_ ? 1 : 0) + (lock_ ? 1 : 0);
  if (request_.command == Command::kWriteFuses && bytes == 0) {
    throw CLI::ValidationError(
        "write-fuses needs --low, --high or --lock (a byte not given keeps what the chip holds)");
  }
  if (request_.command == Command::kWriteAll && bytes > 0) {
    std::string missing;
    for (const auto& [option, value] :
         {std::pair{"--low", &low_}, std::pair{"--high", &high_}, std::pair{"--lock", &lock_}}) {
      if (*value) continue;
      missing += (missing.empty() ? "" : " and ") + std::string(option);
    }
    if (!missing.empty()) {
      throw CLI::ValidationError(
          "write-all writes --low, --high and --lock together: all three are needed (" + missing +
          " missing)");
    }
    // An ELF file gives the EEPROM itself.
    if (eeprom_file_.empty() && !NamesElfFile(request_.file)) {
      throw CLI::ValidationError(
          "write-all: --low, --high and --lock need the EEPROM file: without it the sequence "
          "ends before the fuse bits");
    }
  }
}

std::variant<Request, EarlyExit> CommandLineApp::Parse(int argc, const char* const* argv,
                                                       std::ostream& out, std::ostream& err) {
  CLI::App& app = *app_;
  try {
    // The completion scripts and the man page's command reference, printed on request.
    AddHiddenOutputOptions(app, out);
    const auto word = CommandWord(app, argc, argv);
    const auto known = [&](const std::string& name) {
      return std::any_of(std::begin(kSubcommands), std::end(kSubcommands),
                         [&](const Subcommand& sub) { return name == sub.name; });
    };
    if (word && !known(*word)) {
      const auto nearest = NearestCommand(*word);
      throw CLI::ValidationError(
          "unknown command \"" + *word + "\"" +
          (nearest ? ": did you mean " + *nearest + "?" : " (--help lists the commands)"));
    }
    app.parse(argc, argv);
    for (const auto& [sub, command] : subcommands_) {
      if (!sub->parsed()) continue;
      request_.command = command;
      CheckParsed(*sub);
    }
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);
    return EarlyExit{status == 0 ? ExitCode::kOk : ExitCode::kUsage};
  }
  Request request = request_;
  request.output = output_;
  request.flash_out = flash_out_;
  request.eeprom_out = eeprom_out_;
  if (!eeprom_file_.empty()) request.eeprom_file = eeprom_file_;
  if (low_) request.fuses.low = ParseFuseValue(*low_);
  if (high_) request.fuses.high = ParseFuseValue(*high_);
  if (lock_) request.fuses.lock = ParseFuseValue(*lock_);
  return request;
}

std::variant<Request, EarlyExit> ParseCommandLine(int argc, const char* const* argv,
                                                  std::ostream& out, std::ostream& err) {
  CommandLineApp app;
  return app.Parse(argc, argv, out, err);
}

}  // namespace orovorirur::cli
