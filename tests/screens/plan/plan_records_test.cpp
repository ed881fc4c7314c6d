// The plan-and-actual screens of part two in the started program on the junior-high demo with the
// timetable of a creation run: 授業実績入力 (803) with the week calendar and dialog 182 reaching
// jiseki.dat, 学期実績表示 (805) against the command line's term hours, カリキュラム表示 (802) and
// カリキュラム実績表示 (804), and the curriculum print as a PDF.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <tuple>

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "app/timetable_file_dialog.h"
#include "data/files/plan_base_files.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/plan/actual_hours.h"
#include "models/plan/teaching_units.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/common/list_commands.h"
#include "screens/plan/curriculum_view.h"
#include "screens/plan/lesson_records_view.h"
#include "screens/plan/term_settings_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/screens/plan/created_timetable.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/ui/list_test_support.h"
#include "ui/drawn_canvas.h"
#include "ui/spin_button.h"

namespace {

class PlanPartTwo : public PieceScreenFixture {
protected:
    PlanPartTwo() : PieceScreenFixture(CreatedTimetable) {}
    void SetUp() override {
        PieceScreenFixture::SetUp();
        CTimetableFileDlg files(&frame());
        ASSERT_EQ(files.OpenTimetableFile("TEMP9999"), 1);
    }
    // Three units of the demo's third teacher (国語), as the teaching-unit screen adds them.
    void AddUnits(const char* teacher, const char* subject) {
        const int hours[] = {18, 14, 12};
        const char* names[] = {"\x90\xE0\x96\xBE\x95\xB6", "\x8E\x8D", "\x8A\xBF\x8E\x9A"};  // 説明文 詩 漢字
        for (int i = 0; i < 3; ++i) {
            const int row = AddTeachingUnit(teacher, subject, names[i], std::to_string(i + 1), hours[i]);
            ASSERT_GE(row, 0);
            ASSERT_EQ(SetTeachingUnitColor(teacher, subject, row, 60 * i, 120, 200 - 60 * i), 0);
        }
    }
    Scrreal* OpenLessonRecords() {
        frame().DispatchCommand(CMD_LESSON_RECORDS);
        auto* view = Active<Scrreal>(SCREEN_LESSON_RECORDS);
        if (!view) return nullptr;
        view->OnTeacherChosen(2);
        view->OnSubjectChosen(0);
        return view;
    }
    // The texts the class list draws in a row, as the screen's painter draws them.
    static std::vector<std::string> DrawnRow(Scrreal& view, int row) {
        RecordingDrawContext dc;
        view.Table().DrawRows(dc);
        return list_test::RowTexts(dc, view.Table(), row);
    }
    std::string TeacherCode() const {
        const auto& teacher = g_store.g_teachers[2];
        return std::string(teacher.code, CODE_LEN);
    }
};

TEST_F(PlanPartTwo, AWeekEnteredInDialog182ReachesJisekiAndTheTermResults) {
    Scrreal* view = OpenLessonRecords();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->Table().rowCount, 0);
    EXPECT_TRUE(frame().CommandState(Scrreal::kTermResultsCommand).enabled);
    // Without units the double click says so.
    messages_.Answer(IDOK);
    view->OpenBreakdown();
    EXPECT_TRUE(messages_.Saw("単元がありません。"));

    const std::string teacher = TeacherCode();
    const UnitSubjectChoice subject = [&] {
        bool truncated = false;
        UnitTeacherChoice t;
        t.teacher = 3;
        std::memcpy(t.code, teacher.data(), CODE_LEN);
        return UnitSubjectChoices(t, truncated).at(0);
    }();
    AddUnits(teacher.c_str(), subject.code);

    // The calendar: May, second row (May 3 to 9 of 2026's school year? the demo's year).
    ScriptedDialogs dialogs;
    dialogs.Answer<CWeekCalendarDlg>(CWeekCalendarDlg::kDialogId, [](CWeekCalendarDlg& d) {
        d.NextMonth();
        EXPECT_TRUE(d.ChooseRow(2));
        ClickDlgButton(&d, CWeekCalendarDlg::kChooseId);
    });
    view->OnPickWeek();
    const LessonWeek week = view->Week();
    EXPECT_EQ(week.month, 5);
    EXPECT_EQ(week.row, 2);
    EXPECT_EQ(week.lastDay - week.firstDay, 6);
    // The list's planned hours are those of the week's days and of the days from April 1 in the
    // hour counts of the listed classes.
    EXPECT_EQ(DrawnRow(*view, 0)[1], std::to_string(SumDayRange(view->Counts(), 0, week.firstDay, week.lastDay)));
    EXPECT_EQ(DrawnRow(*view, 0)[3], std::to_string(SumDayRange(view->Counts(), 0, 1, week.lastDay)));
    EXPECT_GT(SumDayRange(view->Counts(), 0, 1, week.lastDay), 0);

