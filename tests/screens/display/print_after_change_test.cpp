// What the user sets on a timetable view is what the next print uses, also after the view was
// closed and opened again and after the program was started again: the ruled lines of 罫線変更
// (the printed page against tests/golden/line_styles/<case>/expected), the template picked in
// 書式テンプレート管理, and the refusal to change the lines of an auto-calculating template.
//
// line_styles/<case>/input: the view's screen, then the line kinds (0 外枠 ... 8 曜日区切り線)
// whose buttons are pressed once each in 罫線変更 ("501 0 7 8"). The view is printed, its lines
// changed, closed, opened again and printed again on a recording printer of 300 dpi with 5 mm
// margins; the second print's first page differs from the first and its drawing calls, one a line,
// equal `expected`. KELMOR_UPDATE_GOLDEN set in the environment writes them instead (look at the
// difference before committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "app/child_frame.h"
#include "app/timetable_app.h"
#include "data/state.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/print_templates.h"
#include "platform/dialog_items.h"
#include "screens/common/display_dialogs.h"
#include "screens/display/display_view.h"
#include "screens/display/template_manager_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

const fs::path kLineStyleCases = fs::path(KELMOR_SOURCE_DIR) / "tests" / "golden" / "line_styles";

// The cases of a golden folder: its sub-folders with an input.
std::vector<std::string> LineStyleCases(const fs::path& folder = kLineStyleCases) {
    std::vector<std::string> cases;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (fs::exists(entry.path() / "input")) cases.push_back(entry.path().filename().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

// The program on a demo school with a recording printer, and the view of a screen opened, closed
// and printed through its commands as the user does.
class ViewSession {
public:
    explicit ViewSession(const fs::path& demo = DemoFolder(), const fs::path& shipped = {})
        : started_({}, demo, {}, shipped) {}

    bool Started() const { return started_.started() == 1; }
    const fs::path& Folder() const { return started_.folder(); }
    StartedApp& App() { return started_; }
    ScriptedMessages& Messages() { return messages_; }

    CDisplayView* Open(int screen) { return dynamic_cast<CDisplayView*>(started_.OpenScreen(screen)); }
    void Close(int screen) { started_.CloseScreen(screen); }
    // 印刷 of the open view, answered Yes when asked: a comparison prints at once, the other views
    // from the template manager. The drawing calls of the first page ("" when nothing was printed).
    std::string PrintFirstPage(CDisplayView* view) {
        printer_.log.pages.clear();
        messages_.Answer(IDYES);  // 印字してもよろしいですか。
        if (view->Info().comparison) {
            view->OnScreenCommand(CMD_PRINT);
        } else {
            ScriptedDialogs dialogs;
            dialogs.Answer(CTemplateManagerDlg::kDialogId, [](QDialog& d) {
                ClickDlgButton(&d, CTemplateManagerDlg::kPrint);
                ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
            });
            view->OnScreenCommand(CMD_PRINT);
        }
        return printer_.log.pages.empty() ? std::string() : print_test::PageCalls(printer_.log.pages.front());
    }
    // 罫線変更 with the buttons of the line kinds pressed once each, then 終了.
    void ChangeLines(CDisplayView* view, const std::vector<int>& kinds) {
        ScriptedDialogs dialogs;
        dialogs.Answer<CGridLineStyleDlg>(CGridLineStyleDlg::kDialogId, [&kinds](CGridLineStyleDlg& d) {
            for (int kind : kinds) d.PressLine(kind);
            ClickDlgButton(&d, CGridLineStyleDlg::kFinish);
        });
        view->OnScreenCommand(view->Info().allEntities ? CMD_LINE_STYLES_ALL : CMD_LINE_STYLES_ONE);
    }
    // 書式テンプレート管理 with the n-th template of the strip picked, then closed.
    void PickTemplate(CDisplayView* view, int n) {
        ScriptedDialogs dialogs;
        dialogs.Answer(CTemplateManagerDlg::kDialogId, [n](QDialog& d) {
            ClickDlgButton(&d, CTemplateManagerDlg::kFirstStrip + n);
            ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
        });
        view->OnScreenCommand(CMD_TEMPLATES);
    }

private:
    ScriptedMessages messages_;
    print_test::RecordingPrinter printer_{300, 5};
    StartedApp started_;
};

std::array<int, 9> Styles(const DisplayLayoutRec& l) {
    return {l.kei1, l.kei2, l.kei3, l.kei4, l.kei5, l.kei6, l.kei7, l.kei8, l.kei9};
}

class LineStylePrint : public ::testing::TestWithParam<std::string> {};

TEST_P(LineStylePrint, ChangedLinesArePrintedAfterTheViewIsOpenedAgain) {
    const fs::path caseFolder = kLineStyleCases / GetParam();
    std::istringstream input(ReadBytes(caseFolder / "input"));
    int screen = 0;
    ASSERT_TRUE(input >> screen);
    std::vector<int> kinds;
    for (int kind; input >> kind;) kinds.push_back(kind);
    ASSERT_FALSE(kinds.empty());

    ViewSession session;
    ASSERT_TRUE(session.Started());
    CDisplayView* view = session.Open(screen);
    ASSERT_NE(view, nullptr);
    const std::string before = session.PrintFirstPage(view);
    ASSERT_FALSE(before.empty());
    std::array<int, 9> expected = Styles(view->Layout());
    for (int kind : kinds) expected[std::size_t(kind)] = expected[std::size_t(kind)] % 4 + 1;
    session.ChangeLines(view, kinds);
    ASSERT_EQ(Styles(view->Layout()), expected);

    session.Close(screen);
    view = session.Open(screen);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Styles(view->Layout()), expected) << "the reopened view reads the lines back";
    const std::string after = session.PrintFirstPage(view);
    EXPECT_TRUE(after != before) << "the printed page has the changed lines";
    const fs::path expectedFile = caseFolder / "expected";
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) {
        WriteBytes(expectedFile, after);
        return;
    }
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing (KELMOR_UPDATE_GOLDEN=1 writes it)";
    EXPECT_TRUE(after == ReadBytes(expectedFile)) << GetParam() << ": the printed page differs from " << expectedFile;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineStylePrint, ::testing::ValuesIn(LineStyleCases()),
                         [](const auto& info) { return "Screen" + info.param; });

