// The core's dialogs as Qt message boxes, file dialogs and modal windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ShellFixture.h"
#include "qt/QtDialogs.h"

namespace orovorirur::gui {
namespace {

// Runs `act` on the first modal widget of type `Modal` that shows up (the dialog under test).
template <typename Modal = QWidget>
void OnNextModal(std::function<void(Modal*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
    auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
    if (modal == nullptr) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start();
}

struct TextCase {
  std::string core;
  QString shown;
};

class MessageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageTextTest, CarriageReturnStartsANewLine) {
  EXPECT_EQ(QtDialogs::MessageText(GetParam().core), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageTextTest,
                         ::testing::Values(TextCase{"Port not Opened", "Port not Opened"},
                                           TextCase{"ZELMAR ISP Programmer:\rDo Not Response !!",
                                                    "ZELMAR ISP Programmer:\nDo Not Response !!"},
                                           TextCase{"a\r\nb", "a\nb"}, TextCase{"\r\r", "\n\n"}));

TEST(QtDialogs, ShowMessageIsAnOkBoxTitledWithTheProgram) {
  QtDialogs dialogs;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::Critical;
  QMessageBox::StandardButtons buttons;
  OnNextModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  dialogs.ShowMessage("ZELMAR ISP Programmer:\rDo Not Response !!");
  EXPECT_EQ(title, QStringLiteral("ZuvivaDar Orovorirur"));
  EXPECT_EQ(text, QStringLiteral("ZELMAR ISP Programmer:\nDo Not Response !!"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(QtDialogs, ShowErrorIsAnErrorBox) {
  QtDialogs dialogs;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  OnNextModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    icon = box->icon();
    box->accept();
  });
  dialogs.ShowError("Stream read error");
  EXPECT_EQ(text, QStringLiteral("Stream read error"));
  EXPECT_EQ(icon, QMessageBox::Critical);
}

struct AskCase {
  std::string name;
  Buttons buttons;
  QMessageBox::StandardButtons shown;
  QMessageBox::StandardButton clicked;
  Answer answer;
};

class AskTest : public ::testing::TestWithParam<AskCase> {};

TEST_P(AskTest, ShowsTheButtonsAndReturnsTheOneClicked) {
  const AskCase& c = GetParam();
  QtDialogs dialogs;
  QMessageBox::StandardButtons shown;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  OnNextModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->standardButtons();
    icon = box->icon();
    box->button(c.clicked)->click();
  });
  EXPECT_EQ(dialogs.Ask("Verify error\rContinue?", c.buttons), c.answer);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(icon, QMessageBox::Question);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AskTest,
    ::testing::Values(AskCase{"Yes", Buttons::kYesNo, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes, Answer::kYes},
                      AskCase{"No", Buttons::kYesNo, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No, Answer::kNo},
                      AskCase{"Abort", Buttons::kAbortRetry,
                              QMessageBox::Abort | QMessageBox::Retry, QMessageBox::Abort,
                              Answer::kAbort},
                      AskCase{"Retry", Buttons::kAbortRetry,
                              QMessageBox::Abort | QMessageBox::Retry, QMessageBox::Retry,
                              Answer::kRetry},
                      AskCase{"Ignore", Buttons::kAbortRetryIgnore,
                              QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                              QMessageBox::Ignore, Answer::kIgnore}),
    [](const auto& info) { return info.param.name; });

struct FileDialogCase {
  std::string name;
  bool save;
  int filter_index;
  QString selected_filter;
  QString file_name;  // what the user picks
  int switch_to = 0;  // the filter entry the user switches to before picking; 0: none
};

class FileDialogTest : public ::testing::TestWithParam<FileDialogCase> {};

constexpr const char* kImageFilter = "intel16(*.hex)|*.hex|eep(*.eep)|*.eep|bin(*.bin)|*.bin";

TEST_P(FileDialogTest, OffersTheFiltersWithTheRightOneSelectedAndReturnsThePick) {
  const FileDialogCase& c = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString chosen = folder.filePath(c.file_name);
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  QtDialogs dialogs;
  QStringList filters;
  QString selected;
  QStringList picked;
  bool asks_before_overwriting = true;
  QString title;
  OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    asks_before_overwriting = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    selected = dialog->selectedNameFilter();
    if (c.switch_to > 0) dialog->selectNameFilter(filters.at(c.switch_to - 1));
    dialog->selectFile(chosen);
    // The dialog loads folders in the background and may still change its pick; what counts is
    // what it holds when it is accepted (without its own checks, which may ask questions).
    picked = dialog->selectedFiles();
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
  });
  std::optional<std::string> path;
  int chosen_filter = 0;
  const auto choice = c.save
                          ? dialogs.SaveFile(kImageFilter, c.filter_index)
                          : dialogs.OpenFile(kImageFilter, c.filter_index, "Write All: flash file");
  if (choice) {
    path = choice->path;
    chosen_filter = choice->filterIndex;
  }
  EXPECT_EQ(title, c.save ? "Save As" : "Write All: flash file");
  EXPECT_EQ(filters, (QStringList{"intel16 (*.hex)", "eep (*.eep)", "bin (*.bin)"}));
  EXPECT_EQ(selected, c.selected_filter);
  // The program asks "This file exists ! Save file ?" itself: once is enough.
  if (c.save) {
    EXPECT_FALSE(asks_before_overwriting);
  }
  ASSERT_EQ(path.has_value(), !picked.isEmpty() && !picked.front().isEmpty());
  if (path) {
    EXPECT_EQ(QString::fromStdString(*path), picked.front());
  }
  // A dialog tells which entry was showing when the file was picked.
  if (path) {
    EXPECT_EQ(chosen_filter, c.switch_to > 0 ? c.switch_to : c.filter_index);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FileDialogTest,
    ::testing::Values(FileDialogCase{"OpenHex", false, 1, "intel16 (*.hex)", "blinker.hex"},
                      FileDialogCase{"OpenEep", false, 2, "eep (*.eep)", "blinker.eep"},
                      FileDialogCase{"OpenSwitchedToBin", false, 1, "intel16 (*.hex)", "dump.bin",
                                     3},
                      FileDialogCase{"SaveBin", true, 3, "bin (*.bin)", "dump.bin"}),
    [](const auto& info) { return info.param.name; });

TEST(QtDialogs, CancelledFileDialogGivesNothing) {
  QtDialogs dialogs;
  OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(dialogs.OpenFile(kImageFilter, 1, "").has_value());
}

TEST(QtDialogs, TheNextFileDialogOpensInTheFolderLastUsed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString chosen = folder.filePath(QStringLiteral("blinker.hex"));
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  QtDialogs dialogs;
  OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    // The dialog loads the folder in the background and may drop a pick made before it is done.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      dialog->selectFile(chosen);
      return dialog->selectedFiles().value(0) == chosen;
    }));
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
  });
  ASSERT_TRUE(dialogs.OpenFile(kImageFilter, 1, "").has_value());
  QString shown;
  OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    shown = dialog->directory().absolutePath();
    dialog->reject();
  });
  EXPECT_FALSE(dialogs.SaveFile(kImageFilter, 1).has_value());
  EXPECT_EQ(shown, QDir(folder.path()).absolutePath());
}

