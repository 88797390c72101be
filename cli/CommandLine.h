#pragma once
// orovorirur-cli's command line: one operation of the main window per subcommand.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "cli/ExitCode.h"
#include "cli/FuseRequest.h"

namespace orovorirur::cli {

enum class Command {
  kInfo,
  kReadFlash,
  kWriteFlash,
  kVerifyFlash,
  kErase,
  kScope,
  kReadFuses,
  kWriteFuses,
  // EEPROM
  kReadEeprom,
  kWriteEeprom,
  kVerifyEeprom,
  // For a 24C01..24C16 (--chip); every other command is for the ATmega8.
  kReadSerialEeprom,
  kWriteSerialEeprom,
  kVerifySerialEeprom,
  // Write All, Read All
  kReadAll,
  kWriteAll,
  // Lists the serial devices the programmer may be on; talks to nothing.
  kPorts,
};

// Whether the command works on a serial EEPROM rather than the ATmega8.
bool IsSerialEepromCommand(Command command);
// Whether the command talks to the programmer (all but ports).
bool NeedsPort(Command command);

struct Request {
  // --port as given; the program settles the port (ChoosePort) before it runs a command.
  std::optional<std::string> port;
  std::string chip = "ATmega8";
  bool yes = false;
  bool interactive = false;
  // Work on a chip whose signature is not the ATmega8's.
  bool ignore_signature = false;
  bool quiet = false;  // no log: stdout only the data asked for, stderr only the summary
  bool json = false;   // info, read-fuses, read-all: one JSON object on stdout
  Command command = Command::kInfo;
  std::string file;  // write-flash, verify-flash, write-eeprom, verify-eeprom, write, verify
  std::optional<std::string> output;  // read-flash -o, read-eeprom -o, read -o
  std::optional<long> count;          // scope --count: samples to take (else until Ctrl+C)
  bool csv_header = false;            // scope --csv
  FuseRequest fuses;                  // write-fuses --low, --high, --lock, --force
  // read-all --flash-out, --eeprom-out; write-all's EEPROM file (its flash file is `file`)
  std::optional<std::string> flash_out;
  std::optional<std::string> eeprom_out;
  std::optional<std::string> eeprom_file;
};

// The program should end at once with this status, having printed help, the version or an error.
struct EarlyExit {
  ExitCode code;
};

// Help and the version go to `out`, usage errors to `err`.
std::variant<Request, EarlyExit> ParseCommandLine(int argc, const char* const* argv,
                                                  std::ostream& out, std::ostream& err);

// The Intel HEX names a saved read gets Intel HEX for, each between `quote`s:
// ".hex, .eep, .ihex and .ihx".
std::string HexExtensionsText(std::string_view quote = "");

// The subcommand nearest to a mistyped one, when one is near enough to be meant.
std::optional<std::string> NearestCommand(std::string_view typed);

}  // namespace orovorirur::cli
