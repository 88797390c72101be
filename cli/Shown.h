#pragma once
// One thing the core put in front of the user through its dialogs: what the exit status is
// decided from, since the operations report failures only that way.

#include <string>

#include "ui/Dialogs.h"

namespace orovorirur::cli {

struct Shown {
  enum class Kind { kMessage, kQuestion, kError };
  Kind kind;
  std::string text;
  Buttons buttons = Buttons::kYesNo;  // questions only
  Answer answer = Answer::kNo;        // questions only
};

}  // namespace orovorirur::cli
