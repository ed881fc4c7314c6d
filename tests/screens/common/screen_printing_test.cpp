// Printing in the started program on the junior-high demo with a timetable made by kelmor-cli
// create: the default templates made at the first start, the views' 印刷 to a PDF printer and
// without a printer, their 印刷ﾌﾟﾚﾋﾞｭｰ page by page and its 印刷, a master list's print and
// preview, プリンタの設定 without a printer, and the views' ファイリング (headed by the school's name
// of a Kelmor.ini in Shift-JIS or UTF-8) and 書き出し (an XML file of any name shown through its own
// style sheet).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/child_frame.h"
#include "app/timetable_app.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "engine/timetable_load.h"
#include "models/display/display_env.h"
#include "models/print/layout_file.h"
#include "models/print/report_writer.h"
#include "models/print/timetable_pages.h"
#include "models/print/view_print.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/common/export_commands.h"
#include "screens/common/screen_printing.h"
#include "screens/display/print_format_dialog.h"
#include "screens/display/template_manager_dialog.h"
#include "screens/display/entity_timetable_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

// Drives the printing, preview, filing and export commands of a started program and judges them by
// what they leave behind: PDF files read with outside tools, text and XML files, and the recorded
// dialogs and message boxes. Prepare fills the school's folder before the program starts, and the
// fixture then opens the work timetable. The answers to dialogs and messages are queued before the
// command that raises them, because the command returns only when its dialogs have closed.
// Printers are swapped in for a scope, so one test can print with no printer and then to a file.
// Results go to a folder of their own, apart from the school's.
constexpr char kNoDriver[] = "プリンタドライバが見つかりませんでした。";
// Prepare writes these bytes and a test compares them after the start, so even a changed line end
// would show.
constexpr char kUserTemplate[] = "USER EDITED\r\nxsu  003\r\n";

// Handed to StartedApp, which gives it the school's folder before the program starts; the start
// therefore finds both the timetable and the user's template in place. The quotes keep a folder
// name with blanks one argument.
void Prepare(const fs::path& folder) {
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
    // A default template the user changed before: never written over.
    std::ofstream(folder / "KLMPRN3-000.DAT", std::ios::binary) << kUserTemplate;
}

// Binary mode keeps the CR LF pairs and the Shift-JIS bytes as they are on disk. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the number behind the label: for "Pages:   12" the offset 6 skips the label, atoi skips
// the blanks, and the result is 12. Without such a line, as for a missing file, it gives -1, which
// no real page count equals.
int PdfPages(const fs::path& pdf) {
    const std::string info = RunProgram("pdfinfo '" + pdf.string() + "' 2>/dev/null").output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The answer of a save dialog: the file chosen, then accepted.
ScriptedDialogs::Action ChooseFile(const fs::path& file) {
    // The path is captured by value because the action runs later, when the dialog opens and this
    // function has long returned. The cast is unchecked, so the action fits only dialogs that are
    // a QFileDialog.
    return [file](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
        d.accept();
    };
}

class ScreenPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        // The program has started by now, since started_ is built with the fixture; the timetable
        // is loaded before a test opens its first screen.
        ASSERT_EQ(OpenTimetableByName(started_.folder(), kWorkTimetableName, nullptr), 1);
    }
    CMainFrame& frame() { return started_.frame(); }
    void Open(int screen) {
        frame().DispatchCommand(FindScreen(screen)->command);
        Pump();
        ASSERT_NE(started_.app().FrameOf(screen), nullptr);
    }
    // The number is only checked to be that of an open screen. The command goes to the frame
    // without naming a screen, so a test opens the screen it means just before.
    void Command(int screen, int id) {
        ASSERT_NE(started_.app().FrameOf(screen), nullptr);
        frame().DispatchCommand(id);
        Pump();
    }
    // The answers of 書き出し as XML into the file: the format dialog (which comes with CSV chosen),
    // the save dialog and the message that ends it.
    void AnswerXmlExport(const fs::path& xml) {
        dialogs_.Answer<CExportFormatDlg>(CExportFormatDlg::kDialogId, [](CExportFormatDlg& d) {
            EXPECT_TRUE(IsDlgButtonChecked(&d, CExportFormatDlg::kCsvRadio)) << "CSV comes chosen";
            ClickDlgButton(&d, CExportFormatDlg::kXmlRadio);
            ClickDlgButton(&d, CExportFormatDlg::kOkButton);
        });
        // The save dialog comes after the format dialog has closed, and the closing message after
        // the file is written; each of the three gets one answer, so every export needs this call
        // again.
        dialogs_.Answer(kExportSaveDialogId, ChooseFile(xml));
        messages_.Answer(IDOK);
    }

    // The two scripts stand before the program: they are ready when it starts and are still there
    // when it is destroyed.
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    StartedApp started_{Prepare};
    // A folder apart from the school's, so that a test can count or compare its entries without
    // the program's own files among them.
    TempDir out_;
};

