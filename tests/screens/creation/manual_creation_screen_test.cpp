// The manual creation screen in the started program on the junior-high demo before any creation,
// driven with the mouse: a listed piece chosen and clicked into the class grid until its last unit
// leaves the list of both open screens, a row dragged from the list onto the teacher grid, the
// all-class table that refuses a row of another class, a right click that takes a piece out into
// the hand and a grid piece dragged back onto the list. Then the second week of the two-week modes:
// the whole cycle of the cycle mode and the 2週目 of the variable mode, shown and edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/auto_create.h"
#include "engine/store_verifier.h"
#include "engine/timetable_load.h"
#include "models/creation/piece_facts.h"
#include "models/display/display_env.h"
#include "platform/sjis_codec.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/manual_creation_view.h"
#include "screens/creation/manual_exchange_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/timed_mouse.h"

namespace {

// The last of the pieces that is one period long and of one class (0 none).
int OnePeriodPieceOfOneClass(const std::vector<int>& pieces) {
    int piece = 0;
    for (int p : pieces)
        if (PieceBlockLength(p) == 1 && PieceClasses(p).size() == 1) piece = p;
    return piece;
}

std::string Problems() {
    std::string text;
    for (const std::string& p : VerifyStore()) text += p + "\n";
    return text;
}

class ManualCreationScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().showNormal();
        frame().resize(1280, 800);
        frame().DispatchCommand(CMD_CREATE);
        frame().DispatchCommand(CMD_CREATE_MANUAL);
        Pump();
        view_ = Active();
        ASSERT_NE(view_, nullptr);
        messages_.AllowUnexpected();
    }
    CMainFrame& frame() { return started_.frame(); }
    CScr350v* Active() {
        CChildFrame* child = frame().ActiveChild();
        if (!child || child->Screen() != SCREEN_MANUAL) return nullptr;
        child->resize(900, 700);
        Pump();
        return dynamic_cast<CScr350v*>(child->View());
    }
    static int Remaining(int piece) { return g_grid.g_pieceRemaining[std::size_t(piece - 1)][0]; }
    static int IndexOf(CScr350v& view, int piece) {
        const std::vector<int> pieces = view.ListedPieces();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == piece) return int(i);
        return -1;
    }
    void ClickRow(CScr350v& view, int index) {
        QTest::mouseClick(view.List()->viewport(), Qt::LeftButton, {}, view.ListRowPoint(index));
        Pump();
    }
    void ClickCell(CScr350v& view, int row, int day, int period, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(view.Canvas(), button, {}, view.CellPoint(row, day, period));
        Pump();
    }
    // Places every unit of the piece by choosing its row and clicking the empty cells of the class
    // in turn; the number of units placed.
    // The first teacher with pieces to place.
    int ChooseBusyTeacher(CScr350v& view) {
        for (int t = 1; t <= g_store.g_teacherCount; ++t) {
            view.ChooseEntity(t);
            if (!view.ListedPieces().empty()) return t;
        }
        return 0;
    }
    int PlaceAllUnits(CScr350v& view, int piece, int classRow) {
        int placed = 0;
        for (int day = 1; day <= g_settings.g_week1Days && IndexOf(view, piece) >= 0; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay && IndexOf(view, piece) >= 0; ++period) {
                if (GetClassCellPiece(classRow, day, period) != 0) continue;
                const int before = Remaining(piece);
                ClickRow(view, IndexOf(view, piece));
                EXPECT_EQ(view.Model().SelectedPiece(), piece);
                ClickCell(view, classRow, day, period);
                EXPECT_EQ(view.Model().SelectedPiece(), 0);
                if (Remaining(piece) < before) ++placed;
            }
        return placed;
    }

    ScriptedMessages messages_;
    StartedApp started_;
    CScr350v* view_ = nullptr;
};

