#pragma once
// The core's dialogs on a terminal: message boxes and error texts go to stderr word for word,
// questions are answered by an Answerer, and the file dialogs return the file named on the
// command line.

#include <deque>
#include <optional>
#include <string>

#include "cli/Answerer.h"
#include "cli/Console.h"
#include "ui/Dialogs.h"

namespace orovorirur::cli {

class ConsoleDialogs final : public Dialogs {
 public:
  ConsoleDialogs(Console& console, Answerer answerer) : console_(console), answerer_(answerer) {}

  // The answer to the next open or save dialog; a dialog nobody offered a file for is cancelled.
  // Files offered for several open dialogs answer them in order.
  void OfferOpenFile(std::string path) { open_files_.push_back(std::move(path)); }
  void OfferSaveFile(std::string path) { save_file_ = std::move(path); }
  // Answers the next question with these buttons with `answer`, whatever the Answerer would say;
  // several answer the questions in order. Questions with other buttons do not use it.
  void QueueAnswer(Buttons buttons, Answer answer) { queued_answers_.push_back({buttons, answer}); }
  // How many queued answers no question has taken yet.
  std::size_t UnusedAnswers() const { return queued_answers_.size(); }

  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;
  // The offered file, as if chosen with the preselected filter entry.
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override;
  // The offered name, used as it stands (no filter entry was chosen).
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override;
  void Beep() override {}
  // No window can be shown; it counts as closed at once.
  void ShowModal(Window&) override {}
  void ShowError(const std::string& text) override;

 private:
  Console& console_;
  Answerer answerer_;
  std::deque<std::string> open_files_;
  std::optional<std::string> save_file_;
  struct QueuedAnswer {
    Buttons buttons;
    Answer answer;
  };
  std::deque<QueuedAnswer> queued_answers_;
};

}  // namespace orovorirur::cli
