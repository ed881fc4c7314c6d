#pragma once
// The core's logical fonts on widgets: an edit field or a label given a logical font shows the same
// family at the same size as the drawing context draws it with on that screen.
#include <QFont>

#include "data/host/draw_context.h"

class QWidget;

// The Qt font that draws font at logPixelsY pixels per inch, as QtDrawContext realises it.
QFont QFontOfLogFont(const LOGFONTA& font, int logPixelsY);
// The same for the screen a widget is on (its logical resolution).
QFont QFontOfLogFont(const LOGFONTA& font, const QWidget* widget);
