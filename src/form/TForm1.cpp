#include "form/TForm1.h"

#include <algorithm>

#include "chipops/SaveChipRead.h"
#include "comport/ComPort.h"
#include "comport/PortList.h"
#include "image/ImageView.h"
#include "image/OpenImageFile.h"
#include "image/SaveFileAs.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {
constexpr const char* kAnotherCommandRuns =
    "another command is running: wait for it to end, or stop it (Stop in its progress window)";
// Where the user finds a read's bytes, for the status line.
constexpr const char* kFlashViewPath = "Edit › Flash";
constexpr const char* kEepromViewPath = "Edit › Eeprom";
}  // namespace

TForm1::TForm1(EventLoop& loop, Dialogs& dialogs_in, TForm1Options options)
    : stoppable_dialogs_(dialogs_in, [this] { return stop_for_command_; }),
      dialogs(stoppable_dialogs_),
      options_(std::move(options)),
      loop_(loop),
      port_(options_.make_port ? options_.make_port(loop) : std::make_unique<TComPort>(loop)),
      link_(std::make_unique<CommandLink>(loop, *port_, form.lbReadData)),
      connection_(std::make_unique<Connection>(*link_, form, dialogs)),
      fuse_options_(form),
      chip_context_{*link_, *connection_, form, dialogs, FlashImage, EepromImage, flashReadBytes},
      flash_reader_(chip_context_),
      chip_eraser_(chip_context_),
      flash_writer_(chip_context_),
      config_reader_(chip_context_, fuse_options_),
      config_writer_(chip_context_, fuse_options_, config_reader_),
      eeprom_reader_(chip_context_, eepromReadBytes),
      eeprom_writer_(chip_context_),
      serial_eeprom_(chip_context_, serialEepromBuffer),
      whole_chip_(
          chip_context_,
          {flash_reader_, flash_writer_, chip_eraser_, eeprom_reader_, eeprom_writer_,
           config_reader_, fuse_options_},
          {.OpenFlashFile1 = [this] { return OpenFlashFile1Click(kWriteAllFlashFileTitle); },
           .OpenEepromFile1 = [this] { return OpenEepromFile1Click(kWriteAllEepromFileTitle); },
           .WriteConfigurationBits1 =
               [this] { return config_writer_.WriteConfigurationBits1Click(); },
           .TakeEepromFromFlashFile = [this] { TakeEepromFromFlashFile(); }}),
      scope_(std::make_unique<Scope>(loop, *link_, *connection_, form, dialogs)) {
  connection_->SetSignatureCheck(options_.check_signature);
}

TForm1::~TForm1() {
  FormDestroy();
}

void TForm1::FormCreate() {
  if (created_) return;
  created_ = true;
  link_->TickCount = 0;
  link_->ClearReceived();
  InitFlashView(form.TForm2);
  InitEepromView(form.TForm6);
  fuse_options_.FillFuseOptionLists();
  RefreshPortList();
  port_->OnReadPacket = [this](const void* packet, std::int32_t size, std::uint32_t errCode) {
    link_->PortReadPacket(packet, size, errCode);
  };
  port_->OnCTSChangeEvent = [](bool) {};
  port_->OnDSRChangeEvent = [](bool) {};
  port_->OnRINGChangeEvent = [](bool) {};
  port_->ComProp.BaudRate = br115200;
  port_->ComProp.ByteSize = bs8;
  SelectInitialPort();
  for (const char* chip : kChipItems) form.cbChip.AddItem(chip);
  form.cbChip.SetItemIndex(0);
  form.Bootsz1.SetChecked(true);
  form.Bootsz0.SetChecked(true);
  form.Spien.SetChecked(true);
  form.cbBoden.SetItemIndex(0);
  form.cbStartUp.SetItemIndex(0);
  connection_->UpdatePortControls();
  WireHandlers();
}

void TForm1::FormDestroy() {
  if (!created_) return;
  created_ = false;
  scope_->Stop(/*leaveAndClose=*/false);
  port_->Close();
}

void TForm1::RefreshPortList() {
  const std::string selected = form.cbPort.Text();
  std::vector<std::string> names;
  if (options_.fill_port_list) {
    options_.fill_port_list(names);
  } else {
    FillPortList(names);
  }
  if (options_.port && std::find(names.begin(), names.end(), *options_.port) == names.end()) {
    names.insert(names.begin(), *options_.port);
  }
  form.cbPort.Clear();
  for (const auto& name : names) form.cbPort.AddItem(name);
  const auto kept = std::find(names.begin(), names.end(), selected);
  if (kept != names.end()) form.cbPort.SetItemIndex(static_cast<int>(kept - names.begin()));
}