// The class sheet's template n of the data folder: the default's layout with a cell of mm
// characters and, on every page, the title.
void WriteClassTemplate(const fs::path& folder, int n, int mm, const std::string& title, int type) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitTemplateDefaults(1, layout, format);
    layout.mm = std::int8_t(mm);
    format.type = type;
    format.til = 0;
    format.title = Sjis(title);
    const std::string ctl = Sjis(title);
    std::copy(ctl.begin(), ctl.end(), format.ctl);
    ASSERT_EQ(WriteLayoutFile(folder, "KLMPRN1-00" + std::to_string(n), layout, format), LAYOUT_FILE_WRITTEN);
}

bool PagePrints(const std::string& page, const std::string& text) {
    return page.find("\"" + text + "\"") != std::string::npos;
}

TEST(TemplateChoice, ThePickedTemplateIsUsedAfterReopeningAndAfterARestart) {
    TempDir kept;
    {
        ViewSession session;
        ASSERT_TRUE(session.Started());
        WriteClassTemplate(session.Folder(), 1, 9, "学年会議用", TEMPLATE_USER);
        WriteClassTemplate(session.Folder(), 2, 10, "職員室掲示用", TEMPLATE_USER);
        CDisplayView* view = session.Open(501);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->TemplateName(), "KLMPRN1-000.DAT");
        session.PickTemplate(view, 1);
        ASSERT_EQ(view->TemplateName(), "KLMPRN1-001.DAT");
        session.Close(501);

        view = session.Open(501);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->TemplateName(), "KLMPRN1-001.DAT");
        EXPECT_EQ(view->Layout().mm, 9);
        EXPECT_TRUE(PagePrints(session.PrintFirstPage(view), "学年会議用"));

        // The program ends with the view open, on the next template.
        session.PickTemplate(view, 2);
        ASSERT_EQ(view->TemplateName(), "KLMPRN1-002.DAT");
        session.Messages().Answer(IDYES);  // 終了してよろしいですか。
        ASSERT_TRUE(session.App().frame().close());
        fs::copy(session.Folder(), kept.path() / "school", fs::copy_options::recursive);
    }
    ViewSession again(kept.path() / "school");
    ASSERT_TRUE(again.Started());
    CDisplayView* view = again.Open(501);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TemplateName(), "KLMPRN1-002.DAT");
    EXPECT_EQ(view->Layout().mm, 10);
    const std::string page = again.PrintFirstPage(view);
    EXPECT_TRUE(PagePrints(page, "職員室掲示用"));
    EXPECT_FALSE(PagePrints(page, "学年会議用"));
}

