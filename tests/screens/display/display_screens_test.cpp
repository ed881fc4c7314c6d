// The display screens in the started program on the junior-high demo with a timetable made by
// kelmor-cli create: a teacher picked through the combo box, the week buttons, the zoomable font
// kept across a close, the comparison with a saved draft, the commands that printing will bring,
// and the colours of the cells on the Qt drawing context.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>

#include <QComboBox>
#include <QImage>

#include "app/child_frame.h"
#include "app/timetable_app.h"
#include "app/timetable_file_dialog.h"
#include "data/files/condition_file.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/overview_map.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "models/display/comparison.h"
#include "models/display/entity_grid.h"
#include "models/print/printer.h"
#include "platform/dialog_items.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "screens/common/export_commands.h"
#include "screens/display/display_view.h"
#include "screens/display/entity_timetable_view.h"
#include "screens/print/print_content_edit_dialog.h"
#include "ui/cell_edit_field.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

// Command numbers of the week buttons, which do not run in the order of the weeks. View weeks
// count from 0, so kWeek2 leads to Week() 1; the cycle test below also sends 1007, which leads to
// Week() 2, both weeks.
constexpr int kWeek1 = 1009, kWeek2 = 1006;

// The demo with the timetable of automatic creation as its working timetable.
void CreateTimetable(const fs::path& folder) {
    // Another process makes the timetable, with a fixed seed so that the tests start from the same
    // run of the creation. The quotes keep a folder path with spaces in one argument. ASSERT_EQ
    // needs a function returning void and leaves only this helper.
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
}

// Each test gets a newly started program whose folder was prepared by CreateTimetable, with
// TEMP9999 open. The tests send commands through the frame and then read the view, the global
// tables or the recorded drawing. A fatal failure in SetUp keeps the test body from running on a
// program that did not start.
class DisplayScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        ASSERT_EQ(OpenTimetableByName(started_.folder(), kWorkTimetableName, nullptr), 1);
    }
    CMainFrame& frame() { return started_.frame(); }

    // Opens a screen by its command; its view.
    CDisplayView* Open(int screen) { return dynamic_cast<CDisplayView*>(started_.OpenScreen(screen)); }
    void Close(int screen) { started_.CloseScreen(screen); }
    // The texts of the view's picture, drawn once more on the recording context.
    static std::vector<std::string> Drawn(CDisplayView* view) {
        // Drawing again on a recording context gives the texts without reading pixels. They are
        // recorded in Shift-JIS, so they are converted before they can be compared with the UTF-8
        // literals of this file.
        RecordingDrawContext dc;
        view->Canvas()->draw(dc);
        std::vector<std::string> texts;
        for (const auto& call : dc.calls)
            if (call.op == "text") texts.push_back(SjisToUtf8(call.text));
        return texts;
    }

    // Declared before started_, so it is constructed first and destroyed last: message boxes are
    // scripted during the start and the closing of the program too.
    ScriptedMessages messages_;
    StartedApp started_{CreateTimetable};
};

TEST_F(DisplayScreensTest, TeacherScreenShowsTheTeacherPickedInTheCombo) {
    auto* view = dynamic_cast<CEntityTimetableView*>(Open(SCREEN_TEACHER_TIMETABLE));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Entity(), 0) << "no teacher before one is picked";
    // The teacher of 1年1組's Monday 1.
    int teacher = 0;
    // The teacher comes back through the reference. It must be above 0, since 0 is what Entity()
    // gives while no teacher is picked and the later comparison would then prove nothing.
    ASSERT_GE(GetPieceTeacher(1, GetClassCellPiece(1, 1, 1), teacher), 0);
    ASSERT_GT(teacher, 0);
    // The name is cut to 8 bytes of Shift-JIS, which is four full-width characters, and trimmed
    // before the conversion to UTF-8. Cutting after the conversion would count other bytes and
    // could split a character.
    const std::string name = SjisToUtf8(TrimmedText(EntityName(SHEET_TEACHERS, teacher, false).substr(0, 8)));
    ASSERT_TRUE(SetDlgItemText(view, CEntityTimetableView::kEntityCombo, QString::fromStdString(name)));
    EXPECT_EQ(view->Entity(), teacher);
    const std::vector<std::string> texts = Drawn(view);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1年1組"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "先生"), texts.end()) << "the title box";
    // The cell of Monday 1 carries the piece's tooltip.
    ASSERT_FALSE(view->Canvas()->tooltips.empty());
    // One pixel inside the top left corner, so the point does not depend on whether the edge of
    // the rectangle belongs to it.
    EXPECT_TRUE(view->Canvas()->TooltipAt(view->Canvas()->tooltips.front().rect.left + 1,
                                          view->Canvas()->tooltips.front().rect.top + 1)
                    .startsWith(QStringLiteral("科目名")));
}

