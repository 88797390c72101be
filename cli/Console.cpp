#include "cli/Console.h"

#include "cli/TerminalListing.h"

namespace orovorirur::cli {

std::string WithLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result.push_back(text[i]);
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      result.push_back('\n');
    }
  }
  return result;
}

void Console::Out(std::string_view line) {
  EndProgress();
  if (out_is_terminal_) {
    out_ << ListingForTerminal(line) << '\n' << std::flush;
  } else {
    out_ << line << '\n' << std::flush;
  }
}

void Console::Err(std::string_view text) {
  EndProgress();
  out_ << std::flush;
  err_ << WithLineBreaks(text) << '\n' << std::flush;
}

void Console::Message(std::string_view text) {
  if (!quiet_) Err(text);
}

void Console::Prompt(std::string_view text) {
  EndProgress();
  out_ << std::flush;
  err_ << WithLineBreaks(text) << std::flush;
}

void Console::DrawProgress(std::string_view line) {
  if (!err_is_terminal_ || quiet_) return;
  // Back to the start of the line, the new text, and the rest of the old one cleared.
  err_ << '\r' << line << "\x1b[K" << std::flush;
  progress_open_ = true;
}

void Console::EndProgress() {
  if (!progress_open_) return;
  progress_open_ = false;
  err_ << '\n' << std::flush;
}

}  // namespace orovorirur::cli
