// The exam timetable screen in the started program: it opens empty, prints its grid to a PDF file
// of column pages times row pages, refuses to insert a slot when there is none, and is worked by
// the mouse: slots named in the header, cells chosen from the pick lists, a line copied and
// pasted, a teacher's counts changed in teacher rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QToolBar>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/child_frame.h"
#include "app/timetable_file_dialog.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "app/timetable_app.h"
#include "data/state.h"
#include "models/exam/exam_grid.h"
#include "models/exam/exam_print.h"
#include "models/exam/exam_table.h"
#include "models/print/printer.h"
#include "models/print/report_writer.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/qt_printer.h"
#include "screens/exam/exam_dialogs.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/master_list_painters.h"
#include "ui/numeric_keypad.h"
#include "ui/slot_attribute_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

int PdfPages(const fs::path& pdf) {
    const std::string info = RunProgram("pdfinfo '" + pdf.string() + "' 2>/dev/null").output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// ｸﾗｽ and 先生 of the exam timetable's dialog bar.
constexpr int kClassRowsCommand = 1005, kTeacherRowsCommand = 1035;
constexpr int kExamModeBar = 306;

// The dialog stands a third of the way down the screen, centred across it (within the window
// frame's margins, which are known only once it is shown).
void ExpectPlacedHigh(QDialog& dialog) {
    const QRect area = dialog.screen()->geometry();
    const QSize size = dialog.frameGeometry().size();
    const DrawPoint p = CenterHighPosition({area.width(), area.height()}, {size.width(), size.height()});
    const QPoint offset = dialog.pos() - QPoint(area.x() + p.x, area.y() + p.y);
    EXPECT_LE(offset.manhattanLength(), 8) << dialog.windowTitle().toStdString() << " at " << dialog.pos().x() << ","
                                           << dialog.pos().y();
}

class ExamScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        started_.frame().DispatchCommand(CMD_EXAM_TIMETABLE);
        Pump();
        ASSERT_NE(started_.app().FrameOf(SCREEN_EXAM_TIMETABLE), nullptr);
    }
    // 自習監督検索 opened, its list's canvas and the same list laid out in the same place: one line
    // from the top, two characters from the left.
    void OpenSupervisorSearch(DrawnCanvas*& canvas, CMasterListTable& table) {
        started_.frame().DispatchCommand(CMD_SUPERVISOR_SEARCH);
        Pump();
        QWidget* frame = started_.app().FrameOf(SCREEN_SUPERVISOR_SEARCH);
        ASSERT_NE(frame, nullptr);
        canvas = frame->findChild<DrawnCanvas*>();
        ASSERT_NE(canvas, nullptr);
        table.SetKind(MASTER_LIST_TEACHER_CONDITIONS);
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas);
        table.SetProp(1, g_frameFonts.g_lineHeight);
        table.SetProp(2, 2 * g_frameFonts.g_charWidth);
        table.Setup(*dc, {0, 0, canvas->width(), canvas->height()}, nullptr);
    }

    ScriptedMessages messages_;
    StartedApp started_;
    TempDir out_;
};