// Does without the fixture because each school needs a start of its own, with its own folder and a
// Kelmor.ini written beforehand.
TEST(ScreenPrintingSchoolNameTest, TheSchoolNameOfAKelmorIniSavedInUtf8HeadsTheFiledPages) {
    for (const fs::path& demo : {DemoFolder(), SeniorDemoFolder()}) {
        SCOPED_TRACE(demo.filename().string());
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        // Kelmor.ini as a Linux editor saves it: the school's name in UTF-8.
        StartedApp started([](const fs::path& folder) {
            // Truncation replaces the demo's whole file, so these three lines are all the settings
            // the program finds.
            std::ofstream(folder / "Kelmor.ini", std::ios::binary | std::ios::trunc)
                << "[Kelmor]\r\nCompany=ケルモア学園中学校\r\nMode=1\r\n";
        }, demo);
        ASSERT_EQ(started.started(), 1);
        ASSERT_NE(started.OpenScreen(SCREEN_ALL_CLASSES), nullptr);
        // 書式設定's ﾌｧｲﾘﾝｸﾞ, blank-separated, into a file of a Japanese name.
        TempDir out;
        const fs::path txt = out / "学校名.txt";
        // The click on ﾌｧｲﾘﾝｸﾞ runs the kind dialog, the save dialog and the closing message
        // before it returns; only then does the second click close 書式設定.
        dialogs.Answer(CPrintFormatDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CPrintFormatDlg::kFiling);
            ClickDlgButton(&d, CPrintFormatDlg::kCancel);
        });
        dialogs.Answer(CFilingKindDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CFilingKindDlg::kBlankRadio);
            ClickDlgButton(&d, CFilingKindDlg::kOkButton);
        });
        dialogs.Answer(kFilingSaveDialogId, ChooseFile(txt));
        messages.Answer(IDOK);
        started.frame().DispatchCommand(CMD_FORMAT);
        Pump();
        // Checked before the file is read: without the closing message the filing did not reach
        // its end, and the text would tell nothing.
        ASSERT_EQ(messages.boxes().back().text, "ファイリングが終了しました。");
        // The page header: the mark, date and page; the school's name, a line of its own; the title.
        const std::string text = Utf8(ReadBytes(txt));
        // The line ends on both sides are part of the search, so the name has to fill a line; the
        // name inside a longer line would not do. On failure the first 200 bytes show the header
        // that was written.
        EXPECT_NE(text.find("\r\nケルモア学園中学校\r\n"), std::string::npos) << text.substr(0, 200);
    }
}

TEST_F(ScreenPrintingTest, TheFirstStartMakesEveryDefaultTemplateButKeepsTheUsers) {
    // The file names come from the program's own function, one for each of the kinds 1 to 17; kind
    // 3's place is among those that Prepare can have filled already.
    for (int kind = 1; kind <= 17; ++kind)
        EXPECT_TRUE(fs::exists(started_.folder() / DefaultTemplateFileName(kind))) << kind;
    // This file existed before the start, so equal bytes mean that the making of the templates
    // passed over it.
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMPRN3-000.DAT"), kUserTemplate);
}

TEST_F(ScreenPrintingTest, AViewPrintsItsPagesOrSaysThereIsNoPrinter) {
    // PdfPages asks pdfinfo; without the tool it would give -1 and the comparison would say
    // nothing about the print.
    KELMOR_NEED_TEST_TOOLS("pdfinfo");
    Open(SCREEN_ALL_CLASSES);
    {
        NoPrinterProvider none;
        // Declared after its provider, so it is taken out first. The block ends both before the
        // PDF printer is put in below.
        ScopedPrinterProvider use(none);
        messages_.Answer(IDOK);
        Command(SCREEN_ALL_CLASSES, CMD_PRINT);
        EXPECT_TRUE(messages_.Saw(kNoDriver));
    }
    const fs::path pdf = out_ / "classes.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    // 印刷 opens the template manager without 削除; its 印刷(&P) asks, then prints the template's pages.
    dialogs_.Press(CTemplateManagerDlg::kDialogId, CTemplateManagerDlg::kPrint);
    messages_.Answer(IDYES);
    Command(SCREEN_ALL_CLASSES, CMD_PRINT);
    ASSERT_TRUE(fs::exists(pdf));
    // The expected count is worked out by the program's own preparation for the screen still open,
    // not written here as a number, so it follows the demo data and the template.
    TimetablePrintRequest request;
    int pages = 0;
    ViewPrintOptions options;
    ASSERT_EQ(PrepareViewPrint(options, request, &pages), PRINT_DONE);
    // Keeps an empty preparation from passing as a print.
    EXPECT_GT(pages, 0);
    EXPECT_EQ(PdfPages(pdf), pages);
}