TEST_F(ManualCreationScreenTest, TheLastUnitPlacedLeavesTheListOfBothOpenScreens) {
    view_->ChooseEntity(1);
    frame().DispatchCommand(CMD_NEW_MANUAL);
    Pump();
    CScr350v* second = Active();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view_);
    second->ChooseEntity(1);
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(second->ListedPieces(), listed);
    const int piece = OnePeriodPieceOfOneClass(listed);
    ASSERT_GT(piece, 0);
    const int units = Remaining(piece);
    // Clicking the chosen row again lets it go.
    ClickRow(*view_, IndexOf(*view_, piece));
    EXPECT_EQ(view_->SelectedRow(), IndexOf(*view_, piece));
    ClickRow(*view_, IndexOf(*view_, piece));
    EXPECT_EQ(view_->Model().SelectedPiece(), 0);
    EXPECT_EQ(view_->SelectedRow(), -1);

    EXPECT_EQ(PlaceAllUnits(*view_, piece, 1), units);
    EXPECT_EQ(Remaining(piece), 0);
    EXPECT_EQ(IndexOf(*view_, piece), -1);
    EXPECT_EQ(IndexOf(*second, piece), -1);
    EXPECT_EQ(second->ListedPieces(), view_->ListedPieces());
    EXPECT_EQ(Problems(), "");
    // The commands of the dialog bar show the mode.
    bool enabled = false, checked = false;
    ASSERT_TRUE(view_->ScreenCommandState(CMD_MANUAL_CLASSES, enabled, checked));
    EXPECT_TRUE(checked);
}

TEST_F(ManualCreationScreenTest, ARowDraggedOntoTheTeacherGridPlacesItsPiece) {
    frame().DispatchCommand(CMD_MANUAL_TEACHERS);
    EXPECT_EQ(view_->Model().Mode(), MANUAL_TEACHER);
    const int teacher = ChooseBusyTeacher(*view_);
    ASSERT_GT(teacher, 0);
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    const int piece = listed.front();
    const int before = Remaining(piece);
    // Press on the row, move out of the list over the grid, release on a free cell.
    int day = 0, period = 0;
    for (int d = 1; d <= g_settings.g_week1Days && day == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && day == 0; ++p)
            if (GetTeacherCellPiece(teacher, d, p) <= 0 && GetSchoolSlotState(d, p) >= 0 &&
                GetClassCellPiece(PieceClasses(piece).front(), d, p) == 0) {
                day = d;
                period = p;
            }
    ASSERT_GT(day, 0);
    QWidget* viewport = view_->List()->viewport();
    const QPoint start = view_->ListRowPoint(0);
    const QPoint target = viewport->mapFromGlobal(view_->Canvas()->mapToGlobal(view_->CellPoint(0, day, period)));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(0, 20));
    QTest::mouseMove(viewport, target);
    EXPECT_TRUE(view_->Canvas()->DragImageShown());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
    Pump();
    EXPECT_FALSE(view_->Canvas()->DragImageShown());
    EXPECT_EQ(Remaining(piece), before - 1);
    EXPECT_EQ(GetTeacherCellPiece(teacher, day, period), piece);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ManualCreationScreenTest, AllClassesRefusesAnotherClassAndARightClickTakesOutIntoTheHand) {
    frame().DispatchCommand(CMD_MANUAL_ALL_CLASSES);
    ASSERT_GT(ChooseBusyTeacher(*view_), 0);
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    const int piece = OnePeriodPieceOfOneClass(listed);
    ASSERT_GT(piece, 0);
    const int classRow = PieceClasses(piece).front();
    const int other = classRow == 1 ? 2 : 1;
    ClickRow(*view_, IndexOf(*view_, piece));
    ClickCell(*view_, other, 1, 1);
    EXPECT_TRUE(messages_.Saw("クラスが違います。"));
    EXPECT_EQ(GetClassCellPiece(other, 1, 1), 0);

    int day = 0, period = 0;
    for (int d = 1; d <= g_settings.g_week1Days && day == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && day == 0; ++p)
            if (GetClassCellPiece(classRow, d, p) == 0 && EvaluatePiecePair(piece, d, p) >= 0) {
                day = d;
                period = p;
            }
    ASSERT_GT(day, 0);
    ClickRow(*view_, IndexOf(*view_, piece));
    ClickCell(*view_, classRow, day, period);
    ASSERT_EQ(GetClassCellPiece(classRow, day, period), piece);
    const int placed = Remaining(piece);

    // A right click takes it out and keeps it chosen; the next click puts it down again.
    ClickCell(*view_, classRow, day, period, Qt::RightButton);
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), 0);
    EXPECT_EQ(Remaining(piece), placed + 1);
    EXPECT_EQ(view_->Model().SelectedPiece(), piece);
    EXPECT_EQ(view_->SelectedRow(), IndexOf(*view_, piece));
    ClickCell(*view_, classRow, day, period);
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), piece);

    // A piece of the grid dragged onto the list leaves the timetable.
    const QPoint from = view_->CellPoint(classRow, day, period);
    const QPoint onList = view_->List()->geometry().center();
    QTest::mousePress(view_->Canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view_->Canvas(), onList);
    QTest::mouseRelease(view_->Canvas(), Qt::LeftButton, {}, onList);
    Pump();
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), 0);
    EXPECT_EQ(Remaining(piece), placed + 1);
    EXPECT_EQ(Problems(), "");

    // Closing writes the working timetable and opens no creation screen.
    frame().ActiveChild()->close();
    Pump();
    EXPECT_TRUE(fs::exists(started_.folder() / "TEMP9999.KLM"));
    EXPECT_TRUE(frame().ChildFrames().empty());
}