struct ModalCase {
  std::string name;
  Window MainWindowModel::*window;  // null: the list window's own
  ListWindow MainWindowModel::*list_window;
  const char* view;
};

class ShowModalTest : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ShowModalTest, ShowsTheViewModallyUntilTheUserClosesIt) {
  const ModalCase& c = GetParam();
  testing::ShellFixture f;
  f.shell->Show();
  Window& model = c.window ? f.form().*c.window : (f.form().*c.list_window).window;
  bool visible_while_open = false;
  bool model_visible_while_open = false;
  QString shown;
  OnNextModal<QWidget>([&](QWidget* modal) {
    shown = modal->objectName();
    visible_while_open = modal->isVisible();
    model_visible_while_open = model.Visible();
    modal->close();  // the user's close box
  });
  f.shell->Dialogs().ShowModal(model);
  EXPECT_EQ(shown, QString::fromUtf8(c.view));
  EXPECT_TRUE(visible_while_open);
  EXPECT_TRUE(model_visible_while_open);
  EXPECT_FALSE(model.Visible());
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QString::fromUtf8(c.view)) view = top;
  }
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(view->windowModality(), Qt::NonModal) << "modal only while shown so";
}

INSTANTIATE_TEST_SUITE_P(
    Views, ShowModalTest,
    ::testing::Values(ModalCase{"Flash", nullptr, &MainWindowModel::TForm2, "TForm2"},
                      ModalCase{"About", &MainWindowModel::TForm4, nullptr, "TForm4"},
                      ModalCase{"Eeprom", nullptr, &MainWindowModel::TForm6, "TForm6"}),
    [](const auto& info) { return info.param.name; });

// Without a window manager the About window still closes: with Escape, or its Close button.
TEST(QtDialogs, AboutClosesWithEscapeOrItsCloseButton) {
  for (const bool escape : {true, false}) {
    testing::ShellFixture f;
    f.shell->Show();
    bool closed_by_user = false;
    OnNextModal<QWidget>([&](QWidget* about) {
      if (escape) {
        QTest::keyClick(about, Qt::Key_Escape);
      } else {
        auto* close = about->findChild<QAbstractButton*>(QStringLiteral("CloseButton"));
        ASSERT_NE(close, nullptr);
        close->click();
      }
      closed_by_user = !about->isVisible();
      if (about->isVisible()) about->close();  // so a failure does not hang the test
    });
    f.Find<QAction>(QStringLiteral("About1"))->trigger();
    EXPECT_TRUE(closed_by_user) << (escape ? "Escape" : "Close button");
    EXPECT_FALSE(f.form().TForm4.Visible());
  }
}

TEST(QtDialogs, MenuItemsOpenTheirViews) {
  testing::ShellFixture f;
  f.shell->Show();
  QString shown;
  OnNextModal<QWidget>([&](QWidget* modal) {
    shown = modal->objectName();
    f.form().TForm2.window.Close();  // the program may close it too
  });
  f.Find<QAction>(QStringLiteral("Flash1"))->trigger();
  EXPECT_EQ(shown, QStringLiteral("TForm2"));
  EXPECT_FALSE(f.shell->FlashView().isVisible());
}

}  // namespace
}  // namespace orovorirur::gui
