// The slot-attribute dialog on the demo junior-high school: clicks that step and clear, the pick
// mode, the layout and the drawing of the markers (the attributes themselves are tested with the
// models).
#include "ui/slot_attribute_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "data/master/classes.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "platform/drawn_view.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/slot_attribute_school.h"
#include "tests/support/test_support.h"
#include "ui/frame_fonts.h"

namespace {

// Clicks are aimed through the dialog's own geometry, so these tests follow the layout instead of
// fixed pixels; exact sizes are checked in the layout test alone.
class SlotAttributeDialogTest : public slot_test::SlotAttributeSchool {
protected:
    // Days and periods count from 1 but columns and rows from 0: day 4, period 5 lies in column 3,
    // row 4. The 2 pixels keep the point off the grid lines.
    DrawPoint CellPoint(const CSlotAttributeDlg& dialog, int day, int period) {
        const SlotGridGeometry g = dialog.Geometry();
        return {g.ColumnX(day - 1) + 2, g.RowY(period - 1) + 2};
    }
};

TEST_F(SlotAttributeDialogTest, ClicksStepAndClearThroughTheMouse) {
    CSlotAttributeDlg dialog;
    dialog.mode = SLOT_MODE_GRADE;
    dialog.entityIndex = 2;
    dialog.InitDialog();
    dialog.show();
    // Sending the events to the canvas tests the way from the widget to the dialog too, which a
    // direct call to OnMouseDown leaves out.
    DrawnView* canvas = dialog.findChild<DrawnView*>();
    ASSERT_NE(canvas, nullptr);
    const DrawPoint p = CellPoint(dialog, 4, 5);
    auto press = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(p.x, p.y), canvas->mapToGlobal(QPointF(p.x, p.y)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    };
    press(Qt::LeftButton);
    press(Qt::LeftButton);
    // Two left clicks are two steps from the empty slot. The right click below clears to 0 at once
    // and does not step back.
    EXPECT_EQ(GetGradeSlotState(2, 4, 5), -21);
    press(Qt::RightButton);
    EXPECT_EQ(GetGradeSlotState(2, 4, 5), 0);
    // Outside the grid (the header of the day) nothing happens.
    dialog.OnMouseDown(p.x, dialog.Geometry().h + 2, Qt::LeftButton);
    // Period 1 lies just under the header, so it is the slot that a badly rounded hit would
    // change.
    EXPECT_EQ(GetGradeSlotState(2, 4, 1), 0);
    EXPECT_TRUE(dialog.RegisterButton()->isVisible());
    EXPECT_FALSE(dialog.CloseButton()->isVisible());
}

TEST_F(SlotAttributeDialogTest, PickModeClosesOnATaughtSlotOnly) {
    // Puts a piece on day 2, period 4. The teacher is then taken from that piece, so the dialog is
    // sure to have one taught slot.
    const int piece = PlaceSomePiece(2, 4);
    ASSERT_GT(piece, 0);
    CSlotAttributeDlg dialog;
    dialog.mode = SLOT_MODE_TEACHER_PICK;
    dialog.entityIndex = TeacherOf(piece);
    dialog.InitDialog();
    // open() shows the dialog without waiting for it to close, so the test can go on clicking.
    dialog.open();
    EXPECT_FALSE(dialog.RegisterButton()->isVisible());
    EXPECT_TRUE(dialog.CloseButton()->isVisible());
    DrawPoint p = CellPoint(dialog, 2, 5);
    dialog.OnMouseDown(p.x, p.y, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "no piece of the teacher there";
    // Days count from 1, so 0 means that nothing has been picked.
    EXPECT_EQ(dialog.pickedDay, 0);
    p = CellPoint(dialog, 2, 4);
    dialog.OnMouseDown(p.x, p.y, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.pickedDay, 2);
    EXPECT_EQ(dialog.pickedPeriod, 4);
}

TEST_F(SlotAttributeDialogTest, LayoutFollowsTheWeekShape) {
    // Fixed font sizes make the pixel values below hold on any machine. They are set before
    // InitDialog, which lays the dialog out.
    g_frameFonts.g_charWidth = 8;
    g_frameFonts.g_lineHeight = 16;
    CSlotAttributeDlg dialog;
    dialog.InitDialog();
    const SlotGridGeometry g = dialog.Geometry();
    const int days = g_settings.g_cycleDays, periods = g_settings.g_periodsPerDay;
    EXPECT_EQ(dialog.width(), (days + 1) * 24 + 64);
    EXPECT_EQ(dialog.height(), 17 * (periods + 1) + 112);
    // The right edge of one day box is the left edge of the next, 59 here, so the columns leave no
    // gap.
    EXPECT_EQ(g.DayBox(0), (DrawRect{34, 16, 59, 32}));
    EXPECT_EQ(g.DayBox(1), (DrawRect{59, 16, 84, 32}));
    EXPECT_EQ(g.PeriodBox(0), (DrawRect{8, 33, 34, 50}));
    int day = 0, period = 0;
    // The grid's far edges are exclusive: the first pixel past the last column misses, and one
    // pixel inside the corner hits the last day and period, counted from 1.
    EXPECT_EQ(g.HitTest(g.ColumnX(days), g.RowY(0), days, periods, &day, &period), 0);
    EXPECT_EQ(g.HitTest(g.ColumnX(days) - 1, g.RowY(periods) - 1, days, periods, &day, &period), 1);
    EXPECT_EQ(day, days);
    EXPECT_EQ(period, periods);
}

TEST_F(SlotAttributeDialogTest, SixPlusFiveCycleHasABlueLineBeforeTheSecondWeek) {
    // An eleven-day cycle, six days and then five, with four morning periods. It is set before
    // InitDialog, so that the geometry has eleven columns.
    g_settings.g_timetableMode = TT_MODE_FIXED;
    g_settings.g_cycleDays = 11;
    g_settings.g_week1Days = 6;
    g_settings.g_morningPeriods = 4;
    // Days 7 to 11 take the names of days 1 to 5, which is why day 7 is labelled like day 1 below.
    for (int d = 7; d <= 11; ++d) g_texts.g_weekdayNames[std::size_t(d)] = g_texts.g_weekdayNames[std::size_t(d - 6)];
    CSlotAttributeDlg dialog;
    dialog.mode = SLOT_MODE_SCHOOL;
    dialog.InitDialog();
    // Set after InitDialog: painting reads the state at that moment, not a copy made on opening.
    SetSchoolSlotState(1, 1, -52);
    RecordingDrawContext dc;
    dialog.Paint(dc);
    const SlotGridGeometry g = dialog.Geometry();
    // Finds a line by its exact end points. If none was drawn there the result is empty and equals
    // no colour, so a missing line fails as well.
    auto lineColor = [&](int x1, int y1, int x2, int y2) -> std::optional<COLORREF> {
        for (const auto& call : dc.calls)
            if (call.op == "line" && call.rect == DrawRect{x1, y1, x2, y2}) return call.color;
        return std::nullopt;
    };
    const int top = g.RowY(0), bottom = g.RowY(g_settings.g_periodsPerDay) + 1;
    // Column 6 begins with day 7, the first day of the second week. The line before day 6 stays
    // black.
    EXPECT_EQ(lineColor(g.ColumnX(6), top, g.ColumnX(6), bottom), RGB(0, 0, 255));
    EXPECT_EQ(lineColor(g.ColumnX(5), top, g.ColumnX(5), bottom), RGB(0, 0, 0));
    EXPECT_EQ(lineColor(g.ColumnX(0), g.RowY(4), g.ColumnX(11) + 1, g.RowY(4)), RGB(255, 0, 0)) << "below the morning";
    EXPECT_EQ(Utf8(SlotDayLabel(7)), "月");
    EXPECT_EQ(Utf8(SlotDayLabel(6)), "土");
    // The school's own marker is black in its own grid.
    bool found = false;
    // Each drawing of the marker must have the colour; found catches the case where it was never
    // drawn and the loop checked nothing.
    for (const auto& call : dc.calls)
        if (call.op == "text" && Utf8(call.text) == "集") {
            found = true;
            EXPECT_EQ(call.color, kSlotOwnColor);
        }
    EXPECT_TRUE(found);
}

}  // namespace
