#include "qt/ListFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>

namespace orovorirur::gui {

QFont FixedPitchFont(int pointSize) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(pointSize);
  font.setBold(true);
  return font;
}

void StyleHexList(QListWidget& list, int pointSize) {
  list.setFont(FixedPitchFont(pointSize));
  QPalette palette = list.palette();
  palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
  list.setPalette(palette);
}

}  // namespace orovorirur::gui
