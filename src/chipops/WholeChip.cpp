#include "chipops/WholeChip.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chipops/Atmega8Configuration.h"
#include "chipops/ConfigDescription.h"
#include "chipops/FuseOptions.h"
#include "chipops/UnfinishedWrite.h"
#include "image/ImageFit.h"
#include "ui/Messages.h"
#include "ui/OutcomeSteps.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {

Outcome AtStep(Outcome outcome, std::string_view step) {
  outcome.step = std::string(step);
  return outcome;
}

}  // namespace

// The first step that failed in a sequence that goes on past some failures, and the message to
// end with.
class WholeChip::Failures {
 public:
  // `message`: what the step showed when it failed, to be shown again at the end; null when it
  // showed nothing, or when nothing else comes between its messages and the end.
  void Note(Outcome failed, std::string_view step, const char* message) {
    if (first_) return;
    first_ = AtStep(std::move(failed), step);
    message_ = message;
  }
  bool Any() const { return first_.has_value(); }
  const Outcome& First() const { return *first_; }
  const char* Message() const { return message_; }

 private:
  std::optional<Outcome> first_;
  const char* message_ = nullptr;
};

Outcome WholeChip::ChooseImage(const std::function<Outcome()>& open, const TCH_Hex& image,
                               std::int32_t size, const char* message, const char* memory) {
  const Outcome opened = open();
  if (opened.kind == OutcomeKind::kRefused) {
    // An empty image is refused as it always was; one loaded before goes without a word, as the
    // user chose to stop.
    if (image.DataCount == 0) c_.dialogs.ShowMessage(message);
    return opened;
  }
  // A file that could not be read was reported by the open; the image it was to replace is not
  // written in its place.
  if (opened.kind == OutcomeKind::kFile && image.DataCount != 0) return opened;
  Outcome fits =
      CheckImageFits(image, size, memory, "the file holds no data for " + std::string(memory));
  if (fits.Succeeded()) return fits;
  c_.dialogs.ShowMessage(message);
  if (image.DataCount == 0 && !opened.Succeeded()) return opened;
  return fits;
}

Outcome WholeChip::EndStopped(Failures& failures, std::string_view nextStep) {
  progress_.EnableWindows();
  c_.connection.EndCommand();
  failures.Note(Outcome::Failure(OutcomeKind::kInterrupted, "stopped between two steps"), nextStep,
                nullptr);
  return failures.First();
}

Outcome WholeChip::Conclude(Failures& failures, const char* okMessage, std::string done) {
  if (!failures.Any()) {
    c_.dialogs.ShowMessage(okMessage);
    return Outcome::Success(std::move(done));
  }
  if (failures.Message() != nullptr) c_.dialogs.ShowMessage(failures.Message());
  return failures.First();
}

std::string WholeChip::WriteAllDone() const {
  const auto flash = std::min<std::int32_t>(c_.FlashImage.DataCount, kFlashBytes);
  std::string done =
      "wrote and verified " + ByteCount(static_cast<std::size_t>(flash)) + " of flash";
  if (!from_elf_) {
    done += " and " + ops_.eepromWriter.FileBytesText();
  } else if (c_.EepromImage.DataCount > 0) {
    done += " and " + ops_.eepromWriter.FileBytesText() + ", both from the ELF file";
  } else {
    done += " from the ELF file, which holds no EEPROM data";
  }
  if (!fuses_written_.empty()) return done + ", wrote and read back " + fuses_written_;
  const AvrElfImage* elf = from_elf_ ? c_.FlashImage.Elf() : nullptr;
  if (elf != nullptr && !elf->HasConfiguration()) {
    return done + "; fuse and lock bytes unchanged (the ELF file holds " +
           (elf->low || elf->high || elf->lock ? "only some of them)" : "none)");
  }
  return done + "; fuse and lock bytes unchanged";
}

Outcome WholeChip::WriteAll1Click() {
  Connection& connection = c_.connection;
  if (!connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return connection.PortFailure();
  }
  if (Outcome chosen = ChooseImage(items_.OpenFlashFile1, c_.FlashImage, kFlashBytes,
                                   msg::kBufferEmptyHex, kFlashMemory);
      !chosen.Succeeded()) {
    connection.ClosePort();
    if (chosen.kind == OutcomeKind::kRefused) {
      chosen.detail = "cancelled at the flash file choice: nothing was sent to the chip";
    }
    return AtStep(std::move(chosen), steps::kFlashFile);
  }
  if (!connection.ConnectProgrammer()) {
    connection.EndCommand();
    return AtStep(connection.HandshakeFailure(), steps::kConnect);
  }
  if (!ops_.eraser.ChipErase()) {
    c_.dialogs.ShowMessage(msg::kFlashEraseError);
    connection.ClosePort();
    progress_.EnableWindows();
    return AtStep(ChipEraser::EraseFailure(), steps::kErase);
  }
  return connection.BlockFlag ? WriteAllBlocks() : WriteAllWords();
}

