#include "qt/Shell.h"

#include <QWindow>

namespace orovorirur::gui {

namespace {
// How often a close that waits for a command looks again: a slow poll, not a spin.
constexpr std::chrono::milliseconds kCloseRetryInterval{20};
}  // namespace

Shell::Shell(TForm1Options options)
    : form1_(loop_, dialogs_, std::move(options)),
      main_(std::make_unique<MainWindow>(form1_.form)),
      flash_view_(std::make_unique<BufferView>(form1_.form.TForm2, BufferView::Kind::kFlash)),
      progress_(std::make_unique<ProgressWindow>(form1_.form.TForm3, form1_.form.Gauge1,
                                                 form1_.form.StopButton)),
      about_(std::make_unique<AboutWindow>(form1_.form.TForm4)),
      eeprom_view_(std::make_unique<BufferView>(form1_.form.TForm6, BufferView::Kind::kEeprom)) {
  dialogs_.SetParent(main_.get());
  for (MirroredWindow* window : OtherWindows()) {
    dialogs_.AddWindow(*window);
    window->CenterOver(main_.get());
  }
  main_->OnCloseQuery = [this] { return CanClose(); };
  close_retry_.setInterval(kCloseRetryInterval);
  connect(&close_retry_, &QTimer::timeout, this, &Shell::RetryClose);
  // Every window exists now, so each sees the lists and selections being filled.
  form1_.FormCreate();
}

Shell::~Shell() {
  // The reader thread may be waiting to hand over bytes: let it go before the port closes.
  loop_.Shutdown();
  form1_.FormDestroy();
}

std::vector<MirroredWindow*> Shell::OtherWindows() const {
  return {flash_view_.get(), progress_.get(), about_.get(), eeprom_view_.get()};
}

void Shell::Show() {
  main_->show();
  // Keep the progress window above the main window without letting it share its enabled state.
  progress_->winId();
  if (QWindow* handle = progress_->windowHandle())
    handle->setTransientParent(main_->windowHandle());
}

bool Shell::CanClose() {
  if (form1_.CommandRunning()) {
    // Tearing down now would pull the port out from under the command: it stops at its next
    // transaction, leaves programming mode and closes the port, and then the window closes.
    form1_.StopForClose();
    close_retry_.start();
    return false;
  }
  close_retry_.stop();
  form1_.form.Form1.Close();
  form1_.FormDestroy();
  for (MirroredWindow* window : OtherWindows()) window->hide();
  emit Finished();
  return true;
}

void Shell::RetryClose() {
  if (form1_.CommandRunning()) return;
  close_retry_.stop();
  main_->close();
}

}  // namespace orovorirur::gui
