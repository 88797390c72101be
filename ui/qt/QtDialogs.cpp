#include "qt/QtDialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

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
};

ButtonSet ButtonsFor(Buttons buttons) {
  switch (buttons) {
    case Buttons::kYesNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::kNo};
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
  box.exec();
}

Answer QtDialogs::Ask(const std::string& text, Buttons buttons) {
  const ButtonSet set = ButtonsFor(buttons);
  QMessageBox box(QMessageBox::Question, Title(), MessageText(text), set.buttons, parent_);
  box.setEscapeButton(set.escape);
  return AnswerFor(box.exec(), set.on_escape);
}

std::optional<ChosenFile> QtDialogs::OpenFile(const std::string& filter, int filterIndex) {
  QtFileFilters filters = ToQtFileFilters(filter, filterIndex);
  const auto path = ToPath(QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), QString(),
                                                        filters.filters.join(QStringLiteral(";;")),
                                                        &filters.selected));
  if (!path) return std::nullopt;
  const qsizetype chosen = filters.filters.indexOf(filters.selected);
  return ChosenFile{*path, chosen >= 0 ? static_cast<int>(chosen) + 1 : filterIndex};
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& filter, int filterIndex) {
  QtFileFilters filters = ToQtFileFilters(filter, filterIndex);
  // The program asks itself before it replaces a file; the dialog must not ask as well.
  return ToPath(QFileDialog::getSaveFileName(parent_, QStringLiteral("Save As"), QString(),
                                             filters.filters.join(QStringLiteral(";;")),
                                             &filters.selected, QFileDialog::DontConfirmOverwrite));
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
  QMessageBox::critical(parent_, Title(), MessageText(text));
}

}  // namespace orovorirur::gui
