// The print format dialog and the template dialogs in the started program on the junior-high
// demo: 書式設定 of a view writes a changed paper and font into the template the view uses and the
// next PDF print has that paper, Cancel leaves the template as it was, a refused number names its
// field, and 書式テンプレート管理 previews, saves and deletes templates.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>

#include "app/child_frame.h"
#include "app/timetable_app.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "engine/timetable_load.h"
#include "models/print/layout_file.h"
#include "models/print/printer.h"
#include "models/print/view_print.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/display/display_view.h"
#include "screens/display/print_format_dialog.h"
#include "screens/display/template_manager_dialog.h"
#include "screens/display/template_save_dialog.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

// Command numbers handed straight to the view's OnScreenCommand: kFormat brings up the format
// dialog, kTemplates the template manager with its delete button, kPrint the same manager without
// it.
constexpr int kFormat = 490, kTemplates = 32989, kPrint = 57607;

// Passed to started_ to fill its folder. The single quotes keep a path with spaces one argument,
// and a failed ASSERT returns from this function only, so the fixture's own checks in SetUp must
// still stop the test.
void CreateTimetable(const fs::path& folder) {
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
}

class PrintFormatDialogTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a started
    // program with the work timetable open.
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        ASSERT_EQ(OpenTimetableByName(started_.folder(), kWorkTimetableName, nullptr), 1);
    }
    // Null both when the screen did not open and when it is another kind of view, so each test
    // asserts the result before using it.
    CDisplayView* Open(int screen) { return dynamic_cast<CDisplayView*>(started_.OpenScreen(screen)); }
    // Returns the template's raw bytes, so two calls can be compared for any change at all. The
    // name may come with or without its extension: "A" and "A.DAT" both read A.DAT. The length
    // test keeps size() - 4 from wrapping round on short names.
    std::string Template(const std::string& name) {
        const bool dat = name.size() > 4 && name.compare(name.size() - 4, 4, ".DAT") == 0;
        return ReadBytes(started_.folder() / (dat ? name : name + ".DAT"));
    }

    // Members are built in this order and destroyed in reverse: messages_ exists only once the
    // program has started, and is gone before the program is taken down.
    StartedApp started_{CreateTimetable};
    ScriptedMessages messages_;
    TempDir out_;
};

TEST_F(PrintFormatDialogTest, AChangedPaperAndFontReachTheTemplateAndTheNextPdfPrint) {
    // Declared before the scope that installs it, so the provider outlives its use.
    QtPdfPrinterProvider pdf(QString::fromStdString((out_.path() / "page.pdf").string()));
    ScopedPrinterProvider use(pdf);
    CDisplayView* view = Open(501);
    ASSERT_NE(view, nullptr);
    const std::string name = view->TemplateName();
    ASSERT_FALSE(name.empty());
    {
        ScriptedDialogs dialogs;
        QString label;
        // Both answers are set before the command, because the dialogs open and close inside
        // OnScreenCommand. The label is shared by reference: this handler fills it, then its click
        // on the font button runs the second handler while this one is still waiting.
        dialogs.Answer(CPrintFormatDlg::kDialogId, [&label](QDialog& d) {
            // An ASSERT in a handler leaves only the handler, so the later clicks, OK among them,
            // are then not made.
            ASSERT_TRUE(SetDlgItemText(&d, CPrintFormatDlg::kPaperCombo, QStringLiteral(" Ｂ４")));
            ASSERT_TRUE(ClickDlgButton(&d, CPrintFormatDlg::kLandscape));
            label = GetDlgItemText(&d, CPrintFormatDlg::kFontLabel);
            ASSERT_TRUE(ClickDlgButton(&d, CPrintFormatDlg::kFontButton));
            ClickDlgButton(&d, CPrintFormatDlg::kOk);
        });
        dialogs.Answer(CPrintFormatDlg::kFontDialogId, [&label](QDialog& d) {
            // The cast is unchecked; it holds because this answer is tied to the font dialog's id.
            auto& fonts = static_cast<QFontDialog&>(d);
            // The font dialog opens at the face and size its label reads.
            EXPECT_EQ(fonts.currentFont().family() + QStringLiteral("  ") + QString::number(fonts.currentFont().pointSize()) +
                          QStringLiteral("points"),
                      label);
            QFont font = fonts.currentFont();
            font.setPointSize(14);
            fonts.setCurrentFont(font);
            d.accept();
        });
        view->OnScreenCommand(kFormat);
    }
    DisplayLayoutRec layout{};
    PrintFormatRec format;
    // ReadLayoutFile is given the name without its extension, the reverse of Template(): "A.DAT"
    // becomes "A".
    const std::string base = name.size() > 4 && name.compare(name.size() - 4, 4, ".DAT") == 0 ? name.substr(0, name.size() - 4) : name;
    ASSERT_EQ(ReadLayoutFile(started_.folder(), base, layout, format), LAYOUT_FILE_READ);
    EXPECT_EQ(format.siz, 2);
    EXPECT_EQ(format.ang, 1);
    // B4 upright is 257 mm wide and 364 mm high; landscape swaps the two, so the height yln is 257
    // and the width xln 364.
    EXPECT_EQ(format.yln, 257);
    EXPECT_EQ(format.xln, 364);
    // 14 * 96 / 72 is 18.67, which rounds to 19.
    EXPECT_EQ(format.font.lfHeight, 19) << "14 points at 96 dpi, kept positive";
    EXPECT_EQ(view->Format().siz, 2) << "the view took the copy back";
    // The next print has the paper: JIS B4 landscape, 364 x 257 mm (1032 x 729 points).
    ViewPrintOptions options;
    options.screen = 501;
    options.templateName = name;
    // Called directly rather than through kPrint, which would open the template manager first.
    ASSERT_EQ(PrintTimetableView(options), PRINT_DONE);
    const std::string bytes = ReadBytes(out_.path() / "page.pdf");
    const std::size_t box = bytes.find("/MediaBox");
    ASSERT_NE(box, std::string::npos);
    // 364 / 25.4 * 72 is about 1032 points. Only the width is matched, with its decimals left
    // open; an upright page would begin with about 729, so this one number shows both paper and
    // orientation.
    EXPECT_NE(bytes.substr(box, 40).find("[0 0 1032."), std::string::npos) << bytes.substr(box, 40);
}

