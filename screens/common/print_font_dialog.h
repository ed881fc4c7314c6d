#pragma once
// The print font of a format dialog chosen in the system's font dialog: the font shown as the
// format holds it (screen units) and taken back in the same units, with the Shift-JIS character
// set and its face name in Shift-JIS.
#include "data/host/draw_context.h"

class QWidget;

// False when the dialog was cancelled (the font unchanged).
bool ChoosePrintFont(QWidget* owner, int dialogId, LOGFONTA& font);