    // Dialog 182: a click on the 実績 cell of a unit puts the edit over it; "123" typed stops at
    // two digits, and so does a text put into the edit.
    dialogs.Answer<CUnitBreakdownDlg>(CUnitBreakdownDlg::kDialogId, [](CUnitBreakdownDlg& d) {
        ASSERT_EQ(d.Rows().size(), 3u);
        EXPECT_EQ(d.Table().rowCount, 3);
        DrawRect cell{};
        d.Table().GetCellRect(&cell, CUnitBreakdownDlg::kHoursColumn, 0, 0);
        QTest::mouseClick(d.Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 3, cell.top + 3));
        ASSERT_TRUE(d.HoursEdit()->isVisible());
        EXPECT_EQ(d.HoursEdit()->geometry(), QRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top));
        d.HoursEdit()->selectAll();
        QTest::keyClicks(d.HoursEdit(), "123");
        EXPECT_EQ(d.HoursEdit()->text(), "12");
        d.CommitEdit();
        d.EditRow(1);
        d.HoursEdit()->setText("345");
        EXPECT_EQ(d.HoursEdit()->text(), "34");
        d.CommitEdit();
        d.EditRow(2);
        d.HoursEdit()->setText("3");
        d.CommitEdit();
        EXPECT_EQ(d.Rows()[0].hours, 12);
        EXPECT_EQ(d.Rows()[1].hours, 34);
        EXPECT_EQ(d.Rows()[2].hours, 3);
        ClickDlgButton(&d, CUnitBreakdownDlg::kRegisterId);
    });
    view->SelectRow(0);
    view->OpenBreakdown();
    const std::string className(view->Table().selectedClass10, CODE_LEN);
    const std::string file = ReadBytes(started_.folder() / "jiseki.dat");
    char weekText[8];
    std::snprintf(weekText, sizeof weekText, "%3d", week.week);
    EXPECT_NE(file.find(teacher + "," + std::string(subject.code, CODE_LEN) + "," + className + ",1   ," + weekText +
                        ", 12,"),
              std::string::npos)
        << file;
    EXPECT_EQ(DrawnRow(*view, 0)[2], "49");
    EXPECT_EQ(DrawnRow(*view, 0)[4], "49");

    // A record in the summer holiday (week 20 lies between the default terms) counts in no term.
    ASSERT_TRUE(SetActualHours(teacher.c_str(), subject.code, className.c_str(), "2   ", 20, 7));
    view->OnTermResults();
    Pump();
    auto* results = Active<CScr190pv>(SCREEN_TERM_RESULTS);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(int(results->Rows().size()), view->Table().rowCount);
    EXPECT_TRUE(frame().CommandState(CMD_PRINT).enabled);
    const TermResultRow& row = results->Rows()[0];
    EXPECT_EQ(row.actual, (std::array<int, 3>{49, 0, 0}));

    // The planned hours of every class equal the command line's term hours for the teacher.
    const ProgramRun run = RunProgram(std::string("\"").append(std::string(KELMOR_CLI_PATH)) + "\" hours \"" + started_.folder().string() +
                                      "\" --teacher " + teacher + " 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    int compared = 0;
    std::istringstream in(run.output);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string cls, subj, hours, t1, t2, t3;
        std::getline(fields, cls, '\t');
        std::getline(fields, subj, '\t');
        std::getline(fields, hours, '\t');
        std::getline(fields, t1, '\t');
        std::getline(fields, t2, '\t');
        std::getline(fields, t3, '\t');
        if (subj != FieldText(subject.code, CODE_LEN)) continue;
        for (const TermResultRow& r : results->Rows())
            if (FieldText(r.classCode.data(), CODE_LEN) == cls) {
                EXPECT_EQ(r.planned, (std::array<int, 3>{std::stoi(t1), std::stoi(t2), std::stoi(t3)})) << cls;
                ++compared;
            }
    }
    EXPECT_EQ(compared, int(results->Rows().size()));
    EXPECT_GT(row.PlannedYear(), 0);
    // 印刷 asks first; No prints nothing.
    messages_.Answer(IDNO);
    frame().DispatchCommand(CMD_PRINT);
    EXPECT_TRUE(messages_.Saw("印字してもよろしいですか。"));
    CloseActive();

    // Hours set to 0 on the screen are dropped from the file written as the screen closes.
    ASSERT_TRUE(SetActualHours(teacher.c_str(), subject.code, className.c_str(), "3   ", week.week, 0));
    ASSERT_EQ(Active<Scrreal>(SCREEN_LESSON_RECORDS), view);
    CloseActive();
    const std::string closed = ReadBytes(started_.folder() / "jiseki.dat");
    EXPECT_EQ(closed.find(",3   ," + std::string(weekText)), std::string::npos) << closed;
    EXPECT_NE(closed.find(",2   , 20,  7,"), std::string::npos) << closed;
}

