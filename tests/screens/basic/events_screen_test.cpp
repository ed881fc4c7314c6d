// The events screen (行事情報設定) in the program started on the senior-high demo: an event typed
// and its dates taken from calendar clicks reaches KLMEVTB0.DAT when the screen closes, wrong dates
// are refused with the screen's messages, a day click asks before it drops input, and the yearly
// calendar prints its pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "data/host/message_service.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/store/startup_load.h"
#include "models/basic/event_calendar.h"
#include "models/print/layout_file.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/basic/event_dialogs.h"
#include "screens/basic/events_view.h"
#include "screens/common/event_print_format_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/common/list_commands.h"
#include "shell/app_state.h"
#include "tests/screens/basic/basic_screen_fixture.h"

namespace {
using namespace basic_screen_test;

// Takes the text out of the fixed name field and converts it to UTF-8, so that it can be compared
// with the literals in the tests.
std::string Name(const EventRec& e) { return Utf8(FieldText(e.name)); }

// Reads the page count from the output of pdfinfo. The number follows the six characters of
// "Pages:", and atoi skips the blanks before it. Without such a line, as when the PDF does not
// exist, the result is -1, which matches no expected count.
int PdfPages(const fs::path& pdf) {
    const std::string info = RunProgram("pdfinfo '" + pdf.string() + "' 2>/dev/null").output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A yearly format of 16 days and 6 months a page over April to March: 2 x 2 pages.
void QuarterYearFormat(const fs::path& folder) {
    EventPrintFormatRec format;
    // The defaults fill the whole record first; the lines below change only what the tests depend
    // on.
    SetDefaultEventPrintFormat(format, true);
    format.ang = 1;
    format.yln = 210;
    format.xln = 297;
    format.lin = 24;
    format.evd = 1;
    format.lni = 8;
    // Twelve months at 6 a page need two pages, and 31 days at 16 a page need two as well. This
    // gives the 4 pages that the print test expects, so a change of either number changes that
    // count.
    format.mtd = 6;
    format.dyd = 16;
    // The file is written with g_updateSetting at 0, and the former value is put back afterwards
    // so that the rest of the test runs with its own setting.
    const int saved = g_settings.g_updateSetting;
    g_settings.g_updateSetting = 0;
    ASSERT_EQ(WriteEventPrintFormatFile(folder, "KLMPRNEY", format, true), 0);
    g_settings.g_updateSetting = saved;
}

// Starts the program on the senior-high demo and opens the events screen for each test. The tests
// then drive the view directly through view_ and reach menu commands through the frame.
class EventsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().DispatchCommand(CMD_EVENTS);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        // The view is null when no screen opened or when it is of another type. The assertion
        // below then fails in SetUp, and the test body does not run with a null view_.
        view_ = child ? dynamic_cast<CScr170v*>(child->View()) : nullptr;
        ASSERT_NE(view_, nullptr);
    }
    CMainFrame& frame() { return started_.frame(); }
    // Closing the screen is what saves its data. view_ pointed into the closed screen, so the
    // tests do not use it after this call.
    void CloseActive() {
        if (CChildFrame* child = frame().ActiveChild()) child->close();
        Pump();
    }
    // Types the five cells of the panel.
    void TypeDates(const char* name, const char* m1, const char* d1, const char* m2, const char* d2) {
        view_->TypeIntoCell(kEventNameCell, name);
        view_->TypeIntoCell(kEventStartMonth, m1);
        view_->TypeIntoCell(kEventStartDay, d1);
        view_->TypeIntoCell(kEventEndMonth, m2);
        view_->TypeIntoCell(kEventEndDay, d2);
    }

    // Members are built in this order and destroyed in reverse. The scripted answers therefore
    // exist before the program starts and are still there while it shuts down.
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    // The callback puts the yearly format into the program's data folder, so the screen finds the
    // four-page layout when it opens.
    StartedApp started_{QuarterYearFormat, SeniorDemoFolder()};
    CScr170v* view_ = nullptr;
    TempDir out_;
};

