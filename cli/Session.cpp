#include "cli/Session.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "chipops/ChipContext.h"
#include "chipops/SaveFlashRead.h"
#include "cli/Summary.h"
#include "image/SaveFileAs.h"
#include "serialeeprom/SerialEepromSize.h"

namespace orovorirur::cli {

namespace {

TForm1Options FormOptions(const Request& request) {
  TForm1Options options;
  options.port = request.port;
  // A failure's reason goes to stderr with the summary, not into the log on stdout.
  options.show_failure_details = false;
  return options;
}

std::string Bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

Session::Session(const Request& request, Console& console, Answerer answerer)
    : request_(request),
      console_(console),
      dialogs_(console, answerer),
      form1_(loop_, dialogs_, FormOptions(request)) {
  MainWindowModel& form = form1_.form;
  progress_.emplace(form.TForm3, form.Gauge1, console_);
  form.lbReadData.Changed.Connect([&list = form.lbReadData, &console](ListChange change) {
    if (change.kind == ListChange::kAdded) console.Out(list[change.index]);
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
      case Command::kReadSerialEeprom:
        outcome = ReadSerialEeprom();
        break;
      case Command::kWriteSerialEeprom:
        outcome = WriteSerialEeprom();
        break;
      case Command::kVerifySerialEeprom:
        outcome = VerifySerialEeprom();
        break;
    }
  } catch (const std::exception& error) {
    // What the desktop program's error handler would show.
    dialogs_.ShowError(error.what());
    outcome = Outcome::Failure(OutcomeKind::kFile, error.what());
  }
  const int signal = stop_signal_.load();
  if (outcome.Succeeded() && signal == 0) {
    console_.Err(SuccessSummary(done_, std::chrono::steady_clock::now() - started));
  } else if (outcome.Succeeded()) {
    console_.Err(done_ + ", although a stop was asked for");
  } else {
    console_.Err(FailureSummary(verb_, outcome));
  }
  return ExitCodeFor(outcome, signal);
}

Outcome Session::Info() {
  verb_ = "info";
  if (Outcome outcome = form1_.connection().ReadDevicePanel(); !outcome.Succeeded()) {
    return outcome;
  }
  const MainWindowModel& form = form1_.form;
  // The device panel's rows, labelled as on screen, values exactly as shown there.
  const std::pair<const char*, const TextField*> rows[] = {{"SWID", &form.Avrisp},
                                                           {"SW.V", &form.Swver},
                                                           {"SIGN", &form.Signature},
                                                           {"CAL.B", &form.Calibration}};
  for (const auto& [label, field] : rows) console_.Out(std::string(label) + "\t" + field->Text());
  done_ = "identified the programmer and the ATmega8";
  return Outcome::Success();
}

Outcome Session::ReadFlash() {
  verb_ = "read";
  if (Outcome writable = CheckOutputFile(); !writable.Succeeded()) return writable;
  if (Outcome read = Step(form1_.form.ReadFlash1); !read.Succeeded()) return read;
  done_ = "read " + Bytes(form1_.flashReadBytes.size()) + " of flash";
  if (!request_.output) {
    for (const std::string& line : form1_.form.TForm2.ListBox1.Lines()) console_.Out(line);
    return Outcome::Success();
  }
  verb_ = "save";
  dialogs_.OfferSaveFile(*request_.output);
  if (Outcome saved = Step(form1_.form.SaveFlashRead1); !saved.Succeeded()) return saved;
  done_ += " and saved them to " + *request_.output;
  return Outcome::Success();
}

Outcome Session::WriteFlash() {
  verb_ = "write";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome written = Step(form1_.form.WriteFlash1); !written.Succeeded()) {
    if (written.step == "flash verify") verb_ = "verify";
    return written;
  }
  done_ = "wrote and verified " + Bytes(FlashImageBytes()) + " of flash";
  return Outcome::Success();
}

Outcome Session::VerifyFlash() {
  verb_ = "verify";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome verified = Step(form1_.form.VerifuProgramFlash1); !verified.Succeeded()) {
    return verified;
  }
  done_ = "verified " + Bytes(FlashImageBytes()) + " of flash";
  return Outcome::Success();
}