// 学期設定 from the main menu while 学期実績表示 (805) is open: the open screen counts its terms by the
// new dates at once, as a 805 opened afresh counts them (it kept the sums of the old terms until it
// was closed and opened again).
TEST_F(PlanPartTwo, OpenTermResultsCountByTheTermsJustSet) {
    Scrreal* view = OpenLessonRecords();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->Table().rowCount, 0);
    const std::string teacher = TeacherCode();
    const std::string subject(view->Subject().data(), CODE_LEN);
    view->SelectRow(0);
    DrawnRow(*view, 0);  // the drawing hands the selected row's class name over
    const std::string className(view->Table().selectedClass10, CODE_LEN);
    // Records in June, in the summer holiday and in early December: only the holiday's moves into
    // a term with the new dates.
    for (const auto& [unit, week, hours] : {std::tuple{"1   ", 12, 3}, {"2   ", 20, 5}, {"3   ", 36, 7}})
        ASSERT_TRUE(SetActualHours(teacher.c_str(), subject.c_str(), className.c_str(), unit, week, hours));
    view->OnTermResults();
    Pump();
    auto* open = Active<CScr190pv>(SCREEN_TERM_RESULTS);
    ASSERT_NE(open, nullptr);
    const std::vector<TermResultRow> old = open->Rows();

    // Term 1 ends with June, term 2 runs from the summer holiday to December 10, term 3 starts
    // on January 8.
    ScriptedDialogs dialogs;
    dialogs.Answer<CTermSettingsDlg>(CTermSettingsDlg::kDialogId, [](CTermSettingsDlg& d) {
        d.TakePickedDate(TERM1_END, 6, 30);
        d.TakePickedDate(TERM2_START, 7, 21);
        d.TakePickedDate(TERM2_END, 12, 10);
        d.TakePickedDate(TERM3_START, 1, 8);
        ClickDlgButton(&d, CTermSettingsDlg::kRegisterId);
    });
    ASSERT_TRUE(frame().DispatchCommand(CMD_TERM_SETTINGS));
    Pump();
    ASSERT_EQ(ReadBytes(started_.folder() / "gakibo.dat"), "040106300721121001080331");
    ASSERT_EQ(Active<CScr190pv>(SCREEN_TERM_RESULTS), open);
    const std::vector<TermResultRow> shown = open->Rows();

    CloseActive();
    ASSERT_EQ(Active<Scrreal>(SCREEN_LESSON_RECORDS), view);
    view->OnTermResults();
    Pump();
    auto* fresh = Active<CScr190pv>(SCREEN_TERM_RESULTS);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(shown.size(), fresh->Rows().size());
    for (std::size_t r = 0; r < shown.size(); ++r) {
        EXPECT_EQ(shown[r].planned, fresh->Rows()[r].planned) << "row " << r;
        EXPECT_EQ(shown[r].actual, fresh->Rows()[r].actual) << "row " << r;
    }
    // The new terms do change the figures.
    EXPECT_NE(old[0].planned, shown[0].planned);
    EXPECT_EQ(shown[0].actual, (std::array<int, 3>{old[0].actual[0], old[0].actual[1] + 5, old[0].actual[2]}));
}

// 取消 of dialog 182 reads jiseki.dat back: the hours typed since it was written are gone.
TEST_F(PlanPartTwo, CancelOfTheBreakdownDropsUnwrittenHours) {
    Scrreal* view = OpenLessonRecords();
    ASSERT_NE(view, nullptr);
    const std::string teacher = TeacherCode();
    UnitTeacherChoice t;
    t.teacher = 3;
    std::memcpy(t.code, teacher.data(), CODE_LEN);
    bool truncated = false;
    const UnitSubjectChoice subject = UnitSubjectChoices(t, truncated).at(0);
    AddUnits(teacher.c_str(), subject.code);
    ScriptedDialogs dialogs;
    dialogs.Answer<CUnitBreakdownDlg>(CUnitBreakdownDlg::kDialogId, [](CUnitBreakdownDlg& d) {
        d.EditRow(0);
        d.HoursEdit()->setText("5");
        d.CommitEdit();
        EXPECT_EQ(d.Rows()[0].hours, 5);
        ClickDlgButton(&d, CUnitBreakdownDlg::kCancelId);
    });
    view->OpenBreakdown();
    EXPECT_EQ(DrawnRow(*view, 0)[2], "0");
    EXPECT_EQ(g_periods.g_actualHoursList.size(), 1u);
}

