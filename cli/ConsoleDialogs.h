#pragma once
// The core's dialogs on a terminal: message boxes and error texts go to stderr word for word,
// and the answers come from one queue the command fills before it starts a menu item: the files
// named on the command line for the open and save dialogs, and Yes or No for a question. A
// question nothing was queued for is answered by the Answerer (--yes, --interactive, else No);
// a verify difference (Abort/Retry) always by the Answerer (Abort).
//
// A dialog that finds another kind of answer at the head of the queue, and an answer no dialog
// took, is a fault of the command line: it is reported on stderr with kDialogFault (tests fail
// on it), and the dialog is cancelled or answered No, so nothing is written that was not asked.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "cli/Answerer.h"
#include "cli/Console.h"
#include "ui/Dialogs.h"

namespace orovorirur::cli {

inline constexpr const char* kDialogFault = "orovorirur-cli: dialog fault: ";

class ConsoleDialogs final : public Dialogs {
 public:
  ConsoleDialogs(Console& console, Answerer answerer) : console_(console), answerer_(answerer) {}

  // The answer to the next open dialog, the next save dialog, the next Yes/No question (the
  // only buttons answered from the queue).
  void OfferOpenFile(std::string path) { queue_.push_back({Kind::kOpenFile, std::move(path)}); }
  void OfferSaveFile(std::string path) { queue_.push_back({Kind::kSaveFile, std::move(path)}); }
  void QueueAnswer(Buttons buttons, Answer answer);

  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;
  // The offered file, as if chosen with the preselected filter entry; cancelled when none was.
  std::optional<ChosenFile> OpenFile(const std::string& filter, int filterIndex,
                                     const std::string& title) override;
  // The offered name, used as it stands (no filter entry was chosen).
  std::optional<ChosenFile> SaveFile(const std::string& filter, int filterIndex) override;
  void Beep() override {}
  // No window can be shown; it counts as closed at once.
  void ShowModal(Window&) override {}
  void ShowError(const std::string& text) override;

  // At the end of a command that ran to its end: reports each answer no dialog took, and
  // empties the queue.
  void ReportUnused();
  // At the end of a command that stopped early: the answers for the dialogs it did not reach go.
  void DiscardUnused() { queue_.clear(); }
  // The faults reported so far.
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  enum class Kind { kOpenFile, kSaveFile, kQuestion };
  struct Queued {
    Kind kind;
    std::string path;
    Answer answer = Answer::kNo;
  };
  // The head of the queue when it is of `kind`, taken off; a fault when another kind is there.
  std::optional<Queued> Take(Kind kind, const std::string& dialog);
  void Fault(const std::string& what);
  static std::string Describe(const Queued& queued);

  Console& console_;
  Answerer answerer_;
  std::deque<Queued> queue_;
  std::vector<std::string> faults_;
};

}  // namespace orovorirur::cli