// Each picture of the strip shows its template's whole title where it fits, at the font drawn
// (デフォルトテンプレート is 22 bytes), and a longer one cut with "…".
TEST(TemplateChoice, EachPictureShowsTheWholeTitleWhereItFits) {
    ViewSession session;
    ASSERT_TRUE(session.Started());
    const std::string longTitle = "三年生学年会議用時間割表職員室掲示用";
    WriteClassTemplate(session.Folder(), 1, 9, longTitle, TEMPLATE_USER);
    CDisplayView* view = session.Open(501);
    ASSERT_NE(view, nullptr);
    QString shown[2];
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CTemplateManagerDlg::kDialogId, [&shown](QDialog& d) {
            for (int i = 0; i < 2; ++i)
                if (QWidget* picture = GetDlgItem(&d, CTemplateManagerDlg::kFirstStrip + i)) shown[i] = picture->accessibleName();
            ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
        });
        view->OnScreenCommand(CMD_TEMPLATES);
    }
    EXPECT_EQ(shown[0].toStdString(), "デフォルトテンプレート");
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("…"))) << shown[1].toStdString();
    EXPECT_TRUE(QString::fromStdString(longTitle).startsWith(shown[1].chopped(1))) << shown[1].toStdString();
    EXPECT_GT(shown[1].size(), 5);
}

TEST(TemplateChoice, LinesOfAnAutoCalculatingTemplateAreRefusedAndItsFileKept) {
    ViewSession session;
    ASSERT_TRUE(session.Started());
    WriteClassTemplate(session.Folder(), 1, 8, "自動", TEMPLATE_AUTO);
    const std::string file = ReadBytes(session.Folder() / "KLMPRN1-001.DAT");
    CDisplayView* view = session.Open(501);
    ASSERT_NE(view, nullptr);
    session.PickTemplate(view, 1);
    ASSERT_EQ(view->TemplateName(), "KLMPRN1-001.DAT");
    session.Messages().Answer(IDOK);
    session.ChangeLines(view, {0});
    ASSERT_EQ(session.Messages().boxes().size(), 1u);
    const auto& box = session.Messages().boxes()[0];
    EXPECT_EQ(box.text, "本テンプレートは自動計算を行うテンプレートのため、編集することができません。\n"
                        "罫線を変更する場合は、変更可能なテンプレートをご使用ください。");
    EXPECT_EQ(box.caption, "翠環");
    EXPECT_EQ(box.flags & MB_ICONWARNING, unsigned(MB_ICONWARNING));
    EXPECT_EQ(ReadBytes(session.Folder() / "KLMPRN1-001.DAT"), file);
    EXPECT_EQ(view->Layout().kei1, 4) << "the screen keeps the lines it shows";
}

// The auto-calculating templates shipped beside the program: the build puts them there, the
// program copies them into the data folder as it starts, 書式テンプレート管理 lists them, and the one
// picked prints a page whose lines, columns and font were computed for its paper
// (tests/golden/auto_template/<case>/expected, its drawing calls one a line); the template's file
// is the same afterwards.
//
// auto_template/<case>/input: the screen, the template's number and the strip button that shows it
// ("501 1 1").
const fs::path kAutoTemplateCases = fs::path(KELMOR_SOURCE_DIR) / "tests" / "golden" / "auto_template";