// A piece put down by a click, then pressed again at once and dragged to another cell: the window
// system makes that press the second click of a double click (手動 has no double-click action of
// its own), and the drag moves the piece as the same drag a moment later does.
TEST_F(ManualCreationScreenTest, ADragBegunJustAfterTheClickThatPlacedAPieceMovesItAsASlowOneDoes) {
    view_->ChooseEntity(1);
    QWidget& canvas = *view_->Canvas();
    const int interval = QApplication::doubleClickInterval();
    for (const int after : {120, interval + 100}) {
        SCOPED_TRACE(::testing::Message() << "pressed again " << after << " ms after the placing click");
        const int piece = OnePeriodPieceOfOneClass(view_->ListedPieces());
        ASSERT_GT(piece, 0);
        std::vector<std::pair<int, int>> free;
        for (int d = 1; d <= g_settings.g_week1Days; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (GetClassCellPiece(1, d, p) == 0 && EvaluatePiecePair(piece, d, p) >= 0) free.emplace_back(d, p);
        ASSERT_GE(free.size(), 2u);
        const auto [fromDay, fromPeriod] = free[0];
        const auto [toDay, toPeriod] = free[1];
        ClickRow(*view_, IndexOf(*view_, piece));
        ASSERT_EQ(view_->Model().SelectedPiece(), piece);
        const QPoint from = view_->CellPoint(1, fromDay, fromPeriod);
        const QPoint to = view_->CellPoint(1, toDay, toPeriod);
        const int time = timed_mouse::TimeAfterAll();
        timed_mouse::Click(canvas, from, time, QPoint());
        Pump();
        ASSERT_EQ(GetClassCellPiece(1, fromDay, fromPeriod), piece);

        const int press = time + after;
        timed_mouse::Send(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, press);
        timed_mouse::Send(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoButton, press + 30);
        timed_mouse::Send(canvas, QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton, press + 60);
        timed_mouse::Send(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton, press + 90);
        Pump();
        timed_mouse::LetQTestFollow(press + 90);
        EXPECT_EQ(GetClassCellPiece(1, fromDay, fromPeriod), 0);
        EXPECT_EQ(GetClassCellPiece(1, toDay, toPeriod), piece);
        EXPECT_FALSE(view_->Canvas()->DragImageShown());
        EXPECT_EQ(Problems(), "");
    }
}

}  // namespace

// ---- The two-week modes ----