void TForm1::SelectInitialPort() {
  const auto& names = form.cbPort.Items();
  auto pick = names.end();
  if (options_.port) pick = std::find(names.begin(), names.end(), *options_.port);
  if (pick == names.end()) pick = std::find_if(names.begin(), names.end(), IsUsbSerialName);
  if (pick == names.end()) pick = names.begin();
  if (pick != names.end()) form.cbPort.SetItemIndex(static_cast<int>(pick - names.begin()));
}

std::function<void()> TForm1::Command(CommandKind kind, std::function<Outcome()> handler) {
  return [this, kind, handler = std::move(handler)] {
    if (command_running_) {
      dialogs.Beep();
      form.StatusBar.SetText(kAnotherCommandRuns);
      return;
    }
    // Cleared however the handler ends: an error that escapes it must not lock out every later
    // command.
    struct Running {
      bool& flag;
      explicit Running(bool& f) : flag(f) { flag = true; }
      ~Running() { flag = false; }
    } running(command_running_);
    last_outcome_ = Outcome::Failure(OutcomeKind::kFile, "the command ended in an error");
    last_summary_.clear();
    link_->ResetOutOfStep();
    const auto started = loop_.Now();
    last_outcome_ = handler();
    if (stop_for_command_) {
      stop_for_command_ = false;
      link_->ClearStopRequest();
    }
    // A timer a time-out left running stops with the command.
    link_->Timer1().SetEnabled(false);
    if (last_outcome_.Succeeded() && link_->OutOfStep()) {
      last_outcome_ = Outcome::Failure(
          OutcomeKind::kProgrammer,
          "the programmer's replies came out of step (bytes where none were expected): what was "
          "read or written cannot be trusted");
    }
    ExplainFailure(last_outcome_);
    ShowSummary(kind, loop_.Now() - started);
  };
}

void TForm1::ShowSummary(const CommandKind& kind, std::chrono::steady_clock::duration elapsed) {
  last_summary_ = Summary(kind.verb, last_outcome_, elapsed);
  const bool shows_result = kind.result != nullptr && last_outcome_.Succeeded();
  if (shows_result) {
    last_summary_ += std::string(" (") + kind.resultPath + " shows them)";
    form.ShowResult.SetHandler([this, view = kind.result] { ShowImageView(dialogs, *view); });
  }
  form.ShowResult.SetVisible(shows_result);
  form.StatusBar.SetText(last_summary_);
}

void TForm1::StopRunningCommand() {
  if (ScopeSampling()) {
    form.CheckBox1.UserToggle(false);
    return;
  }
  if (!command_running_) return;
  stop_for_command_ = true;
  link_->RequestStop();
}

void TForm1::StopForClose() {
  if (ScopeSampling()) scope_->EndQuietly();
  StopRunningCommand();
}

bool TForm1::ScopeSampling() const {
  return scope_->Sampling();
}

Outcome TForm1::RunCommand(std::function<Outcome()> handler) {
  if (command_running_) {
    return Outcome::Failure(OutcomeKind::kUsage, "another command is running");
  }
  Command({"info"}, std::move(handler))();
  return last_outcome_;
}

void TForm1::ExplainFailure(Outcome& outcome) {
  if (outcome.Succeeded() || outcome.kind == OutcomeKind::kRefused) return;
  const std::string& trouble = connection_->PortTrouble();
  if (!trouble.empty() && outcome.kind != OutcomeKind::kMismatch) {
    outcome.detail = outcome.detail.empty() ? trouble : trouble + "; " + outcome.detail;
  }
  if (!options_.show_failure_details || outcome.detail.empty()) return;
  // Why a file or a port was refused also stays in the log; the other reasons would only repeat
  // what the log and the message already say.
  if (outcome.kind == OutcomeKind::kFile || outcome.kind == OutcomeKind::kPortNotOpened) {
    form.lbReadData.Add(outcome.detail);
  }
}

void TForm1::CheckBox1Click() {
  if (form.CheckBox1.Checked()) {
    if (command_running_) {
      // Another command owns the port: the scope cannot start now.
      dialogs.Beep();
      form.CheckBox1.SetChecked(false);
      return;
    }
    scope_command_();
    return;
  }
  // Clearing the box reaches a running scope although its command runs: its sampling sees the
  // box cleared after the sample in flight and leaves programming mode itself, once, with
  // nothing else on the line. Another command's port is left alone.
  scope_->Stop(/*leaveAndClose=*/!command_running_);
}

Outcome TForm1::OpenFlashFile1Click(const std::string& title) {
  return OpenFlashFile(dialogs, FlashImage, form.TForm2, title);
}

Outcome TForm1::OpenEepromFile1Click(const std::string& title) {
  return OpenEepromFile(dialogs, EepromImage, form.TForm6, title);
}

void TForm1::TakeEepromFromFlashFile() {
  if (const AvrElfImage* elf = FlashImage.Elf(); elf != nullptr) {
    EepromImage.LoadFromElf(*elf, ElfMemory::kEeprom);
  }
  ListImage(EepromImage, kEepromViewKind.listedBytes, form.TForm6.ListBox1);
  form.TForm6.window.SetCaption(ImageCaption(EepromImage));
}