TEST_F(PrintFormatDialogTest, CancelLeavesTheTemplateAndANumberOutsideItsRangeIsRefusedByName) {
    QtPdfPrinterProvider pdf(QString::fromStdString((out_.path() / "page.pdf").string()));
    ScopedPrinterProvider use(pdf);
    CDisplayView* view = Open(503);
    ASSERT_NE(view, nullptr);
    // File bytes and the view's format are both copied before the dialog opens, since Cancel must
    // leave each of them alone.
    const std::string before = Template(view->TemplateName());
    const PrintFormatRec viewFormat = view->Format();
    messages_.Answer(IDOK);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CPrintFormatDlg::kDialogId, [](QDialog& d) {
            // A valid change goes in first, so that Cancel has something to drop besides the
            // refused number.
            ASSERT_TRUE(ClickDlgButton(&d, CPrintFormatDlg::kLandscape));
            auto* mm = static_cast<QLineEdit*>(GetDlgItem(&d, CPrintFormatDlg::kFirstField + FMT_MM));
            mm->setText(QStringLiteral("25"));
            // setText does not emit editingFinished, so the signal is sent by hand to run the
            // check that leaving the field would run.
            emit mm->editingFinished();
            ClickDlgButton(&d, CPrintFormatDlg::kCancel);
        });
        view->OnScreenCommand(kFormat);
    }
    EXPECT_TRUE(messages_.Saw("「項目の長さ」(mm)の値 25 が範囲（1～20）を外れています。"));
    EXPECT_EQ(Template(view->TemplateName()), before);
    EXPECT_EQ(view->Format(), viewFormat);
    // Without any printer the dialog still opens on the values and Cancel closes it.
    NoPrinterProvider none;
    // Stacked over the PDF provider; the scopes unwind in reverse order at the end of the test.
    ScopedPrinterProvider nothing(none);
    messages_.AllowUnexpected();
    CPrintFormatDlg dialog(view, PrintFormatSetup{503, 0, 0, 0, 0, 0, view->TemplateName(), false}, view->Layout(),
                           view->Format());
    EXPECT_EQ(GetDlgItemText(&dialog, CPrintFormatDlg::kFirstField + FMT_LIN), QString::number(view->Format().lin));
    ScriptedDialogs dialogs;
    dialogs.Press(CPrintFormatDlg::kDialogId, CPrintFormatDlg::kCancel);
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(Template(view->TemplateName()), before);
}