TEST_F(DisplayScreensTest, WeekButtonsWorkOnlyOutsideTheWeeklyMode) {
    CDisplayView* view = Open(SCREEN_CLASS_TIMETABLE);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_WEEKLY);
    EXPECT_FALSE(frame().CommandState(kWeek1).enabled);
    EXPECT_FALSE(frame().CommandState(kWeek2).enabled);
    // The command is sent although its button is disabled, so the refusal is tested behind the
    // button as well: Week() must stay 0.
    frame().DispatchCommand(kWeek2);
    EXPECT_EQ(view->Week(), 0) << "the weekly mode always shows its whole week";
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    EXPECT_TRUE(frame().CommandState(kWeek2).enabled);
    frame().DispatchCommand(kWeek2);
    EXPECT_EQ(view->Week(), 1);
    EXPECT_TRUE(frame().CommandState(kWeek2).checked);
    EXPECT_FALSE(frame().CommandState(kWeek1).checked);
    // The mode was changed in the global settings in memory; it is put back so that the program
    // closes in the mode it was started in.
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
}

TEST_F(DisplayScreensTest, ZoomWritesTheNewSizeAndAReopenedScreenKeepsIt) {
    ASSERT_NE(Open(SCREEN_TEACHER_TIMETABLE), nullptr);
    const int before = g_settings.g_changedFontSize;
    ASSERT_GT(before, 0);
    frame().DispatchCommand(CMD_ZOOM_IN);
    EXPECT_EQ(g_settings.g_changedFontSize, before + 1);
    // The file is read while the screen is still open, so the size has to be written by the zoom
    // command itself and not on closing.
    EXPECT_NE(ReadBytes(started_.folder() / kSettingsFileName).find("[FONTSIZECHG]=" + std::to_string(before + 1)),
              std::string::npos)
        << "the settings hold the size now shown";
    LOGFONTA zoomed;
    // The expected font is built the same way from the name and the new point size, for example 10
    // points after a start at 9. Comparing lfHeight then needs no fixed pixel height, which would
    // depend on the resolution.
    CreatePointFont(nullptr, &zoomed, FontNameText(g_settings.g_changedFontName), before + 1);
    EXPECT_EQ(g_frameFonts.g_displayFont.lfHeight, zoomed.lfHeight);

    Close(SCREEN_TEACHER_TIMETABLE);
    LOGFONTA standard;
    // Here the whole LOGFONTA is compared, not the height alone: closing the last display screen
    // must bring back face and size of the settings font, while g_changedFontSize keeps the zoomed
    // size for the next opening.
    CreatePointFont(nullptr, &standard, FontNameText(g_settings.g_dispFontName), g_settings.g_dispFontSize);
    EXPECT_EQ(g_frameFonts.g_displayFont, standard) << "the last display screen gives the settings font back";

    ASSERT_NE(Open(SCREEN_TEACHER_TIMETABLE), nullptr);
    EXPECT_EQ(g_frameFonts.g_displayFont.lfHeight, zoomed.lfHeight);
}

TEST_F(DisplayScreensTest, TheLastComparisonScreenGivesBackTheFontOfTheSettings) {
    // The settings font gets a face other than the ＭＳ ゴシック of the display screens, so the face
    // name alone tells which of the two fonts is in force.
    SetFontName(g_settings.g_dispFontName, Utf8ToSjis("ＭＳ 明朝"));
    ASSERT_NE(Open(SCREEN_CMP_ALL_CLASSES), nullptr);
    ASSERT_NE(Open(SCREEN_ALL_CLASSES), nullptr);
    // The comparison screen was opened first and closes last. It must count as a display screen,
    // or closing this one would already bring the settings font back under it.
    Close(SCREEN_ALL_CLASSES);
    EXPECT_EQ(SjisToUtf8(FaceName(g_frameFonts.g_displayFont)), "ＭＳ ゴシック") << "a display screen is still open";
    Close(SCREEN_CMP_ALL_CLASSES);
    EXPECT_EQ(SjisToUtf8(FaceName(g_frameFonts.g_displayFont)), "ＭＳ 明朝");
}

