#pragma once
// What the two hand-editing screens share (手差替 409 and 手動 410): the drawn surface whose
// presses, moves, releases and double-clicks reach the screen, with the image of a dragged piece
// painted over the picture while the mouse holds it (the picture itself does not change during a
// drag); the zoomable display font they draw with; the refresh of every open hand-editing screen
// after a change of the store; and the work of their close.
#include <functional>
#include <string>

#include <QFont>
#include <QImage>
#include <QRect>

#include "data/host/draw_context.h"
#include "platform/drawn_view.h"

class QComboBox;
class QMouseEvent;
class QScrollBar;
class QWidget;

class CManualCanvas : public DrawnView {
    Q_OBJECT
public:
    explicit CManualCanvas(QWidget* parent);

    std::function<void(IDrawContext& dc)> onDraw;
    std::function<void(QMouseEvent* event)> onPress;
    std::function<void(QMouseEvent* event)> onMove;
    std::function<void(QMouseEvent* event)> onRelease;
    std::function<void(QMouseEvent* event)> onDoubleClick;

    // The dragged piece's image at its place and the marker of the cell under it, painted over the
    // picture; an empty image paints nothing.
    void SetDragImage(const QImage& image, const QRect& where, const QRect& marker);
    // The image moved to where, the marker on another cell (an empty one: none).
    void MoveDragImage(const QRect& where, const QRect& marker) { SetDragImage(dragImage_, where, marker); }
    void ClearDragImage();
    bool DragImageShown() const { return !dragImage_.isNull(); }
    const QRect& DragImageRect() const { return dragRect_; }
    const QRect& DragMarker() const { return marker_; }

protected:
    void OnDraw(IDrawContext& dc) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage dragImage_;
    QRect dragRect_;
    QRect marker_;
};

// A hand-editing screen draws the store again (its lists, counts and grid) after a change.
class IManualScreen {
public:
    virtual ~IManualScreen() = default;
    virtual void RefreshFromStore() = 0;
};

// Every open hand-editing screen drawn again from the store.
void RefreshManualScreens();
// Whether another screen of the code than the frame of this view is open.
bool OtherScreenOpen(int screen, const QWidget* view);

// The display font of the hand-editing screens (g_changedFontName at g_changedFontSize) as
// g_displayFont, with the layout unit measured from it; and the configured one back.
void UseManualDisplayFont(QWidget* window);
void RestoreDisplayFont();

// The close of a screen that changes placements: the working timetable written when the store
// changed, "TEMP9999が書き込めませんでした。" when that failed. True when nothing is left unwritten.
bool WriteWorkTimetableOnClose();

// Shift-JIS text as the window shows it.
QString SjisText(const std::string& sjis);
// The piece's three lines of the labels: its class text, subject name and teacher name, 8 bytes
// each (Shift-JIS, lines split by CR LF); "" for no piece.
std::string PieceLabelText(int piece);

// The combo box of classes (SHEET_CLASSES) or teachers (SHEET_TEACHERS): every name in table order
// (9 bytes), each item's data its row; none chosen.
void FillEntityCombo(QComboBox& combo, int kind);
// A scroll bar's range 0..maximum (0 when negative), page, position and place, without telling.
void PlaceScrollBar(QScrollBar& bar, int maximum, int page, int position, const QRect& where);
// The font of the screens' controls: the height of a line of the display font.
QFont ControlFont();
