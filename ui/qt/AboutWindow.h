#pragma once
// TForm4: the program's name, version and makers.

#include "qt/MirroredWindow.h"

namespace orovorirur::gui {

class AboutWindow : public MirroredWindow {
 public:
  explicit AboutWindow(Window& model);
};

}  // namespace orovorirur::gui