TEST_F(DisplayScreensTest, ComparisonWithADraftShowsItsTwoDifferingCellsAndKeepsTheCurrentTimetable) {
    // The draft DRAFT has two lessons of 1年1組 on Monday exchanged.
    const int a = GetClassCellPiece(1, 1, 1), b = GetClassCellPiece(1, 1, 2);
    ASSERT_TRUE(a > 0 && b > 0 && a != b);
    const ZeroedVector<int> current = g_grid.g_classGrid;
    // Both pieces are taken out before either is placed, because each goes to the period the other
    // one occupies.
    RemovePiece(nullptr, a, 1, 1, 0);
    RemovePiece(nullptr, b, 1, 2, 0);
    PlacePiece(nullptr, a, 1, 2, 0, 0);
    PlacePiece(nullptr, b, 1, 1, 0, 0);
    ASSERT_EQ(SaveTimetableFiles(started_.folder(), "DRAFT"), 0);
    // Opening the working timetable again drops the exchange from memory, so DRAFT alone holds it.
    // Without this the comparison would find no differing cell.
    ASSERT_EQ(OpenTimetableByName(started_.folder(), kWorkTimetableName, nullptr), 1);
    ASSERT_EQ(g_grid.g_classGrid, current);
    // Set after the opening, as a mark: reading DRAFT for the comparison must not leave its name,
    // or any name but this one, on the current timetable.
    g_texts.g_timetableName = "MINE";

    CDisplayView* view = Open(SCREEN_CMP_ALL_CLASSES);
    ASSERT_NE(view, nullptr);
    ScriptedDialogs dialogs;
    dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("DRAFT"));
        // Button 1 is IDOK, which accepts the name typed above.
        ClickDlgButton(&d, 1);
    });
    frame().DispatchCommand(CMD_COMPARE);
    EXPECT_EQ(g_periods.g_compareLoaded, 1);
    EXPECT_EQ(g_grid.g_classGrid, current);
    EXPECT_EQ(g_texts.g_timetableName, "MINE");
    EXPECT_TRUE(view->Frame().Window().windowTitle().endsWith(QStringLiteral("：DRAFT")));
    view->Layout().sx = 0;
    view->Layout().sy = 0;
    RecordingDrawContext dc;
    view->Canvas()->draw(dc);
    // Rows begin below the two label lines; the cells right of the name column.
    const int rowsTop = int(g_frameFonts.g_lineHeightF) + 2 * int(g_frameFonts.g_lineHeightF + 1);
    const int cellsLeft = int(2 * g_frameFonts.g_charWidthF) + int((2 + view->Layout().mch) * g_frameFonts.g_charWidthF);
    std::vector<std::pair<int, int>> cells;
    for (const auto& call : dc.calls)
        if (call.op == "text" && call.rect.top >= rowsTop && call.rect.left >= cellsLeft) {
            // A row is three text lines high, so the division puts all lines of a cell in one row.
            // With a line height of 12 a row takes 3 * 13 = 39 pixels: offsets 0 to 38 give row 0
            // and 39 gives row 1. Left edge and row together name the cell, and a cell with
            // several texts is kept once.
            const std::pair<int, int> at{call.rect.left, (call.rect.top - rowsTop) / (3 * int(g_frameFonts.g_lineHeightF + 1))};
            if (std::find(cells.begin(), cells.end(), at) == cells.end()) cells.push_back(at);
        }
    EXPECT_EQ(cells.size(), 2u) << "exactly the two exchanged cells";
}

