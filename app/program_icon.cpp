/*
 * Paints the same picture, a timetable sheet on a rounded tile, at seven pixel sizes and gathers
 * the results in one icon. Each size is drawn afresh from proportions of its edge instead of being
 * scaled from a larger one, so that thin parts can be held at one pixel. The icon is built on the
 * first call and later calls return the same one. That first call needs a running QGuiApplication,
 * because pixmaps cannot be made before it.
 */
#include "app/program_icon.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The sheet's days across and periods down, and the cells that hold a lesson.
constexpr int kDays = 4;
constexpr int kPeriods = 4;
// Indexed by period first, then day, so each inner brace is one row of the sheet.
constexpr bool kFilled[kPeriods][kDays] = {
    {true, false, true, true}, {false, true, true, false}, {true, true, false, true}, {false, true, false, false}};

QPixmap Draw(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, size >= 32);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(31, 78, 156));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.16, s * 0.16);

    // The sheet: a header row and a period column one cell wide, then the grid.
    const qreal margin = s * 0.14;
    const qreal cell = (s - 2 * margin) / (kDays + 1);
    const QRectF sheet(margin, margin, cell * (kDays + 1), cell * (kPeriods + 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setBrush(QColor(200, 215, 240));
    p.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), cell));
    p.drawRect(QRectF(sheet.left(), sheet.top(), cell, sheet.height()));
    p.setBrush(QColor(240, 150, 40));
    // At size 16 a cell is 2.304 wide and 18 percent of it would be 0.41, so the gap is held at 1.
    const qreal inset = std::max<qreal>(1, cell * 0.18);
    for (int r = 0; r < kPeriods; ++r)
        for (int d = 0; d < kDays; ++d)
            if (kFilled[r][d])
                p.drawRect(QRectF(sheet.left() + (d + 1) * cell + inset, sheet.top() + (r + 1) * cell + inset,
                                  cell - 2 * inset, cell - 2 * inset));
    // Drawn after the fills so that the lines lie over their edges; the width passes 1 only above
    // size 64 and reaches 4 at 256.
    p.setPen(QPen(QColor(31, 78, 156), std::max<qreal>(1, s / 64)));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= kDays; ++i)
        p.drawLine(QPointF(sheet.left() + i * cell, sheet.top()), QPointF(sheet.left() + i * cell, sheet.bottom()));
    for (int i = 1; i <= kPeriods; ++i)
        p.drawLine(QPointF(sheet.left(), sheet.top() + i * cell), QPointF(sheet.right(), sheet.top() + i * cell));
    p.drawRect(sheet);
    return pixmap;
}
}  // namespace

QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : kSizes) drawn.addPixmap(Draw(size));
        return drawn;
    }();
    return icon;
}
