#pragma once
// Bindings between model controls and Qt widgets: each widget follows its model through the
// model's Changed signal and hands user input back to the model. The model must outlive the
// widget; a widget that is gone is simply no longer updated.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include "qt/DropDownComboBox.h"
#include "ui/Controls.h"
#include "ui/ListBox.h"

namespace orovorirur::gui {

// Runs `update` on `object` now and whenever `changed` fires, while `object` exists.
template <typename QtObject, typename Update>
void Follow(Signal<>& changed, QtObject& object, Update update) {
  QPointer<QtObject> guard(&object);
  auto apply = [guard, update = std::move(update)] {
    if (guard) update(*guard);
  };
  apply();
  changed.Connect(std::move(apply));
}

// Enabled and visible.
void MirrorControl(QWidget& widget, Control& model);
// Caption, enabled (unless `followEnabled` is false), shown or hidden.
void MirrorWindow(QWidget& window, Window& model, bool followEnabled = true);
// Text, shortcut, hint as tool tip, enabled, visible; triggering runs the model action. `text`,
// when given, is shown instead of the caption (the caption with its mnemonic marked).
void MirrorAction(QAction& action, Action& model, const QString& text = {});
// The same for a push button standing for an action.
void MirrorButton(QAbstractButton& button, Action& model);
void MirrorCheckBox(QCheckBox& box, CheckBox& model);
void MirrorComboBox(DropDownComboBox& combo, ComboBox& model);
void MirrorTextField(QLineEdit& field, TextField& model);
void MirrorText(QLabel& label, TextField& model);
// Lines added one by one, cleared, selected; the user's selection goes back to the model.
// `followNewest`: each added line is scrolled into view (the log).
void MirrorListBox(QListWidget& list, ListBox& model, bool followNewest = false);

}  // namespace orovorirur::gui