void TForm1::WireHandlers() {
  form.cbCksel.OnChange = [this] { fuse_options_.cbCkselChange(); };
  scope_command_ = Command({"scope"}, [this] { return scope_->Start(); });
  form.CheckBox1.OnClick = [this] { CheckBox1Click(); };
  form.cbPort.OnDropDown = [this] { RefreshPortList(); };
  form.StopButton.SetHandler([this] { StopRunningCommand(); });
  form.OpenFlashFile1.SetHandler(
      Command({"open"}, [this] { return OpenFlashFile1Click(form.OpenFlashFile1.Caption()); }));
  form.OpenEepromFile1.SetHandler(
      Command({"open"}, [this] { return OpenEepromFile1Click(form.OpenEepromFile1.Caption()); }));
  form.SaveAsFile1.SetHandler(
      Command({"save"}, [this] { return SaveFileAs(dialogs, serialEepromBuffer); }));
  form.SaveFlashRead1.SetHandler(
      Command({"save"}, [this] { return SaveReadAs(dialogs, flashReadBytes, kFlashRead); }));
  form.SaveEepromRead1.SetHandler(
      Command({"save"}, [this] { return SaveReadAs(dialogs, eepromReadBytes, kEepromRead); }));
  form.Flash1.SetHandler([this] { ShowImageView(dialogs, form.TForm2); });
  form.Eeprom1.SetHandler([this] { ShowImageView(dialogs, form.TForm6); });
  form.About1.SetHandler([this] { dialogs.ShowModal(form.TForm4); });
  form.Exit1.SetHandler([this] { form.Form1.Close(); });

  const CommandKind flash_read{"read", &form.TForm2, kFlashViewPath};
  const CommandKind eeprom_read{"read", &form.TForm6, kEepromViewPath};
  const auto wire = [this](std::vector<Action*> actions, CommandKind kind,
                           std::function<Outcome()> handler) {
    auto command = Command(kind, std::move(handler));
    for (Action* action : actions) action->SetHandler(command);
  };
  wire({&form.cbReadFl, &form.ReadFlash1}, flash_read,
       [this] { return flash_reader_.ReadFlash1Click(); });
  wire({&form.cbFlWr, &form.WriteFlash1}, {"write"},
       [this] { return flash_writer_.WriteFlash1Click(); });
  wire({&form.VerifuProgramFlash1}, {"verify"},
       [this] { return flash_writer_.VerifuProgramFlash1Click(); });
  wire({&form.cbErase, &form.EraseChip1}, {"erase"},
       [this] { return chip_eraser_.cbEraseClick(); });
  wire({&form.cbFuseBit, &form.SecurityAndConfigurationBits1}, {"fuse read"},
       [this] { return config_reader_.SecurityAndConfigurationBits1Click(); });
  wire({&form.BitBtn2, &form.WriteConfigurationBits1}, {"fuse write"},
       [this] { return config_writer_.WriteConfigurationBits1Click(); });
  wire({&form.cbReadEE, &form.ReadEeprom1}, eeprom_read,
       [this] { return eeprom_reader_.ReadEeprom1Click(); });
  wire({&form.cbEEwr, &form.WriteEeprom1}, {"write"},
       [this] { return eeprom_writer_.WriteEeprom1Click(); });
  wire({&form.BitBtn1}, {"write"}, [this] { return eeprom_writer_.BitBtn1Click(); });
  wire({&form.VerifuProgramEeprom1}, {"verify"},
       [this] { return eeprom_writer_.VerifuProgramEeprom1Click(); });

  // "ReadAll", "Write All" and "VerifyAll" follow the chip selection; the window starts in the
  // microcontroller's state, where Write All and Read All run the steps above inside their own
  // command.
  chip_selection_.emplace(
      form,
      ChipModeCommands{
          .avrReadAll = Command({"read-all", &form.TForm2, kFlashViewPath},
                                [this] { return whole_chip_.ReadAll1Click(); }),
          .avrWriteAll = Command({"write-all"}, [this] { return whole_chip_.WriteAll1Click(); }),
          .serialEepromRead = Command({"read"}, [this] { return serial_eeprom_.cb24C08Click(); }),
          .serialEepromWrite =
              Command({"write"}, [this] { return serial_eeprom_.Write24CXXClick(); }),
          .serialEepromVerify =
              Command({"verify"}, [this] { return serial_eeprom_.cbVerifu24CXXClick(); }),
      });
  chip_selection_->ShowMode(false);
  form.cbChip.OnChange = [this] {
    chip_selection_->cbChipChange();
    // The fuse and lock controls no longer show what the chip on the programmer holds.
    config_reader_.ForgetChipReads();
  };
}

}  // namespace orovorirur