TEST_F(ExamScreenTest, PrintsColumnPagesTimesRowPages) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo");
    EXPECT_EQ(g_exam.g_examSlotCount, 0);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(AppendExamSlot("slot" + std::to_string(i)), 0);
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 0), -1);
    const fs::path pdf = out_ / "exam.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    messages_.Answer(IDYES);  // 印字してもよろしいですか。
    started_.frame().DispatchCommand(CMD_PRINT);
    Pump();
    ASSERT_TRUE(fs::exists(pdf));

    // The layout of the same paper, font and grid, counted apart from the job.
    ExamGridView view;
    view.display.subjectWidth = std::clamp(g_settings.g_subjectNameLen, 2, 20);
    ListPrintJob job = MakeExamPrintJob(view);
    std::unique_ptr<IPrinterDC> dc = Printers().CreateDC(ReportDevMode(job.orientation, job.paperKind));
    ASSERT_TRUE(dc);
    const int pages = BeginListPrint(job, dc->DC());
    ExamPrintInput in;
    in.charWidth = g_report.g_reportCharWidth;
    in.lineHeight = g_report.g_reportLineHeight;
    const int dpiX = dc->DC().GetDeviceCaps(LOGPIXELSX), dpiY = dc->DC().GetDeviceCaps(LOGPIXELSY);
    in.pageWidth = dc->DC().GetDeviceCaps(HORZRES) * g_printer.g_screenDpiX / dpiX;
    in.pageHeight = dc->DC().GetDeviceCaps(VERTRES) * g_printer.g_screenDpiY / dpiY;
    in.cellChars = ExamCellChars(view);
    in.printerDpiX = in.printerDpiY = in.screenDpiX = in.screenDpiY = 96;
    in.slotCount = 30;
    in.rowCount = g_store.g_classCount;
    ExamPageLayout layout;
    ASSERT_EQ(ComputeExamPageLayout(in, layout), 0);
    EXPECT_GT(layout.columnPages, 1);
    EXPECT_EQ(pages, layout.columnPages * layout.rowPages);
    EXPECT_EQ(PdfPages(pdf), pages);
}

TEST_F(ExamScreenTest, InsertWithoutASlotRefuses) {
    messages_.Answer(IDOK);
    started_.frame().DispatchCommand(CMD_NEW_RECORD);
    Pump();
    EXPECT_TRUE(messages_.Saw("挿入できませんでした。"));
    EXPECT_EQ(g_exam.g_examSlotCount, 0);
}

TEST_F(ExamScreenTest, ClosingWithoutSavingLeavesTheCodeDictionaryFileAsItWas) {
    const fs::path dictionary = started_.folder() / "KLMCODB0.DAT";
    const std::string before = ReadBytes(dictionary);
    ASSERT_EQ(AppendExamSlot("slot1"), 0);
    ASSERT_EQ(AppendExamSlot("slot2"), 0);
    ASSERT_EQ(g_exam.g_examDirty, 1);
    messages_.Answer(IDYES);  // 試験時間割が保存されていません。 このまま終了してよろしいですか。
    started_.app().FrameOf(SCREEN_EXAM_TIMETABLE)->close();
    Pump();
    ASSERT_EQ(started_.app().FrameOf(SCREEN_EXAM_TIMETABLE), nullptr);
    EXPECT_EQ(ReadBytes(dictionary), before);
    EXPECT_FALSE(fs::exists(started_.folder() / "KLMCODB0.BAK"));
}

// The grid of the screen as its canvas lays it out, and the points of its parts.
struct ExamGridPoints {
    DrawnView* canvas = nullptr;
    ExamGridView view;

    void Refit() {
        view.display.subjectWidth = std::clamp(g_settings.g_subjectNameLen, 2, 20);
        view.charWidth = g_frameFonts.g_charWidth;
        view.lineHeight = g_frameFonts.g_lineHeight;
        FitExamGrid(view, canvas->width(), canvas->height());
    }
    int CellsLeft() const { return view.left + ExamRowHeaderWidth(view); }
    int CellsTop() const { return view.top + ExamHeaderHeight(view); }
    QPoint SlotHeader(int slot) const {
        return {CellsLeft() + slot * ExamColumnWidth(view) + ExamColumnWidth(view) / 2, view.top + ExamHeaderHeight(view) / 2};
    }
    QPoint SubjectLine(int slot, int row) const {
        return {CellsLeft() + slot * ExamColumnWidth(view) + ExamColumnWidth(view) / 2,
                CellsTop() + row * ExamRowHeight(view) + view.lineHeight / 2};
    }
    QPoint SecondLine(int slot, int row) const {
        return {CellsLeft() + slot * ExamColumnWidth(view) + ExamColumnWidth(view) / 2,
                CellsTop() + (row + 1) * ExamRowHeight(view) - 2};
    }
    QPoint RowHeader(int row) const {
        return {view.left + ExamRowHeaderWidth(view) / 2, CellsTop() + row * ExamRowHeight(view) + view.lineHeight / 2};
    }
};