namespace {

// The demo as a two-week school of 6 + 5 days in the mode, with the timetable that kelmor-cli
// create makes of it (both weeks in the cycle mode, the first week in the variable mode).
void TwoWeekDemo(const fs::path& folder, int mode) {
    SetDemoBasicLine(folder, 20, mode);
    SetDemoBasicLine(folder, 27, 1);
    fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT");
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
}

class ManualCreationTwoWeeksTest : public ::testing::Test {
protected:
    // Starts the program on the school, opens its working timetable and a manual screen.
    void Start(int mode) {
        started_ = std::make_unique<StartedApp>([mode](const fs::path& folder) { TwoWeekDemo(folder, mode); });
        ASSERT_EQ(started_->started(), 1);
        ASSERT_EQ(g_settings.g_timetableMode, mode);
        ASSERT_EQ(g_settings.g_week1Days, 6);
        messages_.AllowUnexpected();
        CMainFrame& frame = started_->frame();
        frame.showNormal();
        frame.resize(1280, 800);
        ASSERT_EQ(OpenTimetableByName(started_->folder(), "TEMP9999", nullptr), 1);
        frame.DispatchCommand(CMD_CREATE);
        frame.DispatchCommand(CMD_CREATE_MANUAL);
        Pump();
        CChildFrame* child = frame.ActiveChild();
        ASSERT_TRUE(child && child->Screen() == SCREEN_MANUAL);
        child->showMaximized();
        Pump();
        view_ = dynamic_cast<CScr350v*>(child->View());
        ASSERT_NE(view_, nullptr);
    }
    CMainFrame& frame() { return started_->frame(); }
    // The cell's rectangle on the drawn surface, from the points of it and of its neighbours
    // (class and teacher grids).
    QRect Cell(int day, int period) {
        const QPoint at = view_->CellPoint(0, day, period);
        const int w = view_->CellPoint(0, day + 1, period).x() - at.x();
        const int h = view_->CellPoint(0, day, period + 1).y() - at.y();
        return QRect(at.x() - w / 2, at.y() - h / 2, w, h);
    }
    // The texts that are not blank drawn inside the rectangle when the screen paints.
    std::vector<std::string> TextsIn(const QRect& cell) {
        RecordingDrawContext dc;
        view_->Canvas()->onDraw(dc);
        std::vector<std::string> texts;
        for (const auto& call : dc.calls)
            if (call.op == "text" && cell.contains(call.rect.left, call.rect.top) &&
                call.text.find_first_not_of(' ') != std::string::npos)
                texts.push_back(SjisToUtf8(call.text));
        return texts;
    }
    // The subject name that a class cell shows on its first line for the piece (a special subject's
    // own name).
    static std::string SubjectText(int piece) {
        const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
        if (p.lessonCode[0] == 'J')
            return SjisToUtf8(TrimmedText(std::string_view(g_store.g_specialSubjects[std::size_t(p.lessonIndex - 1)].name, 8)));
        std::array<char, 24> name{};
        LookupCodeName(g_store.g_lessons[std::size_t(p.lessonIndex - 1)].subjectCode, name);
        return SjisToUtf8(TrimmedText(FitText(std::string_view(name.data(), 20), 8)));
    }
    bool CellShows(int day, int period, const std::string& text) {
        const std::vector<std::string> texts = TextsIn(Cell(day, period));
        return std::any_of(texts.begin(), texts.end(),
                           [&text](const std::string& t) { return TrimmedText(Utf8ToSjis(t)) == Utf8ToSjis(text); });
    }
    // Every cell of the days (as the screen numbers them) whose class holds a piece on the absolute
    // day shows the piece's subject; the number of such cells.
    int ExpectClassPiecesShown(int classRow, int firstDay, int lastDay, int dayOffset) {
        int pieces = 0;
        for (int day = firstDay; day <= lastDay; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
                const int piece = GetClassCellPiece(classRow, day + dayOffset, period);
                if (piece <= 0) continue;
                ++pieces;
                EXPECT_TRUE(CellShows(day, period, SubjectText(piece))) << "day " << day << " period " << period;
            }
        return pieces;
    }

    ScriptedMessages messages_;
    std::unique_ptr<StartedApp> started_;
    CScr350v* view_ = nullptr;
};

}  // namespace