Outcome Session::Erase() {
  verb_ = "erase";
  if (Outcome erased = Step(form1_.form.EraseChip1); !erased.Succeeded()) return erased;
  done_ = "erased the chip";
  return Outcome::Success();
}

Outcome Session::ReadSerialEeprom() {
  verb_ = "read";
  if (Outcome writable = CheckOutputFile(); !writable.Succeeded()) return writable;
  // The log on stdout lists what was read.
  if (Outcome read = Step(form1_.form.ReadAll1); !read.Succeeded()) return read;
  const SerialEepromBuffer& bytes = form1_.serialEepromBuffer;
  done_ = "read " + Bytes(bytes.size()) + " of the " + form1_.form.cbChip.Text();
  if (!request_.output) return Outcome::Success();
  verb_ = "save";
  dialogs_.OfferSaveFile(*request_.output);
  std::string extension = std::filesystem::path(*request_.output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".hex") {
    // "Save File As" writes raw bytes whatever the name; a .hex file gets Intel HEX here.
    const auto path = ChooseFileToSave(dialogs_, kSaveFileFilter);
    if (!path) return SaveNotChosen();
    if (const std::error_code error = SaveFlashBytes(*path, bytes)) {
      return SaveFailed(dialogs_, *path, error);
    }
  } else if (Outcome saved = Step(form1_.form.SaveAsFile1); !saved.Succeeded()) {
    return saved;
  }
  done_ += " and saved them to " + *request_.output;
  return Outcome::Success();
}

Outcome Session::WriteSerialEeprom() {
  verb_ = "write";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome written = Step(form1_.form.WriteAll1); !written.Succeeded()) {
    if (written.step == "verify") verb_ = "verify";
    return written;
  }
  done_ = "wrote and verified the " + ChipBytes();
  const std::size_t from_file = FlashImageBytes();
  const auto chip_size =
      static_cast<std::size_t>(SerialEepromLastAddress(form1_.form.cbChip.ItemIndex()) + 1);
  if (from_file < chip_size) done_ += " (" + Bytes(from_file) + " from the file, 0xFF after them)";
  return Outcome::Success();
}

Outcome Session::VerifySerialEeprom() {
  verb_ = "verify";
  if (Outcome loaded = LoadFlashImage(); !loaded.Succeeded()) return loaded;
  if (Outcome verified = Step(form1_.form.VreifyAll1); !verified.Succeeded()) return verified;
  done_ = "verified the " + ChipBytes() + " against the file";
  return Outcome::Success();
}

std::string Session::ChipBytes() const {
  const std::int32_t last = SerialEepromLastAddress(form1_.form.cbChip.ItemIndex());
  return form1_.form.cbChip.Text() + "'s " + std::to_string(last + 1) + " bytes";
}

Outcome Session::LoadFlashImage() {
  const std::string verb = std::exchange(verb_, "load");
  dialogs_.OfferOpenFile(request_.file);
  Outcome loaded = Step(form1_.form.OpenFlashFile1);
  if (loaded.Succeeded()) verb_ = verb;
  return loaded;
}

Outcome Session::CheckOutputFile() const {
  if (!request_.output) return Outcome::Success();
  namespace fs = std::filesystem;
  const fs::path path = *request_.output;
  std::error_code error;
  if (fs::exists(path, error)) {
    // Without --yes or a person to ask, the question after the read would be answered No.
    const bool would_ask = !request_.yes && !(request_.interactive && ::isatty(STDIN_FILENO));
    if (would_ask) {
      return Outcome::Failure(OutcomeKind::kRefused,
                              *request_.output + " exists and would not be replaced");
    }
    if (::access(path.c_str(), W_OK) == 0) return Outcome::Success();
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) {
    return Outcome::Failure(OutcomeKind::kFile, "cannot save to " + *request_.output +
                                                    ": no folder " + folder.string());
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Outcome::Failure(OutcomeKind::kFile, "cannot save to " + *request_.output +
                                                    ": the folder " + folder.string() +
                                                    " is not writable");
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

std::size_t Session::FlashImageBytes() const {
  return static_cast<std::size_t>(std::min<std::int32_t>(form1_.FlashImage.DataCount, kFlashBytes));
}

}  // namespace orovorirur::cli