TEST_F(DisplayScreensTest, AComparisonThatCannotKeepTheCurrentTimetableAsideOpensNothing) {
    // Saved while writing is still on; after the switch below the draft itself could not be
    // written and there would be nothing to compare with.
    ASSERT_EQ(SaveTimetableFiles(started_.folder(), "DRAFT"), 0);
    const ZeroedVector<int> current = g_grid.g_classGrid;
    auto* view = Open(SCREEN_CMP_CLASS);
    ASSERT_NE(view, nullptr);
    // Writing switched off: ST_TEMP.$$$ cannot be written.
    g_settings.g_updateSetting = kUpdateOff;
    ScriptedDialogs dialogs;
    dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("DRAFT"));
        ClickDlgButton(&d, 1);
    });
    // Queued before the command, since the message box opens and waits inside DispatchCommand.
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_COMPARE);
    EXPECT_TRUE(messages_.Saw(kCompareSaveFailedText));
    EXPECT_EQ(g_periods.g_compareLoaded, 0);
    EXPECT_EQ(g_grid.g_classGrid, current);
    EXPECT_FALSE(view->Frame().Window().windowTitle().endsWith(QStringLiteral("：DRAFT")))
        << "the caption names no timetable that was not compared";
    // Writing is switched on again before the fixture closes the program.
    g_settings.g_updateSetting = 1;
}

TEST_F(DisplayScreensTest, PrintNeedsAPrinterExportAsksItsFormatAndAComparisonIsNeverExported) {
    ASSERT_NE(Open(SCREEN_ALL_TEACHERS), nullptr);
    NoPrinterProvider none;
    // The setter hands back the provider that was in force. It is put back right after the
    // command, because none is a local object and the program must not keep a pointer to it beyond
    // this test.
    const IPrinterProvider* before = SetPrinterProvider(&none);
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_PRINT);
    SetPrinterProvider(const_cast<IPrinterProvider*>(before));
    {
        ScriptedDialogs dialogs;
        dialogs.Press(CExportFormatDlg::kDialogId, CExportFormatDlg::kCancelButton);
        frame().DispatchCommand(CMD_EXPORT);
    }
    // One box in all: printing gave the notice about the missing driver, while the export opened
    // its format dialog, which was cancelled without a message.
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "プリンタドライバが見つかりませんでした。");
    ASSERT_NE(Open(SCREEN_CMP_ALL_TEACHERS), nullptr);
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_EXPORT);
    EXPECT_TRUE(messages_.Saw("比較時間割は書き出せません。"));
}

TEST_F(DisplayScreensTest, AOneClassViewWithoutAChosenClassRefusesToExportAndWithOneAsksItsFormat) {
    auto* view = dynamic_cast<CEntityTimetableView*>(Open(SCREEN_CLASS_TIMETABLE));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ShownEntity(), 0);
    {
        ScriptedDialogs dialogs;  // no format dialog may open
        messages_.Answer(IDOK);
        frame().DispatchCommand(CMD_EXPORT);
    }
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "書き出し対象のクラスが選択されていません。");
    EXPECT_EQ(messages_.boxes()[0].caption, "時間割表示");
    // ChooseItem counts the list from 0, while ShownEntity() uses 0 for no class, so the first
    // item gives a number above 0.
    view->ChooseItem(0);
    ASSERT_GT(view->ShownEntity(), 0);
    ScriptedDialogs dialogs;
    dialogs.Press(CExportFormatDlg::kDialogId, CExportFormatDlg::kCancelButton);
    frame().DispatchCommand(CMD_EXPORT);
    // Still the one box of the refused export: with a class chosen the command goes on to the
    // format dialog.
    EXPECT_EQ(messages_.boxes().size(), 1u);
}

