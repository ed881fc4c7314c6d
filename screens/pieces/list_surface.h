#pragma once
// What the drawn piece screens and dialogs share: a list table on a drawn surface, its vertical
// scroll bar and the click that selects a row; and the push buttons of their dialogs.
#include "ui/layout.h"  // MakeDialogButton

class CListTable;
class CScreenCanvas;
class QDialog;
class QPushButton;
class QWidget;
class TableScrollBar;

// The scroll bar of the list (its reports scroll the list and redraw the surface); a click on the
// surface selects the row under it.
TableScrollBar* AttachListTable(QWidget* host, CScreenCanvas& canvas, CListTable& list, int scrollBarId);

