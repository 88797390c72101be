#include "qt/BufferView.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/ListFont.h"
#include "qt/Mirror.h"
#include "ui/ShellLayout.h"

namespace orovorirur::gui {

namespace {

constexpr int kListPointSize = 10;

Qt::WindowFlags FlagsFor(BufferView::Kind kind) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (kind == BufferView::Kind::kEeprom) flags |= Qt::WindowMinMaxButtonsHint;
  return flags;
}

}  // namespace

BufferView::BufferView(ListWindow& model, Kind kind)
    : MirroredWindow(model.window, FlagsFor(kind)), list_(new QListWidget) {
  const layout::Size design = kind == Kind::kFlash ? layout::kFlashView : layout::kEepromView;
  resize(design.width, design.height);
  list_->setObjectName(QStringLiteral("ListBox1"));
  StyleHexList(*list_, kListPointSize);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(4, 4, 4, 4);
  if (kind == Kind::kEeprom) {
    auto* group = new QGroupBox(QStringLiteral("Edit Eeprom"), panel);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* group_layout = new QVBoxLayout(group);
    group_layout->setContentsMargins(4, 4, 4, 4);
    group_layout->addWidget(list_);
    panel_layout->addWidget(group);
  } else {
    panel_layout->addWidget(list_);
  }
  MirrorListBox(*list_, model.ListBox1);

  // Closes the view without a window manager too; Escape does the same.
  auto* close = new QPushButton(this);
  MirrorButton(*close, model.CloseButton);
  OnEscape(model.CloseButton);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 0, 4, 4);
  buttons->addStretch(1);
  buttons->addWidget(close);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel, 1);
  outer->addLayout(buttons);
}

}  // namespace orovorirur::gui
