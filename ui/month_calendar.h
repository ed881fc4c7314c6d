#pragma once
// The month-calendar popup of the date fields: one month of the school year as a grid of weeks
// (Sunday first), two arrow buttons that move a month back or forth but never outside April to
// March of the school year, and a day picked with a double-click. A click outside the popup
// dismisses it: with the day shown highlighted once the user has clicked a day (a choice the user
// saw is never dropped), else with the date it opened on. Escape dismisses it with the date it
// opened on, and says so (escaped), so that the caller's field keeps what it held. The caller reads year, month and day
// afterwards, whatever the result.
#include <QDialog>

#include "data/host/draw_context.h"
#include "ui/band_list.h"

class QMouseEvent;

class CCalendarPopupDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 221;

    // x, y: the screen position of the popup's top-left corner; month and day: the date it opens on
    // (the caller corrects them into the school year first).
    CCalendarPopupDlg(int x, int y, int month, int day, QWidget* parent = nullptr);
    ~CCalendarPopupDlg() override;

    // Initialises and shows the popup until a day is picked (IDOK) or it is dismissed: IDCANCEL by a
    // click outside, IDOK when it loses the focus.
    int DoModal();
    // Makes the font, selects the opening day's cell, places, sizes and shows the popup, lays out
    // the arrow buttons and captures the mouse.
    void OnInitDialog();

    // What a click at a client point asks for: 0 nothing, 1 the previous month, 2 the next month,
    // 3 the month again with the day under the point selected (the selection and the day are taken).
    int HitTest(int x, int y);
    // Buttons, arrows, title, weekday names and days of the month shown, in client coordinates.
    void Paint(IDrawContext& dc);
    // The cell of a week row and a weekday, in client coordinates (right and bottom excluded).
    DrawRect CellRect(int weekRow, int weekday) const;
    // The client area's offset inside the popup's window (the width of its frame).
    static int FrameWidth();
    // The day drawn highlighted in the month shown: the day of the selected cell, or the 18th when
    // no day of the month lies in it.
    int HighlightedDay() const;
    // The popup's picture as drawn.
    const QImage& Picture() const;
    // Closing the window is a dismissal: the opening date and IDCANCEL.
    void reject() override;

    int year = 0;
    int month = 4;
    int day = 1;
    int posY = 0;
    int posX = 0;
    LOGFONTA font;
    int charWidth = 6;
    int lineHeight = 12;
    int request = 3;
    int selectedWeekRow = 0;
    int selectedWeekday = 0;
    CFontLabelBox previousButton;
    CFontLabelBox nextButton;
    int picked = 0;
    // 1 once a click chose a day of the month: a dismissal then takes the highlighted day.
    int chosen = 0;
    // 1 when Escape dismissed the popup: the caller keeps the date its field held, blank or not.
    int escaped = 0;
    int openingDay = 1;
    int openingMonth = 4;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Escape dismisses the popup without a change (the opening date, IDCANCEL); no other key,
    // Enter included, does anything.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class View;
    bool OutsideWindow(const QMouseEvent* event) const;
    bool AtFirstMonth() const;
    bool AtLastMonth() const;
    // Moves the month shown as a click asked (1 back, 2 forth) and draws the popup again.
    void CarryOutRequest();
    void DrawMonth(IDrawContext& dc, int arrows);
    void DrawArrows(IDrawContext& dc, int arrows);
    // Back to the opening date unless a day was picked or chosen (a chosen day ends it with IDOK);
    // the capture goes and the popup ends.
    void Dismiss(int result);
    void End(int result);

    View* view_ = nullptr;
    bool active_ = false;
    bool ended_ = false;
};
