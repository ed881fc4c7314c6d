// The month-calendar popup over the school year: the grid of a month (a leap February included),
// the selected cell, the arrow buttons that stop at April and March, picking a day with a
// double-click, and dismissing it by a click outside, Escape or the loss of the focus.
#include "ui/month_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/periods/school_calendar.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreyDay = RGB(225, 225, 225);

using Call = RecordingDrawContext::Call;

class MonthCalendarTest : public ::testing::Test {
protected:
    void SetSchoolYear(int year) {
        g_settings.g_schoolYear = year;
        SetSchoolYearCalendar(year);
    }
    void Open(CCalendarPopupDlg& popup) {
        popup.OnInitDialog();
        QApplication::processEvents();
    }
    // A mouse event at a client point of the popup.
    static void Mouse(CCalendarPopupDlg& popup, QEvent::Type type, QPoint client) {
        const QPointF local(client.x() + CCalendarPopupDlg::FrameWidth(), client.y() + CCalendarPopupDlg::FrameWidth());
        QMouseEvent event(type, local, popup.mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&popup, &event);
    }
    static QPoint Centre(const DrawRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static QPoint CentreOfDay(CCalendarPopupDlg& popup, int d) {
        const int position = DayOfWeekInSchoolYear(popup.month, 1) + d - 1;
        return Centre(popup.CellRect(position / 7, position % 7));
    }
    static QPoint PreviousButton(const CCalendarPopupDlg& popup) {
        return {popup.previousButton.left + 3, popup.previousButton.top + 3};
    }
    static QPoint NextButton(const CCalendarPopupDlg& popup) {
        return {popup.nextButton.left + 3, popup.nextButton.top + 3};
    }
    // The days drawn, by colour: the text of each "text" call at a day's place.
    static std::vector<std::string> Texts(const RecordingDrawContext& dc, COLORREF color) {
        std::vector<std::string> out;
        for (const Call& c : dc.calls)
            if (c.op == "text" && c.color == color) out.push_back(c.text);
        return out;
    }
    static bool Filled(const RecordingDrawContext& dc, const DrawRect& r, COLORREF color) {
        for (const Call& c : dc.calls)
            if (c.op == "fill" && c.rect == r && c.color == color) return true;
        return false;
    }

    ScriptedMessages messages;
};

TEST_F(MonthCalendarTest, OpensOnTheCellOfItsDayAtItsPlace) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(120, 80, 4, 1);
    EXPECT_EQ(popup.year, 2024);
    EXPECT_EQ(popup.request, 3);
    Open(popup);
    // 1 April 2024 is a Monday: the second cell of the first row.
    EXPECT_EQ(popup.selectedWeekRow, 0);
    EXPECT_EQ(popup.selectedWeekday, 1);
    const int c = popup.charWidth, l = popup.lineHeight;
    EXPECT_GT(c, 0);
    EXPECT_GT(l, 0);
    EXPECT_EQ(popup.width(), 25 * c - c / 2);
    EXPECT_EQ(popup.height(), 10 * l);
    EXPECT_EQ(popup.pos(), QPoint(120, 80));
    EXPECT_EQ(popup.font.lfHeight, -12);
    EXPECT_EQ(FaceName(popup.font), Sjis("ＭＳ Ｐゴシック"));
    EXPECT_EQ(popup.previousButton.left, 2);
    EXPECT_EQ(popup.previousButton.width, 2 * c + c / 2);
    EXPECT_EQ(popup.nextButton.left, 21 * c);
    EXPECT_EQ(popup.nextButton.height, l);
    // January to March open in the following calendar year.
    CCalendarPopupDlg january(0, 0, 1, 15);
    EXPECT_EQ(january.year, 2025);
}