TEST_F(EventsScreen, NewEventWithDatesFromTheCalendarIsSavedWhenTheScreenCloses) {
    const int before = g_store.g_eventCount;
    ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
    EXPECT_EQ(view_->State().editMode, kEventNew);
    EXPECT_EQ(g_app.g_eventsEdited, 1) << "the close asks about the new event";
    view_->TypeIntoCell(kEventNameCell, "文化祭 準備");
    // With the start month current, two clicks on the calendar give the first and last day.
    view_->ClickCell(kEventStartMonth);
    // Days are counted from 0, so 9 is 10 April. The click fills the start date and moves the
    // current cell to the end month, which is why the next click, on 10, fills the end date with
    // 11 April.
    view_->ClickDay(9);
    EXPECT_EQ(view_->State().currentCell, kEventEndMonth);
    view_->ClickDay(10);
    EXPECT_EQ(view_->State().cells[kEventStartDay], "10");
    EXPECT_EQ(view_->State().cells[kEventEndDay], "11");
    view_->ClickPeriod(9);
    view_->OnRegister();
    ASSERT_EQ(g_store.g_eventCount, before + 1);
    const EventRec added = g_store.g_events[std::size_t(before)];
    EXPECT_EQ(Name(added), "文化祭 準備");
    EXPECT_EQ(added.firstDay, SchoolYearDayOfDate(4, 10));
    EXPECT_EQ(added.lastDay, SchoolYearDayOfDate(4, 11));
    // The mask has a bit for each period. With period 9 off, 0xFF leaves the bits of periods 1 to
    // 8.
    EXPECT_EQ(added.periodMask, 0xFF) << "period 9 was switched off";
    EXPECT_EQ(g_app.g_eventsEdited, 0);
    // A marker holds the index of the event plus one. The new event has the index before, so its
    // marker is before + 1.
    EXPECT_EQ(view_->State().dayMarkers[9], before + 1);

    // The events are copied before the screen closes, because the reload below fills g_store
    // again. Only the first g_eventCount entries are in use.
    const std::vector<EventRec> shown(g_store.g_events.begin(), g_store.g_events.begin() + g_store.g_eventCount);
    CloseActive();
    ASSERT_EQ(frame().ActiveChild(), nullptr);
    // Loading the folder again makes the comparison one with the saved file and not with what was
    // still in memory.
    ASSERT_EQ(LoadDataFolder(started_.folder(), EDITION_SENIOR_HIGH, {}), 0);
    ASSERT_EQ(g_store.g_eventCount, int(shown.size()));
    // All events are compared, not just the new one, so a save that disturbs the others fails too.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(Name(g_store.g_events[i]), Name(shown[i])) << i;
        EXPECT_EQ(g_store.g_events[i].firstDay, shown[i].firstDay) << i;
        EXPECT_EQ(g_store.g_events[i].lastDay, shown[i].lastDay) << i;
        EXPECT_EQ(g_store.g_events[i].periodMask, shown[i].periodMask) << i;
    }
}

TEST_F(EventsScreen, WrongDatesAreRefusedWithTheScreensMessages) {
    struct Case {
        const char *m1, *d1, *m2, *d2, *message;
        int cell;
    };
    // The school year of the demo is 2026: its February has 28 days.
    const Case cases[] = {
        {"2", "29", "3", "1", "開始日の日付が正しくありません。", kEventStartMonth},
        {"3", "1", "2", "29", "終了日の日付けが正しくありません｡", kEventEndMonth},
        {"3", "20", "4", "5", "開始日と終了日の指定が正しくありません｡", kEventStartMonth},
    };
    const int before = g_store.g_eventCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
        TypeDates("X", c.m1, c.d1, c.m2, c.d2);
        messages_.Answer(IDOK);
        view_->OnRegister();
        ASSERT_FALSE(messages_.boxes().empty());
        // The text must match exactly, including the half-width ｡ that ends the second and third
        // messages.
        EXPECT_EQ(messages_.boxes().back().text, c.message);
        // The month cell opens even when the day is the wrong part, as with 29 February.
        EXPECT_EQ(view_->State().currentCell, c.cell) << "the cell to correct opens";
        EXPECT_EQ(g_store.g_eventCount, before);
        // Cancel drops the refused input, so the next round can begin a new record without a
        // question about unsaved changes.
        view_->OnCancel();
    }
}

