// The all-entity sheets in a shown main window of a fixed size: on the first show, after 拡大 and
// 縮小 and after the screen's frame is resized, the scroll bars' ranges cover the whole sheet (every
// entity and every day and period of the week), the bars stand beside the drawn sheet and never
// over it, and the keys and the wheel reach the last day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/child_frame.h"
#include "data/state.h"
#include "models/display/all_sheet.h"
#include "screens/display/display_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/test_support.h"

namespace {


// senior chooses the demo data: true starts on SeniorDemoFolder() with an empty setup function,
// false on DemoFolder() with CreateTimetable.
struct SheetCase {
    int screen;
    bool senior;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the screen number in
// failure messages; it has to stay in SheetCase's namespace.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.screen; }

void CreateTimetable(const fs::path& folder) {
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
}

class AllSheetWindowTest : public ::testing::TestWithParam<SheetCase> {
protected:
    void SetUp() override {
        // The arms need a common type: a bare {} cannot be an operand of ?:, so the empty
        // std::function is spelled out and CreateTimetable converts to it.
        started_ = std::make_unique<StartedApp>(GetParam().senior ? std::function<void(const fs::path&)>{}
                                                                   : CreateTimetable,
                                                GetParam().senior ? SeniorDemoFolder() : DemoFolder());
        // A failed ASSERT here skips the test body but TearDown still runs, so started_ has to be
        // set before the first one.
        ASSERT_EQ(started_->started(), 1);
        CMainFrame& main = started_->frame();
        // Size and exposure come before the screen is opened, so its first layout happens inside a
        // visible main window of known size.
        main.resize(1280, 800);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.DispatchCommand(FindScreen(GetParam().screen)->command);
        Pump();
        frame_ = started_->app().FrameOf(GetParam().screen);
        ASSERT_NE(frame_, nullptr);
        view_ = dynamic_cast<CDisplayView*>(frame_->View());
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_));
        Pump();
    }
    void TearDown() override {
        // frame_ and view_ point to objects reached through started_ and must not be used after
        // the reset.
        started_->frame().hide();
        started_.reset();
    }

    // The sheet's entities and columns, whatever part of them the window shows.
    int Entities() const {
        DisplayEnv env;
        return int(ShownEntities(env, view_->Info().kind, view_->Info().comparison).size());
    }
    int Slots() const { return SheetSlotCount(view_->Week()); }

    // The ranges cover the sheet and the bars stand inside the view, beside the drawn sheet.
    void ExpectBarsCoverTheSheet(const char* when) {
        SCOPED_TRACE(when);
        const DisplayLayoutRec& l = view_->Layout();
        const bool vertical = l.ty == 2;
        QScrollBar* entityBar = vertical ? view_->HorizontalBar() : view_->VerticalBar();
        QScrollBar* slotBar = vertical ? view_->VerticalBar() : view_->HorizontalBar();
        // With xx at 0, a visible bar whose maximum equals Slots() would still satisfy the sum
        // below, so zero is ruled out first.
        ASSERT_GT(l.xx, 0);
        ASSERT_GT(l.yy, 0);
        // Equality counts as fitting: the bar must be hidden when xx equals Slots().
        EXPECT_EQ(slotBar->isVisible(), l.xx < Slots());
        if (slotBar->isVisible()) {
            // A scroll bar's maximum is its last start position, not the sheet's length: with 30
            // slots and xx of 12 it must be 18.
            EXPECT_EQ(slotBar->maximum() + l.xx, Slots());
        }
        EXPECT_EQ(entityBar->isVisible(), l.yy < Entities());
        if (entityBar->isVisible()) {
            EXPECT_EQ(entityBar->maximum() + l.yy, Entities());
        }
        const QImage& image = view_->Canvas()->BackingImage();
        // The bottom right pixel serves as the background sample, so the sheet must leave that
        // corner undrawn.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        for (QScrollBar* bar : {view_->VerticalBar(), view_->HorizontalBar()}) {
            if (!bar->isVisible()) continue;
            const QRect r = bar->geometry();
            EXPECT_TRUE(view_->Canvas()->rect().contains(r)) << "bar at " << r.x() << "," << r.y();
            // Nothing of the sheet is drawn under the bar or beyond it.
            const bool upright = bar->orientation() == Qt::Vertical;
            // Bar geometry is used directly as image coordinates, so both must share origin and
            // scale. For an 800 by 600 image and an upright bar at x 700 spanning rows 50 to 549,
            // the area is columns 700 to 799 of those rows. QRect built from two points includes
            // both corners, hence the <= in the loops.
            const QRect beyond(r.topLeft(), upright ? QPoint(image.width() - 1, r.bottom())
                                                    : QPoint(r.right(), image.height() - 1));
            int drawnBeyond = 0;
            for (int y = beyond.top(); y <= beyond.bottom(); ++y)
                for (int x = beyond.left(); x <= beyond.right(); ++x)
                    if (image.pixel(x, y) != background) ++drawnBeyond;
            EXPECT_EQ(drawnBeyond, 0) << (upright ? "vertical" : "horizontal") << " bar over the sheet";
        }
    }

    // End on the slot bar shows the last period of the last day.
    void ExpectLastDayReachable() {
        const DisplayLayoutRec& l = view_->Layout();
        QScrollBar* slotBar = l.ty == 2 ? view_->VerticalBar() : view_->HorizontalBar();
        // A hidden bar passes unchecked; ExpectBarsCoverTheSheet, called before this, has already
        // tested that hiding it was right.
        if (!slotBar->isVisible()) return;
        QTest::keyClick(slotBar, Qt::Key_End);
        Pump();
        // l must refer to the view's live layout, since sx is read after the key has moved it.
        // With 30 slots and xx of 12, End must give 18.
        EXPECT_EQ(l.sx + l.xx, Slots());
        // Home also puts the sheet back at its start for the steps that follow.
        QTest::keyClick(slotBar, Qt::Key_Home);
        Pump();
        EXPECT_EQ(l.sx, 0);
    }

    std::unique_ptr<StartedApp> started_;
    CChildFrame* frame_ = nullptr;
    CDisplayView* view_ = nullptr;
};