// A top margin of 500 mm leaves a page no line: it is lowered to what leaves room for a table, the
// dialog says to what, the line bounds stay a range, and OK takes the format without refusing a
// field the dialog does not show.
TEST_F(PrintFormatDialogTest, AMarginThePageCannotHoldIsLoweredWithAWordAndOkTakesIt) {
    QtPdfPrinterProvider pdf(QString::fromStdString((out_.path() / "page.pdf").string()));
    ScopedPrinterProvider use(pdf);
    CDisplayView* view = Open(501);
    ASSERT_NE(view, nullptr);
    messages_.AllowUnexpected();
    int kept = 0;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CPrintFormatDlg::kDialogId, [&kept](QDialog& d) {
            auto* top = static_cast<QLineEdit*>(GetDlgItem(&d, CPrintFormatDlg::kFirstField + FMT_UMA));
            top->setText(QStringLiteral("500"));
            emit top->editingFinished();
            // Read straight after the signal, as the lowered margin is written back into the field
            // while the signal is handled.
            kept = top->text().toInt();
            const QString lines = GetDlgItemText(&d, CPrintFormatDlg::kFirstRange + FMT_LIN);
            // Drops the first and last character of the range text and splits at the full-width
            // tilde: "(3～20)" gives 3 and 20.
            const QStringList bounds = lines.mid(1, lines.size() - 2).split(QStringLiteral("～"));
            ASSERT_EQ(bounds.size(), 2) << lines.toStdString();
            EXPECT_LE(bounds[0].trimmed().toInt(), bounds[1].trimmed().toInt()) << lines.toStdString();
            ClickDlgButton(&d, CPrintFormatDlg::kOk);
            // A refused field would keep the dialog open, so its being hidden is the sign that OK
            // went through.
            EXPECT_FALSE(d.isVisible()) << "OK took the format";
        });
        view->OnScreenCommand(kFormat);
    }
    // kept starts at 0, so this also fails when the handler never ran.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 500);
    EXPECT_TRUE(messages_.Saw("「上ﾏｰｼﾞﾝ」の 500 は、この用紙と書式には納まらないため " + std::to_string(kept) +
                              " にしました。"));
    for (const auto& box : messages_.boxes()) EXPECT_EQ(box.text.find("縦の表数"), std::string::npos) << box.text;
    EXPECT_EQ(view->Format().uma, kept);
}

TEST_F(PrintFormatDialogTest, TheTemplateManagerPreviewsSavesAndDeletes) {
    QtPdfPrinterProvider pdf(QString::fromStdString((out_.path() / "page.pdf").string()));
    ScopedPrinterProvider use(pdf);
    CDisplayView* view = Open(501);
    ASSERT_NE(view, nullptr);
    // 新規保存 from the format dialog writes the next user template.
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CPrintFormatDlg::kDialogId, [](QDialog& d) {
            // The save dialog opens within this click and its handler finishes before the next
            // line. Cancel then closes the format dialog, but the new template file is already
            // written.
            ClickDlgButton(&d, CPrintFormatDlg::kNewTemplate);
            ClickDlgButton(&d, CPrintFormatDlg::kCancel);
        });
        dialogs.Answer(CTemplateSaveDlg::kDialogId, [](QDialog& d) {
            // The spaces round the title are there to be trimmed; the manager is later expected to
            // show it without them.
            SetDlgItemText(&d, CTemplateSaveDlg::kTitleEdit, QStringLiteral("  学年会議用  "));
            ClickDlgButton(&d, CTemplateSaveDlg::kOk);
        });
        view->OnScreenCommand(kFormat);
    }
    const fs::path saved = started_.folder() / "KLMPRN1-001.DAT";
    ASSERT_TRUE(fs::exists(saved));
    // The manager lists it with its picture and previews the selected template's first page.
    int pages = 0;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CTemplateManagerDlg>(CTemplateManagerDlg::kDialogId, [&pages](CTemplateManagerDlg& d) {
            EXPECT_GE(d.Model().Count(), 2);
            EXPECT_FALSE(d.PageImage().isNull());
            pages = d.Model().PageCount();
            EXPECT_TRUE(GetDlgItem(&d, CTemplateManagerDlg::kDelete)->isVisible());
            // Strip buttons are numbered from kFirstStrip, so + 1 is the second template; the
            // title check below confirms it is the one just saved.
            ClickDlgButton(&d, CTemplateManagerDlg::kFirstStrip + 1);
            EXPECT_EQ(GetDlgItemText(&d, CTemplateManagerDlg::kTitle), QStringLiteral("学年会議用"));
            // The choice made on the strip holds although the dialog closes by Cancel: the view is
            // expected to use the new template afterwards.
            ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
        });
        view->OnScreenCommand(kTemplates);
    }
    EXPECT_GT(pages, 0);
    EXPECT_NE(view->TemplateName().find("KLMPRN1-001"), std::string::npos) << "the view took the chosen template";
    // Printing opens the manager without 削除; deleting a user template removes its file.
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CTemplateManagerDlg::kDialogId, [](QDialog& d) {
            EXPECT_FALSE(GetDlgItem(&d, CTemplateManagerDlg::kDelete)->isVisible());
            ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
        });
        view->OnScreenCommand(kPrint);
    }
    // Queued ahead for the question that the delete button asks inside the command.
    messages_.Answer(IDYES);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CTemplateManagerDlg::kDialogId, [](QDialog& d) {
            // No strip is clicked first: the manager opens on the template the view took above,
            // and that is the one deleted.
            ClickDlgButton(&d, CTemplateManagerDlg::kDelete);
            ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
        });
        view->OnScreenCommand(kTemplates);
    }
    EXPECT_TRUE(messages_.Saw("「学年会議用」を削除してもよろしいですか？")) << "the title as text, not its bytes";
    EXPECT_FALSE(fs::exists(saved));
}

}  // namespace