// While a period is current, the lists come from the whole year's files read aside: the period's
// tables in memory keep their unsaved edits through every choice of the screens.
TEST_F(PlanPartTwo, WholeYearListsNeverReplaceUnsavedEdits) {
    auto& list = g_periods.g_periodList;
    list.push_back(MakePeriodNode(1, "0401", "0731", TT_MODE_WEEKLY, 0, 5));
    g_periods.g_curPeriod = 1;
    ASSERT_GT(g_store.g_codeDictCount, 0);
    CodeDictRec& entry = g_store.g_codeDict[0];
    SetField(entry.name, "EDITED");
    g_store.g_codeDictDirty = 1;
    Scrreal* view = OpenLessonRecords();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->Table().rowCount, 0);
    frame().DispatchCommand(CMD_CURRICULUM);
    auto* curriculum = Active<CCurriculumView>(SCREEN_CURRICULUM);
    ASSERT_NE(curriculum, nullptr);
    curriculum->OnTeacherChosen(2);
    curriculum->OnSubjectChosen(0);
    EXPECT_FALSE(curriculum->State().classNames.empty());
    EXPECT_EQ(FieldText(g_store.g_codeDict[0].name), "EDITED");
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
    g_periods.g_curPeriod = 0;
}

TEST_F(PlanPartTwo, CurriculumDisplayDrawsBarsAndPrintsThroughItsChecks) {
    const std::string teacher = TeacherCode();
    frame().DispatchCommand(CMD_CURRICULUM);
    auto* view = Active<CCurriculumView>(SCREEN_CURRICULUM);
    ASSERT_NE(view, nullptr);
    // The toolbar's commands of the screen are offered.
    for (int command : {CMD_PRINT, CMD_PRINT_PREVIEW, int(CCurriculumView::kFormatCommand), int(CCurriculumView::kUnitsCommand),
                        int(CCurriculumView::kTargetCommand)})
        EXPECT_TRUE(frame().CommandState(command).enabled) << command;
    // Without a subject: nothing to print.
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_PRINT);
    EXPECT_TRUE(messages_.Saw("科目が選択されていません。"));
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    ASSERT_FALSE(view->State().classNames.empty());
    ASSERT_FALSE(view->State().counts.days.empty());
    AddUnits(teacher.c_str(), view->State().subject.data());
    // The first class row: a click on the middle line of the first week shows the first unit.
    const CurriculumGeometry g = view->Geometry();
    ASSERT_FALSE(g.rows.empty());
    const int rowTop = CurriculumRowsTop(view->State(), g);
    const int weekLeft = CurriculumWeekLeft(view->State(), g);
    const int weekW = view->State().format.display.weekWidth * g.charWidth;
    const int x = weekLeft + weekW + weekW / 2;  // the second week
    EXPECT_EQ(view->ClickAt(x, rowTop + g.lineHeight + 2).toStdString(), "説明文[18(18)]");
    EXPECT_TRUE(view->ClickAt(x, rowTop + 2).isEmpty());  // the first line of a row opens nothing
    // The format has never been set: the print asks for it first.
    view->MutableState().format.pages[0].classesPerPage = 0;
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_PRINT);
    EXPECT_TRUE(messages_.Saw("初めに書式設定してください。"));
}