// In the print-layout tool a click on a cell of the sheet of every class edits the cell's printed
// text; while the edit waits for the target of a copy the main window's guidance line says so, with
// the text copied, and the line is cleared when the copy ends and when the edit does.
TEST_F(DisplayScreensTest, ACopyInTheCellEditIsGuidedInTheMainWindowUntilItEnds) {
    // Set before the screen is opened, so that the view is created with the print-layout tool
    // already on.
    g_gridWork.g_printToolMode = 1;
    CDisplayView* view = Open(SCREEN_TOOL_ALL_CLASSES_H);
    ASSERT_NE(view, nullptr);
    ScriptedDialogs dialogs;
    struct Seen {
        int state = -1;
        QString guidance;
    };
    // The dialog is modal, so the states in between exist only while the answer runs. They are
    // noted there and checked after it has closed.
    Seen source, target, ended;
    dialogs.Answer<CPrintContentEditDlg>(CPrintContentEditDlg::kDialogId, [&](CPrintContentEditDlg& d) {
        messages_.Answer(IDOK);
        // With no line in edit there is nothing to copy: the press brings the notice answered
        // above and leaves the view waiting for a source, which the guidance line does not show.
        ClickDlgButton(&d, CPrintContentEditDlg::kCopyId);  // no line chosen to copy yet
        source = {view->GuidanceState(), frame().GuidanceText()};
        // Now a line is in edit with its whole text selected, so the same button takes 理科室 as the
        // source and moves on to waiting for the target.
        d.BeginLineEdit(0);
        d.Editor()->setText(QStringLiteral("理科室"));
        d.Editor()->selectAll();
        ClickDlgButton(&d, CPrintContentEditDlg::kCopyId);
        target = {view->GuidanceState(), frame().GuidanceText()};
        ClickDlgButton(&d, CPrintContentEditDlg::kEndCopyId);
        ended = {view->GuidanceState(), frame().GuidanceText()};
        // Copy is pressed once more before the cancel, so the dialog does not close straight from
        // the ended copy. The view must be idle and the line empty afterwards all the same.
        ClickDlgButton(&d, CPrintContentEditDlg::kCopyId);
        ClickDlgButton(&d, CPrintContentEditDlg::kCancelId);
    });
    // The first cell of the sheet under the pointer.
    for (int y = 0; y < view->Canvas()->height() && dialogs.shown().empty(); y += 4)
        for (int x = 0; x < view->Canvas()->width() && dialogs.shown().empty(); x += 8) view->Canvas()->click(x, y);
    // The loops above click every 8 pixels across and 4 down until a cell answers, so no cell
    // position has to be computed. The edit runs to its end inside click(), and shown() then stops
    // both loops, which leaves exactly one dialog.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(messages_.Saw("複写元を選択してください。"));
    EXPECT_EQ(source.state, CDisplayView::kGuidanceCopySource);
    EXPECT_TRUE(source.guidance.isEmpty()) << "only the copy target is guided";
    EXPECT_EQ(target.state, CDisplayView::kGuidanceCopyTarget);
    EXPECT_EQ(target.guidance, QString::fromUtf8("複写先を指定してください［理科室］"));
    EXPECT_EQ(ended.state, CDisplayView::kGuidanceIdle);
    EXPECT_TRUE(ended.guidance.isEmpty());
    EXPECT_EQ(view->GuidanceState(), CDisplayView::kGuidanceIdle) << "the cancelled edit copies nothing";
    EXPECT_TRUE(frame().GuidanceText().isEmpty());
}

// The demo as a cycle of ten days (5 + 5), with its timetable made by kelmor-cli create.
void CreateCycleTimetable(const fs::path& folder) {
    // The data files are changed first, because CreateTimetable starts a separate program that
    // reads them from the folder. copy_file throws if its target already exists, so the folder
    // must not yet hold KLMATRB2.DAT.
    SetDemoBasicLine(folder, 20, TT_MODE_CYCLE);
    SetDemoBasicLine(folder, 27, 0);
    fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT");
    CreateTimetable(folder);
}

