#pragma once
// Form1: menu, tool strip, the settings band, the scope band, the "Edit" log list and the status
// bar, each mirroring its model control.

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <functional>

#include "qt/PaintBoxWidget.h"
#include "ui/MainWindowModel.h"

namespace orovorirur::gui {

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(MainWindowModel& form);

  // Asked when the window is about to close; false keeps it open.
  std::function<bool()> OnCloseQuery;

  PaintBoxWidget& Image1() const { return *image1_; }
  QListWidget& ReadData() const { return *read_data_; }
  QLabel& StatusText() const { return *status_text_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildScopeBand(MainWindowModel& form, QWidget* parent);
  QWidget* BuildLogGroup(MainWindowModel& form, QWidget* parent);
  void BuildStatusBar(MainWindowModel& form);
  void MirrorForm(Window& model);

  PaintBoxWidget* image1_ = nullptr;
  QListWidget* read_data_ = nullptr;
  QLabel* status_text_ = nullptr;
};

}  // namespace orovorirur::gui