TEST_F(EventsScreen, ADayClickAsksBeforeItDropsInputAndTwoEventsAreChosenInTheList) {
    view_->ClickDay(7);  // 8 April: 始業式
    ASSERT_EQ(view_->State().currentEvent, 0);
    ASSERT_TRUE(frame().DispatchCommand(CScr170v::kChangeCommand));
    // The change command alone alters nothing. Switching a period gives the screen some input to
    // lose, which is what makes the next day click ask.
    view_->ClickPeriod(5);
    messages_.Answer(IDNO);
    view_->ClickDay(8);
    EXPECT_EQ(messages_.boxes().back().text, "行事が変更されています");
    EXPECT_EQ(view_->State().selectedDay, 8) << "the day is selected before the question";
    EXPECT_EQ(view_->State().currentEvent, 0) << "No keeps the input";
    messages_.Answer(IDYES);
    // Day 8 is already selected after the No, but its event is not shown yet. The click asks
    // again, and Yes drops the input and shows event 1.
    view_->ClickDay(8);  // 9 April: 入学式
    EXPECT_EQ(view_->State().currentEvent, 1);
    view_->OnCancel();

    // A second event on 9 April: the click lists both, and the pick is shown.
    ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
    TypeDates("保護者会", "4", "9", "4", "9");
    view_->OnRegister();
    const int added = g_store.g_eventCount - 1;
    std::vector<std::string> listed;
    // The script runs inside ClickDay, so listed is filled by the time the click returns. Row 1 is
    // the second of the two listed events, the one just added.
    dialogs_.Answer<CEventListDlg>(CEventListDlg::kDialogId, [&](CEventListDlg& d) {
        for (int i : d.Listed()) listed.push_back(Name(g_store.g_events[std::size_t(i)]));
        d.DoubleClickRow(1);
    });
    view_->ClickDay(8);
    EXPECT_EQ(listed, (std::vector<std::string>{"入学式", "保護者会"}));
    EXPECT_EQ(view_->State().currentEvent, added);
    EXPECT_EQ(view_->State().dayMarkers[8], added + 1) << "the later event marks the day";
}

TEST_F(EventsScreen, TargetClassesFromTheDialogClearTheLongTermFlag) {
    view_->ClickDay(22);  // 23 April: no event
    ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
    TypeDates("学年集会", "4", "23", "4", "23");
    // The long-term flag is set first, so that the check after the dialog shows it being cleared
    // and not merely never set.
    view_->ClickLongTerm();
    EXPECT_EQ(view_->State().longTermShown, 1);
    dialogs_.Answer<CEventTargetDlg>(CEventTargetDlg::kDialogId, [](CEventTargetDlg& d) {
        ASSERT_EQ(d.RowCount(), g_store.g_classCount);
        // Rows count from 0 and class numbers from 1: rows 1 and 4 are classes 2 and 5. Class 1 is
        // checked below to catch a shift by one.
        d.ToggleRow(1);
        d.ToggleRow(4);
        ClickDlgButton(&d, CEventTargetDlg::kRegisterId);
    });
    view_->ClickTarget(kEventTargetClasses);
    EXPECT_EQ(view_->State().longTermShown, 0);
    view_->OnRegister();
    const EventRec& e = g_store.g_events[std::size_t(g_store.g_eventCount - 1)];
    // With single classes chosen, targets is 0 and the choice is read through EventHasClass.
    EXPECT_EQ(e.targets, 0);
    EXPECT_TRUE(EventHasClass(e, 2));
    EXPECT_TRUE(EventHasClass(e, 5));
    EXPECT_FALSE(EventHasClass(e, 1));
    EXPECT_EQ(e.longTerm, 0);
}

