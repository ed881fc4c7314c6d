#pragma once
// The scroll bar of a drawn table. The table owns the position: a click on an arrow or the trough
// or a drag of the thumb only tells the table what the user asked for (a scroll code); the bar
// moves when the table sets the new position. A thumb being dragged follows the mouse meanwhile.
// With the keyboard focus the bar reports the keys as a scroll-bar control does: the arrow keys a
// line, Page Up and Page Down a page, Home and End the top and the bottom; the mouse wheel over it
// reports lines as its arrows do (platform/scroll_wheel.h).
#include <functional>

#include <QScrollBar>

// Scroll codes, with the values they have always had.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

class TableScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TableScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The range the position may take; a position outside it is brought inside.
    void SetScrollRange(int minimum, int maximum);
    void GetScrollRange(int* minimum, int* maximum) const;
    // Sets the position (kept inside the range); returns the one before.
    int SetScrollPos(int position);
    int GetScrollPos() const { return value(); }

    // Called with the scroll code and, for the thumb codes, the thumb's position; for the other
    // codes the position is the current one.
    std::function<void(int code, int position)> onScroll;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnAction(int action);
    void Report(int code, int position);
};
