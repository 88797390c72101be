#include "qt/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <array>

namespace orovorirur::gui {

namespace {

enum class Mark { kRead, kWrite, kErase, kNone };

struct IconLook {
  std::string_view name;
  QChar letter;
  Mark mark;
};

constexpr std::array<IconLook, 9> kLooks{{
    {"cbReadAll", u'A', Mark::kRead},
    {"cbReadFl", u'F', Mark::kRead},
    {"cbReadEE", u'E', Mark::kRead},
    {"cbWriteAll", u'A', Mark::kWrite},
    {"cbFlWr", u'F', Mark::kWrite},
    {"cbEEwr", u'E', Mark::kWrite},
    {"cbErase", u' ', Mark::kErase},
    {"cbFuseBit", u'C', Mark::kRead},
    {"BitBtn2", u'C', Mark::kWrite},
}};

constexpr int kSize = 24;

void DrawChip(QPainter& p, QChar letter) {
  const QRectF body(3, 4, 12, 16);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
  for (int y = 6; y <= 18; y += 4) {
    p.drawLine(QPointF(1, y), QPointF(3, y));
    p.drawLine(QPointF(15, y), QPointF(17, y));
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawRoundedRect(body, 1.5, 1.5);
  if (letter.isSpace()) return;
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(body, Qt::AlignCenter, QString(letter));
}

// A vertical arrow at the right edge: down (out of the chip) for reads, up for writes.
void DrawArrow(QPainter& p, bool down, const QColor& color) {
  QPainterPath arrow;
  const qreal x = 20.5;
  const qreal tip = down ? 22 : 2;
  const qreal base = down ? 15 : 9;
  const qreal tail = down ? 3 : 21;
  arrow.moveTo(x - 1.5, tail);
  arrow.lineTo(x + 1.5, tail);
  arrow.lineTo(x + 1.5, base);
  arrow.lineTo(x + 3.5, base);
  arrow.lineTo(x, tip);
  arrow.lineTo(x - 3.5, base);
  arrow.lineTo(x - 1.5, base);
  arrow.closeSubpath();
  p.setPen(QPen(color.darker(150), 0.8));
  p.setBrush(color);
  p.drawPath(arrow);
}

void DrawCross(QPainter& p) {
  p.setPen(QPen(QColor(0xE0, 0x60, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 6), QPointF(21, 20));
  p.drawLine(QPointF(21, 6), QPointF(4, 20));
}

}  // namespace

QIcon ToolIcon(std::string_view name) {
  const auto look = std::find_if(kLooks.begin(), kLooks.end(),
                                 [name](const IconLook& l) { return l.name == name; });
  const QChar letter = look != kLooks.end() ? look->letter : QChar(u' ');
  const Mark mark = look != kLooks.end() ? look->mark : Mark::kNone;

  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  DrawChip(p, letter);
  switch (mark) {
    case Mark::kRead:
      DrawArrow(p, true, QColor(0x10, 0x60, 0xD0));
      break;
    case Mark::kWrite:
      DrawArrow(p, false, QColor(0xD0, 0x20, 0x20));
      break;
    case Mark::kErase:
      DrawCross(p);
      break;
    case Mark::kNone:
      break;
  }
  return QIcon(pixmap);
}

}  // namespace orovorirur::gui
