#pragma once
// A scripted Dialogs for the image tests: file dialogs and questions answer from queues, and
// everything shown is recorded. A call with nothing scripted fails the test.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/Dialogs.h"

namespace orovorirur::testing {

class FakeDialogs : public Dialogs {
 public:
  struct FileRequest {
    std::string filter;
    int filterIndex;
    std::string title;
  };
  struct Question {
    std::string text;
    Buttons buttons;
  };

  // Scripts: nullopt stands for a cancelled dialog.
  std::deque<std::optional<std::string>> openFiles;
  std::deque<std::optional<std::string>> saveFiles;
  // The filter entries chosen in the open dialogs; the preselected one when empty.
  std::deque<int> openFilterChoices;
  // The same for the save dialogs.
  std::deque<int> saveFilterChoices;
  std::deque<Answer> answers;

  // What was asked for and shown.
  std::vector<FileRequest> openRequests;
  std::vector<FileRequest> saveRequests;
  std::vector<Question> questions;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<Window*> modals;
  int beeps = 0;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string& text, Buttons buttons) override {
    questions.push_back({text, buttons});
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted question: " << text;
      return Answer::kNo;
    }
    return Next(answers);
  }
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override {
    openRequests.push_back({filter, filterIndex, title});
    auto path = NextFile(openFiles, "open");
    if (!path) return std::nullopt;
    const int chosen = openFilterChoices.empty() ? filterIndex : Next(openFilterChoices);
    return ChosenFile{std::move(*path), chosen};
  }
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override {
    saveRequests.push_back({filter, filterIndex, {}});
    auto path = NextFile(saveFiles, "save");
    if (!path) return std::nullopt;
    const int chosen = saveFilterChoices.empty() ? filterIndex : Next(saveFilterChoices);
    return ChosenFile{std::move(*path), chosen};
  }
  void Beep() override { ++beeps; }
  void ShowModal(Window& window) override { modals.push_back(&window); }
  void ShowError(const std::string& text) override { errors.push_back(text); }

  bool NothingShown() const {
    return questions.empty() && messages.empty() && errors.empty() && modals.empty() && beeps == 0;
  }

 private:
  template <typename T>
  static T Next(std::deque<T>& queue) {
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
  }
  static std::optional<std::string> NextFile(std::deque<std::optional<std::string>>& queue,
                                             const char* kind) {
    if (queue.empty()) {
      ADD_FAILURE() << "unscripted " << kind << " dialog";
      return std::nullopt;
    }
    return Next(queue);
  }
};

}  // namespace orovorirur::testing
