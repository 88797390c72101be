#include "win32/Shell.h"

namespace orovorirur::win32gui {

namespace {
// How often a close that waits for a command looks again: a slow poll, not a spin.
constexpr std::chrono::milliseconds kCloseRetryInterval{20};
}  // namespace

Shell::Shell(TForm1Options options, HICON icon)
    : dialogs_(loop_),
      form1_(loop_, dialogs_, std::move(options)),
      main_(std::make_unique<MainWindow>(form1_.form, loop_.Guard(), icon)),
      flash_view_(std::make_unique<BufferView>(form1_.form.TForm2, BufferView::Kind::kFlash,
                                               loop_.Guard(), main_->Handle())),
      progress_(std::make_unique<ProgressWindow>(form1_.form.TForm3, form1_.form.Gauge1,
                                                 form1_.form.StopButton, loop_.Guard(),
                                                 main_->Handle())),
      about_(std::make_unique<AboutWindow>(form1_.form.TForm4, loop_.Guard(), main_->Handle())),
      eeprom_view_(std::make_unique<BufferView>(form1_.form.TForm6, BufferView::Kind::kEeprom,
                                                loop_.Guard(), main_->Handle())),
      close_retry_(loop_.CreateTimer(kCloseRetryInterval, [this] { RetryClose(); })) {
  dialogs_.SetOwner(main_->Handle(), [this] { return form1_.form.Form1.Enabled(); });
  for (ChildWindow* window : OtherWindows()) dialogs_.AddWindow(*window);
  main_->OnCloseQuery = [this] { return CanClose(); };
  loop_.PreTranslate = [this](MSG& message) { return PreTranslate(message); };
  loop_.Guard().OnError = [this](const std::string& text) { dialogs_.ShowError(text); };
  // Every window exists now, so each sees the lists and selections being filled.
  form1_.FormCreate();
}

Shell::~Shell() {
  loop_.Guard().OnError = nullptr;
  loop_.PreTranslate = nullptr;
  // The reader thread may be waiting to hand over bytes: let it go before the port closes.
  loop_.Shutdown();
  form1_.FormDestroy();
}

std::vector<ChildWindow*> Shell::OtherWindows() const {
  return {flash_view_.get(), progress_.get(), about_.get(), eeprom_view_.get()};
}

void Shell::Show(int showCommand) {
  ::ShowWindow(main_->Handle(), showCommand);
  ::UpdateWindow(main_->Handle());
}

int Shell::Run() {
  while (!loop_.QuitRequested()) loop_.ProcessEvents();
  return loop_.ExitCode();
}

bool Shell::PreTranslate(MSG& message) {
  if (main_->PreTranslate(message)) return true;
  for (ChildWindow* window : OtherWindows()) {
    if (window->PreTranslate(message)) return true;
  }
  return false;
}

bool Shell::CanClose() {
  if (form1_.CommandRunning()) {
    // Tearing down now would pull the port out from under the command: it stops at its next
    // transaction, leaves programming mode and closes the port, and then the window closes.
    form1_.StopForClose();
    close_retry_->SetEnabled(true);
    return false;
  }
  close_retry_->SetEnabled(false);
  form1_.form.Form1.Close();
  form1_.FormDestroy();
  for (ChildWindow* window : OtherWindows()) window->Model().Close();
  return true;
}

void Shell::RetryClose() {
  if (form1_.CommandRunning()) return;
  close_retry_->SetEnabled(false);
  ::PostMessageW(main_->Handle(), WM_CLOSE, 0, 0);
}

}  // namespace orovorirur::win32gui
