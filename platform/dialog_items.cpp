/*
 * Tags widgets with numeric ids and lets callers read, fill and click them by those ids. The id is
 * kept on the widget as a Qt property, and the functions that take a dialog search its descendants
 * through GetDlgItem on each call, so no table has to be kept in step as widgets come and go.
 */
#include "platform/dialog_items.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {
// Setter and getter must use the same name; Qt stores it as a dynamic property.
constexpr char kCtrlIdProperty[] = "kelmorCtrlId";
}  // namespace

void SetDlgCtrlID(QWidget* item, int id) {
    if (item) item->setProperty(kCtrlIdProperty, id);
}

int GetDlgCtrlID(const QWidget* item) {
    if (!item) return 0;
    const QVariant id = item->property(kCtrlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

// Id 0 is refused because GetDlgCtrlID returns 0 for an untagged widget, and the search would stop
// at the first of those. The dialog itself is not among the candidates.
QWidget* GetDlgItem(QWidget* dialog, int id) {
    if (!dialog || id == 0) return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

bool SetDlgItemText(QWidget* dialog, int id, const QString& text) {
    QWidget* item = GetDlgItem(dialog, id);
    if (!item || !item->isEnabled()) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) {
        edit->setPlainText(text);
    } else if (auto* edit = qobject_cast<QTextEdit*>(item)) {
        edit->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            // A fixed list accepts only a text it already has; otherwise the selection stays as it
            // was.
            const int index = combo->findText(text);
            if (index < 0) return false;
            combo->setCurrentIndex(index);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(item)) {
        bool ok = false;
        const int value = text.toInt(&ok);
        // Checked beforehand because setValue would silently clamp: with a maximum of 6, "7" is
        // refused rather than entered as 6.
        if (!ok || value < spin->minimum() || value > spin->maximum()) return false;
        spin->setValue(value);
    } else if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(text);
    } else {
        return false;
    }
    return true;
}

// A missing item needs no test of its own, since qobject_cast of a null pointer is null and every
// branch falls through to the empty string. Disabled items can be read, though SetDlgItemText
// refuses them.
QString GetDlgItemText(QWidget* dialog, int id) {
    QWidget* item = GetDlgItem(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(item)) return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) return edit->toPlainText();
    if (auto* edit = qobject_cast<QTextEdit*>(item)) return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(item)) return combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(item)) return QString::number(spin->value());
    if (auto* label = qobject_cast<QLabel*>(item)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(item)) return button->text();
    return {};
}

bool CheckDlgButton(QWidget* dialog, int id, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
    if (!button || !button->isCheckable() || !button->isEnabled()) return false;
    // A click, as the user's, so that the dialog hears of it; a radio button already on is not
    // turned off by one.
    if (button->isChecked() != checked) button->click();
    // A click need not end in the wanted state: a partly ticked three-state box becomes fully
    // ticked. The state is then set directly, which emits toggled but not clicked.
    if (button->isChecked() != checked) button->setChecked(checked);
    return true;
}

bool IsDlgButtonChecked(QWidget* dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
    return button && button->isChecked();
}

bool ClickDlgButton(QWidget* dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
    // isHidden asks about the button itself, so a hidden parent alone does not refuse the click.
    if (!button || !button->isEnabled() || button->isHidden()) return false;
    // The connected slots run before click returns and may end the dialog, so the button is not
    // used afterwards.
    button->click();
    return true;
}