TEST_F(ScreenPrintingTest, ThePreviewShowsEveryPageAndPrintsThem) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo");
    Open(SCREEN_ALL_CLASSES);
    const fs::path pdf = out_ / "preview.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    int pages = 0, shown = 0;
    bool inked = false;
    // The handler runs while the preview is open and the command waits; the locals it fills are
    // read after Command has returned.
    dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&](CPrintPreviewDlg& preview) {
        pages = preview.PageCount();
        // A single press leads from the first page to page 2, so the check on the page shown needs
        // at least two pages.
        ClickDlgButton(&preview, CPrintPreviewDlg::kNextButton);
        shown = preview.Page();
        const QImage page = preview.RenderPage(2);
        // Looks at every second pixel of every second row, a quarter of the page, and leaves both
        // loops at the first one that is not white.
        for (int y = 0; y < page.height() && !inked; y += 2)
            for (int x = 0; x < page.width() && !inked; x += 2) inked = page.pixel(x, y) != qRgb(255, 255, 255);
        // No close follows, since the preview goes away by itself once it has printed.
        ClickDlgButton(&preview, CPrintPreviewDlg::kPrintButton);
    });
    Command(SCREEN_ALL_CLASSES, CMD_PRINT_PREVIEW);
    ASSERT_GT(pages, 1);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(inked) << "page 2 shows its table";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), pages);
}

// Preview first, then the print refused, then the print carried out, all on one open list.
TEST_F(ScreenPrintingTest, AMasterListPrintsAndPreviewsItsPages) {
    KELMOR_NEED_TEST_TOOLS("pdftotext");
    const int screen = 206;  // クラス情報一覧
    Open(screen);
    int pages = 0;
    dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&](CPrintPreviewDlg& preview) {
        pages = preview.PageCount();
        ClickDlgButton(&preview, CPrintPreviewDlg::kCloseButton);
    });
    Command(screen, CMD_PRINT_PREVIEW);
    EXPECT_EQ(pages, 1) << "the twelve classes on one page of the printable area";
    const fs::path pdf = out_ / "list.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    // The print asks first; No prints nothing.
    messages_.Answer(IDNO);
    Command(screen, CMD_PRINT);
    // Exactly one box so far, which also shows that the preview before it asked nothing.
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "印字してもよろしいですか。");
    EXPECT_EQ(messages_.boxes()[0].caption, "翠環");
    // With no file after No, the one found below can only come from the print that was answered
    // Yes.
    EXPECT_FALSE(fs::exists(pdf));
    messages_.Answer(IDYES);
    Command(screen, CMD_PRINT);
    ASSERT_TRUE(fs::exists(pdf));
    // The dash sends the text to standard output, so nothing is written beside the PDF.
    const std::string text = RunProgram("pdftotext '" + pdf.string() + "' - 2>/dev/null").output;
    EXPECT_NE(text.find("1年1組"), std::string::npos) << text;
}

TEST_F(ScreenPrintingTest, ExportWritesTheViewAsXmlOrCsvAndTheOneClassViewItsClassOnly) {
    Open(SCREEN_ALL_CLASSES);
    const fs::path xml = out_ / "classes.xml";
    AnswerXmlExport(xml);
    Command(SCREEN_ALL_CLASSES, CMD_EXPORT);
    EXPECT_EQ(messages_.boxes().back().text, "ファイリングが終了しました。");
    EXPECT_EQ(messages_.boxes().back().caption, "書式設定") << "the caption of the filing's messages";
    const std::string bytes = ReadBytes(xml);
    // The reference holds the bare file name, classes.xml giving classes.xsl, so the files can be
    // moved together.
    EXPECT_NE(bytes.find("href=\"classes.xsl\""), std::string::npos);
    // The XML is written in Shift-JIS, so the text looked for is converted first; the UTF-8
    // literal would not match these bytes.
    EXPECT_NE(bytes.find(Sjis("<title>3年4組</title>")), std::string::npos);
    EXPECT_TRUE(fs::exists(out_ / "classes.xsl"));
    EXPECT_TRUE(fs::exists(out_ / "style.css"));

    // The one-class view files the class it shows, and its selection stays as it was.
    Open(SCREEN_CLASS_TIMETABLE);
    auto* view = dynamic_cast<CEntityTimetableView*>(started_.app().FrameOf(SCREEN_CLASS_TIMETABLE)->View());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SetDlgItemText(view, CEntityTimetableView::kEntityCombo, QStringLiteral("2年1組")));
    // A copy, not a reference, so that a change made by the export would show in the comparison at
    // the end.
    const std::vector<int> selection = OneEntitySelection(SHEET_CLASSES);
    const fs::path csv = out_ / "class.csv";
    // OK alone is enough for CSV, which comes chosen, as AnswerXmlExport checks.
    dialogs_.Press(CExportFormatDlg::kDialogId, CExportFormatDlg::kOkButton);
    dialogs_.Answer(kExportSaveDialogId, ChooseFile(csv));
    messages_.Answer(IDOK);
    Command(SCREEN_CLASS_TIMETABLE, CMD_EXPORT);
    const std::string text = Utf8(ReadBytes(csv));
    EXPECT_NE(text.find("2年1組"), std::string::npos);
    // The other class must be missing. Its name is not a part of 2年1組, so the class that is shown
    // cannot set this off.
    EXPECT_EQ(text.find("1年1組"), std::string::npos);
    EXPECT_EQ(OneEntitySelection(SHEET_CLASSES), selection);
}

