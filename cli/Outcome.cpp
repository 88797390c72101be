#include "cli/Outcome.h"

#include <algorithm>
#include <string_view>

#include "chipops/ChipContext.h"
#include "protocol/Connection.h"

namespace orovorirur::cli {

namespace {

struct TextCause {
  std::string_view text;
  ExitCode code;
};

// Message boxes, word for word as the core shows them.
constexpr TextCause kMessages[] = {
    {kPortNotOpened, ExitCode::kPort},
    {kProgrammerSilent, ExitCode::kProgrammer},
    {"Avr Isp Error", ExitCode::kProgrammer},
    {"Calibration Byte Error ", ExitCode::kProgrammer},
    {"Avr Zovi Flash Read Error", ExitCode::kProgrammer},
    {"Avr Zovi Flash Erase Error", ExitCode::kProgrammer},
    {"Avr Zovi Flash Write Error", ExitCode::kProgrammer},
    {"Avr Zovi Flash Verify Error", ExitCode::kVerify},
    {"Avr Zovi Verify Flash Error", ExitCode::kVerify},
    {kBufferEmptyHex, ExitCode::kFile},
};

// The error handler's texts start with these.
constexpr TextCause kErrorPrefixes[] = {
    {"Cannot open file ", ExitCode::kFile},
    {"Cannot create file ", ExitCode::kFile},
};

ExitCode ClassifyQuestion(const Shown& shown) {
  // Only the verify mismatch asks with Abort/Retry buttons; it is always answered Abort.
  if (shown.buttons != Buttons::kYesNo) return ExitCode::kVerify;
  return shown.answer == Answer::kYes ? ExitCode::kOk : ExitCode::kRefused;
}

}  // namespace

ExitCode Classify(const Shown& shown) {
  switch (shown.kind) {
    case Shown::Kind::kQuestion:
      return ClassifyQuestion(shown);
    case Shown::Kind::kMessage: {
      const auto* found = std::find_if(std::begin(kMessages), std::end(kMessages),
                                       [&](const TextCause& m) { return m.text == shown.text; });
      return found != std::end(kMessages) ? found->code : ExitCode::kFailure;
    }
    case Shown::Kind::kError: {
      const auto* found =
          std::find_if(std::begin(kErrorPrefixes), std::end(kErrorPrefixes),
                       [&](const TextCause& e) { return shown.text.starts_with(e.text); });
      return found != std::end(kErrorPrefixes) ? found->code : ExitCode::kFailure;
    }
  }
  return ExitCode::kFailure;
}

ExitCode Classify(const std::vector<Shown>& shown) {
  for (const Shown& one : shown) {
    if (const ExitCode code = Classify(one); code != ExitCode::kOk) return code;
  }
  return ExitCode::kOk;
}

}  // namespace orovorirur::cli