// Names a slot in dialog 237 from the header after the last slot.
void NameSlot(ScriptedDialogs& dialogs, const char* name) {
    dialogs.Answer<CExamSlotNameDlg>(CExamSlotNameDlg::kDialogId, [name](CExamSlotNameDlg& dlg) {
        ExpectPlacedHigh(dlg);
        ASSERT_TRUE(SetDlgItemText(&dlg, CExamSlotNameDlg::kNameEdit, name));
        ClickDlgButton(&dlg, CExamSlotNameDlg::kRegisterButton);
    });
}

// Picks the entry of the given table row in dialog 246.
void Pick(ScriptedDialogs& dialogs, int tableRow, int expectedKind) {
    dialogs.Answer<CExamPickDlg>(CExamPickDlg::kDialogId, [tableRow, expectedKind](CExamPickDlg& dlg) {
        EXPECT_EQ(dlg.pickKind, expectedKind);
        QListWidget* list = dlg.List();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == tableRow) list->setCurrentRow(i);
        ASSERT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), tableRow);
        ClickDlgButton(&dlg, CExamPickDlg::kOkButton);
    });
}

TEST_F(ExamScreenTest, WorkedByTheMouse) {
    QWidget* view = started_.app().FrameOf(SCREEN_EXAM_TIMETABLE)->findChild<QWidget*>();
    ASSERT_NE(view, nullptr);
    ExamGridPoints grid;
    grid.canvas = started_.app().FrameOf(SCREEN_EXAM_TIMETABLE)->findChild<DrawnView*>();
    ASSERT_NE(grid.canvas, nullptr);
    grid.Refit();
    ScriptedDialogs dialogs;

    // A double click on the header after the last slot names a new slot, twice.
    NameSlot(dialogs, "D1-1");
    QTest::mouseDClick(grid.canvas, Qt::LeftButton, {}, grid.SlotHeader(0));
    Pump();
    NameSlot(dialogs, "D1-2");
    QTest::mouseDClick(grid.canvas, Qt::LeftButton, {}, grid.SlotHeader(1));
    Pump();
    ASSERT_EQ(g_exam.g_examSlotCount, 2);
    EXPECT_EQ(ExamSlotName(0).substr(0, 4), "D1-1");
    EXPECT_EQ(ExamSlotName(1).substr(0, 4), "D1-2");
    grid.Refit();

    // The subject line picks a subject, the second line a supervisor, for the first class.
    Pick(dialogs, 2, CExamPickDlg::kSubjects);
    QTest::mouseDClick(grid.canvas, Qt::LeftButton, {}, grid.SubjectLine(0, 0));
    Pump();
    EXPECT_EQ(ExamSubjectAt(0, 0), 3);  // cells hold 1-based table rows
    messages_.AllowUnexpected(IDYES);  // a supervisor condition, if one is broken, is accepted
    Pick(dialogs, 1, CExamPickDlg::kTeachers);
    QTest::mouseDClick(grid.canvas, Qt::LeftButton, {}, grid.SecondLine(0, 0));
    Pump();
    EXPECT_EQ(ExamSupervisorAt(0, 0), 2);
    EXPECT_EQ(g_exam.g_examDirty, 1);

    // The subject line of the first class is copied to the second slot of the second class.
    QTest::mouseClick(grid.canvas, Qt::LeftButton, {}, grid.SubjectLine(0, 0));
    started_.frame().DispatchCommand(CMD_COPY);
    QTest::mouseClick(grid.canvas, Qt::LeftButton, {}, grid.SubjectLine(1, 1));
    started_.frame().DispatchCommand(CMD_PASTE);
    Pump();
    EXPECT_EQ(ExamSubjectAt(1, 1), 3);
    EXPECT_EQ(ExamSubjectAt(0, 1), 0);  // the pasted line only
    EXPECT_EQ(ExamSubjectAt(1, 0), 0);

    // In teacher rows a double click on a row header changes the teacher's two counts; Tab moves
    // from the first count to the second.
    started_.frame().show();
    Pump();
    QWidget* teachers = ToolButton(started_.frame(), kTeacherRowsCommand);
    ASSERT_NE(teachers, nullptr);
    QTest::mouseClick(teachers, Qt::LeftButton);
    Pump();
    grid.view.rowKind = EXAM_TEACHER_ROWS;
    grid.Refit();
    dialogs.Answer<CSupervisionCountDlg>(CSupervisionCountDlg::kDialogId, [](CSupervisionCountDlg& dlg) {
        ExpectPlacedHigh(dlg);
        QWidget* first = GetDlgItem(&dlg, CSupervisionCountDlg::kExamCountEdit);
        QWidget* second = GetDlgItem(&dlg, CSupervisionCountDlg::kAnnualCountEdit);
        EXPECT_EQ(first->nextInFocusChain(), second);
        ASSERT_TRUE(SetDlgItemText(&dlg, CSupervisionCountDlg::kExamCountEdit, "3"));
        ASSERT_TRUE(SetDlgItemText(&dlg, CSupervisionCountDlg::kAnnualCountEdit, "12"));
        ClickDlgButton(&dlg, CSupervisionCountDlg::kOkButton);
    });
    QTest::mouseDClick(grid.canvas, Qt::LeftButton, {}, grid.RowHeader(4));
    Pump();
    EXPECT_EQ(g_store.g_teachers[4].examCount, 3);
    EXPECT_EQ(g_store.g_teachers[4].annualExamCount, 12);
}