TEST_F(EventsScreen, TheYearlyCalendarPrintsItsPagesAfterTheQuestion) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo", "pdftotext");
    // The calculated page count is checked before anything is printed; the PDF must later have the
    // same 4 pages.
    EXPECT_EQ(YearlyCalendarPages(EventCalendarFormatOf(view_->Formats().yearly)), 4);
    const fs::path pdf = out_ / "yearly.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    // Scripts one run of the print selection: a kind of print, then OK. It must be called again
    // before each print command, together with an answer for the question that follows.
    auto choose = [this](int button) {
        dialogs_.Answer(CEventPrintSelectDlg::kPrintDialogId, [button](QDialog& d) {
            ClickDlgButton(&d, button);
            ClickDlgButton(&d, IDOK);
        });
    };
    choose(CEventPrintSelectDlg::kYearlyId);
    messages_.Answer(IDNO);
    ASSERT_TRUE(frame().DispatchCommand(CMD_PRINT));
    EXPECT_EQ(messages_.boxes().back().text, "印字してもよろしいですか。");
    EXPECT_EQ(messages_.boxes().back().caption, "行事情報設定");
    // The command returns true after No as well, so the missing file is what shows that nothing
    // was printed.
    EXPECT_FALSE(fs::exists(pdf));
    choose(CEventPrintSelectDlg::kYearlyId);
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CMD_PRINT));
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 4);
    EXPECT_EQ(view_->PrintKind(), kEventPrintYearly);
    const std::string text = RunProgram("pdftotext '" + pdf.string() + "' - 2>/dev/null").output;
    for (const char* word : {"4月", "3月", "始業式", "修了式", "夏季休業"}) EXPECT_NE(text.find(word), std::string::npos) << word;

    // The monthly calendar: one page for each month.
    const fs::path monthly = out_ / "monthly.pdf";
    QtPdfPrinterProvider monthlyPrinter(QString::fromStdString(monthly.string()));
    // The new scope takes over from the earlier one, so this print goes to its own file. Each
    // provider is declared before its scope and so outlives it.
    ScopedPrinterProvider useMonthly(monthlyPrinter);
    choose(CEventPrintSelectDlg::kMonthlyId);
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CMD_PRINT));
    EXPECT_EQ(PdfPages(monthly), 12);
    const std::string monthlyText = RunProgram("pdftotext '" + monthly.string() + "' - 2>/dev/null").output;
    EXPECT_NE(monthlyText.find("修学旅行"), std::string::npos);

    // The event list of August, in which no event starts, has no page: nothing is printed.
    for (int k = 0; k < 4; ++k) view_->StepMonth(true);
    // The screen opens on April, and four steps forward reach August. The event list depends on
    // the shown month, so the test stops if this is wrong.
    ASSERT_EQ(view_->State().shownMonth, 8);
    const fs::path list = out_ / "list.pdf";
    QtPdfPrinterProvider listPrinter(QString::fromStdString(list.string()));
    ScopedPrinterProvider useList(listPrinter);
    choose(CEventPrintSelectDlg::kListId);
    // Yes is ready for the question, so a missing file comes from the empty month and not from a
    // refusal.
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CMD_PRINT));
    EXPECT_FALSE(fs::exists(list));
}
}  // namespace

// 年間印刷書式設定: the dialog works on a copy; its 終了 keeps the format and the close of the screen
// writes it into KLMPRNEY.DAT, a cancelled dialog changes nothing.
TEST_F(EventsScreen, TheYearlyFormatFromItsDialogIsWrittenWhenTheScreenCloses) {
    // A PDF printer is in place while the format dialogs are open, so the test does not depend on
    // the printers of the machine.
    QtPdfPrinterProvider printer(QString::fromStdString((out_ / "format.pdf").string()));
    ScopedPrinterProvider use(printer);
    const fs::path file = started_.folder() / "KLMPRNEY.DAT";
    const std::string before = ReadBytes(file);
    dialogs_.Answer(CEventPrintFormatDlg::kDialogId, [](QDialog& d) {
        ASSERT_TRUE(SetDlgItemText(&d, CEventPrintFormatDlg::kTitleEdit, "取消の題"));
        d.reject();
    });
    ASSERT_TRUE(frame().DispatchCommand(CScr170v::kYearlyFormatCommand));
    dialogs_.Answer(CEventPrintFormatDlg::kDialogId, [](QDialog& d) {
        ASSERT_TRUE(SetDlgItemText(&d, CEventPrintFormatDlg::kTitleEdit, "新しい題"));
        ClickDlgButton(&d, CEventPrintFormatDlg::kFinish);
    });
    ASSERT_TRUE(frame().DispatchCommand(CScr170v::kYearlyFormatCommand));
    // The bytes were read before both dialogs, so this covers the cancelled run and the finished
    // one.
    EXPECT_EQ(ReadBytes(file), before) << "nothing is written while the screen is open";
    CloseActive();
    EventPrintFormatRec written;
    ASSERT_EQ(ReadEventPrintFormatFile(started_.folder(), "KLMPRNEY", written), LAYOUT_FILE_READ);
    // The file holds the title in Shift-JIS, so the expected text is converted before the
    // comparison.
    EXPECT_EQ(std::string(written.ctl), Utf8ToSjis("新しい題"));
}

