#include "qt/Mirror.h"

#include <QKeySequence>
#include <QSignalBlocker>

#include "qt/GuardedApplication.h"

namespace orovorirur::gui {

namespace {

QString ToQString(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

QStringList ToQStringList(const std::vector<std::string>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const auto& item : items) list.append(ToQString(item));
  return list;
}

QStringList ItemsOf(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items.append(combo.itemText(i));
  return items;
}

void ReloadList(QListWidget& list, const ListBox& model) {
  list.clear();
  for (const auto& line : model.Lines()) list.addItem(ToQString(line));
  list.setCurrentRow(model.ItemIndex());
}

}  // namespace

void MirrorControl(QWidget& widget, Control& model) {
  Follow(model.Changed, widget, [&model](QWidget& w) {
    w.setEnabled(model.Enabled());
    w.setVisible(model.Visible());
  });
}

void MirrorWindow(QWidget& window, Window& model, bool followEnabled) {
  Follow(model.Changed, window, [&model, followEnabled](QWidget& w) {
    w.setWindowTitle(ToQString(model.Caption()));
    if (followEnabled) w.setEnabled(model.Enabled());
    if (model.Visible() != w.isVisible()) w.setVisible(model.Visible());
  });
}

void MirrorAction(QAction& action, Action& model, const QString& text) {
  action.setObjectName(ToQString(model.Name()));
  Follow(model.Changed, action, [&model, text](QAction& a) {
    a.setText(text.isEmpty() ? ToQString(model.Caption()) : text);
    a.setShortcut(QKeySequence(ToQString(model.Shortcut()), QKeySequence::PortableText));
    a.setToolTip(ToQString(model.Hint().empty() ? model.Caption() : model.Hint()));
    a.setEnabled(model.Enabled());
    a.setVisible(model.Visible());
  });
  QObject::connect(&action, &QAction::triggered,
                   [&model] { RunGuarded([&] { model.Trigger(); }); });
}

void MirrorButton(QAbstractButton& button, Action& model) {
  button.setObjectName(ToQString(model.Name()));
  Follow(model.Changed, button, [&model](QAbstractButton& b) {
    b.setText(ToQString(model.Caption()));
    b.setToolTip(ToQString(model.Hint()));
    b.setEnabled(model.Enabled());
    b.setVisible(model.Visible());
  });
  QObject::connect(&button, &QAbstractButton::clicked,
                   [&model] { RunGuarded([&] { model.Trigger(); }); });
}

void MirrorCheckBox(QCheckBox& box, CheckBox& model) {
  box.setObjectName(ToQString(model.Name()));
  Follow(model.Changed, box, [&model](QCheckBox& b) {
    const QSignalBlocker quiet(b);
    b.setText(ToQString(model.Caption()));
    b.setChecked(model.Checked());
    b.setEnabled(model.Enabled());
    b.setVisible(model.Visible());
  });
  QObject::connect(&box, &QCheckBox::clicked,
                   [&model](bool checked) { RunGuarded([&] { model.UserToggle(checked); }); });
}

void MirrorComboBox(DropDownComboBox& combo, ComboBox& model) {
  combo.setObjectName(ToQString(model.Name()));
  combo.setEditable(false);
  Follow(model.Changed, combo, [&model](DropDownComboBox& c) {
    const QSignalBlocker quiet(c);
    const QStringList items = ToQStringList(model.Items());
    if (items != ItemsOf(c)) {
      c.clear();
      c.addItems(items);
    }
    c.setCurrentIndex(model.ItemIndex());
    c.setEnabled(model.Enabled());
    c.setVisible(model.Visible());
  });
  QObject::connect(&combo, &QComboBox::activated,
                   [&model](int index) { RunGuarded([&] { model.UserSelect(index); }); });
  combo.OnDropDown = [&model] {
    if (model.OnDropDown) RunGuarded(model.OnDropDown);
  };
}

void MirrorTextField(QLineEdit& field, TextField& model) {
  field.setObjectName(ToQString(model.Name()));
  field.setReadOnly(true);
  Follow(model.Changed, field, [&model](QLineEdit& f) {
    f.setText(ToQString(model.Text()));
    f.setEnabled(model.Enabled());
    f.setVisible(model.Visible());
  });
}

void MirrorText(QLabel& label, TextField& model) {
  Follow(model.Changed, label, [&model](QLabel& l) { l.setText(ToQString(model.Text())); });
}

void MirrorListBox(QListWidget& list, ListBox& model, bool followNewest) {
  ReloadList(list, model);
  QPointer<QListWidget> guard(&list);
  model.Changed.Connect([guard, &model, followNewest](ListChange change) {
    if (!guard) return;
    QListWidget& l = *guard;
    const QSignalBlocker quiet(l);
    switch (change.kind) {
      case ListChange::kAdded:
        if (change.index == l.count()) {
          l.addItem(ToQString(model[change.index]));
        } else {
          ReloadList(l, model);  // out of step: take the whole list again
        }
        if (followNewest) l.scrollToBottom();
        break;
      case ListChange::kCleared:
        l.clear();
        break;
      case ListChange::kSelected:
        l.setCurrentRow(change.index);
        break;
    }
  });
  QObject::connect(&list, &QListWidget::currentRowChanged, [&model](int row) {
    if (row != model.ItemIndex()) model.SetItemIndex(row);
  });
}

}  // namespace orovorirur::gui
