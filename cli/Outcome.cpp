#include "cli/Outcome.h"

#include <algorithm>
#include <string_view>

#include "chipops/ChipContext.h"
#include "protocol/Connection.h"
#include "ui/Messages.h"

namespace orovorirur::cli {

namespace {

struct TextCause {
  std::string_view text;
  ExitCode code;
};

// Message boxes, word for word as the core shows them.
constexpr TextCause kMessages[] = {
    {msg::kPortNotOpened, ExitCode::kPort},         {msg::kProgrammerSilent, ExitCode::kProgrammer},
    {msg::kIspError, ExitCode::kProgrammer},        {msg::kCalibrationError, ExitCode::kProgrammer},
    {msg::kFlashReadError, ExitCode::kProgrammer},  {msg::kFlashEraseError, ExitCode::kProgrammer},
    {msg::kFlashWriteError, ExitCode::kProgrammer}, {msg::kFlashVerifyError, ExitCode::kVerify},
    {msg::kVerifyFlashError, ExitCode::kVerify},    {msg::kBufferEmptyHex, ExitCode::kFile},
};

// The error handler's texts start with these.
constexpr TextCause kErrorPrefixes[] = {
    {msg::kCannotOpenFile, ExitCode::kFile},
    {msg::kCannotCreateFile, ExitCode::kFile},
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