Outcome WholeChip::WriteAllBlocks() {
  Connection& connection = c_.connection;
  FlashWriter& flash = ops_.flashWriter;
  const std::int32_t count = c_.FlashImage.DataCount;
  progress_.DisableWindows();
  if (!flash.WriteFlashBlocks()) {
    Outcome failed = UnfinishedWrite(c_.failure, flash.WrittenSoFar(), steps::kFlashWrite);
    // The port closes even when leaving programming mode fails, and the failure is always told.
    connection.EndCommand();
    c_.dialogs.ShowMessage(msg::kFlashWriteError);
    return failed;
  }
  if (!flash.VerifyFlashBlocks(count)) {
    Outcome failed = c_.failure;
    connection.EndCommand();
    c_.dialogs.ShowMessage(msg::kFlashVerifyError);
    return AtStep(std::move(failed), steps::kFlashVerify);
  }
  Failures failures;
  if (!WriteEepromAndFuses(failures, msg::kBufferEmptyEep)) return failures.First();
  progress_.EnableWindows();
  // After a Yes the configuration write has left programming mode and closed the port itself.
  if (c_.link.Port().Connected()) {
    if (!c_.LeaveProgrammingMode()) failures.Note(c_.failure, steps::kLeave, nullptr);
    connection.ClosePort();
  }
  return Conclude(failures, msg::kWriteAllOk, WriteAllDone());
}

Outcome WholeChip::WriteAllWords() {
  Connection& connection = c_.connection;
  FlashWriter& flash = ops_.flashWriter;
  const std::int32_t count = c_.FlashImage.DataCount;
  // This path leaves the windows enabled for the flash write, as it always has.
  if (!flash.WriteFlashWords()) {
    Outcome failed = UnfinishedWrite(c_.failure, flash.WrittenSoFar(), steps::kFlashWrite);
    c_.dialogs.ShowMessage(msg::kWriteFlashError);
    progress_.EnableWindows();
    // A stop request leaves programming mode, like every stopped transfer.
    if (c_.link.StopRequested()) connection.LeaveProgrammingMode();
    connection.ClosePort();
    return failed;
  }
  Failures failures;
  // The verify reports a difference itself; the sequence goes on.
  if (!flash.VerifyFlashWords(count)) {
    failures.Note(c_.failure, steps::kFlashVerify, msg::kVerifyFlashError);
  }
  if (c_.link.StopRequested()) return EndStopped(failures, steps::kEepromFile);
  if (!WriteEepromAndFuses(failures, msg::kBufferEmptyHex)) return failures.First();
  progress_.EnableWindows();
  // Its answer changes nothing here; after a Yes the port is closed already.
  if (c_.link.Port().Connected()) connection.LeaveProgrammingMode();
  connection.ClosePort();
  return Conclude(failures, msg::kWriteAllOk, WriteAllDone());
}

