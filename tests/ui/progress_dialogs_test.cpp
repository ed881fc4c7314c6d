// The progress windows: the file progress bar's geometry, fill and percentage (zero steps too), the
// window the core's file operations open, and the generic box's percentage, owner and event
// dispatch.
#include "ui/progress_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "data/host/file_progress.h"
#include "data/host/styled_line.h"
#include "platform/message_pump.h"
#include "tests/support/draw_test_support.h"
#include "ui/frame_fonts.h"

namespace {
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Counts over x1 to x2 and y1 to y2 with the end values excluded, so a bar's right and bottom can
// be passed as they are. The mask drops the alpha byte, which may differ between the picture and
// the constants. The area has to lie inside the image.
int CountPixels(const QImage& image, int x1, int x2, int y1, int y2, QRgb colour) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// The margins are 32 pixels on each side, so 330 - 64 leaves 266. A step is a whole number of
// pixels, 266 / 16 = 16, and the bar shrinks to 16 * 16 = 256, so that the last step ends exactly
// at its right edge.
TEST(FileProgressBar, StepWidthCutsTheRemainder) {
    // Client 0..330 with 8-pixel characters: 266 pixels for 16 steps of 16, 10 left over.
    const ProgressBarGeometry g = FileProgressBar({0, 0, 330, 96}, 8, 16, 16);
    EXPECT_EQ(g.stepWidth, 16);
    EXPECT_EQ(g.bar, (DrawRect{32, 64, 32 + 256, 80}));
    EXPECT_EQ(330 - g.bar.right, 32 + 10) << "the right margin and the remainder";
}

// With no steps the bar keeps the full 320 - 64 = 256 pixels, since there is no step width to
// round it to. Percentages are cut, not rounded: 1 of 3 gives 33. In the narrow window 40 - 64
// would be negative, and the width has to stop at 0.
TEST(FileProgressBar, ZeroStepsShowNoPercentInsteadOfDividingByZero) {
    const ProgressBarGeometry g = FileProgressBar({0, 0, 320, 96}, 8, 16, 0);
    EXPECT_EQ(g.stepWidth, 0);
    EXPECT_EQ(g.bar, (DrawRect{32, 64, 288, 80}));
    EXPECT_EQ(FileProgressPercent(0, 0), 0);
    EXPECT_EQ(FileProgressPercent(3, 0), 0);
    EXPECT_EQ(FileProgressPercent(10, 20), 50);
    EXPECT_EQ(FileProgressPercent(11, 20), 55);
    EXPECT_EQ(FileProgressPercent(1, 3), 33);
    // A window too narrow for its margins has an empty bar.
    EXPECT_EQ(FileProgressBar({0, 0, 40, 96}, 8, 16, 5).bar.Width(), 0);
}

// The plain numbers pin which text belongs to which mode. Tests further down use named constants
// instead: FILE_PROGRESS_DATA_WRITE must give the text of 2 and FILE_PROGRESS_TIMETABLE_READ that
// of 3.
TEST(FileProgressModeText, NamesTheOperation) {
    EXPECT_STREQ(FileProgressModeText(1), "データ読み込み中");
    EXPECT_STREQ(FileProgressModeText(2), "データ書き込み中");
    EXPECT_STREQ(FileProgressModeText(3), "時間割ファイル読み込み中");
    EXPECT_STREQ(FileProgressModeText(4), "時間割ファイル書き込み中");
    EXPECT_STREQ(FileProgressModeText(5), "時数計算実行中");
    EXPECT_STREQ(FileProgressModeText(6), "時間割テンプファイル保存中");
    EXPECT_STREQ(FileProgressModeText(7), "データ読込中．．．．");
}

class FileProgressDlgTest : public ::testing::Test {
protected:
    // Steps and mode are set before Create, so the window has them from its first drawing on;
    // processEvents then lets that drawing happen.
    void Open(int steps, int mode = 1) {
        dialog.steps = steps;
        dialog.mode = mode;
        dialog.Create();
        dialog.show();
        QApplication::processEvents();
    }
    CFileProgressDlg dialog;
};

// The bar is exactly 20 steps wide, so step 10 ends at its middle, where the percentage begins.
// Step 11 runs under the text, which then has to turn white to stay readable on the blue.
TEST_F(FileProgressDlgTest, HalfwayIsBlueTextOnWhiteAndPastItWhiteOnBlue) {
    Open(20);
    const ProgressBarGeometry g = dialog.Bar();
    const int middle = g.bar.left + g.bar.Width() / 2;
    EXPECT_EQ(dialog.OnProgressStep(10), 0);
    // The copy holds its own pixels, so the later step to 11 cannot alter them.
    const QImage half = dialog.Picture().copy();
    EXPECT_EQ(dialog.StepsDone(), 10);
    // Filled to the middle; the percentage right of it is written in blue on white.
    EXPECT_EQ(half.pixel(middle - 1, g.bar.top + 1) & 0xFFFFFF, kBlue & 0xFFFFFF);
    EXPECT_EQ(half.pixel(middle + 1, g.bar.bottom - 1) & 0xFFFFFF, kWhite & 0xFFFFFF);
    EXPECT_GT(CountPixels(half, middle, g.bar.right, g.bar.top, g.bar.bottom, kBlue), 0);

    dialog.OnProgressStep(11);
    const QImage past = dialog.Picture().copy();
    const int filled = g.bar.left + 11 * g.stepWidth;
    // White text in the blue part between the middle and the end of the fill.
    EXPECT_GT(CountPixels(past, middle, filled, g.bar.top, g.bar.bottom, kWhite), 0);
    EXPECT_EQ(past.pixel(filled - 1, g.bar.bottom - 1) & 0xFFFFFF, kBlue & 0xFFFFFF);
    EXPECT_EQ(past.pixel(filled + 1, g.bar.bottom - 1) & 0xFFFFFF, kWhite & 0xFFFFFF);
}

TEST_F(FileProgressDlgTest, ShowsTheModeAndAFramedBar) {
    Open(16, FILE_PROGRESS_DATA_WRITE);
    EXPECT_EQ(dialog.StaticText(), QStringLiteral("データ書き込み中"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("時間割作成システム"));
    const QImage image = dialog.Picture();
    const ProgressBarGeometry g = dialog.Bar();
    // The frame lies outside the bar: right is the first column past it, so both columns checked
    // are black, while the bar's own first pixel is white as no step is done yet.
    EXPECT_EQ(image.pixel(g.bar.left - 1, g.bar.top) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(g.bar.right, g.bar.top) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(g.bar.left, g.bar.top) & 0xFFFFFF, kWhite & 0xFFFFFF);
    // The picture goes at (10, 10): something of it is drawn there.
    EXPECT_LT(CountPixels(image, 10, 42, 10, 42, qRgb(212, 208, 200)) + CountPixels(image, 10, 42, 10, 42, qRgb(240, 240, 240)),
              32 * 32);
}

TEST_F(FileProgressDlgTest, ZeroStepsShowZeroPercent) {
    Open(0);
    EXPECT_EQ(dialog.OnProgressStep(0), 0);
    EXPECT_EQ(dialog.OnProgressStep(3), 0);
    // The count is held to the number of steps, so even step 3 leaves it at 0.
    EXPECT_EQ(dialog.StepsDone(), 0);
    const ProgressBarGeometry g = dialog.Bar();
    const QImage image = dialog.Picture();
    // Nothing filled; the percentage in blue.
    EXPECT_EQ(CountPixels(image, g.bar.left, g.bar.left + g.bar.Width() / 2, g.bar.top, g.bar.bottom, kBlue), 0);
    EXPECT_GT(CountPixels(image, g.bar.left + g.bar.Width() / 2, g.bar.right, g.bar.top, g.bar.bottom, kBlue), 0);
}

TEST_F(FileProgressDlgTest, AStepPastTheEndFillsNoFurtherThanTheBar) {
    Open(5);
    // 9 is cut to the 5 steps there are; unlimited, the fill would run over the frame and into the
    // right margin.
    dialog.OnProgressStep(9);
    EXPECT_EQ(dialog.StepsDone(), 5);
    const ProgressBarGeometry g = dialog.Bar();
    const QImage image = dialog.Picture();
    EXPECT_EQ(image.pixel(g.bar.right, g.bar.top + 2) & 0xFFFFFF, 0u) << "the frame stays black";
    EXPECT_EQ(CountPixels(image, g.bar.right + 1, image.width(), g.bar.top, g.bar.bottom, kBlue), 0);
}

TEST(FileProgressWindowHost, ShowsTheWindowForTheLifeOfAFileOperation) {
    FileProgressWindowHost host;
    SetFileProgressHost(&host);
    {
        // The constructor opens the window through the host and the destructor closes it, which is
        // why the operation has its own block: the window must be gone right after it.
        FileProgress progress(FILE_PROGRESS_TIMETABLE_READ, 8);
        ASSERT_NE(host.Window(), nullptr);
        EXPECT_TRUE(host.Window()->isVisible());
        EXPECT_EQ(host.Window()->steps, 8);
        EXPECT_EQ(host.Window()->StaticText(), QStringLiteral("時間割ファイル読み込み中"));
        progress.Step(3);
        EXPECT_EQ(host.Window()->StepsDone(), 3);
    }
    EXPECT_EQ(host.Window(), nullptr);
    // The host is a local object, so it has to be unregistered before it goes out of scope, or
    // later file operations would call a destroyed one.
    SetFileProgressHost(nullptr);
}

// ---- The generic box ----

TEST(ProgressPercent, HundredShowsAsHundredAndMoreWrapsAround) {
    // The share of the range is cut to whole percent, so 3 of 8 gives 37, and the lower bound is
    // taken off first: 15 in 10 to 20 is 50. Exactly 100 is kept, while 150 wraps to 50.
    EXPECT_EQ(ProgressPercent(100, 0, 100), 100);
    EXPECT_EQ(ProgressPercent(150, 0, 100), 50);
    EXPECT_EQ(ProgressPercent(0, 0, 100), 0);
    EXPECT_EQ(ProgressPercent(3, 0, 8), 37);
    EXPECT_EQ(ProgressPercent(15, 10, 20), 50);
    EXPECT_EQ(ProgressPercent(5, 5, 5), 0) << "an empty range divides nothing";
    EXPECT_EQ(ProgressPercent(0, 0, 0), 0);
}

TEST(CProgressDlg, DisablesItsOwnerUntilClosed) {
    QWidget owner;
    owner.show();
    CProgressDlg box;
    ASSERT_EQ(box.Create(&owner), 1);
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.isEnabled());
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("しばらくお待ちください"));
    box.Close();
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_FALSE(box.isVisible());
}