TEST(ShippedTemplates, TheBuildPutsEachBesideTheProgram) {
    int shipped = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(KELMOR_SOURCE_DIR) / "app" / "templates")) {
        const std::string name = entry.path().filename().string();
        ++shipped;
        EXPECT_EQ(ReadBytes(ProgramBuildFolder() / name), ReadBytes(entry.path())) << name;
    }
    EXPECT_GE(shipped, 17) << "one or more for every print kind";
}

class AutoTemplatePrint : public ::testing::TestWithParam<std::string> {};

TEST_P(AutoTemplatePrint, PrintsAPageComputedForThePaperAndLeavesTheFile) {
    const fs::path caseFolder = kAutoTemplateCases / GetParam();
    std::istringstream input(ReadBytes(caseFolder / "input"));
    int screen = 0, number = 0, button = 0;
    ASSERT_TRUE(input >> screen >> number >> button);

    ViewSession session(DemoFolder(), ProgramBuildFolder());
    ASSERT_TRUE(session.Started());
    CDisplayView* view = session.Open(screen);
    ASSERT_NE(view, nullptr);
    CPrintTemplateModel kinds;
    ASSERT_EQ(kinds.SetPrintKind(screen, false), 0);
    const int kind = kinds.KindNumber();
    char base[32];
    std::snprintf(base, sizeof base, "KLMPRN%d-%03d", kind, number);
    const fs::path file = session.Folder() / (std::string(base) + ".DAT");
    const std::string shipped = ReadBytes(ProgramBuildFolder() / (std::string(base) + ".DAT.ORG"));
    ASSERT_FALSE(shipped.empty());
    ASSERT_EQ(ReadBytes(file), shipped) << "copied at the start as shipped";
    DisplayLayoutRec storedLayout;
    PrintFormatRec stored;
    InitTemplateDefaults(kind, storedLayout, stored);
    ASSERT_EQ(ReadLayoutFile(session.Folder(), base, storedLayout, stored), LAYOUT_FILE_READ);
    ASSERT_EQ(stored.type, TEMPLATE_AUTO);

    // Picked in 書式テンプレート管理: what it shows is the template computed for its paper.
    PrintTemplateRec computed;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CTemplateManagerDlg>(CTemplateManagerDlg::kDialogId, [&](CTemplateManagerDlg& d) {
            ClickDlgButton(&d, CTemplateManagerDlg::kFirstStrip + button);
            ASSERT_NE(d.Model().Current(), nullptr);
            computed = *d.Model().Current();
            ClickDlgButton(&d, CTemplateManagerDlg::kCancel);
        });
        view->OnScreenCommand(CMD_TEMPLATES);
    }
    ASSERT_EQ(view->TemplateName(), std::string(base) + ".DAT");
    EXPECT_EQ(computed.format.title, stored.title);
    EXPECT_NE(computed.format.font.lfHeight, stored.font.lfHeight) << "the font is computed";
    EXPECT_NE(computed.format.lin, stored.lin) << "so are the lines a page";
    EXPECT_EQ(computed.format.xln, stored.xln);
    EXPECT_EQ(computed.format.yln, stored.yln);

    const std::string page = session.PrintFirstPage(view);
    ASSERT_FALSE(page.empty());
    session.Close(screen);
    EXPECT_EQ(ReadBytes(file), shipped) << "an auto-calculating template is never written back";
    EXPECT_FALSE(fs::exists(session.Folder() / (std::string(base) + ".BAK")));
    const fs::path expectedFile = caseFolder / "expected";
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) {
        WriteBytes(expectedFile, page);
        return;
    }
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing (KELMOR_UPDATE_GOLDEN=1 writes it)";
    EXPECT_TRUE(page == ReadBytes(expectedFile)) << GetParam() << ": the printed page differs from " << expectedFile;
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoTemplatePrint, ::testing::ValuesIn(LineStyleCases(kAutoTemplateCases)),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