// Every cell of a class's second week, as the screen shows it alone and after the first week, against
// the lines of the timetable file that holds that week.
TEST(DisplayCycle, SecondWeekOfATenDayCycleShowsEveryCellOfItsFile) {
    ScriptedMessages messages;
    StartedApp started(CreateCycleTimetable);
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
    ASSERT_EQ(g_settings.g_cycleDays, 10);
    ASSERT_EQ(OpenTimetableByName(started.folder(), kWorkTimetableName, nullptr), 1);
    // The pieces of 1年1組 in the second week, from the file: day (within the week) and period.
    const std::string classCode(g_store.g_classes[0].code, 10);
    std::map<std::pair<int, int>, std::string> expected;
    std::istringstream lines(ReadBytes(started.folder() / "TEMP9999.KL2"));
    for (std::string line; std::getline(lines, line);) {
        // Lines have fixed columns: the piece code at 5 to 14, the day at 16 to 18, the period at
        // 20 to 22 and the class code at 30 to 39, counted from 0. A line under 40 bytes cannot
        // hold the class code and is passed over, as are other classes.
        if (line.size() < 40 || line.compare(30, 10, classCode) != 0) continue;
        const int piece = FindPieceByCode(line.substr(5, 10).c_str());
        ASSERT_GT(piece, 0) << line;
        // Piece numbers start at 1 and 0 is no piece, hence the check above and the step down by
        // one for the index.
        const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
        std::array<char, 24> name{};
        // A lesson code beginning with J makes lessonIndex a number in the special subjects, whose
        // name is used directly. Otherwise it is a number in the lessons, and the name comes from
        // the subject code through the dictionary. Either index counts from 1.
        if (p.lessonCode[0] == 'J') {
            expected[{std::stoi(line.substr(16, 3)), std::stoi(line.substr(20, 3))}] =
                SjisToUtf8(TrimmedText(std::string_view(g_store.g_specialSubjects[std::size_t(p.lessonIndex - 1)].name, 8)));
        } else {
            LookupCodeName(g_store.g_lessons[std::size_t(p.lessonIndex - 1)].subjectCode, name);
            expected[{std::stoi(line.substr(16, 3)), std::stoi(line.substr(20, 3))}] =
                SjisToUtf8(TrimmedText(FitText(std::string_view(name.data(), 20), 8)));
        }
    }
    // Guards against a file that yields few or no lessons of the class, with which the cell checks
    // below would pass on empty slots.
    ASSERT_GT(expected.size(), 10u);

    started.frame().DispatchCommand(FindScreen(SCREEN_CLASS_TIMETABLE)->command);
    Pump();
    auto* view = dynamic_cast<CEntityTimetableView*>(started.app().FrameOf(SCREEN_CLASS_TIMETABLE)->View());
    ASSERT_NE(view, nullptr);
    view->EntityCombo()->setCurrentIndex(0);
    started.frame().DispatchCommand(1006);
    ASSERT_EQ(view->Week(), 1);
    view->Canvas()->resize(1400, 900);
    // A reference to the view's own layout, so the checks after the switch to both weeks see its
    // new values.
    const DisplayLayoutRec& layout = view->Layout();
    const float cw = g_frameFonts.g_charWidthF, p = g_frameFonts.g_lineHeightF + 1;
    const int left = int(2 * cw), top = int(4 * g_frameFonts.g_lineHeightF);
    // The second week's days in the columns from firstColumn (1-based) on.
    auto expectSecondWeek = [&](int firstColumn) {
        RecordingDrawContext dc;
        view->Canvas()->draw(dc);
        // Finds a text by its exact corner in whole pixels, so the positions below must be
        // computed and cut to int just as the screen does it. No text at that place gives an empty
        // string, which fails against any lesson name.
        auto textAt = [&dc](int x, int y) {
            for (const auto& call : dc.calls)
                if (call.op == "text" && call.rect.left == x && call.rect.top == y) return SjisToUtf8(call.text);
            return std::string();
        };
        for (int day = 1; day <= 5; ++day) {
            const int column = firstColumn + day - 1;
            // With layout.mm 8 and layout.ml 2, the lessons of column 6 begin 5 * 10 + 4 + 4 = 58
            // character widths from left, and the heading (8 - 2) / 2 = 3 widths further on. The
            // file counts the week's days from 1 to 5, the cycle from 6 to 10, hence day + 5.
            EXPECT_EQ(textAt(left + int(((column - 1) * (layout.mm + layout.ml) + (layout.mm - 2) / 2 + 2 * layout.ml + 4) * cw), top),
                      SjisToUtf8(DayName(day + 5)));
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
                const int x = left + int(((column - 1) * (layout.mm + layout.ml) + 2 * layout.ml + 4) * cw);
                const int y = top + int(p * ((period - 1) * layout.ksu + 1));
                // Checked both ways: a slot in the file must show its name, and a slot absent from
                // the file must hold no piece in the class grid.
                const auto it = expected.find({day, period});
                if (it != expected.end())
                    EXPECT_EQ(textAt(x, y), it->second) << "day " << day + 5 << " period " << period;
                else
                    EXPECT_EQ(GetClassCellPiece(1, day + 5, period), 0) << "day " << day + 5 << " period " << period;
            }
        }
    };
    expectSecondWeek(1);
    EXPECT_EQ(layout.xx, 5);
    // 両週: the whole cycle, the second week right of the first.
    started.frame().DispatchCommand(1007);
    ASSERT_EQ(view->Week(), 2);
    // The same five days must now stand in columns 6 to 10; the helper draws again, so it sees the
    // picture after the command.
    expectSecondWeek(6);
    EXPECT_EQ(layout.xx, 10);
}