bool WholeChip::WriteEepromAndFuses(Failures& failures, const char* emptyMessage) {
  Connection& connection = c_.connection;
  EepromWriter& eeprom = ops_.eepromWriter;
  const AvrElfImage* elf = c_.FlashImage.Elf();
  from_elf_ = elf != nullptr;
  if (elf != nullptr) {
    // The ELF file holds the EEPROM beside the flash: nothing more to choose.
    items_.TakeEepromFromFlashFile();
  } else if (Outcome chosen = ChooseImage(items_.OpenEepromFile1, c_.EepromImage, kEepromBytes,
                                          emptyMessage, kEepromMemory);
             !chosen.Succeeded()) {
    // The flash stays as written; the programmer lets the chip run again.
    connection.EndCommand();
    progress_.EnableWindows();
    if (chosen.kind == OutcomeKind::kRefused) {
      chosen.detail =
          "cancelled at the EEPROM file choice, after the flash: the flash is written, the "
          "EEPROM and the fuse and lock bytes are unchanged";
    }
    // A flash verify that failed before stays the first failure.
    failures.Note(std::move(chosen), steps::kEepromFile, nullptr);
    return false;
  }
  // Both connect and leave programming mode by themselves, and report their own failures. An ELF
  // file without EEPROM data leaves the EEPROM as the erase left it.
  const std::int32_t count = c_.EepromImage.DataCount;
  if (elf == nullptr || count > 0) {
    if (!eeprom.WriteEepromBytes(count)) {
      failures.Note(c_.failure, steps::kEepromWrite, msg::kFlashWriteError);
    }
    if (c_.link.StopRequested()) {
      EndStopped(failures, steps::kEepromVerify);
      return false;
    }
    if (!eeprom.VerifyEepromBytes(count)) {
      failures.Note(c_.failure, steps::kEepromVerify, msg::kVerifyFlashError);
    }
    if (c_.link.StopRequested()) {
      EndStopped(failures, steps::kConfigurationWrite);
      return false;
    }
  }
  // The question names the bytes a Yes writes: an ELF file's own when it holds all three.
  fuses_written_.clear();
  const bool elfConfiguration = elf != nullptr && elf->HasConfiguration();
  if (elfConfiguration) {
    ops_.fuseOptions.ShowFuseL(BitString(*elf->low));
    ops_.fuseOptions.ShowFuseH(BitString(*elf->high));
    ops_.fuseOptions.ShowLockBits(BitString(*elf->lock));
  }
  const std::string bytes = ConfigurationBytesText(ops_.fuseOptions);
  std::string question = std::string(msg::kAskProgramFuseBits) + "\r" + bytes;
  if (elfConfiguration) {
    question += " (from the ELF file)";
    // Bytes nobody chose in the window: say what would take the chip out of reach.
    const Atmega8Configuration meaning =
        DecodeAtmega8Configuration(*elf->low, *elf->high, *elf->lock);
    if (meaning.reset_pin_disabled) {
      question +=
          "\rRSTDISBL programmed: the reset pin becomes an I/O pin and this programmer "
          "no longer reaches the chip";
    }
    if (!meaning.serial_programming) {
      question +=
          "\rSPIEN unprogrammed: serial programming is disabled and this programmer no "
          "longer reaches the chip";
    }
  }
  if (c_.dialogs.Ask(question, Buttons::kYesNo) == Answer::kYes) {
    // Its own messages are the last the user sees before the end. A No to its own questions is
    // a No to the fuse bits, as it would have been here.
    Outcome written = items_.WriteConfigurationBits1();
    if (written.Succeeded()) {
      fuses_written_ = bytes;
    } else if (written.kind != OutcomeKind::kRefused) {
      failures.Note(std::move(written), steps::kConfigurationWrite, nullptr);
    }
  }
  return true;
}

Outcome WholeChip::ReadAll1Click() {
  Connection& connection = c_.connection;
  ConfigReader& config = ops_.configReader;
  if (!connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return connection.PortFailure();
  }
  if (!connection.ConnectProgrammer()) {
    progress_.EnableWindows();
    connection.EndCommand();
    c_.dialogs.ShowMessage(msg::kChipResetError);
    return AtStep(connection.HandshakeFailure(), steps::kConnect);
  }
  progress_.DisableWindows();
  Failures failures;
  // Both report their own failures and the sequence goes on.
  if (!connection.ReadSignature()) {
    failures.Note(Connection::SignatureFailure(), steps::kSignatureRead, msg::kIspError);
  }
  if (!connection.ReadCalibrationByte()) {
    failures.Note(Connection::CalibrationFailure(), steps::kCalibrationRead,
                  msg::kCalibrationError);
  }
  if (config.ReadLockBits() == 0) {
    c_.dialogs.ShowMessage(msg::kChipLocked);
    progress_.EnableWindows();
    // Like every other command it leaves programming mode and closes the port.
    connection.EndCommand();
    return AtStep(config.ChipLocked(), "lock byte read");
  }
  if (Outcome fuses = config.ReadFuses(); !fuses.Succeeded()) {
    failures.Note(std::move(fuses), steps::kFuseRead, nullptr);
  }
  if (c_.link.StopRequested()) return EndStopped(failures, steps::kFlashRead);
  FlashReader& flash = ops_.flashReader;
  const bool flashRead = connection.BlockFlag ? flash.ReadFlashBlocks(kLastFlashWord)
                                              : flash.ReadFlashWords(kLastFlashWord);
  if (!flashRead) {
    // Part of the flash kept for saving as if it were all of it would make a wrong backup.
    c_.FlashReadBytes.clear();
    failures.Note(c_.failure, steps::kFlashRead, msg::kFlashReadError);
  }
  if (c_.link.StopRequested()) return EndStopped(failures, steps::kEepromRead);
  // It reports its failure itself, as the last step; it keeps only a whole read.
  if (!ops_.eepromReader.ReadEepromBytes()) failures.Note(c_.failure, steps::kEepromRead, nullptr);
  progress_.EnableWindows();
  connection.LeaveProgrammingMode();
  c_.form.TForm2.ListBox1.SetItemIndex(0);
  connection.ClosePort();
  return Conclude(failures, msg::kReadAllOk,
                  "read " + ConfigurationBytesText(ops_.fuseOptions) + ", " +
                      ByteCount(c_.FlashReadBytes.size()) + " of flash and " +
                      ByteCount(ops_.eepromReader.BytesRead()) + " of EEPROM");
}

}  // namespace orovorirur