// The end month and the title output of 年間印刷書式設定 were once forgotten when the screen closed:
// the yearly calendar printed after the screen is opened again is the one printed before.
TEST_F(EventsScreen, TheYearlyCalendarPrintsTheSameAfterTheScreenIsOpenedAgain) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo", "pdftotext");
    // Prints the yearly calendar into a PDF of its own and returns its page count with its text,
    // so that two prints can be compared as one value.
    auto printYearly = [this](const std::string& name) {
        const fs::path pdf = out_ / name;
        QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
        ScopedPrinterProvider use(printer);
        dialogs_.Answer(CEventPrintSelectDlg::kPrintDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CEventPrintSelectDlg::kYearlyId);
            ClickDlgButton(&d, IDOK);
        });
        messages_.Answer(IDYES);
        EXPECT_TRUE(frame().DispatchCommand(CMD_PRINT));
        return std::make_pair(PdfPages(pdf), RunProgram("pdftotext '" + pdf.string() + "' - 2>/dev/null").output);
    };
    {
        QtPdfPrinterProvider printer(QString::fromStdString((out_ / "format.pdf").string()));
        ScopedPrinterProvider use(printer);
        dialogs_.Answer(CEventPrintFormatDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CEventPrintFormatDlg::kFirstTitleOutput);  // 全ﾍﾟｰｼﾞ
            // The ids of the down buttons follow on from kFirstDown in the order of the fields,
            // and EVF_END picks the one of the end month.
            for (int press = 0; press < 6; ++press)  // 終了月 3, 2, 1, 12, 11, 10, 9
                ClickDlgButton(&d, CEventPrintFormatDlg::kFirstDown + EVF_END);
            ASSERT_TRUE(SetDlgItemText(&d, CEventPrintFormatDlg::kTitleEdit, "前期行事予定"));
            ClickDlgButton(&d, CEventPrintFormatDlg::kFinish);
        });
        ASSERT_TRUE(frame().DispatchCommand(CScr170v::kYearlyFormatCommand));
    }
    const auto before = printYearly("before.pdf");
    // April to September, six months a page, in two pages of days (not four as for the whole
    // year), each under the title.
    EXPECT_EQ(before.first, 2);
    std::size_t titles = 0;
    // Counts the title in the text of the whole PDF. Two hits on two pages show that the title
    // output was taken for all pages and not only for the first.
    for (std::size_t at = before.second.find("前期行事予定"); at != std::string::npos;
         at = before.second.find("前期行事予定", at + 1))
        ++titles;
    EXPECT_EQ(titles, 2u);

    CloseActive();
    frame().DispatchCommand(CMD_EVENTS);
    Pump();
    CChildFrame* child = frame().ActiveChild();
    // This only proves that the screen is open again. The print below goes through the frame to
    // the active screen and does not need view_.
    ASSERT_NE(child ? dynamic_cast<CScr170v*>(child->View()) : nullptr, nullptr);
    // Equal page counts and equal text mean that the end month, the title and its output all came
    // back from the file.
    EXPECT_EQ(printYearly("after.pdf"), before);
}