// The results screen: the records of the week under the plan bars, and its own format file.
TEST_F(PlanPartTwo, CurriculumResultsShowTheRecordsAndKeepTheirOwnFormat) {
    const std::string teacher = TeacherCode();
    frame().DispatchCommand(CMD_CURRICULUM_RESULTS);
    auto* view = Active<CCurriculumView>(SCREEN_CURRICULUM_RESULTS);
    ASSERT_NE(view, nullptr);
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    ASSERT_FALSE(view->State().classNames.empty());
    const char* subject = view->State().subject.data();
    AddUnits(teacher.c_str(), subject);
    const std::string cls = view->State().classNames[0];
    ASSERT_TRUE(SetActualHours(teacher.c_str(), subject, cls.c_str(), "1   ", 2, 4));
    const CurriculumGeometry g = view->Geometry();
    const int rowTop = CurriculumRowsTop(view->State(), g);
    const int weekLeft = CurriculumWeekLeft(view->State(), g);
    const int weekW = view->State().format.display.weekWidth * g.charWidth;
    // Week 2 is the second column; its first actual line lies 2.5 lines below the row's top.
    EXPECT_EQ(view->ClickAt(weekLeft + weekW + weekW / 2, rowTop + 5 * g.lineHeight / 2 + 2).toStdString(),
              "説明文[4]");
    // 書式 on OK writes prinr1.dat, never print1.dat.
    ScriptedDialogs dialogs;
    dialogs.Answer<CCurriculumFormatSheet>(CCurriculumFormatSheet::kDialogId, [](CCurriculumFormatSheet& d) {
        EXPECT_EQ(d.Pages()->count(), 4);
        auto* weeks = static_cast<QSpinBox*>(GetDlgItem(&d, CCurriculumFormatSheet::kWeekWidthId));
        weeks->setValue(30);  // above the range: 20
        EXPECT_EQ(weeks->value(), 20);
        ClickDlgButton(&d, CCurriculumFormatSheet::kOkId);
    });
    QtPdfPrinterProvider printer(QString::fromStdString((started_.folder() / "unused.pdf").string()));
    ScopedPrinterProvider use(printer);
    view->OnFormatSettings();
    EXPECT_TRUE(fs::exists(started_.folder() / "prinr1.dat"));
    EXPECT_FALSE(fs::exists(started_.folder() / "print1.dat"));
    EXPECT_EQ(view->State().format.display.weekWidth, 20);
}

// The curriculum print as a PDF: 7 classes, 5 a page, April to June, 2 months a page make 4 pages,
// pages 1 and 2 with April and May, pages 3 and 4 with June.
TEST_F(PlanPartTwo, CurriculumPrintToPdfHasFourPagesWithTheirMonths) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    const std::string teacher = TeacherCode();
    frame().DispatchCommand(CMD_CURRICULUM);
    auto* view = Active<CCurriculumView>(SCREEN_CURRICULUM);
    ASSERT_NE(view, nullptr);
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    AddUnits(teacher.c_str(), view->State().subject.data());
    CurriculumState& state = view->MutableState();
    ASSERT_FALSE(state.classNames.empty());
    // Seven rows: the listed classes repeated as needed.
    while (state.classNames.size() < 7) {
        state.classNames.push_back(state.classNames[state.classNames.size() % 2]);
        state.classes.push_back(state.classes[0]);
        state.counts.days.push_back(state.counts.days[0]);
    }
    state.classNames.resize(7);
    state.classes.resize(7);
    state.counts.days.resize(7);
    state.shown.assign(7, 1);
    state.printed.assign(7, 1);
    const LOGFONTA font = MakeLogFont("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", -16);
    char face[30] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";
    SetCurriculumPageDefaults(state.format, face, font);
    state.format.pages[0].orientation = 1;
    CurriculumPaperSize(0, 1, state.format.pages[0].paperHeight, state.format.pages[0].paperWidth);
    state.format.pages[0].classesPerPage = 5;
    state.format.pages[0].monthsPerPage = 2;
    ASSERT_EQ(WriteCurriculumFormat(started_.folder(), CURRICULUM_DISPLAY_FORMAT, state.format), PlanFileWrite::kWritten);

    const fs::path pdf = started_.folder() / "curriculum.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    ScriptedDialogs dialogs;
    dialogs.Answer<CTargetClassDlg>(CTargetClassDlg::kDialogId, [](CTargetClassDlg& d) {
        // The end month's spin button steps from March up to June.
        auto* end = static_cast<CSpinButton*>(GetDlgItem(&d, CTargetClassDlg::kEndMonthId));
        for (int k = 0; k < 3; ++k) end->Press(true);
        EXPECT_EQ(d.EndMonth(), 6);
        ClickDlgButton(&d, CTargetClassDlg::kRunId);
    });
    messages_.Answer(IDYES);
    frame().DispatchCommand(CMD_PRINT);
    Pump();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = RunProgram("pdfinfo '" + pdf.string() + "' 2>/dev/null").output;
    EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
    for (int page = 1; page <= 4; ++page) {
        const std::string text = RunProgram("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                            " '" + pdf.string() + "' - 2>/dev/null")
                                     .output;
        EXPECT_EQ(text.find("４月") != std::string::npos, page <= 2) << page << text;
        EXPECT_EQ(text.find("５月") != std::string::npos, page <= 2) << page;
        EXPECT_EQ(text.find("６月") != std::string::npos, page >= 3) << page;
        EXPECT_EQ(text.find("７月"), std::string::npos) << page;
    }
}

}  // namespace
