#include "platform/logical_font.h"

#include <cmath>

#include <QImage>
#include <QWidget>

#include "platform/qt_draw_context.h"

QFont QFontOfLogFont(const LOGFONTA& font, int logPixelsY) {
    // A one-pixel surface of that resolution realises the font exactly as a drawing would.
    QImage probe(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(logPixelsY / 0.0254));
    probe.setDotsPerMeterX(dotsPerMeter);
    probe.setDotsPerMeterY(dotsPerMeter);
    QtDrawContext dc(&probe);
    dc.SelectFont(font);
    return dc.RealizedQFont();
}

QFont QFontOfLogFont(const LOGFONTA& font, const QWidget* widget) {
    return QFontOfLogFont(font, widget ? widget->logicalDpiY() : 96);
}