TEST_F(ScreenPrintingTest, AnXmlExportOfAJapaneseOrBlankNameIsShownThroughTheStyleSheetItNames) {
    KELMOR_NEED_TEST_TOOLS("xsltproc");
    Open(SCREEN_ALL_CLASSES);
    // One name outside ASCII and one with a blank: both have to survive being written as a
    // reference inside the XML and being resolved again.
    for (const std::string name : {"書出", "xml out"}) {
        SCOPED_TRACE(name);
        const fs::path xml = out_ / (name + ".xml");
        AnswerXmlExport(xml);
        Command(SCREEN_ALL_CLASSES, CMD_EXPORT);
        EXPECT_EQ(messages_.boxes().back().text, "ファイリングが終了しました。");
        EXPECT_TRUE(fs::exists(out_ / (name + ".xsl"))) << "the style sheet keeps the file's name";
        // xsltproc given the file alone finds its style sheet through the file's own reference.
        const ProgramRun shown = RunProgram("xsltproc '" + xml.string() + "' 2>&1");
        EXPECT_EQ(shown.status, 0) << shown.output;
        // One class from each of the three grades, so a page cut short after the first grade would
        // fail.
        for (const char* grade : {"1年1組", "2年4組", "3年4組"}) EXPECT_NE(shown.output.find(grade), std::string::npos) << grade;
    }
}

// An XML file named as its own style sheet (書出.xsl) or as style.css would be written over by them:
// the save dialog refuses it and stays open, with no question whether to replace the file of that
// name that an earlier export left, and the folder stays as it was.
TEST_F(ScreenPrintingTest, AnXmlExportNamedAsItsOwnStyleSheetIsRefusedBeforeTheQuestionToReplaceIt) {
    Open(SCREEN_ALL_CLASSES);
    // Both files are there beforehand, since only an existing file could bring up a question to
    // replace it.
    WriteBytes(out_ / "書出.xsl", "an earlier style sheet");
    WriteBytes(out_ / "style.css", "an earlier style");
    // Taken after the two files are written, so they count as the state to keep.
    const auto before = FolderEntries(out_.path());
    dialogs_.Answer<CExportFormatDlg>(CExportFormatDlg::kDialogId, [](CExportFormatDlg& d) {
        ClickDlgButton(&d, CExportFormatDlg::kXmlRadio);
        ClickDlgButton(&d, CExportFormatDlg::kOkButton);
    });
    // One opening of the dialog takes both tries: a refused accept leaves it visible, and the loop
    // chooses the next name in it.
    dialogs_.Answer(kExportSaveDialogId, [this](QDialog& d) {
        for (const char* name : {"書出.xsl", "style.css"}) {
            static_cast<QFileDialog&>(d).selectFile(QString::fromStdString((out_ / name).string()));
            d.accept();
            EXPECT_TRUE(d.isVisible()) << name << " was taken";
        }
        // Cancelling ends the export without a closing message, which leaves just the two refusals
        // to count.
        d.reject();
    });
    // One answer for each refused name.
    messages_.Answer(IDOK);
    messages_.Answer(IDOK);
    Command(SCREEN_ALL_CLASSES, CMD_EXPORT);
    ASSERT_EQ(messages_.boxes().size(), 2u);
    for (const ScriptedMessages::Box& box : messages_.boxes()) {
        EXPECT_EQ(box.text, "XMLファイルはスタイルシート（.xsl、style.css）と\n同じ名前にはできません。");
        // The low four bits of the flags hold the kind of buttons: MB_OK is 0, while a Yes/No
        // question would give 4.
        EXPECT_EQ(box.flags & 0x0Fu, unsigned(MB_OK)) << "a refusal, no question";
    }
    EXPECT_EQ(EntryDifferences(before, FolderEntries(out_.path())), "");
}