// The colours of the violation levels on the Qt context: every text of a class cell is blue below
// the considered threshold, orange up to the absolute one and red from there (black when fixed or
// a special slot), pixel for pixel as the grid of one class draws it.
TEST_F(DisplayScreensTest, CellTextsTakeTheColourOfTheirScoreOnTheScreen) {
    QImage image(900, 700, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, leftovers could match one of the
    // colours counted below.
    image.fill(Qt::white);
    QtDrawContext dc(&image);
    dc.SelectFont(g_frameFonts.g_displayFont);
    DisplayEnv env;
    env.dc = &dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(SCREEN_CLASS_TIMETABLE, layout, format);
    layout.xx = 5;
    layout.yy = 6;
    const int top = 40, left = 16;
    DrawClassGridCells(env, 1, top, left, layout, 0);
    const COLORREF colours[] = {HighlightColor(0), HighlightColor(1), HighlightColor(2), RGB(0, 0, 0)};
    int checked = 0;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 6; ++period) {
            if (GetClassCellPiece(1, day, period) <= 0) continue;
            // The expected colour follows the same steps from the cell's state to a category and
            // to a colour, so the test asks whether the pixels carry that colour, not whether the
            // score is right.
            const COLORREF expected = CellTextColour(CellColourCategory(GetClassCellState(1, day, period)));
            const int x0 = left + int(((day - 1) * (layout.mm + layout.ml) + 2 * layout.ml + 4) * env.charW);
            const int y0 = top + int((env.lineH + 1) * ((period - 1) * layout.ksu + 1));
            // Pixels of the background and any blended edges of the letters match none of the
            // listed colours and count for neither side. More than 10 matching pixels show that
            // text was drawn, and a single pixel of another level's colour fails the cell.
            int matching = 0, otherHighlight = 0;
            for (int y = y0; y < y0 + int(env.lineH); ++y)
                for (int x = x0; x < x0 + int(layout.mm * env.charW); ++x) {
                    const QRgb p = image.pixel(x, y);
                    const COLORREF c = RGB(qRed(p), qGreen(p), qBlue(p));
                    if (c == expected) ++matching;
                    else if (std::find(std::begin(colours), std::end(colours), c) != std::end(colours)) ++otherHighlight;
                }
            EXPECT_GT(matching, 10) << "day " << day << " period " << period;
            EXPECT_EQ(otherHighlight, 0) << "day " << day << " period " << period;
            ++checked;
        }
    // Empty slots are skipped, so this makes sure that more than 20 of the 30 were really looked
    // at.
    EXPECT_GT(checked, 20);
}

TEST(AllStudentsScreenTest, OpeningAndClosingTheAllStudentSheetChangesNoDataFileOfTheSeniorHighDemo) {
    StartedApp started({}, SeniorDemoFolder());
    ASSERT_EQ(started.started(), 1);
    // Taken after the start, so that files written by starting the program do not count as changes
    // made by the sheet.
    const auto before = FolderContents(started.folder());
    started.frame().DispatchCommand(CMD_ALL_STUDENTS);
    Pump();
    CChildFrame* child = started.app().FrameOf(SCREEN_ALL_STUDENTS);
    ASSERT_NE(child, nullptr);
    child->DestroyFrame();
    // Lets pending events run, so that the closing is complete before the frame is looked up and
    // the folder is compared.
    Pump();
    EXPECT_EQ(started.app().FrameOf(SCREEN_ALL_STUDENTS), nullptr);
    // The sheet kept the template it opened with: closing writes no selection and nothing else.
    EXPECT_EQ(FolderContents(started.folder()), before);
}

}  // namespace
