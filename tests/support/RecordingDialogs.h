#pragma once
// A Dialogs double: records what the program showed and answers from a script.

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace orovorirur::testing {

class RecordingDialogs final : public Dialogs {
 public:
  struct Question {
    std::string text;
    Buttons buttons;
  };
  struct FileRequest {
    std::string filter;
    int filter_index;
    std::string title;
  };

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string& text, Buttons buttons) override {
    questions.push_back({text, buttons});
    if (fail_next_question) {
      fail_next_question = false;
      throw std::runtime_error("the question box failed");
    }
    if (answers.empty()) return IsYesNo(buttons) ? Answer::kNo : Answer::kAbort;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override {
    open_requests.push_back({filter, filterIndex, title});
    auto path = Next(open_files);
    if (!path) return std::nullopt;
    int chosen = filterIndex;
    if (!open_filter_choices.empty()) {
      chosen = open_filter_choices.front();
      open_filter_choices.pop_front();
    }
    return ChosenFile{std::move(*path), chosen};
  }
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override {
    save_requests.push_back({filter, filterIndex, {}});
    auto path = Next(save_files);
    if (!path) return std::nullopt;
    int chosen = filterIndex;
    if (!save_filter_choices.empty()) {
      chosen = save_filter_choices.front();
      save_filter_choices.pop_front();
    }
    return ChosenFile{std::move(*path), chosen};
  }
  void Beep() override { ++beeps; }
  void ShowModal(Window& window) override { modal_windows.push_back(window.Name()); }
  void ShowError(const std::string& text) override { errors.push_back(text); }

  // Scripts: answers to questions, file names for the dialogs (nullopt = cancelled).
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> open_files;
  std::deque<std::optional<std::string>> save_files;
  // The filter entries the user switches to in the open dialogs; the preselected one when empty.
  std::deque<int> open_filter_choices;
  // The same for the save dialogs.
  std::deque<int> save_filter_choices;
  // Makes the next question throw, as an error escaping a command would.
  bool fail_next_question = false;

  std::vector<std::string> messages;
  std::vector<Question> questions;
  std::vector<FileRequest> open_requests;
  std::vector<FileRequest> save_requests;
  std::vector<std::string> modal_windows;
  std::vector<std::string> errors;
  int beeps = 0;

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& script) {
    if (script.empty()) return std::nullopt;
    auto next = script.front();
    script.pop_front();
    return next;
  }
};

}  // namespace orovorirur::testing