// Calls the filing function directly with a default layout, so each run differs only in the
// answers and in the kind kept from the run before.
TEST_F(ScreenPrintingTest, FilingChoosesItsKindAndKeepsItForTheNextFiling) {
    Open(SCREEN_ALL_CLASSES);  // the view's selection of classes
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(SCREEN_ALL_CLASSES, layout, format);
    const fs::path csv = out_ / "classes.csv";
    dialogs_.Answer<CFilingKindDlg>(CFilingKindDlg::kDialogId, [](CFilingKindDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ファイリングの種類選択"));
        EXPECT_TRUE(IsDlgButtonChecked(&d, CFilingKindDlg::kCommaRadio)) << "comma-separated comes chosen";
        ClickDlgButton(&d, CFilingKindDlg::kOkButton);
    });
    dialogs_.Answer(kFilingSaveDialogId, [csv](QDialog& d) {
        auto& files = static_cast<QFileDialog&>(d);
        // The suffix offered follows the kind chosen just before: csv for comma-separated, txt for
        // blank-separated further down.
        EXPECT_EQ(files.defaultSuffix(), QStringLiteral("csv"));
        files.selectFile(QString::fromStdString(csv.string()));
        d.accept();
    });
    messages_.Answer(IDOK);
    FileTimetableCommand(nullptr, SCREEN_ALL_CLASSES, layout, format, 0, nullptr);
    EXPECT_EQ(messages_.boxes().back().text, "ファイリングが終了しました。");
    EXPECT_NE(ReadBytes(csv).find(','), std::string::npos);
    // Comma-separated is kept as 0 and blank-separated as 1, as the second filing shows.
    EXPECT_EQ(g_report.g_filingKind, 0);

    const fs::path txt = out_ / "classes.txt";
    dialogs_.Answer(CFilingKindDlg::kDialogId, [](QDialog& d) {
        ClickDlgButton(&d, CFilingKindDlg::kBlankRadio);
        ClickDlgButton(&d, CFilingKindDlg::kOkButton);
    });
    dialogs_.Answer(kFilingSaveDialogId, [txt](QDialog& d) {
        EXPECT_EQ(static_cast<QFileDialog&>(d).defaultSuffix(), QStringLiteral("txt"));
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(txt.string()));
        d.accept();
    });
    messages_.Answer(IDOK);
    FileTimetableCommand(nullptr, SCREEN_ALL_CLASSES, layout, format, 0, nullptr);
    const std::string text = Utf8(ReadBytes(txt));
    // No comma anywhere in the text: the kind changed the separator itself and not only the
    // suffix.
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_NE(text.find("1年1組"), std::string::npos);
    EXPECT_EQ(g_report.g_filingKind, 1) << "the choice stays for the next filing";

    // Cancel ends the filing without a file or a message; a format beyond the page maxima is
    // refused before the kind is asked.
    const std::size_t boxes = messages_.boxes().size();
    // No save dialog and no message are scripted here, since the cancelled kind dialog is the last
    // thing to come.
    dialogs_.Press(CFilingKindDlg::kDialogId, CFilingKindDlg::kCancelButton);
    FileTimetableCommand(nullptr, SCREEN_ALL_CLASSES, layout, format, 0, nullptr);
    EXPECT_EQ(messages_.boxes().size(), boxes);
    // The across limit equals the layout's count and is still allowed; the down limit is one less.
    // A layout of 3 down meets a limit of 2 and is refused, with the message about the vertical
    // count.
    PageBounds maxima;
    maxima.firstMax = layout.xsu;
    maxima.secondMax = layout.ysu - 1;
    messages_.Answer(IDOK);
    // No answer for the kind dialog is queued, since the limits are checked before it would open.
    FileTimetableCommand(nullptr, SCREEN_ALL_CLASSES, layout, format, 0, &maxima);
    EXPECT_EQ(messages_.boxes().back().text, "縦の表数が制限値を越えています。");
}

TEST_F(ScreenPrintingTest, PrintSetupWithoutAPrinterSaysSo) {
    NoPrinterProvider none;
    ScopedPrinterProvider use(none);
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_PRINT_SETUP);
    Pump();
    EXPECT_TRUE(messages_.Saw(kNoDriver));
    // Besides the message, the failed set-up must not leave a printer marked as chosen.
    EXPECT_FALSE(g_printer.g_hasSelection);
}