TEST_F(MonthCalendarTest, AprilGridWithNeighbourDaysInGrey) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(0, 0, 4, 1);
    Open(popup);
    RecordingDrawContext dc;
    popup.Paint(dc);
    // Title, weekday names (Sunday in red), days.
    std::vector<std::string> black = Texts(dc, kBlack);
    ASSERT_GE(black.size(), 7u);
    EXPECT_EQ(black[0], "2024" + Sjis("年") + " 4" + Sjis("月"));
    EXPECT_EQ(black[1], Sjis("月"));
    EXPECT_EQ(black[6], Sjis("土"));
    const std::vector<std::string> red = Texts(dc, kRed);
    ASSERT_EQ(red.size(), 1u + 4u);   // "日" and the Sundays 7, 14, 21, 28
    EXPECT_EQ(red[0], Sjis("日"));
    EXPECT_EQ(red[1], " 7");
    EXPECT_EQ(Texts(dc, kBlue).size(), 30u - 4u - 1u);
    // 31 March before the Monday 1 April; 1 to 4 May after Tuesday 30 April.
    EXPECT_EQ(Texts(dc, kGreyDay), (std::vector<std::string>{"31", " 1", " 2", " 3", " 4"}));
    // The selected day white on a black cell.
    EXPECT_EQ(Texts(dc, kWhite), (std::vector<std::string>{" 1"}));
    EXPECT_TRUE(Filled(dc, popup.CellRect(0, 1), kBlack));
    // Only the next arrow: black fills right of the title, none in the previous button's box.
    bool nextArrow = false, previousArrow = false;
    const int c = popup.charWidth, l = popup.lineHeight;
    for (const Call& call : dc.calls) {
        if (call.op != "fill" || call.color != kBlack || call.rect.top > l + 2) continue;
        if (call.rect.left >= 21 * c) nextArrow = true;
        if (call.rect.right <= 2 * c + c / 2 + 2) previousArrow = true;
    }
    EXPECT_TRUE(nextArrow);
    EXPECT_FALSE(previousArrow);
    // The picture on the screen: the selected cell is black where its text does not reach.
    const DrawRect cell = popup.CellRect(0, 1);
    const int f = CCalendarPopupDlg::FrameWidth();
    EXPECT_EQ(popup.Picture().pixel(cell.right - 2 + f, cell.top + 1 + f) & 0xFFFFFF, 0u);
}

// With the fonts the program ships, two-digit days must not run together ("1213141516"): in the
// popup's picture, no day's ink comes within two pixels of the edge it shares with its neighbour.
TEST_F(MonthCalendarTest, EveryDayStandsApartFromItsNeighbours) {
    SetSchoolYear(2023);
    CCalendarPopupDlg popup(0, 0, 2, 29);
    Open(popup);
    const QImage& picture = popup.Picture();
    const int f = CCalendarPopupDlg::FrameWidth();
    const QRgb background = picture.pixel(f + 1, picture.height() - f - 2);
    const auto ink = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (picture.pixel(x + f, y + f) != background) return true;
        return false;
    };
    // February 2024 starts on a Thursday: week rows 1 to 3 hold the 4th to the 24th, all in blue
    // and red on the background.
    for (int row = 1; row <= 3; ++row) {
        for (int k = 0; k < 7; ++k) {
            const DrawRect cell = popup.CellRect(row, k);
            bool drawn = false;
            for (int x = cell.left; x < cell.right; ++x) drawn = drawn || ink(x, cell.top, cell.bottom);
            EXPECT_TRUE(drawn) << "row " << row << " weekday " << k;
            if (k == 6) continue;
            for (int x = cell.right - 2; x < cell.right + 2; ++x)
                EXPECT_FALSE(ink(x, cell.top, cell.bottom)) << "row " << row << ", between weekdays " << k << " and "
                                                            << k + 1 << ", x " << x;
        }
    }
}

