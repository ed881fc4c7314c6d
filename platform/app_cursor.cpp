/*
 * Paints the arrow pointer in code, shares one cursor among the widgets that ask for it, and swaps
 * it for the wait pointer during the lifetime of an AppWaitCursor.
 */
#include "platform/app_cursor.h"

#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPrintDialog>

namespace {
constexpr int kSize = 32;
// The arrow's outline from its tip, in pixels of the 32-pixel picture.
constexpr QPointF kArrow[] = {{1, 1}, {1, 22}, {6, 17}, {10, 26}, {13.5, 24.5}, {9.5, 16}, {16.5, 16}};

QPixmap DrawPointer() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF(std::begin(kArrow), std::end(kArrow)));
    arrow.closeSubpath();
    // A white rim keeps the arrow visible on dark cells, the black edge on white ones.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The 3-pixel white outline goes first; the 1-pixel black one drawn over its middle leaves
    // about a pixel of white outside.
    p.drawPath(arrow);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(31, 78, 156));
    p.drawPath(arrow);
    return pixmap;
}

bool IsPlatformDialog(QDialog& dialog) {
    return qobject_cast<QFileDialog*>(&dialog) || qobject_cast<QAbstractPrintDialog*>(&dialog) ||
           qobject_cast<QPageSetupDialog*>(&dialog) || qobject_cast<QFontDialog*>(&dialog) ||
           qobject_cast<QColorDialog*>(&dialog);
}
}  // namespace

// Built on the first call, which must come after the QApplication exists because it needs a
// QPixmap. The hot spot (1, 1) is the first point of kArrow; move both together.
const QCursor& AppCursor() {
    static const QCursor cursor(DrawPointer(), 1, 1);
    return cursor;
}

void AppSetCursor(QWidget& widget) { widget.setCursor(AppCursor()); }

void AppSetDialogCursor(QDialog& dialog) {
    if (!IsPlatformDialog(dialog)) AppSetCursor(dialog);
}

AppWaitCursor::AppWaitCursor(QWidget& widget) : widget_(widget) { widget_.setCursor(Qt::WaitCursor); }

// Sets the program's pointer, not whichever cursor the widget had before. The widget must outlive
// this object.
AppWaitCursor::~AppWaitCursor() { AppSetCursor(widget_); }
