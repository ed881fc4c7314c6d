// The exam timetable screen in the started program: it opens empty, prints its grid to a PDF file
// of column pages times row pages, and it refuses to insert a slot when there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QApplication>

#include "app/child_frame.h"
#include "app/timetable_app.h"
#include "data/state.h"
#include "models/exam/exam_grid.h"
#include "models/exam/exam_print.h"
#include "models/exam/exam_table.h"
#include "models/print/printer.h"
#include "models/print/report_writer.h"
#include "platform/qt_printer.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/test_support.h"

namespace {

int PdfPages(const fs::path& pdf) {
    const std::string info = RunProgram("pdfinfo '" + pdf.string() + "' 2>/dev/null").output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}


class ExamScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        started_.frame().DispatchCommand(CMD_EXAM_TIMETABLE);
        Pump();
        ASSERT_NE(started_.app().FrameOf(SCREEN_EXAM_TIMETABLE), nullptr);
    }
    ScriptedMessages messages_;
    StartedApp started_;
    TempDir out_;
};

TEST_F(ExamScreenTest, PrintsColumnPagesTimesRowPages) {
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

}  // namespace