// The dialog bar of 試験時間割 holds one ｸﾗｽ/先生 pair whatever the number of openings, and it works
// the screen open now; the toolbar beside it keeps コピー, 貼り付け and 表示変更 in sight (each opening
// added another pair of radio buttons, the old ones dead, until the toolbar's buttons were pushed
// out of the window).
TEST_F(ExamScreenTest, TheDialogBarIsBuiltOnceAndWorksTheScreenOpenNow) {
    CMainFrame& frame = started_.frame();
    frame.resize(1280, 800);
    frame.show();
    Pump();
    for (int opening = 2; opening <= 3; ++opening) {
        started_.CloseScreen(SCREEN_EXAM_TIMETABLE);
        Pump();
        ASSERT_EQ(started_.app().FrameOf(SCREEN_EXAM_TIMETABLE), nullptr);
        frame.DispatchCommand(CMD_EXAM_TIMETABLE);
        Pump();
        ASSERT_NE(started_.app().FrameOf(SCREEN_EXAM_TIMETABLE), nullptr) << "opening " << opening;
    }
    QToolBar* bar = frame.DialogBar(kExamModeBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    int pairs[2] = {0, 0};
    for (QAction* action : bar->actions()) {
        if (action->data().toInt() == kClassRowsCommand) ++pairs[0];
        if (action->data().toInt() == kTeacherRowsCommand) ++pairs[1];
    }
    EXPECT_EQ(pairs[0], 1);
    EXPECT_EQ(pairs[1], 1);
    EXPECT_TRUE(bar->findChildren<QRadioButton*>().isEmpty());
    for (int command : {CMD_COPY, CMD_PASTE, CMD_EXAM_DISPLAY, kClassRowsCommand, kTeacherRowsCommand})
        EXPECT_NE(ToolButton(frame, command), nullptr) << "command " << command << " out of sight";

    // The pair works the third opening: 先生 shows teacher rows, ｸﾗｽ class rows again.
    EXPECT_TRUE(frame.CommandState(kClassRowsCommand).checked);
    QTest::mouseClick(ToolButton(frame, kTeacherRowsCommand), Qt::LeftButton);
    Pump();
    EXPECT_TRUE(frame.CommandState(kTeacherRowsCommand).checked);
    EXPECT_FALSE(frame.CommandState(kClassRowsCommand).checked);
    QTest::mouseClick(ToolButton(frame, kClassRowsCommand), Qt::LeftButton);
    Pump();
    EXPECT_TRUE(frame.CommandState(kClassRowsCommand).checked);
}

// The supervisor search: the teacher list drawn as the master list's teacher conditions; a click in
// 実績 sets the teacher's count through the keypad, a click in 属性 shows the teacher's slots at the
// list's left edge, two lines below its top.
TEST_F(ExamScreenTest, SupervisorSearchActsOnTheClickedColumn) {
    DrawnCanvas* canvas = nullptr;
    CMasterListTable table;
    OpenSupervisorSearch(canvas, table);
    ASSERT_NE(canvas, nullptr);
    const auto cell = [&table](int column, int row) {
        return QPoint(table.ColumnX(column) + table.ColumnSpan(column) / 2, table.RowY(row) + table.lineHeight / 2);
    };
    ScriptedDialogs dialogs;
    dialogs.Answer(CNumberInputDlg::kDialogId, [](QDialog& d) {
        for (int digit : {1, 4}) EXPECT_TRUE(ClickDlgButton(&d, NumberInputDigitId(digit)));
        EXPECT_TRUE(ClickDlgButton(&d, IDOK));
    });
    QTest::mouseClick(canvas, Qt::LeftButton, {}, cell(8, 2));
    Pump();
    EXPECT_EQ(g_store.g_teachers[2].selfStudyCount, 14);

    const QPoint listCorner = canvas->mapToGlobal(QPoint(table.left, table.top + 2 * table.lineHeight));
    dialogs.Answer<CSlotAttributeDlg>(CSlotAttributeDlg::kDialogId, [listCorner](CSlotAttributeDlg& dlg) {
        EXPECT_EQ(dlg.mode, SLOT_MODE_TEACHER_VIEW);
        EXPECT_EQ(dlg.entityIndex, 4);
        EXPECT_EQ(dlg.pos(), listCorner);
        ClickDlgButton(&dlg, CSlotAttributeDlg::kCloseId);
    });
    QTest::mouseClick(canvas, Qt::LeftButton, {}, cell(6, 3));
    Pump();
    // A click in another column only selects the row.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, cell(1, 5));
    Pump();
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// A double click in 実績 is one click to the user: the window system's press, release, press and
// double click open the keypad once, and the count is set once.
TEST_F(ExamScreenTest, SupervisorSearchDoubleClickOpensTheKeypadOnceNotTwice) {
    DrawnCanvas* canvas = nullptr;
    CMasterListTable table;
    OpenSupervisorSearch(canvas, table);
    ASSERT_NE(canvas, nullptr);
    const QPoint count(table.ColumnX(8) + table.ColumnSpan(8) / 2, table.RowY(1) + table.lineHeight / 2);
    ScriptedDialogs dialogs;
    dialogs.Answer(CNumberInputDlg::kDialogId, [](QDialog& d) {
        EXPECT_TRUE(ClickDlgButton(&d, NumberInputDigitId(7)));
        EXPECT_TRUE(ClickDlgButton(&d, IDOK));
    });
    dialogs.AllowUnexpected();
    QWindow* window = canvas->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseDClick(window, Qt::LeftButton, {}, canvas->mapTo(canvas->window(), count));
    Pump();
    EXPECT_EQ(dialogs.shown().size(), 1u) << "one keypad for one double click";
    EXPECT_EQ(g_store.g_teachers[1].selfStudyCount, 7);
}

// The toolbar's 保存 over an exam timetable that another program (another window on the folder)
// wrote after this window saved it: the question says so, and at Yes the save writes nothing and
// names the file once the folder is free; the window's slot waits for a save under another name.
TEST_F(ExamScreenTest, SaveOverAnExamTimetableAnotherProgramWroteSinceWritesNothingAndSaysSo) {
    CMainFrame& frame = started_.frame();
    ScriptedDialogs dialogs;
    ASSERT_EQ(AppendExamSlot("slot0"), 0);
    const auto chooseName = [&dialogs](const char* name) {
        dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [name](CTimetableFileDlg& d) {
            SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QString::fromUtf8(name));
            d.OnOK();
        });
    };
    messages_.Answer(IDYES);  // データの書込をしてもよろしいですか。
    chooseName("term1.skn");
    frame.DispatchCommand(CMD_SCREEN_TIMETABLE_SAVE);
    const fs::path skn = ResolveExistingPath(g_settings.g_timetableFolder, "term1.SKN");
    ASSERT_TRUE(FileExists(skn));
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  const FolderLock lock(g_settings.g_timetableFolder);
                  WriteBytes(skn, ReadBytes(skn) + "D0000     ,C000000001,          ,          \r\n");
                  return lock.Held();
              }),
              0);
    const std::string theirs = ReadBytes(skn);
    ASSERT_EQ(AppendExamSlot("slot1"), 0);
    const std::size_t before = messages_.boxes().size();
    messages_.Answer(IDYES);
    messages_.Answer(IDNO);  // 読み直しますか。
    chooseName("term1.skn");
    frame.DispatchCommand(CMD_SCREEN_TIMETABLE_SAVE);
    ASSERT_EQ(messages_.boxes().size(), before + 2);
    EXPECT_NE(messages_.boxes()[before].text.find("読み込んだ後に、別のプログラムが書き込んでいます。\n"), std::string::npos)
        << messages_.boxes()[before].text;
    EXPECT_EQ(messages_.boxes()[before + 1].text.rfind(ChangedFilesMessage({skn}), 0), 0u) << messages_.boxes()[before + 1].text;
    EXPECT_EQ(ReadBytes(skn), theirs);
    EXPECT_EQ(g_exam.g_examSlotCount, 2) << "the window's work was given up";
    for (const auto& box : messages_.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
}

