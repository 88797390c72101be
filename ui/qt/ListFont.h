#pragma once
// The lists' font: fixed pitch, bold, navy text, so hex dumps line up.

#include <QFont>
#include <QListWidget>

namespace orovorirur::gui {

QFont FixedPitchFont(int pointSize);
// Sets the fixed-pitch bold font of `pointSize` and navy text on `list`.
void StyleHexList(QListWidget& list, int pointSize);

}  // namespace orovorirur::gui