TEST_F(MonthCalendarTest, NextMonthKeepsTheCellAndShowsThe18thWhenItHoldsNoDay) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(0, 0, 4, 1);
    Open(popup);
    Mouse(popup, QEvent::MouseButtonPress, NextButton(popup));
    EXPECT_EQ(popup.month, 5);
    EXPECT_EQ(popup.request, 2);
    // May 2024 starts on a Wednesday: the Monday cell of the first row holds no day.
    EXPECT_EQ(popup.day, 1);
    EXPECT_EQ(popup.selectedWeekRow, 0);
    EXPECT_EQ(popup.selectedWeekday, 1);
    RecordingDrawContext dc;
    popup.Paint(dc);
    EXPECT_EQ(Texts(dc, kWhite), (std::vector<std::string>{"18"}));
    EXPECT_TRUE(Filled(dc, popup.CellRect(2, 6), kBlack));   // 18 May 2024, a Saturday
    // A plain repaint does not move the month again.
    popup.repaint();
    QApplication::processEvents();
    EXPECT_EQ(popup.month, 5);
    // A click on a day selects it; a grey day of the previous month goes back a month.
    Mouse(popup, QEvent::MouseButtonPress, CentreOfDay(popup, 9));
    EXPECT_EQ(popup.day, 9);
    EXPECT_EQ(popup.request, 3);
    Mouse(popup, QEvent::MouseButtonPress, Centre(popup.CellRect(0, 0)));
    EXPECT_EQ(popup.month, 4);
    EXPECT_EQ(popup.day, 9);
}

TEST_F(MonthCalendarTest, ArrowsStopAtAprilAndMarch) {
    SetSchoolYear(2024);
    CCalendarPopupDlg april(0, 0, 4, 10);
    Open(april);
    EXPECT_EQ(april.HitTest(PreviousButton(april).x(), PreviousButton(april).y()), 0);
    EXPECT_EQ(april.HitTest(Centre(april.CellRect(0, 0)).x(), Centre(april.CellRect(0, 0)).y()), 0);
    Mouse(april, QEvent::MouseButtonPress, PreviousButton(april));
    EXPECT_EQ(april.month, 4);
    EXPECT_EQ(april.year, 2024);
    april.reject();

    CCalendarPopupDlg march(0, 0, 3, 10);
    Open(march);
    EXPECT_EQ(march.year, 2025);
    Mouse(march, QEvent::MouseButtonPress, NextButton(march));
    EXPECT_EQ(march.month, 3);
    // 31 March 2025 is a Monday; the grey days after it lead nowhere either.
    EXPECT_EQ(march.HitTest(Centre(march.CellRect(5, 3)).x(), Centre(march.CellRect(5, 3)).y()), 0);
    RecordingDrawContext dc;
    march.Paint(dc);
    bool nextArrow = false;
    for (const Call& call : dc.calls)
        if (call.op == "fill" && call.color == kBlack && call.rect.top <= march.lineHeight + 2 &&
            call.rect.left >= 21 * march.charWidth)
            nextArrow = true;
    EXPECT_FALSE(nextArrow);
    Mouse(march, QEvent::MouseButtonPress, PreviousButton(march));
    EXPECT_EQ(march.month, 2);
    EXPECT_EQ(march.year, 2025);
    // Back over the turn of the year.
    for (int k = 0; k < 2; ++k) Mouse(march, QEvent::MouseButtonPress, PreviousButton(march));
    EXPECT_EQ(march.month, 12);
    EXPECT_EQ(march.year, 2024);
    march.reject();
}

