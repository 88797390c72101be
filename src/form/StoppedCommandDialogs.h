#pragma once
// The dialogs the operations use, as the front end gives them, except that the error messages
// of an operation the user stopped from the window are not shown: the status line says where it
// stopped and what the chip holds, and "Avr Zovi Flash Read Error" would only say it failed.

#include <functional>
#include <utility>

#include "ui/Dialogs.h"

namespace orovorirur {

class StoppedCommandDialogs final : public Dialogs {
 public:
  // `stopped`: true while the running command is being stopped by the user.
  StoppedCommandDialogs(Dialogs& shown, std::function<bool()> stopped)
      : shown_(shown), stopped_(std::move(stopped)) {}

  void ShowMessage(const std::string& text) override {
    if (!stopped_()) shown_.ShowMessage(text);
  }
  Answer Ask(const std::string& text, Buttons buttons) override {
    return shown_.Ask(text, buttons);
  }
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override {
    return shown_.OpenFile(filter, filterIndex, title);
  }
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override {
    return shown_.SaveFile(filter, filterIndex);
  }
  void Beep() override { shown_.Beep(); }
  void ShowModal(Window& window) override { shown_.ShowModal(window); }
  void ShowError(const std::string& text) override { shown_.ShowError(text); }

 private:
  Dialogs& shown_;
  std::function<bool()> stopped_;
};

}  // namespace orovorirur