TEST_F(ScreenPrintingTest, TheSubjectNamesAndTheComparisonsAskBeforeTheyPrint) {
    const fs::path pdf = out_ / "asked.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    struct Case {
        int screen;
        const char* caption;
    };
    // For each screen No comes before Yes, so the missing file is checked while nothing has been
    // printed in that round.
    for (const Case& c : {Case{SCREEN_SUBJECT_NAMES, "科目名称"}, Case{SCREEN_CMP_CLASS, "時間割比較表示"},
                          Case{SCREEN_CMP_ALL_TEACHERS, "時間割比較表示"}}) {
        SCOPED_TRACE(c.screen);
        Open(c.screen);
        messages_.Answer(IDNO);
        Command(c.screen, CMD_PRINT);
        ASSERT_FALSE(messages_.boxes().empty());
        EXPECT_EQ(messages_.boxes().back().text, "印字してもよろしいですか。");
        EXPECT_EQ(messages_.boxes().back().caption, c.caption);
        EXPECT_FALSE(fs::exists(pdf));
        messages_.Answer(IDYES);
        Command(c.screen, CMD_PRINT);
        EXPECT_TRUE(fs::exists(pdf));
        // The three rounds print to the same path; the file goes so that the next round's check
        // after No begins without one.
        fs::remove(pdf);
    }
}

// The buttons of the preview, by their ids.
QPushButton* PreviewButton(CPrintPreviewDlg& preview, int id) {
    // Gives null both for an id that names nothing and for one whose item is not a push button.
    return qobject_cast<QPushButton*>(GetDlgItem(&preview, id));
}

TEST_F(ScreenPrintingTest, ThePreviewOpensOverTheWorkAreaWithItsPageFittedAndKeepsTheZoomChosen) {
    // Positions on the desktop are compared below, so the main window needs a fixed size and place
    // and has to be really shown first.
    frame().resize(1280, 800);
    frame().move(40, 30);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    Open(SCREEN_ALL_CLASSES);
    QSize fitted;
    dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&](CPrintPreviewDlg& preview) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        // Over the program's work area, where its screens sit, and inside the desktop.
        const QRect available = preview.screen()->availableGeometry();
        const QMdiArea* work = frame().MdiArea();
        // The work area is brought to desktop coordinates and cut to the usable desktop, because
        // the preview may not reach beyond it.
        const QRect workArea = QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).intersected(available);
        // Its height and top left the work area's, its width too unless the buttons need more.
        const QRect placed = preview.frameGeometry();
        EXPECT_EQ(placed.top(), workArea.top());
        EXPECT_EQ(placed.height(), workArea.height());
        EXPECT_GE(placed.width(), workArea.width());
        // The width may pass the work area's only as far as the buttons' minimum needs, with 8
        // pixels of slack.
        EXPECT_LE(placed.width(), std::max(workArea.width(), preview.minimumSizeHint().width() + 8));
        // right() is the last pixel inside, hence the 1. On a desktop of 0 to 1279 a preview 1260
        // wide has to start at 20 or less: with a work area at 40 it moves left to 20, while one
        // 900 wide stays at 40.
        EXPECT_EQ(placed.left(), std::min(workArea.left(), available.right() + 1 - placed.width()));
        for (int id : {CPrintPreviewDlg::kPrintButton, CPrintPreviewDlg::kNextButton, CPrintPreviewDlg::kPreviousButton,
                       CPrintPreviewDlg::kZoomInButton, CPrintPreviewDlg::kZoomOutButton,
                       CPrintPreviewDlg::kCloseButton}) {
            QPushButton* button = PreviewButton(preview, id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_TRUE(button->isVisible()) << id;
            // The button's corner is mapped into the preview first, as a button's own position
            // counts from its parent.
            EXPECT_TRUE(preview.rect().contains(QRect(button->mapTo(&preview, QPoint(0, 0)), button->size()))) << id;
        }
        // The whole page in the window, as large as the window lets it be.
        fitted = preview.ShownPageSize();
        const QSize area = preview.PageArea()->size();
        EXPECT_LE(fitted.width(), area.width());
        EXPECT_LE(fitted.height(), area.height());
        // One direction is enough: the page keeps its proportions, so it fills the area one way
        // and may leave room the other way. In an area 800 wide, more than 720 counts as filled.
        EXPECT_TRUE(fitted.width() > area.width() * 9 / 10 || fitted.height() > area.height() * 9 / 10);
        QTest::mouseClick(PreviewButton(preview, CPrintPreviewDlg::kZoomInButton), Qt::LeftButton);
        EXPECT_EQ(preview.Zoom(), 1);
        EXPECT_GT(preview.ShownPageSize().height(), fitted.height());
        QTest::mouseClick(PreviewButton(preview, CPrintPreviewDlg::kCloseButton), Qt::LeftButton);
    });
    Command(SCREEN_ALL_CLASSES, CMD_PRINT_PREVIEW);
    // Begins at a value that is not the expected zoom, so a second preview that did not open
    // cannot pass.
    int zoom = -1;
    dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&](CPrintPreviewDlg& preview) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        zoom = preview.Zoom();
        EXPECT_GT(preview.ShownPageSize().height(), fitted.height());
        QTest::mouseClick(PreviewButton(preview, CPrintPreviewDlg::kZoomOutButton), Qt::LeftButton);
        // Exactly the first size again: one step out undoes the one step in that was kept from the
        // first preview.
        EXPECT_EQ(preview.ShownPageSize(), fitted);
        QTest::mouseClick(PreviewButton(preview, CPrintPreviewDlg::kCloseButton), Qt::LeftButton);
    });
    Command(SCREEN_ALL_CLASSES, CMD_PRINT_PREVIEW);
    EXPECT_EQ(zoom, 1) << "the zoom chosen last is kept";
    frame().hide();
}

