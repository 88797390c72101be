#include "qt/QtDialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "qt/FileFilter.h"
#include "ui/MainWindowModel.h"

namespace orovorirur::gui {

namespace {

QString Title() {
  return QString::fromUtf8(kApplicationTitle);
}

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;
  Answer on_escape;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

ButtonSet ButtonsFor(Buttons buttons) {
  switch (buttons) {
    case Buttons::kYesNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::kNo};
    case Buttons::kYesNoDefaultNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::kNo, QMessageBox::No};
    case Buttons::kAbortRetry:
      return {QMessageBox::Abort | QMessageBox::Retry, QMessageBox::Abort, Answer::kAbort};
    case Buttons::kAbortRetryIgnore:
      return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort,
              Answer::kAbort};
  }
  return {QMessageBox::Ok, QMessageBox::Ok, Answer::kAbort};
}

Answer AnswerFor(int clicked, Answer fallback) {
  switch (clicked) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    case QMessageBox::Abort:
      return Answer::kAbort;
    case QMessageBox::Retry:
      return Answer::kRetry;
    case QMessageBox::Ignore:
      return Answer::kIgnore;
    default:
      return fallback;
  }
}

// A short message would make a box too narrow for its title, which the window manager then cuts
// ("ZuvivaDar Orov..."): the box is made at least as wide as the title needs.
void FitTitle(QMessageBox& box) {
  constexpr int kTitleBarButtons = 160;  // the window manager's buttons and margins
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

std::optional<std::string> ToPath(const QString& chosen) {
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen).toStdString();
}

}  // namespace

QString QtDialogs::MessageText(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(u'\r', u'\n');
  return result;
}

void QtDialogs::AddWindow(MirroredWindow& window) {
  windows_[&window.Model()] = &window;
}

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Title(), MessageText(text), QMessageBox::Ok, parent_);
  FitTitle(box);
  box.exec();
}

Answer QtDialogs::Ask(const std::string& text, Buttons buttons) {
  const ButtonSet set = ButtonsFor(buttons);
  QMessageBox box(QMessageBox::Question, Title(), MessageText(text), set.buttons, parent_);
  FitTitle(box);
  box.setEscapeButton(set.escape);
  if (set.default_button != QMessageBox::NoButton) box.setDefaultButton(set.default_button);
  return AnswerFor(box.exec(), set.on_escape);
}

std::optional<ChosenFile> QtDialogs::Chosen(const QString& name, const QtFileFilters& filters,
                                            int filterIndex) {
  const auto path = ToPath(name);
  if (!path) return std::nullopt;
  // The next dialog opens where the user last went.
  last_folder_ = QFileInfo(name).absolutePath();
  const qsizetype chosen = filters.filters.indexOf(filters.selected);
  return ChosenFile{*path, chosen >= 0 ? static_cast<int>(chosen) + 1 : filterIndex};
}

std::optional<ChosenFile> QtDialogs::OpenFile(const std::string& filter, int filterIndex,
                                              const std::string& title) {
  QtFileFilters filters = ToQtFileFilters(filter, filterIndex);
  const QString caption = title.empty() ? QStringLiteral("Open") : QString::fromStdString(title);
  const QString name =
      QFileDialog::getOpenFileName(parent_, caption, last_folder_,
                                   filters.filters.join(QStringLiteral(";;")), &filters.selected);
  return Chosen(name, filters, filterIndex);
}

std::optional<ChosenFile> QtDialogs::SaveFile(const std::string& filter, int filterIndex) {
  QtFileFilters filters = ToQtFileFilters(filter, filterIndex);
  // The program asks itself before it replaces a file; the dialog must not ask as well.
  const QString name = QFileDialog::getSaveFileName(
      parent_, QStringLiteral("Save As"), last_folder_, filters.filters.join(QStringLiteral(";;")),
      &filters.selected, QFileDialog::DontConfirmOverwrite);
  return Chosen(name, filters, filterIndex);
}

void QtDialogs::Beep() {
  QApplication::beep();
}

void QtDialogs::ShowModal(Window& window) {
  const auto found = windows_.find(&window);
  MirroredWindow* view = found != windows_.end() ? found->second.data() : nullptr;
  if (view == nullptr) return;
  view->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  const auto quit = QObject::connect(view, &MirroredWindow::Hidden, &loop, &QEventLoop::quit);
  window.Show();  // the view follows its model onto the screen
  if (view->isVisible()) loop.exec(QEventLoop::DialogExec);
  QObject::disconnect(quit);
  window.Close();
  view->setWindowModality(Qt::NonModal);
}

void QtDialogs::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, Title(), MessageText(text), QMessageBox::Ok, parent_);
  FitTitle(box);
  box.exec();
}

}  // namespace orovorirur::gui
