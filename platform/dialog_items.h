#pragma once
// Control ids of the items of a dialog or a form: the screens find their items by the numbers the
// dialog templates gave them, and controls report their own number to their owner. A dialog gives
// itself its dialog id the same way. The functions below work on the items by id, as the user
// would: they are how a dialog responder (platform/modal_dialog.h) fills and ends a dialog.
class QString;
class QWidget;

// Gives a widget its control id.
void SetDlgCtrlID(QWidget* item, int id);
// The widget's control id; 0 when it has none.
int GetDlgCtrlID(const QWidget* item);
// The first widget inside dialog (at any depth) with the control id; nullptr when there is none.
QWidget* GetDlgItem(QWidget* dialog, int id);

// The text of an edit (line or multi-line), a combo box (an editable one takes any text, another
// picks the entry with the text), a spin box (the number), a label or a button. False when there is
// no such item, it cannot take the text or it is disabled.
bool SetDlgItemText(QWidget* dialog, int id, const QString& text);
// The text of such an item ("" when there is none).
QString GetDlgItemText(QWidget* dialog, int id);
// Ticks or clears a check box or radio button; false when there is none or it is disabled.
bool CheckDlgButton(QWidget* dialog, int id, bool checked);
bool IsDlgButtonChecked(QWidget* dialog, int id);
// Clicks a button (its clicked signal runs, as a press of it does); false when there is none or it
// is disabled or hidden.
bool ClickDlgButton(QWidget* dialog, int id);
