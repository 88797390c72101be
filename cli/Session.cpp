#include "cli/Session.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "chipops/ChipContext.h"
#include "cli/Outcome.h"

namespace orovorirur::cli {

namespace {

TForm1Options FormOptions(const Request& request) {
  TForm1Options options;
  options.port = request.port;
  return options;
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

ExitCode Session::Run() {
  switch (request_.command) {
    case Command::kInfo:
      return Finish(Info());
    case Command::kReadFlash:
      return Finish(ReadFlash());
    case Command::kWriteFlash:
      return Finish(WriteFlash());
    case Command::kVerifyFlash:
      return Finish(VerifyFlash());
    case Command::kErase:
      return Finish(Erase());
  }
  return ExitCode::kUsage;
}

ExitCode Session::Info() {
  if (const ExitCode code = Step([this] { form1_.connection().ReadDevicePanel(); });
      code != ExitCode::kOk) {
    return code;
  }
  const MainWindowModel& form = form1_.form;
  // The device panel's rows, labelled as on screen, values exactly as shown there.
  const std::pair<const char*, const TextField*> rows[] = {{"SWID", &form.Avrisp},
                                                           {"SW.V", &form.Swver},
                                                           {"SIGN", &form.Signature},
                                                           {"CAL.B", &form.Calibration}};
  for (const auto& [label, field] : rows) console_.Out(std::string(label) + "\t" + field->Text());
  return ExitCode::kOk;
}

ExitCode Session::ReadFlash() {
  if (const ExitCode code = Step(form1_.form.ReadFlash1); code != ExitCode::kOk) return code;
  if (form1_.flashReadBytes.size() != static_cast<std::size_t>(kFlashBytes)) {
    console_.Err("orovorirur-cli: the flash read ended after " +
                 std::to_string(form1_.flashReadBytes.size()) + " bytes");
    return ExitCode::kFailure;
  }
  if (!request_.output) {
    for (const std::string& line : form1_.form.TForm2.ListBox1.Lines()) console_.Out(line);
    return ExitCode::kOk;
  }
  dialogs_.OfferSaveFile(*request_.output);
  return Step(form1_.form.SaveFlashRead1);
}

ExitCode Session::WriteFlash() {
  if (const ExitCode code = LoadFlashImage(); code != ExitCode::kOk) return code;
  return Step(form1_.form.WriteFlash1);
}

ExitCode Session::VerifyFlash() {
  if (const ExitCode code = LoadFlashImage(); code != ExitCode::kOk) return code;
  return Step(form1_.form.VerifuProgramFlash1);
}

ExitCode Session::Erase() {
  return Step(form1_.form.EraseChip1);
}

ExitCode Session::LoadFlashImage() {
  dialogs_.OfferOpenFile(request_.file);
  if (const ExitCode code = Step(form1_.form.OpenFlashFile1); code != ExitCode::kOk) return code;
  // The loader takes any file and leaves an invalid one as an empty image.
  if (form1_.FlashImage.AddressWidth == 0) {
    console_.Err("orovorirur-cli: \"" + request_.file + "\" is not a valid Intel HEX file");
    return ExitCode::kFile;
  }
  return ExitCode::kOk;
}

ExitCode Session::Step(const Action& action) {
  if (!action.Enabled() || !action.Visible() || !action.HasHandler()) {
    console_.Err("orovorirur-cli: \"" + action.Caption() + "\" is not available for " +
                 form1_.form.cbChip.Text());
    return ExitCode::kFailure;
  }
  return Step([&action] { action.Trigger(); });
}

ExitCode Session::Step(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    // What the desktop program's error handler would show.
    dialogs_.ShowError(error.what());
  }
  return Classify(dialogs_.ShownSoFar());
}

ExitCode Session::Finish(ExitCode code) {
  const std::string& status = form1_.form.StatusBar.Text();
  if (code == ExitCode::kPort && !status.empty()) console_.Err(status);
  return code;
}

}  // namespace orovorirur::cli
