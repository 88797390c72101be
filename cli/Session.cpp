#include "cli/Session.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "chipops/ChipContext.h"
#include "chipops/ConfigDescription.h"
#include "chipops/SaveChipRead.h"
#include "cli/FileAccess.h"
#include "cli/FuseReport.h"
#include "cli/ImageFileCheck.h"
#include "cli/JsonReport.h"
#include "cli/SerialEepromHints.h"
#include "cli/Summary.h"
#include "cli/Terminal.h"
#include "image/AvrElf.h"
#include "image/CH_Hex.h"
#include "image/FileExtension.h"
#include "image/HexText.h"
#include "image/SaveFileAs.h"
#include "image/Utf8Path.h"
#include "protocol/Signature.h"
#include "serialeeprom/SerialEepromSize.h"
#include "ui/OutcomeSteps.h"
#include "ui/Summary.h"

namespace orovorirur::cli {

namespace {

TForm1Options FormOptions(const Request& request) {
  TForm1Options options;
  options.port = request.port.value_or("");
  // A failure's reason goes to stderr with the summary, not into the log on stdout.
  options.show_failure_details = false;
  // Nothing is read from or written to a chip that is not an ATmega8, unless asked.
  options.check_signature = !request.ignore_signature;
  return options;
}

std::string Bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::size_t ElfBytes(const std::vector<ImagePiece>& pieces) {
  std::size_t count = 0;
  for (const ImagePiece& piece : pieces) count += piece.bytes.size();
  return count;
}

// "low fuse 0xE1, high fuse 0xD9, lock 0xFC": the configuration bytes an ELF file holds.
std::string ElfBytesText(const AvrElfImage& elf) {
  std::string text;
  for (const auto& [name, value] :
       {std::pair{"low fuse", elf.low}, std::pair{"high fuse", elf.high},
        std::pair{"lock", elf.lock}}) {
    if (!value) continue;
    text += (text.empty() ? "" : ", ") + std::string(name) + " 0x" + HexByte(*value);
  }
  return text;
}

}  // namespace

Session::Session(const Request& request, Console& console, Answerer answerer)
    : request_(request),
      console_(console),
      dialogs_(console, answerer),
      form1_(loop_, dialogs_, FormOptions(request)) {
  MainWindowModel& form = form1_.form;
  if (!console_.Quiet()) progress_.emplace(form.TForm3, form.Gauge1, console_);
  // JSON on stdout leaves no room for the log there.
  log_to_stderr_ = request.json;
  form.lbReadData.Changed.Connect([this, &list = form.lbReadData](ListChange change) {
    if (change.kind != ListChange::kAdded || console_.Quiet()) return;
    if (log_to_stderr_) {
      console_.Err(list[change.index]);
    } else {
      console_.Out(list[change.index]);
    }
  });
  form1_.FormCreate();
  const auto chip = std::find(kChipItems.begin(), kChipItems.end(), request.chip);
  if (chip != kChipItems.end()) {
    form.cbChip.UserSelect(static_cast<int>(chip - kChipItems.begin()));
  }
}

void Session::RequestStop(int signal) {
  stop_signal_.store(signal);
  form1_.link().RequestStop();
  loop_.Post([] {});  // wakes the main thread if it waits for something else
}

ExitCode Session::Run() {
  const auto started = std::chrono::steady_clock::now();
  Outcome outcome;
  try {
    switch (request_.command) {
      case Command::kInfo:
        outcome = Info();
        break;
      case Command::kReadFlash:
        outcome = ReadFlash();
        break;
      case Command::kWriteFlash:
        outcome = WriteFlash();
        break;
      case Command::kVerifyFlash:
        outcome = VerifyFlash();
        break;
      case Command::kErase:
        outcome = Erase();
        break;
      case Command::kScope:
        outcome = Scope();
        break;
      case Command::kReadFuses:
        outcome = ReadFuses();
        break;
      case Command::kWriteFuses:
        outcome = WriteFuses();
        break;
      case Command::kReadEeprom:
        outcome = ReadEeprom();
        break;
      case Command::kWriteEeprom:
        outcome = WriteEeprom();
        break;
      case Command::kVerifyEeprom:
        outcome = VerifyEeprom();
        break;
      case Command::kReadSerialEeprom:
        outcome = ReadSerialEeprom();
        break;
      case Command::kWriteSerialEeprom:
        outcome = WriteSerialEeprom();
        break;
      case Command::kVerifySerialEeprom:
        outcome = VerifySerialEeprom();
        break;
      case Command::kReadAll:
        outcome = ReadAll();
        break;
      case Command::kWriteAll:
        outcome = WriteAll();
        break;
      case Command::kPorts:  // needs no session
        break;
    }
  } catch (const std::exception& error) {
    // What the desktop program's error handler would show.
    dialogs_.ShowError(error.what());
    outcome = Outcome::Failure(OutcomeKind::kFile, error.what());
  }
  if (!outcome.Succeeded() && form1_.connection().SignatureRefused()) {
    outcome.detail += "; --ignore-signature goes on anyway";
  }
  // A command that ended early leaves the answers for the dialogs it did not reach.
  if (outcome.Succeeded()) {
    dialogs_.ReportUnused();
  } else {
    dialogs_.DiscardUnused();
  }
  const int signal = stop_signal_.load();
  if (outcome.Succeeded() && signal == 0) {
    console_.Err(SuccessSummary(done_, std::chrono::steady_clock::now() - started));
  } else if (outcome.Succeeded()) {
    console_.Err(done_ + ", although a stop was asked for");
  } else {
    std::string summary = FailureSummary(verb_, outcome);
    if (outcome.kind == OutcomeKind::kRefused) summary += " (--yes answers Yes)";
    console_.Err(summary);
  }
  return ExitCodeFor(outcome, signal);
}

Outcome Session::Info() {
  verb_ = "info";
  if (Outcome outcome = form1_.RunCommand([this] { return form1_.connection().ReadDevicePanel(); });
      !outcome.Succeeded()) {
    return outcome;
  }
  const MainWindowModel& form = form1_.form;
  done_ = form1_.LastOutcome().done;
  if (request_.json) {
    JsonReport report("info", request_.port.value_or(""));
    report.AddDevicePanel(form);
    console_.Out(report.Text());
    return Outcome::Success();
  }
  // The device panel's rows, labelled as on screen, values exactly as shown there.
  const std::pair<const char*, const TextField*> rows[] = {{"SWID", &form.Avrisp},
                                                           {"SW.V", &form.Swver},
                                                           {"SIGN", &form.Signature},
                                                           {"CAL.B", &form.Calibration}};
  for (const auto& [label, field] : rows) console_.Out(std::string(label) + "\t" + field->Text());
  PrintSignature();
  return Outcome::Success();
}

Outcome Session::ReadFlash() {
  verb_ = "read";
  if (Outcome writable = CheckOutputFile(); !writable.Succeeded()) return writable;
  if (Outcome read = Step(form1_.form.ReadFlash1); !read.Succeeded()) return read;
  done_ = form1_.LastOutcome().done;
  if (!request_.output) {
    for (const std::string& line : form1_.form.TForm2.ListBox1.Lines()) console_.Out(line);
    return Outcome::Success();
  }
  return SaveOutput(form1_.form.SaveFlashRead1);
}

Outcome Session::WriteFlash() {
  verb_ = "write";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome written = WriteAndVerifyStep(form1_.form.WriteFlash1, steps::kFlashVerify,
                                           "the flash was written completely");
      !written.Succeeded()) {
    return written;
  }
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

Outcome Session::VerifyFlash() {
  verb_ = "verify";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome verified = Step(form1_.form.VerifuProgramFlash1); !verified.Succeeded()) {
    return verified;
  }
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

Outcome Session::Erase() {
  verb_ = "erase";
  if (Outcome erased = Step(form1_.form.EraseChip1); !erased.Succeeded()) return erased;
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

Outcome Session::Scope() {
  verb_ = "scope";
  log_to_stderr_ = true;  // stdout carries the samples
  if (request_.csv_header) console_.Out("time_ms,value");
  long taken = 0;
  std::chrono::steady_clock::time_point first;
  Outcome outcome = form1_.scope().Sample([&](std::uint8_t sample) {
    const auto now = std::chrono::steady_clock::now();
    if (taken == 0) first = now;
    char line[48];
    std::snprintf(line, sizeof line, "%.3f,%u",
                  std::chrono::duration<double, std::milli>(now - first).count(),
                  static_cast<unsigned>(sample));
    console_.Out(line);
    ++taken;
    return !request_.count || taken < *request_.count;
  });
  const double seconds =
      taken > 1 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count()
                : 0.0;
  char rate[96];
  std::snprintf(rate, sizeof rate, "sampled %ld values at %.0f samples/s", taken,
                seconds > 0 ? static_cast<double>(taken - 1) / seconds : 0.0);
  if (!outcome.Succeeded() && taken > 0) outcome.detail += std::string("; ") + rate;
  done_ = rate;
  return outcome;
}

Outcome Session::ReadFuses() {
  verb_ = "fuse read";
  if (Outcome read = Step(form1_.form.SecurityAndConfigurationBits1); !read.Succeeded()) {
    return read;
  }
  done_ = form1_.LastOutcome().done;
  if (request_.json) {
    JsonReport report("read-fuses", request_.port.value_or(""));
    report.AddDevicePanel(form1_.form);
    report.AddConfiguration(ConfigurationShown(form1_.fuseOptions()));
    console_.Out(report.Text());
    return Outcome::Success();
  }
  PrintConfiguration();
  return Outcome::Success();
}

Outcome Session::WriteFuses() {
  verb_ = "fuse write";
  const FuseRequest& request = request_.fuses;
  if (Outcome allowed = CheckFuseRequest(request); !allowed.Succeeded()) return allowed;
  // The bytes not given keep what the chip holds.
  verb_ = "fuse read";
  if (Outcome read = Step(form1_.form.SecurityAndConfigurationBits1); !read.Succeeded()) {
    return read;
  }
  verb_ = "fuse write";
  if (request.lock) {
    const Outcome kept = CheckLockBitsKept(*request.lock, form1_.fuseOptions().ComposeLockByte());
    if (!kept.Succeeded()) return kept;
  }
  ShowRequestedFuses(request);
  // The bytes are the user's own: the questions before the write are answered by them.
  ConfirmConfigurationWrite();
  const Outcome written = Step(form1_.form.WriteConfigurationBits1);
  // The controls now show what the chip read back; quiet, the summary says it.
  if ((written.Succeeded() || written.kind == OutcomeKind::kMismatch) && !console_.Quiet()) {
    PrintConfiguration();
  }
  if (!written.Succeeded()) return written;
  done_ = written.done;
  return Outcome::Success();
}

void Session::PrintConfiguration() {
  for (const std::string& line : DescribeConfiguration(form1_.form, form1_.fuseOptions())) {
    console_.Out(line);
  }
}

std::string Session::ConfigurationBytes() {
  return ConfigurationBytesText(form1_.fuseOptions());
}

void Session::ConfirmConfigurationWrite() {
  for (std::size_t i = 0; i < form1_.configWriter().QuestionsBeforeWrite().size(); ++i) {
    dialogs_.QueueAnswer(Buttons::kYesNoDefaultNo, Answer::kYes);
  }
}

Outcome Session::ReadEeprom() {
  verb_ = "read";
  if (Outcome writable = CheckOutputFile(); !writable.Succeeded()) return writable;
  if (Outcome read = Step(form1_.form.ReadEeprom1); !read.Succeeded()) return read;
  done_ = form1_.LastOutcome().done;
  if (!request_.output) {
    // A whole read copies its listing into the log, which is on stdout unless quiet.
    if (console_.Quiet()) {
      for (const std::string& line : form1_.form.TForm6.ListBox1.Lines()) console_.Out(line);
    }
    return Outcome::Success();
  }
  return SaveOutput(form1_.form.SaveEepromRead1);
}

Outcome Session::ReadSerialEeprom() {
  verb_ = "read";
  if (Outcome writable = CheckOutputFile(); !writable.Succeeded()) return writable;
  // The log on stdout lists what was read.
  if (Outcome read = Step(form1_.form.ReadAll1); !read.Succeeded()) return read;
  const SerialEepromBuffer& bytes = form1_.serialEepromBuffer;
  done_ = form1_.LastOutcome().done;
  if (const auto hint = RepeatedContentsHint(bytes, form1_.form.cbChip.ItemIndex())) {
    console_.Err(*hint);
  }
  if (!request_.output) {
    // The log lists what was read; quiet, the listing alone.
    if (console_.Quiet()) {
      for (const std::string& line : SerialEepromListing(bytes)) console_.Out(line);
    }
    return Outcome::Success();
  }
  return SaveOutput(form1_.form.SaveAsFile1);
}

// The button beside the fuses: blocks when the programmer has them, else bytes; then a verify.
Outcome Session::WriteEeprom() {
  verb_ = "write";
  if (Outcome loaded = LoadEepromImage(); !loaded.Succeeded()) return loaded;
  if (Outcome written =
          WriteAndVerifyStep(form1_.form.BitBtn1, steps::kEepromVerify,
                             "the file's bytes were written to the EEPROM completely");
      !written.Succeeded()) {
    return written;
  }
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

Outcome Session::VerifyEeprom() {
  verb_ = "verify";
  if (Outcome loaded = LoadEepromImage(); !loaded.Succeeded()) return loaded;
  if (Outcome verified = Step(form1_.form.VerifuProgramEeprom1); !verified.Succeeded()) {
    return verified;
  }
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

// Read All: the device panel and the three configuration bytes on stdout, the reads saved
// where asked.
Outcome Session::ReadAll() {
  verb_ = "read-all";
  for (const auto* output : {&request_.flash_out, &request_.eeprom_out}) {
    if (Outcome writable = CheckOutputFile(*output); !writable.Succeeded()) return writable;
  }
  if (Outcome read = Step(form1_.form.ReadAll1); !read.Succeeded()) {
    if (!read.step.empty()) verb_ = read.step;
    return read;
  }
  const MainWindowModel& form = form1_.form;
  const Atmega8Configuration configuration = ConfigurationShown(form1_.fuseOptions());
  if (const auto warning = LockWarning(configuration)) console_.Err(*warning);
  if (!request_.json) {
    console_.Out("SIGN\t" + form.Signature.Text());
    console_.Out("CAL.B\t" + form.Calibration.Text());
    PrintSignature();
    PrintConfiguration();
  }
  done_ = form1_.LastOutcome().done;
  JsonReport report("read-all", request_.port.value_or(""));
  if (request_.flash_out) {
    if (Outcome saved = SaveRead(form.SaveFlashRead1, *request_.flash_out); !saved.Succeeded()) {
      return saved;
    }
    report.AddSavedFile("flash", *request_.flash_out);
  }
  if (request_.eeprom_out) {
    if (Outcome saved = SaveRead(form.SaveEepromRead1, *request_.eeprom_out); !saved.Succeeded()) {
      return saved;
    }
    report.AddSavedFile("eeprom", *request_.eeprom_out);
  }
  if (request_.json) {
    report.AddDevicePanel(form);
    report.AddConfiguration(configuration);
    console_.Out(report.Text());
  }
  return Outcome::Success();
}

Outcome Session::SaveOutput(const Action& save) {
  verb_ = "save";
  dialogs_.OfferSaveFile(*request_.output);
  if (Outcome saved = Step(save); !saved.Succeeded()) return saved;
  done_ += " and saved them to " + *request_.output;
  return Outcome::Success();
}

Outcome Session::SaveRead(const Action& save, const std::string& path) {
  const std::string verb = std::exchange(verb_, "save");
  dialogs_.OfferSaveFile(path);
  if (Outcome saved = Step(save); !saved.Succeeded()) return saved;
  verb_ = verb;
  done_ += "; saved " + path;
  return Outcome::Success();
}

// Write All: both file choices answered with the files given, "Program Fuse Bits ?" with Yes
// only when the three bytes were given (never by --yes: the controls would otherwise write
// bytes nobody stated).
Outcome Session::WriteAll() {
  verb_ = "load";
  // An ELF file holds the EEPROM and may hold the configuration bytes too.
  TCH_Hex flashFile;
  if (Outcome usable = CheckImageFile(request_.file, kFlashBytes, "the 8 KB flash", &flashFile);
      !usable.Succeeded()) {
    return usable;
  }
  verb_ = "write-all";
  const AvrElfImage* elf = flashFile.Elf();
  FuseRequest fuses = request_.fuses;
  if (elf != nullptr) {
    if (Outcome fromElf = TakeElfConfiguration(*elf, fuses); !fromElf.Succeeded()) return fromElf;
  }
  // The command line takes the three bytes together or none.
  const bool writeFuses = fuses.low && fuses.high && fuses.lock;
  if (writeFuses) {
    if (Outcome allowed = CheckFuseRequest(fuses); !allowed.Succeeded()) return allowed;
  }
  verb_ = "load";
  if (request_.eeprom_file) {
    if (Outcome usable = CheckImageFile(*request_.eeprom_file, kEepromBytes, "the 512-byte EEPROM",
                                        nullptr, ElfMemory::kEeprom);
        !usable.Succeeded()) {
      return usable;
    }
  }
  verb_ = "write-all";
  if (writeFuses) ShowRequestedFuses(fuses);
  dialogs_.OfferOpenFile(request_.file);
  // Without an EEPROM file the sequence ends at its file choice, before "Program Fuse Bits ?";
  // an ELF file gives the EEPROM itself, with no second choice.
  if (request_.eeprom_file || elf != nullptr) {
    if (request_.eeprom_file) dialogs_.OfferOpenFile(*request_.eeprom_file);
    dialogs_.QueueAnswer(Buttons::kYesNo, writeFuses ? Answer::kYes : Answer::kNo);
    if (writeFuses) ConfirmConfigurationWrite();
  }

  Outcome written = Step(form1_.form.WriteAll1);
  if (written.kind == OutcomeKind::kInterrupted && written.step == steps::kFlashVerify) {
    TellWrittenBeforeVerify(written, "the flash was written completely");
  } else if (written.kind == OutcomeKind::kInterrupted && written.step == steps::kEepromVerify) {
    TellWrittenBeforeVerify(written,
                            "the flash and the EEPROM file's bytes were written completely");
  }
  // The controls show what the configuration write read back.
  if (writeFuses && !console_.Quiet() &&
      (written.Succeeded() ||
       (written.step == steps::kConfigurationWrite && written.kind == OutcomeKind::kMismatch))) {
    PrintConfiguration();
  }
  const std::string flash = Bytes(FlashImageBytes()) + " of flash";
  if (!written.Succeeded() && written.step == steps::kEepromFile &&
      written.kind == OutcomeKind::kRefused && !request_.eeprom_file) {
    // The sequence ends where it ends for an empty EEPROM image; the flash was all that was asked.
    console_.Err(
        "write-all: no EEPROM file was given, so the sequence ended after the flash: the EEPROM "
        "holds what the erase left, the fuse and lock bytes are unchanged");
    done_ = "wrote and verified " + flash + " (no EEPROM file)";
    return Outcome::Success();
  }
  if (!written.Succeeded()) {
    if (!written.step.empty()) verb_ = written.step;
    return written;
  }
  done_ = written.done;
  return Outcome::Success();
}

Outcome Session::LoadEepromImage() {
  const std::string verb = std::exchange(verb_, "load");
  dialogs_.OfferOpenFile(request_.file);
  Outcome loaded = Step(form1_.form.OpenEepromFile1);
  if (loaded.Succeeded()) verb_ = verb;
  return loaded;
}

Outcome Session::WriteSerialEeprom() {
  verb_ = "write";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome written =
          WriteAndVerifyStep(form1_.form.WriteAll1, steps::kVerify,
                             "the " + form1_.form.cbChip.Text() + " was written completely");
      !written.Succeeded()) {
    if (const auto hint =
            WrappedWriteHint(written, form1_.FlashImage, form1_.form.cbChip.ItemIndex())) {
      console_.Err(*hint);
    }
    return written;
  }
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

Outcome Session::VerifySerialEeprom() {
  verb_ = "verify";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome verified = Step(form1_.form.VreifyAll1); !verified.Succeeded()) return verified;
  done_ = form1_.LastOutcome().done;
  return Outcome::Success();
}

Outcome Session::TakeElfConfiguration(const AvrElfImage& elf, FuseRequest& fuses) {
  const FuseRequest& given = request_.fuses;
  const bool elfHasAny = elf.low || elf.high || elf.lock;
  if (request_.eeprom_file) {
    return Outcome::Failure(OutcomeKind::kUsage,
                            request_.file +
                                " is an ELF file, which holds the EEPROM itself: give "
                                "no EEPROM file beside it");
  }
  if (elfHasAny && (given.low || given.high || given.lock)) {
    return Outcome::Failure(OutcomeKind::kUsage,
                            request_.file + " holds fuse or lock bytes (" + ElfBytesText(elf) +
                                "): give them in the ELF file or with --low, --high and --lock, "
                                "not both");
  }
  std::string holds = ByteCount(ElfBytes(elf.flash)) + " of flash, " +
                      (elf.eeprom.empty() ? std::string("no EEPROM data")
                                          : ByteCount(ElfBytes(elf.eeprom)) + " of EEPROM");
  if (elf.HasConfiguration()) {
    fuses = ElfFuseRequest(*elf.low, *elf.high, *elf.lock, given.force);
    holds += ", " + ElfBytesText(elf) + " (written after the EEPROM)";
  } else if (elfHasAny) {
    holds += ", " + ElfBytesText(elf) + " (not written: the fuse bytes and the lock go together)";
  }
  console_.Err("write-all: taking from " + request_.file + ": " + holds);
  return Outcome::Success();
}

void Session::ShowRequestedFuses(const FuseRequest& request) {
  FuseOptions& options = form1_.fuseOptions();
  if (request.low) options.ShowFuseL(BitString(*request.low));
  if (request.high) options.ShowFuseH(BitString(*request.high));
  if (request.lock) options.ShowLockBits(BitString(*request.lock));
  if (request.low) {
    if (const auto warning = ClockWarning(form1_.form.cbCksel, *request.low)) {
      console_.Err(*warning);
    }
  }
  if (request.high && request.force) {
    if (const auto danger = HighFuseDanger(*request.high, request.high_name)) {
      console_.Err("warning: " + *danger +
                   ", written because of --force: this programmer will no longer reach the chip");
    }
  }
}

Outcome Session::LoadFlashImage() {
  const std::string verb = std::exchange(verb_, "load");
  dialogs_.OfferOpenFile(request_.file);
  Outcome loaded = Step(form1_.form.OpenFlashFile1);
  if (loaded.Succeeded()) verb_ = verb;
  return loaded;
}

Outcome Session::CheckOutputFile() const {
  return CheckOutputFile(request_.output);
}

Outcome Session::CheckOutputFile(const std::optional<std::string>& output) const {
  if (!output) return Outcome::Success();
  namespace fs = std::filesystem;
  const fs::path path = PathFromUtf8(*output);
  std::error_code error;
  if (fs::exists(path, error)) {
    // Without --yes or a person to ask, the question after the read would be answered No.
    const bool would_ask = !request_.yes && !(request_.interactive && StdinIsTerminal());
    if (would_ask) {
      return Outcome::Failure(OutcomeKind::kRefused, *output + " exists and would not be replaced");
    }
    if (CanReplaceFile(path)) return Outcome::Success();
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) {
    return Outcome::Failure(OutcomeKind::kFile,
                            "cannot save to " + *output + ": no folder " + Utf8FromPath(folder));
  }
  if (!CanCreateFilesIn(folder)) {
    return Outcome::Failure(OutcomeKind::kFile, "cannot save to " + *output + ": the folder " +
                                                    Utf8FromPath(folder) + " is not writable");
  }
  return Outcome::Success();
}

Outcome Session::Step(const Action& action) {
  if (!action.Enabled() || !action.Visible() || !action.HasHandler()) {
    return Outcome::Failure(
        OutcomeKind::kUsage,
        "\"" + action.Caption() + "\" is not available for " + form1_.form.cbChip.Text());
  }
  action.Trigger();
  return form1_.LastOutcome();
}

Outcome Session::WriteAndVerifyStep(const Action& action, std::string_view verifyStep,
                                    const std::string& done) {
  Outcome written = Step(action);
  if (!written.Succeeded() && written.step == verifyStep) {
    verb_ = "verify";
    if (written.kind == OutcomeKind::kInterrupted) TellWrittenBeforeVerify(written, done);
  }
  return written;
}

void Session::TellWrittenBeforeVerify(Outcome& stopped, const std::string& done) {
  stopped.detail = stopped.detail.empty() ? done : done + "; " + stopped.detail;
}

void Session::PrintSignature() {
  const auto signature = SignatureFromPanelText(form1_.form.Signature.Text());
  if (!signature) return;
  const char* chip = ChipNamed(*signature);
  console_.Out("signature\t" + SignatureText(*signature) + " (" +
               (chip != nullptr ? std::string(chip) : "a part this program does not know") + ")");
}

std::size_t Session::FlashImageBytes() const {
  return static_cast<std::size_t>(std::min<std::int32_t>(form1_.FlashImage.DataCount, kFlashBytes));
}

}  // namespace orovorirur::cli
