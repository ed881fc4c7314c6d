#pragma once
// What the two hand-editing screens share (手差替 409 and 手動 410): the drawn surface whose
// presses, moves, releases and double-clicks reach the screen, with the image of a dragged piece
// painted over the picture while the mouse holds it (the picture itself does not change during a
// drag); the zoomable display font they draw with; the refresh of every open hand-editing screen
// after a change of the store; and the work of their close.
#include <functional>
#include <memory>
#include <string>

#include <QFont>
#include <QImage>
#include <QRect>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "platform/drawn_view.h"

class QComboBox;
class QMouseEvent;
class QScrollBar;
class CommandTable;
class QWidget;

class CManualCanvas : public DrawnView {
    Q_OBJECT
public:
    explicit CManualCanvas(QWidget* parent);
    ~CManualCanvas() override;

    std::function<void(IDrawContext& dc)> onDraw;
    std::function<void(QMouseEvent* event)> onPress;
    std::function<void(QMouseEvent* event)> onMove;
    std::function<void(QMouseEvent* event)> onRelease;
    // A double click of a screen that has a double-click action, told when its button comes up
    // in the place (the cell, the slot) of its press; a second press that moves past the drag
    // distance before it comes up, or whose button comes up in another place (the moves bunched
    // into the release on a busy machine), is a drag, pressed (onPress) where it went down and
    // released where it came up. Without a double-click action the second press of a double click
    // goes to onPress as any press does.
    std::function<void(QMouseEvent* event)> onDoubleClick;
    // Whether two points of the canvas lie in one place that a double click acts on; without it,
    // points within the drag distance do.
    std::function<bool(QPoint a, QPoint b)> samePlace;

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
    // The kept second press given to onPress: the drag it begins.
    void PressAsDrag();
    // The second press of a double click, kept until the hand tells a double click from a drag.
    std::unique_ptr<QMouseEvent> secondPress_;
    QImage dragImage_;
    QRect dragRect_;
    QRect marker_;
};

// A hand-editing screen draws the store again (its lists, counts and grid) after a change, and
// places its controls again after the display font changed size.
class IManualScreen {
public:
    virtual ~IManualScreen() = default;
    virtual void RefreshFromStore() = 0;
    virtual void LayOutAgain() = 0;
};

// Every open hand-editing screen drawn again from the store.
void RefreshManualScreens();
// Every open hand-editing screen laid out again in the display font now set (拡大, 縮小, フォント変更).
void LayOutManualScreens();
// Whether another screen of the code than the frame of this view is open.
bool OtherScreenOpen(int screen, const QWidget* view);

// The configured display font back (the last hand-editing screen closes).
void RestoreDisplayFont();

// Commands of the hand-editing screens' toolbars (238, 242) on the sheet's layout.
inline constexpr int CMD_MANUAL_LINE_STYLES = 1018;   // 罫線変更
inline constexpr int CMD_MANUAL_DISPLAY_MODE = 432;   // 表示変更
inline constexpr int CMD_MANUAL_FONT = 32908;         // フォント変更
inline constexpr int CMD_MANUAL_ZOOM_IN = 32977;      // 拡大
inline constexpr int CMD_MANUAL_ZOOM_OUT = 32978;     // 縮小

// What the display commands work on: the layout in use, the screen's own layout file that keeps
// its line styles, the modes of the line-style and display-mode dialogs, and the redraw of every
// hand-editing screen afterwards.
struct ManualSheetCommandTarget {
    DisplayLayoutRec* layout = nullptr;
    std::string layoutFile;
    int lineStyleMode = 0;
    int headingMode = 0;
    int excludedItem = 0;
};
// Runs one of the display commands; false for another command.
bool RunManualSheetCommand(QWidget* owner, int id, const ManualSheetCommandTarget& target);
// Puts the display commands in a screen's table, on the target the screen gives when one is sent.
void AddManualSheetCommands(CommandTable& commands, QWidget* owner, const std::function<ManualSheetCommandTarget()>& target);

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