TEST_F(MonthCalendarTest, LeapFebruaryShowsThe29thAndMarchMovesOn) {
    SetSchoolYear(2023);   // February 2024 has 29 days
    ASSERT_EQ(g_schoolYearState.g_monthStartDay[std::size_t(SchoolYearMonthIndex(3))], 335);
    CCalendarPopupDlg popup(0, 0, 2, 10);
    Open(popup);
    EXPECT_EQ(popup.year, 2024);
    RecordingDrawContext dc;
    popup.Paint(dc);
    std::vector<std::string> days = Texts(dc, kBlue);
    for (const std::string& d : Texts(dc, kRed)) days.push_back(d);
    for (const std::string& d : Texts(dc, kWhite)) days.push_back(d);
    EXPECT_EQ(days.size(), 29u + 1u) << "29 days and the Sunday name";
    EXPECT_NE(std::find(days.begin(), days.end(), "29"), days.end());
    // Thursday 29 February, then Friday 1 and Saturday 2 March in grey.
    std::vector<std::string> grey = Texts(dc, kGreyDay);
    ASSERT_GE(grey.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(grey.end() - 2, grey.end()), (std::vector<std::string>{" 1", " 2"}));
    // The 29th can be picked.
    Mouse(popup, QEvent::MouseButtonPress, CentreOfDay(popup, 29));
    EXPECT_EQ(popup.selectedWeekRow, 4);
    EXPECT_EQ(popup.selectedWeekday, 4);
    Mouse(popup, QEvent::MouseButtonDblClick, CentreOfDay(popup, 29));
    EXPECT_EQ(popup.result(), IDOK);
    EXPECT_EQ(popup.day, 29);
    EXPECT_EQ(popup.month, 2);
    // March of that school year starts on a Friday.
    CCalendarPopupDlg march(0, 0, 3, 1);
    Open(march);
    EXPECT_EQ(march.selectedWeekday, 5);
    march.reject();
}

TEST_F(MonthCalendarTest, OrdinaryFebruaryHas28Days) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(0, 0, 2, 10);
    Open(popup);
    RecordingDrawContext dc;
    popup.Paint(dc);
    for (COLORREF colour : {kBlue, kRed, kWhite}) {
        const std::vector<std::string> days = Texts(dc, colour);
        EXPECT_EQ(std::find(days.begin(), days.end(), "29"), days.end());
    }
    // Friday 28 February 2025, then 1 March alone in grey.
    const std::vector<std::string> grey = Texts(dc, kGreyDay);
    ASSERT_FALSE(grey.empty());
    EXPECT_EQ(grey.back(), " 1");
    const QPoint friday = Centre(popup.CellRect(4, 5));
    EXPECT_EQ(popup.HitTest(friday.x(), friday.y()), 3);
    EXPECT_EQ(popup.day, 28);
    const QPoint saturday = Centre(popup.CellRect(4, 6));
    EXPECT_EQ(popup.HitTest(saturday.x(), saturday.y()), 2) << "1 March in grey leads to March";
    const QPoint sixthRow = Centre(popup.CellRect(5, 0));
    EXPECT_EQ(popup.HitTest(sixthRow.x(), sixthRow.y()), 0);
    popup.reject();
}

TEST_F(MonthCalendarTest, CellsAreHitOnlyStrictlyInside) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(0, 0, 4, 1);
    Open(popup);
    const DrawRect cell = popup.CellRect(1, 3);   // 10 April
    EXPECT_EQ(popup.HitTest(cell.left, cell.top + 3), 0);
    EXPECT_EQ(popup.HitTest(cell.left + 3, cell.top), 0);
    EXPECT_EQ(popup.HitTest(cell.left + 1, cell.top + 1), 3);
    EXPECT_EQ(popup.day, 10);
    EXPECT_EQ(popup.HitTest(cell.right - 1, cell.bottom - 1), 3);
    EXPECT_EQ(popup.HitTest(cell.right, cell.top + 3), 0);
    popup.reject();
}

TEST_F(MonthCalendarTest, DoubleClickOnADayPicksIt) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(40, 40, 6, 3);
    QTimer::singleShot(0, &popup, [&popup] {
        Mouse(popup, QEvent::MouseButtonPress, CentreOfDay(popup, 12));
        Mouse(popup, QEvent::MouseButtonDblClick, CentreOfDay(popup, 12));
    });
    EXPECT_EQ(popup.DoModal(), IDOK);
    EXPECT_EQ(popup.picked, 1);
    EXPECT_EQ(popup.day, 12);
    EXPECT_EQ(popup.month, 6);
    EXPECT_EQ(popup.year, 2024);
    EXPECT_NE(QWidget::mouseGrabber(), &popup);
    // A double-click on an arrow button picks nothing.
    CCalendarPopupDlg other(40, 40, 6, 3);
    Open(other);
    Mouse(other, QEvent::MouseButtonDblClick, NextButton(other));
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(other.picked, 0);
    other.reject();
}