TEST_P(AllSheetWindowTest, ScrollRangesCoverTheWholeSheetOnFirstShowAfterZoomAndResize) {
    // This has to precede any zoom or resize, which could lay the sheet out again and hide a wrong
    // first layout.
    ExpectBarsCoverTheSheet("first show");
    ExpectLastDayReachable();
    for (int command : {CMD_ZOOM_IN, CMD_ZOOM_IN, CMD_ZOOM_OUT}) {
        started_->frame().DispatchCommand(command);
        Pump();
        ExpectBarsCoverTheSheet(command == CMD_ZOOM_IN ? "拡大" : "縮小");
    }
    // Two shrinking sizes, then a larger one, so the ranges must also adapt when room is regained.
    // The zoom left by the loop above stays in force.
    for (QSize size : {QSize(900, 600), QSize(500, 300), QSize(1100, 650)}) {
        frame_->resize(size);
        Pump();
        ExpectBarsCoverTheSheet("resized");
        ExpectLastDayReachable();
    }
}

TEST_P(AllSheetWindowTest, TheWheelMovesTheSheet) {
    frame_->resize(500, 300);
    Pump();
    const DisplayLayoutRec& l = view_->Layout();
    // The vertical bar is preferred; when only the horizontal one is visible, the wheel is
    // expected to move that one.
    QScrollBar* bar = view_->VerticalBar()->isVisible() ? view_->VerticalBar() : view_->HorizontalBar();
    ASSERT_TRUE(bar->isVisible());
    const int before = bar->value();
    const QPointF at(view_->width() / 2.0, view_->height() / 2.0);
    // An angle delta of -120 is one notch towards the user, which must raise the bar's value.
    QWheelEvent wheel(at, view_->Canvas()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->Canvas(), &wheel);
    Pump();
    EXPECT_GT(bar->value(), before);
    // Same pairing as in ExpectBarsCoverTheSheet: the vertical bar goes with sx when ty is 2 and
    // with sy otherwise, the horizontal bar the other way round.
    EXPECT_EQ(bar == view_->VerticalBar() ? (l.ty == 2 ? l.sx : l.sy) : (l.ty == 2 ? l.sy : l.sx), bar->value());
}

// The screen number becomes the test name suffix, so a screen may be listed only once: GoogleTest
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Sheets, AllSheetWindowTest,
                         ::testing::Values(SheetCase{SCREEN_ALL_CLASSES, false}, SheetCase{SCREEN_ALL_TEACHERS, false},
                                           SheetCase{SCREEN_ALL_ROOMS, false},
                                           SheetCase{SCREEN_TOOL_ALL_CLASSES_H, false},
                                           SheetCase{SCREEN_ALL_STUDENTS, true}),
                         [](const auto& info) { return std::to_string(info.param.screen); });

}  // namespace