TEST_F(ScreenPrintingTest, WithoutASystemPrinterThePdfFilePrinterStandsInAndThePreviewStaysOpenUntilAPrintHappened) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo");
    // With a real printer the system provider would use it and not ask for a PDF file, so the test
    // has nothing to check there.
    if (QtSystemPrinterProvider::SystemHasPrinter()) GTEST_SKIP() << "this machine has a printer";
    ScopedPrinterProvider use(SystemPrinters());
    Open(SCREEN_ALL_CLASSES);
    const fs::path pdf = out_ / "stand-in.pdf";
    bool stayedOpen = false, closedAfterPrint = false;
    int pages = 0;
    dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&](CPrintPreviewDlg& preview) {
        pages = preview.PageCount();
        // No file chosen: nothing is printed and the preview stays.
        QTest::mouseClick(PreviewButton(preview, CPrintPreviewDlg::kPrintButton), Qt::LeftButton);
        stayedOpen = preview.isVisible();
        QTest::mouseClick(PreviewButton(preview, CPrintPreviewDlg::kPrintButton), Qt::LeftButton);
        closedAfterPrint = !preview.isVisible();
        // If the print failed, the preview would still be open and the command would wait; this
        // lets it return so the checks below can report it.
        if (preview.isVisible()) preview.reject();
    });
    // The two answers to the save dialog are used in order: the first press of 印刷 meets the
    // cancel, the second the chosen file.
    dialogs_.Answer(kPdfSaveDialogId, [](QDialog& d) {
        EXPECT_EQ(static_cast<QFileDialog&>(d).defaultSuffix(), QStringLiteral("pdf"));
        d.reject();
    });
    dialogs_.Answer(kPdfSaveDialogId, [pdf](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(pdf.string()));
        d.accept();
    });
    Command(SCREEN_ALL_CLASSES, CMD_PRINT_PREVIEW);
    // Sets the provider's file back to empty, so the file chosen here does not carry over to a
    // later test.
    SystemPrinters().SetStandInFile({});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(closedAfterPrint);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), pages);
    // The preview's 印刷 puts no question of its own, unlike the template manager's.
    EXPECT_TRUE(messages_.boxes().empty()) << messages_.boxes().front().text;
    // Nothing else was left in the folder of the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), fs::directory_iterator()), 1);
}

// 書式テンプレート管理's 印刷 asks first: No chooses no PDF file and prints nothing; Yes then asks
// for the file and prints to it.
TEST_F(ScreenPrintingTest, TheTemplatePrintAsksBeforeItChoosesThePdfFile) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo");
    if (QtSystemPrinterProvider::SystemHasPrinter()) GTEST_SKIP() << "this machine has a printer";
    ScopedPrinterProvider use(SystemPrinters());
    Open(SCREEN_ALL_CLASSES);
    const fs::path pdf = out_ / "template.pdf";
    dialogs_.Press(CTemplateManagerDlg::kDialogId, CTemplateManagerDlg::kPrint);
    messages_.Answer(IDNO);
    Command(SCREEN_ALL_CLASSES, CMD_PRINT);
    EXPECT_TRUE(messages_.Saw("印字してもよろしいですか"));
    // The template manager is the only dialog so far; a file dialog would make it two.
    ASSERT_EQ(dialogs_.shown().size(), 1u) << "no file dialog after No";

    dialogs_.Press(CTemplateManagerDlg::kDialogId, CTemplateManagerDlg::kPrint);
    messages_.Answer(IDYES);
    std::size_t asked = 0;
    dialogs_.Answer(kPdfSaveDialogId, [&](QDialog& d) {
        // Notes how many boxes there have been at the moment the file dialog opens: one from the
        // round answered No and one from this round. A question that came after the dialog would
        // leave 1.
        asked = messages_.boxes().size();
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(pdf.string()));
        d.accept();
    });
    Command(SCREEN_ALL_CLASSES, CMD_PRINT);
    SystemPrinters().SetStandInFile({});
    EXPECT_EQ(asked, 2u) << "the question came before the file dialog";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(PdfPages(pdf), 0);
}

