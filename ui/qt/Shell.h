#pragma once
// The running program: the Qt event loop and dialogs, the core's main window object and every
// window that mirrors it. Closing the main window while a command runs (or the scope samples)
// stops it as Stop does, and closes once it has ended.

#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "form/TForm1.h"
#include "qt/AboutWindow.h"
#include "qt/BufferView.h"
#include "qt/MainWindow.h"
#include "qt/ProgressWindow.h"
#include "qt/QtDialogs.h"
#include "qt/QtEventLoop.h"

namespace orovorirur::gui {

class Shell : public QObject {
  Q_OBJECT

 public:
  explicit Shell(TForm1Options options = {});
  ~Shell() override;

  // Shows the main window; the others appear when the program asks for them.
  void Show();

  TForm1& Form1() { return form1_; }
  QtEventLoop& Loop() { return loop_; }
  QtDialogs& Dialogs() { return dialogs_; }
  MainWindow& Main() const { return *main_; }
  BufferView& FlashView() const { return *flash_view_; }
  ProgressWindow& Progress() const { return *progress_; }
  AboutWindow& About() const { return *about_; }
  BufferView& EepromView() const { return *eeprom_view_; }

  // True between a close request during a command and the close that follows it.
  bool ClosePending() const { return close_retry_.isActive(); }

 signals:
  // The main window has closed and the form is destroyed: the program can end.
  void Finished();

 private:
  bool CanClose();
  void RetryClose();
  // Every window but the main one.
  std::vector<MirroredWindow*> OtherWindows() const;

  QtEventLoop loop_;
  QtDialogs dialogs_;
  TForm1 form1_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<BufferView> flash_view_;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<BufferView> eeprom_view_;
  QTimer close_retry_;
};

}  // namespace orovorirur::gui
