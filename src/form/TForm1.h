#pragma once
// TForm1: the main window object. It owns the form model, the port, the transaction link and the
// subsystems, and wires every command's menu item and tool button to its handler. The handlers
// themselves live in the subsystem folders; this file only composes them.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chipops/ChipContext.h"
#include "chipops/ChipErase.h"
#include "chipops/ConfigRead.h"
#include "chipops/ConfigWrite.h"
#include "chipops/EepromRead.h"
#include "chipops/EepromWrite.h"
#include "chipops/FlashRead.h"
#include "chipops/FlashWrite.h"
#include "chipops/FuseOptions.h"
#include "chipops/WholeChip.h"
#include "comport/Transport.h"
#include "eventloop/EventLoop.h"
#include "form/ChipSelection.h"
#include "form/StoppedCommandDialogs.h"
#include "image/CH_Hex.h"
#include "image/SerialEepromBuffer.h"
#include "protocol/Connection.h"
#include "protocol/Transactions.h"
#include "scope/Scope.h"
#include "serialeeprom/SerialEepromOperations.h"
#include "ui/Dialogs.h"
#include "ui/MainWindowModel.h"
#include "ui/Outcome.h"

namespace orovorirur {

struct TForm1Options {
  // Creates the port object; a TComPort when empty.
  std::function<std::unique_ptr<Transport>(EventLoop&)> make_port;
  // Lists the serial devices present; FillPortList when empty.
  std::function<void(std::vector<std::string>&)> fill_port_list;
  // A device to add to the port list and select (the --port option).
  std::optional<std::string> port;
  // Whether a failed command's reason (its outcome's detail) goes to the status bar and the log.
  // The command-line program prints it on stderr instead.
  bool show_failure_details = true;
  // Whether every microcontroller command first checks that the chip is an ATmega8.
  bool check_signature = false;
};

class TForm1 {
 public:
  TForm1(EventLoop& loop, Dialogs& dialogs, TForm1Options options = {});
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The main window's creation and destruction handlers.
  void FormCreate();
  void FormDestroy();

  // True while a command runs; another command started meanwhile is refused with a beep and a
  // status line.
  bool CommandRunning() const { return command_running_; }
  // How the last command that ran ended, and its summary as the status line shows it.
  const Outcome& LastOutcome() const { return last_outcome_; }
  const std::string& LastSummary() const { return last_summary_; }

  // Stop in the progress window (and closing the main window): the running operation stops at
  // its next transaction, leaves programming mode and closes the port; a sampling scope stops.
  // The request ends with the command: the next one runs in full.
  void StopRunningCommand();
  // The same when the main window closes: a sampling scope ends without its message.
  void StopForClose();
  // True while the scope samples.
  bool ScopeSampling() const;

  MainWindowModel form;

 private:
  // Declared before `dialogs`, which refers to it.
  StoppedCommandDialogs stoppable_dialogs_;

 public:
  Dialogs& dialogs;
  TCH_Hex FlashImage;
  TCH_Hex EepromImage;
  SerialEepromBuffer serialEepromBuffer;
  // The bytes of the last flash read (what "Read Program (Flash)" listed), in memory order.
  std::vector<std::uint8_t> flashReadBytes;
  // The bytes of the last complete EEPROM read, in address order.
  std::vector<std::uint8_t> eepromReadBytes;

  CommandLink& link() { return *link_; }
  Connection& connection() { return *connection_; }
  FuseOptions& fuseOptions() { return fuse_options_; }
  FlashReader& flashReader() { return flash_reader_; }
  FlashWriter& flashWriter() { return flash_writer_; }
  ChipEraser& chipEraser() { return chip_eraser_; }
  Scope& scope() { return *scope_; }
  ConfigReader& configReader() { return config_reader_; }
  ConfigWriter& configWriter() { return config_writer_; }
  EepromReader& eepromReader() { return eeprom_reader_; }
  EepromWriter& eepromWriter() { return eeprom_writer_; }
  SerialEepromOperations& serialEeprom() { return serial_eeprom_; }
  WholeChip& wholeChip() { return whole_chip_; }
  Transport& port() { return *port_; }

  // Refills cbPort with the devices present, keeping the --port device and the selection.
  void RefreshPortList();

  // Runs an operation that has no control of its own (the command line's device panel read) as
  // a command: not inside another one, its outcome explained as any command's.
  Outcome RunCommand(std::function<Outcome()> handler);

 private:
  // "Open Program (Flash) File" and "Open Program (Eeprom) File": the menu items, and the
  // file steps of Write All; `title` is the file dialog's.
  Outcome OpenFlashFile1Click(const std::string& title);
  Outcome OpenEepromFile1Click(const std::string& title);
  // Write All's EEPROM when the flash came from an ELF file: that file's EEPROM, listed.
  void TakeEepromFromFlashFile();
  // How a command's summary is made: the verb a failure is told with ("write", "fuse read") and,
  // for a read, the view that shows what it read and the way to it.
  struct CommandKind {
    const char* verb;
    ListWindow* result = nullptr;
    const char* resultPath = nullptr;  // "Edit › Flash"
  };
  // Wraps a handler so that commands never nest, keeps how it ended and sums it up in the
  // status line.
  std::function<void()> Command(CommandKind kind, std::function<Outcome()> handler);
  // Sets the status line (and the link to a read's view) for a command that ended.
  void ShowSummary(const CommandKind& kind, std::chrono::steady_clock::duration elapsed);
  // Completes a failed outcome's reason and shows it where the options say.
  void ExplainFailure(Outcome& outcome);
  void WireHandlers();
  void SelectInitialPort();
  // "Scope" toggled by the user.
  void CheckBox1Click();

  TForm1Options options_;
  EventLoop& loop_;
  std::unique_ptr<Transport> port_;
  std::unique_ptr<CommandLink> link_;
  std::unique_ptr<Connection> connection_;
  FuseOptions fuse_options_;
  ChipContext chip_context_;
  FlashReader flash_reader_;
  ChipEraser chip_eraser_;
  FlashWriter flash_writer_;
  ConfigReader config_reader_;
  ConfigWriter config_writer_;
  EepromReader eeprom_reader_;
  EepromWriter eeprom_writer_;
  SerialEepromOperations serial_eeprom_;
  std::optional<ChipSelection> chip_selection_;
  WholeChip whole_chip_;
  std::unique_ptr<Scope> scope_;
  std::function<void()> scope_command_;
  bool command_running_ = false;
  // A stop asked for through the window: it ends with the command it stops.
  bool stop_for_command_ = false;
  bool created_ = false;
  Outcome last_outcome_;
  std::string last_summary_;
};

// The titles of Write All's file dialogs, so the user knows which file is asked for.
inline constexpr const char* kWriteAllFlashFileTitle = "Write All: flash file";
inline constexpr const char* kWriteAllEepromFileTitle = "Write All: EEPROM file";

inline constexpr std::array<const char*, 6> kChipItems{"ATmega8", "24C01", "24C02",
                                                       "24C04",   "24C08", "24C16"};

}  // namespace orovorirur