// The one-entity views run 印刷ﾌﾟﾚﾋﾞｭｰ over the entities selected for printing, as 印刷 does: with
// several selected and another one on the screen, the preview's pages are the pages that 印刷
// prints, in the same order (the preview showed the entity on the screen alone).
TEST_F(ScreenPrintingTest, TheOneEntityPreviewShowsThePagesThatPrintPrints) {
    KELMOR_NEED_TEST_TOOLS("pdfinfo", "pdftotext");
    // The three one-entity screens, each with the kind of sheet under which its selection for
    // printing is kept.
    const struct {
        int screen;
        int kind;
    } views[] = {{SCREEN_CLASS_TIMETABLE, SHEET_CLASSES}, {SCREEN_TEACHER_TIMETABLE, SHEET_TEACHERS},
                 {SCREEN_ROOM_TIMETABLE, SHEET_ROOMS}};
    for (const auto& [screen, kind] : views) {
        SCOPED_TRACE(screen);
        Open(screen);
        auto* view = dynamic_cast<CEntityTimetableView*>(started_.app().FrameOf(screen)->View());
        ASSERT_NE(view, nullptr);
        auto* combo = qobject_cast<QComboBox*>(GetDlgItem(view, CEntityTimetableView::kEntityCombo));
        ASSERT_NE(combo, nullptr);
        // With three entries the pattern below selects at least the first and the third and leaves
        // out the second, which is the one on the screen.
        ASSERT_GE(combo->count(), 3);
        ASSERT_TRUE(SetDlgItemText(view, CEntityTimetableView::kEntityCombo, combo->itemText(1)));
        // The combo counts from 0 and the view from 1, so item 1 is entity 2.
        ASSERT_EQ(view->ShownEntity(), 2);
        // Every other entity is selected for printing, the one on the screen not among them.
        std::vector<int>& selection = OneEntitySelection(kind);
        // Gives 1, 0, 1, 0 and so on. Entity 2 sits at index 1 and is therefore left out, so a
        // preview of the shown entity alone could not match the print.
        for (std::size_t i = 0; i < selection.size(); ++i) selection[i] = i % 2 == 0 ? 1 : 0;
        // A copy, since selection refers to the program's own list and would follow any change the
        // commands make.
        const std::vector<int> selected = selection;

        const fs::path printed = out_ / "printed.pdf", previewed = out_ / "previewed.pdf";
        {
            // Print and preview each get a printer with a file of its own, in a block of its own,
            // so the two results can be laid side by side.
            QtPdfPrinterProvider printer(QString::fromStdString(printed.string()));
            ScopedPrinterProvider use(printer);
            dialogs_.Press(CTemplateManagerDlg::kDialogId, CTemplateManagerDlg::kPrint);
            messages_.Answer(IDYES);
            Command(screen, CMD_PRINT);
        }
        int pages = 0;
        {
            QtPdfPrinterProvider printer(QString::fromStdString(previewed.string()));
            ScopedPrinterProvider use(printer);
            dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&](CPrintPreviewDlg& preview) {
                pages = preview.PageCount();
                ClickDlgButton(&preview, CPrintPreviewDlg::kPrintButton);
            });
            Command(screen, CMD_PRINT_PREVIEW);
        }
        ASSERT_TRUE(fs::exists(printed));
        ASSERT_TRUE(fs::exists(previewed));
        EXPECT_EQ(PdfPages(printed), pages);
        EXPECT_EQ(PdfPages(previewed), pages);
        // With -layout the text keeps its place on the page, so the comparison also covers the
        // order of the pages and the arrangement of the tables.
        const std::string printedText = RunProgram("pdftotext -layout '" + printed.string() + "' - 2>/dev/null").output;
        const std::string previewedText = RunProgram("pdftotext -layout '" + previewed.string() + "' - 2>/dev/null").output;
        // Two empty texts would be equal as well, so one of them has to hold something.
        EXPECT_FALSE(printedText.empty());
        EXPECT_EQ(previewedText, printedText);
        EXPECT_EQ(OneEntitySelection(kind), selected) << "the selection stays as the user left it";
        // Both paths are used again in the next round, where a file left over would pass for that
        // round's result.
        fs::remove(printed);
        fs::remove(previewed);
        started_.CloseScreen(screen);
    }

    // The all-class sheet prints every class.
    const fs::path pdf = out_ / "all.pdf";
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    Open(SCREEN_ALL_CLASSES);
    dialogs_.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId,
                                      [](CPrintPreviewDlg& p) { ClickDlgButton(&p, CPrintPreviewDlg::kPrintButton); });
    Command(SCREEN_ALL_CLASSES, CMD_PRINT_PREVIEW);
    const std::string all = RunProgram("pdftotext '" + pdf.string() + "' - 2>/dev/null").output;
    // A class from each grade, the first and the last among them, though no selection was made for
    // this sheet.
    for (const char* name : {"1年1組", "2年1組", "3年4組"}) EXPECT_NE(all.find(name), std::string::npos) << name;
}

}  // namespace