// The eleven days of the cycle side by side, the second week's as the first week's: the class and the
// teacher grids show every placed piece of days 7 to 11, and a piece of the second week is taken out
// with a right click and put down on another day of it.
TEST_F(ManualCreationTwoWeeksTest, TheWholeCycleShowsAndMovesTheSecondWeeksPieces) {
    Start(TT_MODE_CYCLE);
    ASSERT_EQ(g_settings.g_cycleDays, 11);
    view_->ChooseEntity(1);
    Pump();
    auto classPiece = [](int day, int period) { return GetClassCellPiece(1, day, period); };
    EXPECT_GT(ExpectClassPiecesShown(1, 1, 6, 0), 0);
    EXPECT_GT(ExpectClassPiecesShown(1, 7, 11, 0), 0) << "the second week holds pieces of 1年1組";

    // A one-period piece of the class on a second-week day, moved to a free cell of the second week.
    int day = 0, period = 0;
    for (int d = 7; d <= 11 && day == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && day == 0; ++p) {
            const int piece = classPiece(d, p);
            if (piece > 0 && PieceBlockLength(piece) == 1 && PieceClasses(piece).size() == 1) {
                day = d;
                period = p;
            }
        }
    ASSERT_GT(day, 0);
    const int piece = classPiece(day, period);
    QTest::mouseClick(view_->Canvas(), Qt::RightButton, {}, view_->CellPoint(0, day, period));
    Pump();
    EXPECT_EQ(classPiece(day, period), 0);
    EXPECT_EQ(view_->Model().SelectedPiece(), piece);
    int toDay = 0, toPeriod = 0;
    for (int d = 7; d <= 11 && toDay == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && toDay == 0; ++p)
            if (d != day && classPiece(d, p) == 0 && EvaluatePiecePair(piece, d, p) >= 0) {
                toDay = d;
                toPeriod = p;
            }
    ASSERT_GT(toDay, 0);
    QTest::mouseClick(view_->Canvas(), Qt::LeftButton, {}, view_->CellPoint(0, toDay, toPeriod));
    Pump();
    EXPECT_EQ(classPiece(toDay, toPeriod), piece);
    EXPECT_TRUE(CellShows(toDay, toPeriod, SubjectText(piece)));
    EXPECT_FALSE(CellShows(day, period, SubjectText(piece)));
    EXPECT_EQ(Problems(), "");

    // The teacher of the moved piece, on the teacher grid.
    frame().DispatchCommand(CMD_MANUAL_TEACHERS);
    int teacher = 0;
    ASSERT_GE(GetPieceTeacher(1, piece, teacher), 0);
    view_->ChooseEntity(teacher);
    Pump();
    int shown = 0;
    for (int d = 7; d <= 11; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            if (GetTeacherCellPiece(teacher, d, p) > 0) {
                ++shown;
                EXPECT_FALSE(TextsIn(Cell(d, p)).empty()) << "day " << d << " period " << p;
            }
    EXPECT_GT(shown, 0);
}

// The variable mode's 2週目: the list offers the units of the second week, a piece chosen there
// lands on the second week's day, and the grid shows the second week's cells, not the first's.
TEST_F(ManualCreationTwoWeeksTest, TheVariableModesSecondWeekIsShownAndPlacedInto) {
    Start(TT_MODE_VARIABLE);
    view_->ChooseEntity(1);
    frame().DispatchCommand(CMD_MANUAL_WEEK2);
    Pump();
    ASSERT_EQ(view_->Model().Week(), 1);
    auto classPiece = [](int day, int period) { return GetClassCellPiece(1, day, period); };
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    const int piece = OnePeriodPieceOfOneClass(listed);
    ASSERT_GT(piece, 0);
    const int before = g_grid.g_pieceRemaining[std::size_t(piece - 1)][1];
    int day = 0, period = 0;
    for (int d = 1; d <= 5 && day == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && day == 0; ++p)
            if (classPiece(d + 6, p) == 0 && EvaluatePiecePair(piece, d + 6, p) >= 0) {
                day = d;
                period = p;
            }
    ASSERT_GT(day, 0);
    const std::vector<int> rows = view_->ListedPieces();
    const int index = int(std::find(rows.begin(), rows.end(), piece) - rows.begin());
    QTest::mouseClick(view_->List()->viewport(), Qt::LeftButton, {}, view_->ListRowPoint(index));
    Pump();
    QTest::mouseClick(view_->Canvas(), Qt::LeftButton, {}, view_->CellPoint(0, day, period));
    Pump();
    EXPECT_EQ(classPiece(day + 6, period), piece);
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(piece - 1)][1], before - 1);
    EXPECT_TRUE(CellShows(day, period, SubjectText(piece)));
    // The first week's pieces stay out of the second week's cells.
    EXPECT_EQ(ExpectClassPiecesShown(1, 1, 5, 6), 1);
    EXPECT_EQ(Problems(), "");
}
