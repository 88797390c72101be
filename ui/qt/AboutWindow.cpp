#include "qt/AboutWindow.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/ShellLayout.h"

namespace orovorirur::gui {

namespace {

QLabel* NewLine(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

AboutWindow::AboutWindow(Window& model)
    : MirroredWindow(model, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setFixedSize(layout::kAboutWindow.width, layout::kAboutWindow.height);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  auto* lines = new QVBoxLayout(group);
  lines->setSpacing(6);

  QLabel* title = NewLine(QString::fromUtf8(layout::kAboutTitle), group);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  title->setFont(bold);
  lines->addStretch(1);
  lines->addWidget(title);
  for (std::size_t i = 0; i + 1 < layout::kAboutLines.size(); ++i) {
    lines->addWidget(NewLine(QString::fromUtf8(layout::kAboutLines[i]), group));
  }

  // Styled as a link so it reads as an address; clicking it opens nothing.
  QLabel* contact = NewLine(QString::fromUtf8(layout::kAboutLines.back()), group);
  contact->setObjectName(QStringLiteral("Contact"));
  QFont underlined = contact->font();
  underlined.setUnderline(true);
  contact->setFont(underlined);
  QPalette palette = contact->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  contact->setPalette(palette);
  contact->setCursor(Qt::PointingHandCursor);
  lines->addWidget(contact);
  lines->addStretch(1);

  // A way out without a window manager (or a mouse): the Close button, Escape or Return.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->addWidget(group);
  outer->addWidget(buttons);
}

}  // namespace orovorirur::gui
