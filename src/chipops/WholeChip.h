#pragma once
// "Write All" and "Read All": the single flash, EEPROM and configuration operations chained in
// one command, with the two file choices and the question about the fuse bits in its middle.
// A step that fails stops the sequence or is only noted, as each step always did; the closing
// "ok" message comes only when every step succeeded.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "chipops/ChipContext.h"
#include "chipops/ChipErase.h"
#include "chipops/ConfigRead.h"
#include "chipops/EepromRead.h"
#include "chipops/EepromWrite.h"
#include "chipops/FlashRead.h"
#include "chipops/FlashWrite.h"
#include "chipops/Progress.h"

namespace orovorirur {

// The menu items "Write All" runs in its middle, as their handlers: they run inside the command
// that is already running, not as commands of their own.
struct WholeChipItems {
  std::function<Outcome()> OpenFlashFile1;
  std::function<Outcome()> OpenEepromFile1;
  std::function<Outcome()> WriteConfigurationBits1;
  // Loads the EEPROM image from the ELF file the flash image came from and lists it in the EEPROM
  // view, as opening that file as the EEPROM file would.
  std::function<void()> TakeEepromFromFlashFile;
};

// The single operations the sequences chain.
struct WholeChipOperations {
  FlashReader& flashReader;
  FlashWriter& flashWriter;
  ChipEraser& eraser;
  EepromReader& eepromReader;
  EepromWriter& eepromWriter;
  ConfigReader& configReader;
  // What the configuration write would write, for the question before it; an ELF file's bytes
  // are shown in its controls.
  FuseOptions& fuseOptions;
};

class WholeChip {
 public:
  WholeChip(ChipContext& context, WholeChipOperations operations, WholeChipItems items)
      : c_(context), ops_(operations), items_(std::move(items)), progress_(context.form) {}

  // "Write All": flash file, erase, flash write and verify, EEPROM file, EEPROM write and
  // verify, and the fuse bits when the user says Yes. An ELF file chosen for the flash gives the
  // EEPROM too (written when it holds any), and its fuse and lock bytes, when it holds all three,
  // are the ones the question names and a Yes writes.
  Outcome WriteAll1Click();
  // "ReadAll": signature, calibration byte, lock and fuse bytes, the whole flash and EEPROM.
  Outcome ReadAll1Click();

 private:
  class Failures;

  // Runs a file menu item and checks the image it left: an empty image or one larger than
  // `size` bytes is refused with `message`; a file that could not be read ends the sequence
  // too, already reported, and so does a cancelled choice, whatever image was loaded before (it
  // was not chosen to be written now). Success when the image can be written.
  Outcome ChooseImage(const std::function<Outcome()>& open, const TCH_Hex& image, std::int32_t size,
                      const char* message, const char* memory);
  Outcome WriteAllBlocks();
  Outcome WriteAllWords();
  // The EEPROM file (or the flash's ELF file), its write and verify, and the fuse bits question,
  // on either path. False
  // when the sequence ends here: an unusable EEPROM image (noted in `failures` with the port
  // closed) or a stop request.
  bool WriteEepromAndFuses(Failures& failures, const char* emptyMessage);
  // Ends the sequence after a stop request: programming mode left, the port closed.
  Outcome EndStopped(Failures& failures, std::string_view nextStep);
  // The closing message: "ok" when nothing failed, else again the message of the first step
  // that failed (when other messages followed it).
  Outcome Conclude(Failures& failures, const char* okMessage, std::string done);
  // What a Write All that went well did.
  std::string WriteAllDone() const;

  ChipContext& c_;
  WholeChipOperations ops_;
  WholeChipItems items_;
  Progress progress_;
  // The configuration bytes the last Write All wrote and read back; empty when it did not.
  std::string fuses_written_;
  // Whether the last Write All took its EEPROM and configuration from the flash's ELF file.
  bool from_elf_ = false;
};

}  // namespace orovorirur
