#include "qt/MainWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "qt/ListFont.h"
#include "qt/MainMenu.h"
#include "qt/MenuShortcutsFirst.h"
#include "qt/Mirror.h"
#include "qt/SettingsBand.h"
#include "qt/ToolStrip.h"
#include "ui/ShellLayout.h"

namespace orovorirur::gui {

namespace {
constexpr int kLogPointSize = 9;
}  // namespace

MainWindow::MainWindow(MainWindowModel& form) {
  setObjectName(QString::fromStdString(form.Form1.Name()));
  resize(layout::kMainWindow.width, layout::kMainWindow.height);
  BuildMainMenu(*menuBar(), form);
  BuildToolStrip(*this, form);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 0, 2, 2);
  column->setSpacing(2);
  column->addWidget(BuildSettingsBand(form, central));
  column->addWidget(BuildScopeBand(form, central));
  column->addWidget(BuildLogGroup(form, central), 1);
  setCentralWidget(central);

  BuildStatusBar(form);
  MirrorForm(form.Form1);
  new MenuShortcutsFirst(*this);
}

QWidget* MainWindow::BuildScopeBand(MainWindowModel& form, QWidget* parent) {
  auto* band = new QFrame(parent);
  band->setObjectName(QStringLiteral("Panel3"));
  band->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(4, 4, 4, 4);
  auto* sunken = new QFrame(band);
  sunken->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  sunken->setLineWidth(1);
  auto* inner = new QHBoxLayout(sunken);
  inner->setContentsMargins(1, 1, 1, 1);
  image1_ = new PaintBoxWidget(form.Image1, sunken);
  inner->addWidget(image1_);
  row->addWidget(sunken);
  row->addStretch(1);
  return band;
}

QWidget* MainWindow::BuildLogGroup(MainWindowModel& form, QWidget* parent) {
  auto* group = new QGroupBox(QStringLiteral("Edit"), parent);
  group->setObjectName(QStringLiteral("GroupBox3"));
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(4, 4, 4, 4);
  read_data_ = new QListWidget(group);
  read_data_->setObjectName(QStringLiteral("lbReadData"));
  StyleHexList(*read_data_, kLogPointSize);
  MirrorListBox(*read_data_, form.lbReadData, /*followNewest=*/true);
  column->addWidget(read_data_);
  return group;
}

void MainWindow::BuildStatusBar(MainWindowModel& form) {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QString::fromStdString(form.StatusBar.Name()));
  bar->setSizeGripEnabled(true);
  // A label rather than showMessage(): menu hints would wipe a status message.
  status_text_ = new QLabel(bar);
  status_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  bar->addWidget(status_text_, 1);
  MirrorText(*status_text_, form.StatusBar);
  MirrorControl(*bar, form.StatusBar);
  // After a read: one click opens the view that shows it.
  auto* show = new QPushButton(bar);
  MirrorButton(*show, form.ShowResult);
  bar->addPermanentWidget(show);
}

void MainWindow::MirrorForm(Window& model) {
  // Showing is the shell's call; the model closes the window (the "Exit" item).
  Follow(model.Changed, *this, [&model](MainWindow& w) {
    w.setWindowTitle(QString::fromStdString(model.Caption()));
    w.setEnabled(model.Enabled());
    if (!model.Visible() && w.isVisible()) w.close();
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (OnCloseQuery && !OnCloseQuery()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace orovorirur::gui