// Saving, loading, printing and the conditions, each sent as its toolbar button sends it.
TEST_F(ExamScreenTest, SavesLoadsPrintsAndSetsConditionsFromItsToolbar) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo");
    CMainFrame& frame = started_.frame();
    messages_.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(AppendExamSlot("slot" + std::to_string(i)), 0);
    auto chooseName = [&dialogs](const char* name) {
        dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [name](CTimetableFileDlg& d) {
            SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QString::fromUtf8(name));
            d.OnOK();
        });
    };
    chooseName("term1.skn");
    frame.DispatchCommand(CMD_SCREEN_TIMETABLE_SAVE);
    ASSERT_TRUE(FileExists(ResolveExistingPath(g_settings.g_timetableFolder, "term1.skn")));

    ASSERT_EQ(AppendExamSlot("slot3"), 0);
    ASSERT_EQ(g_exam.g_examSlotCount, 4);
    chooseName("term1.skn");
    frame.DispatchCommand(CMD_SCREEN_TIMETABLE_LOAD);
    EXPECT_EQ(g_exam.g_examSlotCount, 3) << "the saved exam timetable is back";

    const fs::path pdf = out_ / "exam.pdf";
    {
        QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
        ScopedPrinterProvider use(printer);
        frame.DispatchCommand(CMD_PRINT);
        Pump();
    }
    EXPECT_TRUE(messages_.Saw("印字してもよろしいですか。"));
    EXPECT_GE(PdfPages(pdf), 1);

    // 条件: a condition switched off stays off when the dialog opens again.
    dialogs.Answer(CExamConditionsDlg::kDialogId, [](QDialog& d) {
        EXPECT_TRUE(IsDlgButtonChecked(&d, CExamConditionsDlg::kFirstCheck));
        CheckDlgButton(&d, CExamConditionsDlg::kFirstCheck, false);
        ClickDlgButton(&d, CExamConditionsDlg::kOkButton);
    });
    frame.DispatchCommand(CMD_EXAM_CONDITIONS);
    dialogs.Answer(CExamConditionsDlg::kDialogId, [](QDialog& d) {
        EXPECT_FALSE(IsDlgButtonChecked(&d, CExamConditionsDlg::kFirstCheck));
        ClickDlgButton(&d, CExamConditionsDlg::kCancelButton);
    });
    frame.DispatchCommand(CMD_EXAM_CONDITIONS);
    EXPECT_EQ(dialogs.shown().size(), 4u);
    EXPECT_FALSE(messages_.Saw("この機能はまだ利用できません。"));
}

}  // namespace