// The box has to remember whether the owner was enabled when it was created. Enabling it on every
// close would wake an owner that something else had disabled.
TEST(CProgressDlg, LeavesAnOwnerDisabledThatWasDisabledBefore) {
    QWidget owner;
    owner.setEnabled(false);
    {
        CProgressDlg box;
        ASSERT_EQ(box.Create(&owner), 1);
        box.Close();
        EXPECT_FALSE(owner.isEnabled());
    }
    owner.setEnabled(true);
    {
        CProgressDlg box;
        box.Create(&owner);
    }
    EXPECT_TRUE(owner.isEnabled()) << "the destructor closes a box left open";
}

TEST(CProgressDlg, PercentageOfThePositionGiven) {
    CProgressDlg box;
    box.Create(nullptr);
    EXPECT_EQ(box.SetPos(100), 0);
    EXPECT_EQ(box.PercentText(), QStringLiteral("100%"));
    // SetPos returns the position before the call, here the 100 set above. The percentage comes
    // from the 150 asked for and not from the bar's limited position, so the text wraps to 50%.
    EXPECT_EQ(box.SetPos(150), 100) << "the bar stays at its upper bound";
    EXPECT_EQ(box.PercentText(), QStringLiteral("50%"));
    const int writes = box.PercentWrites();
    // 50 gives the same "50%" as 150 did, so the text is left alone although the position changes.
    box.SetPos(50);
    EXPECT_EQ(box.PercentWrites(), writes) << "the same text is not written again";
    box.SetStatusText("期間内のデータを更新しています。");
    EXPECT_EQ(box.StatusText(), QStringLiteral("期間内のデータを更新しています。"));
}

