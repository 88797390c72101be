#pragma once
// One run of the program: the main window object on a real-time loop with console dialogs, and
// the requested command carried out through the same menu items the desktop program has.

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "cli/Answerer.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ConsoleDialogs.h"
#include "cli/ExitCode.h"
#include "cli/ProgressBar.h"
#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"
#include "ui/Outcome.h"

namespace orovorirur::cli {

class Session {
 public:
  Session(const Request& request, Console& console, Answerer answerer);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Carries out the command and ends with its summary line on stderr.
  ExitCode Run();

  // Asks the running operation to stop at its next transaction (Ctrl+C). Any thread.
  void RequestStop(int signal);

 private:
  Outcome Info();
  Outcome ReadFlash();
  Outcome WriteFlash();
  Outcome VerifyFlash();
  Outcome Erase();
  Outcome Scope();
  Outcome ReadFuses();
  Outcome WriteFuses();

  // Prints the fuse and lock bytes the controls show and what they mean, in the window's words
  // and the datasheet's.
  void PrintConfiguration();
  // "low fuse 0xE1, high fuse 0xD9, lock 0xFF" as the controls stand.
  std::string ConfigurationBytes();
  // Answers Yes to the questions the configuration write will ask: the bytes were given on the
  // command line, so the user stated them.
  void ConfirmConfigurationWrite();
  Outcome ReadEeprom();
  Outcome WriteEeprom();
  Outcome VerifyEeprom();
  // A 24Cxx, through "ReadAll", "Write All" and "VerifyAll" in the serial EEPROM mode.
  Outcome ReadSerialEeprom();
  Outcome WriteSerialEeprom();
  Outcome VerifySerialEeprom();
  Outcome ReadAll();
  Outcome WriteAll();
  // Saves the last read of flash or EEPROM through its save menu item.
  Outcome SaveRead(const Action& save, const std::string& path);
  // Saves the last read to -o through its save menu item, and says so in the summary.
  Outcome SaveOutput(const Action& save);

  // Loads the command line's file through "Open Program (Flash) File".
  Outcome LoadFlashImage();
  // Loads the command line's file through "Open Program (Eeprom) File".
  Outcome LoadEepromImage();
  // Before anything is read: whether -o can be written, so a long read is not wasted.
  Outcome CheckOutputFile() const;
  Outcome CheckOutputFile(const std::optional<std::string>& output) const;
  // Runs a menu item as a click would and returns how its command ended.
  Outcome Step(const Action& action);
  // Step for a write that verifies what it wrote: a failure in the step named `verifyStep` is
  // summed up as a failed verify; a stop there says what was `done` before it ("the flash was
  // written completely").
  Outcome WriteAndVerifyStep(const Action& action, std::string_view verifyStep,
                             const std::string& done);
  // A write stopped in its verify: its detail starts with what was `done` before the verify.
  static void TellWrittenBeforeVerify(Outcome& stopped, const std::string& done);
  // "signature	1E 93 07 (ATmega8)": the device panel's signature in datasheet order.
  void PrintSignature();
  // The bytes of the flash image that a write or verify handles.
  std::size_t FlashImageBytes() const;
  // Sets the fuse and lock controls to the bytes given (the others keep what they show), and
  // warns of a clock choice that needs something on the board.
  void ShowRequestedFuses(const FuseRequest& request);
  // write-all with an ELF file: refuses an EEPROM file beside it and configuration bytes given
  // both in it and on the command line; takes its three bytes into `fuses` when it holds them
  // all, and tells what it takes from the file.
  Outcome TakeElfConfiguration(const AvrElfImage& elf, FuseRequest& fuses);

  const Request& request_;
  Console& console_;
  RealTimeEventLoop loop_;
  ConsoleDialogs dialogs_;
  // Declared before the form, so the form (whose signals call it) goes first.
  std::optional<ProgressBar> progress_;
  TForm1 form1_;
  std::atomic<int> stop_signal_{0};
  // What a successful run did, for its summary ("wrote and verified 8192 bytes of flash").
  std::string done_;
  // The operation, for the summary of a failed run ("write", "read", "verify").
  std::string verb_;
  // Where the log's lines go: stdout, unless stdout carries the command's data (scope).
  bool log_to_stderr_ = false;
};

}  // namespace orovorirur::cli
