#pragma once
// Control ids of the items of a dialog or a form: the screens find their items by the numbers the
// dialog templates gave them, and controls report their own number to their owner.
class QWidget;

// Gives a widget its control id.
void SetDlgCtrlID(QWidget* item, int id);
// The widget's control id; 0 when it has none.
int GetDlgCtrlID(const QWidget* item);
// The first widget inside dialog (at any depth) with the control id; nullptr when there is none.
QWidget* GetDlgItem(QWidget* dialog, int id);