TEST(CProgressDlg, EmptyRangeShowsZeroPercent) {
    CProgressDlg box;
    box.Create(nullptr);
    // Both SetPos and StepIt work out a percentage, so each has to cope with a range of no width.
    box.SetRange(0, 0);
    box.SetPos(0);
    EXPECT_EQ(box.PercentText(), QStringLiteral("0%"));
    box.StepIt();
    EXPECT_EQ(box.PercentText(), QStringLiteral("0%"));
    EXPECT_EQ(box.Position(), 0);
}

TEST(CProgressDlg, StepItStartsAgainPastTheUpperBound) {
    CProgressDlg box;
    box.Create(nullptr);
    box.SetRange(0, 10);
    box.SetStep(4);
    // StepIt also returns the position before the step: 0, 4 and 8 in turn. The third step would
    // reach 12, past the bound of 10, and goes on at 12 - 10 = 2.
    EXPECT_EQ(box.StepIt(), 0);
    EXPECT_EQ(box.StepIt(), 4);
    EXPECT_EQ(box.PercentText(), QStringLiteral("80%"));
    EXPECT_EQ(box.StepIt(), 8);
    EXPECT_EQ(box.Position(), 2);
    // The percentage of the position before plus the step: 120 shows as 20.
    EXPECT_EQ(box.PercentText(), QStringLiteral("20%"));
}

TEST(CProgressDlg, EveryStepLetsPendingEventsThroughAndCommandsWaitForTheClose) {
    CProgressDlg box;
    box.Create(nullptr);
    bool timerRan = false;
    int commandRuns = 0;
    QMetaObject::invokeMethod(
        qApp, [&] { timerRan = true; }, Qt::QueuedConnection);
    // Nothing here runs the event loop, so the queued call can only have run inside SetPos.
    box.SetPos(10);
    EXPECT_TRUE(timerRan);
    // A command arriving while the box is shown is kept for later.
    QMetaObject::invokeMethod(
        qApp, [&] { RunCommand([&] { ++commandRuns; }); }, Qt::QueuedConnection);
    // StepIt lets the queued call through while the box is open, so RunCommand puts its command
    // aside instead of starting it in the middle of the running work.
    box.StepIt();
    EXPECT_EQ(commandRuns, 0);
    EXPECT_EQ(DeferredCommandCount(), 1);
    box.Close();
    // The command runs from the event loop after the close. It is counted rather than flagged, so
    // a second run would show, and it must be done before the locals it refers to go out of scope.
    QApplication::processEvents();
    EXPECT_EQ(commandRuns, 1);
    EXPECT_EQ(DeferredCommandCount(), 0);
}
}  // namespace
