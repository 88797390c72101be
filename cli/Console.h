#pragma once
// The program's two output streams: log lines and results on stdout; messages, questions and the
// progress bar on stderr. A progress line still on screen is ended before anything else prints.
// Quiet, only results reach stdout and only the summary and warnings stderr.

#include <ostream>
#include <string>
#include <string_view>

namespace orovorirur::cli {

// The core's texts break lines with a carriage return (a "\r\n" pair counts once).
std::string WithLineBreaks(std::string_view text);

class Console {
 public:
  Console(std::ostream& out, std::ostream& err, bool errIsTerminal, bool outIsTerminal = false,
          bool quiet = false)
      : out_(out),
        err_(err),
        err_is_terminal_(errIsTerminal),
        out_is_terminal_(outIsTerminal),
        quiet_(quiet) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // One line on stdout, flushed so a pipe sees it at once. On a terminal, listing lines show
  // bytes 0x80 and above as ".".
  void Out(std::string_view line);
  // A text on stderr ending with a line break; its carriage returns break lines. For the summary,
  // warnings and errors, which even a quiet run prints.
  void Err(std::string_view text);
  // As Err, for the program's messages and questions, which a quiet run leaves out.
  void Message(std::string_view text);
  // A prompt on stderr, left open for the answer.
  void Prompt(std::string_view text);

  bool ErrIsTerminal() const { return err_is_terminal_; }
  bool Quiet() const { return quiet_; }
  // Redraws the progress line in place (only on a terminal).
  void DrawProgress(std::string_view line);
  // Leaves the progress line as it stands and goes to the next line.
  void EndProgress();

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool err_is_terminal_;
  bool out_is_terminal_;
  bool quiet_;
  bool progress_open_ = false;
};

}  // namespace orovorirur::cli
