#pragma once
// The core's modal services as Qt message boxes, file dialogs and modal windows.

#include <QPointer>
#include <QWidget>
#include <map>

#include "qt/FileFilter.h"
#include "qt/MirroredWindow.h"
#include "ui/Dialogs.h"

namespace orovorirur::gui {

class QtDialogs final : public Dialogs {
 public:
  // Message boxes and file dialogs are centred on `parent` once it is set.
  void SetParent(QWidget* parent) { parent_ = parent; }
  // The window ShowModal shows for its model window.
  void AddWindow(MirroredWindow& window);

  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override;
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override;
  void Beep() override;
  void ShowModal(Window& window) override;
  void ShowError(const std::string& text) override;

  // "\r" (or "\r\n") starts a new line in the core's texts.
  static QString MessageText(const std::string& text);

 private:
  // The file the user chose in a dialog showing `filters`, or nothing when cancelled.
  std::optional<ChosenFile> Chosen(const QString& name, const QtFileFilters& filters,
                                   int filterIndex);

  QPointer<QWidget> parent_;
  // Where the last file was chosen: every file dialog opens there.
  QString last_folder_;
  std::map<const Window*, QPointer<MirroredWindow>> windows_;
};

}  // namespace orovorirur::gui