TEST_F(MonthCalendarTest, ClickOutsideWithoutAChosenDayRestoresTheOpeningDateAndYear) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(40, 40, 12, 20);
    QTimer::singleShot(0, &popup, [&popup] {
        Mouse(popup, QEvent::MouseButtonPress, NextButton(popup));
        ASSERT_EQ(popup.month, 1);
        ASSERT_EQ(popup.year, 2025);
        Mouse(popup, QEvent::MouseButtonPress, QPoint(popup.width() + 30, 10));
    });
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
    EXPECT_EQ(popup.month, 12);
    EXPECT_EQ(popup.day, 20);
    EXPECT_EQ(popup.year, 2024) << "the year goes back with the month";
    EXPECT_EQ(popup.picked, 0);
}

// A day clicked (and shown highlighted) is what the popup answers when a click outside ends it,
// such as the click on the dialog's 決定 that the popup's capture receives.
TEST_F(MonthCalendarTest, ClickOutsideAfterChoosingADayKeepsTheHighlightedDayNotTheOpeningDate) {
    SetSchoolYear(2024);
    struct Case {
        const char* name;
        int forwardAfterChoice;  // months moved on after the day was clicked
        int month, day, year;
    };
    const Case cases[] = {
        {"the day clicked", 0, 1, 5, 2025},
        // 5 January is a Sunday: the same cell of February holds the 2nd.
        {"the day of the cell in the month moved to", 1, 2, 2, 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendarPopupDlg popup(40, 40, 12, 20);
        QTimer::singleShot(0, &popup, [&popup, &c] {
            Mouse(popup, QEvent::MouseButtonPress, NextButton(popup));
            Mouse(popup, QEvent::MouseButtonPress, CentreOfDay(popup, 5));
            for (int i = 0; i < c.forwardAfterChoice; ++i) Mouse(popup, QEvent::MouseButtonPress, NextButton(popup));
            Mouse(popup, QEvent::MouseButtonPress, QPoint(popup.width() + 30, 10));
        });
        EXPECT_EQ(popup.DoModal(), IDOK);
        EXPECT_EQ(popup.month, c.month);
        EXPECT_EQ(popup.day, c.day);
        EXPECT_EQ(popup.year, c.year);
        EXPECT_EQ(popup.HighlightedDay(), c.day);
    }
}

// Enter does nothing; Escape closes the popup with the date it opened on, a day clicked and a month
// moved to taken back.
TEST_F(MonthCalendarTest, EnterDoesNothingAndEscapeClosesWithoutAChange) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(0, 0, 12, 7);
    QTimer::singleShot(0, &popup, [&popup] {
        Mouse(popup, QEvent::MouseButtonPress, NextButton(popup));
        Mouse(popup, QEvent::MouseButtonPress, CentreOfDay(popup, 20));
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&popup, &press);
        }
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.month, 1);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&popup, &escape);
    });
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
    EXPECT_EQ(popup.escaped, 1);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.month, 12);
    EXPECT_EQ(popup.day, 7);
    EXPECT_EQ(popup.year, 2024);
    EXPECT_NE(QWidget::mouseGrabber(), &popup);
}

TEST_F(MonthCalendarTest, LosingTheFocusEndsWithTheOpeningDate) {
    SetSchoolYear(2024);
    CCalendarPopupDlg popup(0, 0, 9, 2);
    Open(popup);
    popup.activateWindow();
    QApplication::processEvents();
    if (!popup.isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
    Mouse(popup, QEvent::MouseButtonPress, NextButton(popup));
    ASSERT_EQ(popup.month, 10);
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), IDOK);
    EXPECT_EQ(popup.month, 9);
    EXPECT_EQ(popup.day, 2);
}
}  // namespace
