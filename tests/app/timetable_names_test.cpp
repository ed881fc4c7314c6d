// The names a timetable is saved under, through 時間割保存 of the started program and through
// kelmor-cli create --save: a blank inside a name (which the period list would cut) and a character
// the school's files cannot hold are refused with a word and nothing written, and both programs
// take, tidy and refuse the same names with the same words.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/timetable_file_dialog.h"
#include "data/host/message_service.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr char kQuestion[] = "データの書込をしてもよろしいですか。";
constexpr char kBlankInside[] = "時間割のファイル名に半角の空白は使えません。";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Pastes text over the whole of the edit, as the user does with Ctrl+A and Ctrl+V.
void PasteOver(SjisLineEdit& edit, const QString& text) {
    edit.selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

// The texts of the boxes shown since the first index.
std::vector<std::string> BoxesSince(const ScriptedMessages& boxes, std::size_t first) {
    std::vector<std::string> texts;
    for (std::size_t i = first; i < boxes.boxes().size(); ++i) texts.push_back(boxes.boxes()[i].text);
    return texts;
}

// 時間割保存 through the main frame's command: input fills the name edit as the user does, then OK is
// clicked, and キャンセル when OK left the dialog open. edited receives the edit's text before OK.
void SaveAs(StartedApp& started, const std::function<void(SjisLineEdit&)>& input, std::string* edited = nullptr) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        SjisLineEdit& edit = *dialog.NameEdit();
        edit.setFocus();
        input(edit);
        if (edited) *edited = edit.SjisText();
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
}

// The timetable in memory made to differ from 本番 on disk: a save over 本番 would change its bytes.
void TakeOneLessonOut() {
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (const int piece = GetClassCellPiece(c, d, p); piece > 0) {
                    ASSERT_EQ(RemovePiece(nullptr, piece, d, p, 0), 0);
                    return;
                }
    FAIL() << "no lesson placed";
}

}  // namespace

// The period's timetable 本番 is marked in the list and its name stands in the edit. A name with a
// blank inside, and a character the files cannot hold pasted after that name or converted by the
// input method, are each refused with their message (the character named at the input and again at
// OK), never with the question before the write; the data folder stays byte for byte as it was,
// 本番 not written over with the timetable in memory.
TEST(TimetableNames, SaveRefusesABlankInsideAndACharacterTheFilesCannotHoldWritingNothing) {
    for (const bool senior : {false, true}) {
        SCOPED_TRACE(senior ? "demo-shs" : "demo-jhs");
        ScriptedMessages boxes;
        // A question is answered Yes, as a user going on would answer it.
        boxes.AllowUnexpected(IDYES);
        StartedApp started(SaveHonban, senior ? SeniorDemoFolder() : DemoFolder(), "本番.KLM");
        ASSERT_EQ(started.started(), 1);
        ASSERT_GT(PlacedClassCells(), 0) << "本番 is the timetable in hand";
        TakeOneLessonOut();
        const auto before = FolderEntries(started.folder());

        std::string edited;
        SaveAs(started, [](SjisLineEdit& edit) { PasteOver(edit, QStringLiteral("期末 案")); });
        EXPECT_EQ(BoxesSince(boxes, 0), std::vector<std::string>{kBlankInside});

        const std::string gaiji = "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）";
        SaveAs(started, [&](SjisLineEdit& edit) {
            EXPECT_EQ(edit.SjisText(), Sjis("本番")) << "the marked row's name";
            edit.end(false);
            QGuiApplication::clipboard()->setText(QStringLiteral("𠮷"));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }, &edited);
        EXPECT_EQ(edited, Sjis("本番"));
        EXPECT_EQ(BoxesSince(boxes, 1), (std::vector<std::string>{gaiji, gaiji}));

        SaveAs(started, [](SjisLineEdit& edit) {
            edit.selectAll();
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("期末한"));
            QApplication::sendEvent(&edit, &commit);
        });
        const std::string hangul = "「한」はこのシステムでは使えない文字です。\n（文字コード U+D55C）";
        EXPECT_EQ(BoxesSince(boxes, 3), (std::vector<std::string>{hangul, hangul}));

        EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "");
    }
}

// One table of names, typed into 時間割保存 and given to kelmor-cli create --save: both save the same
// file, tidied alike (blanks after the name, .klm), and refuse the same names with the same text.
TEST(TimetableNames, TheWindowAndKelmorCliTakeAndRefuseTheSameNames) {
    const std::string kSeparator = "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    const struct {
        std::string name;
        std::string saved;    // the timetable written, "" when refused
        std::string refusal;  // the message of a refusal
    } cases[] = {
        {"二学期案", "二学期案", ""},
        {"plan.klm", "plan", ""},
        {"tidy  ", "tidy", ""},
        {"ab.cdef", "ab.cdef", ""},
        {" lead", "", "ファイル名を入れて下さい。"},
        {"期末 案", "", kBlankInside},
        {"y.txt", "", "拡張子は、\".klm\"をつけて下さい。"},
        {"a/b", "", kSeparator},
        {std::string(253, 'a'), "", "ファイル名が長すぎます。"},
        {"𠮷田", "", "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）"},
        {"😀", "", "「😀」はこのシステムでは使えない文字です。\n（文字コード U+1F600）"},
    };
    ScriptedMessages boxes;
    boxes.AllowUnexpected(IDYES);
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    TempDir dir;
    const fs::path cli = dir / "cli";
    fs::copy(DemoFolder(), cli, fs::copy_options::recursive);

    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.name + "]");
        const auto window = FolderEntries(started.folder());
        const std::size_t first = boxes.boxes().size();
        SaveAs(started, [&](SjisLineEdit& edit) { PasteOver(edit, QString::fromStdString(c.name)); });
        const std::vector<std::string> shown = BoxesSince(boxes, first);

        const auto before = FolderEntries(cli);
        const ProgramRun run = RunProgram(Quoted(KELMOR_CLI_PATH) + " create " + Quoted(cli) +
                                          " --seed 3 --optimise none --save '" + c.name + "' 2>&1");
        if (!c.saved.empty()) {
            EXPECT_EQ(shown, std::vector<std::string>{kQuestion});
            EXPECT_TRUE(fs::exists(started.folder() / (c.saved + ".KLM")));
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_TRUE(fs::exists(cli / (c.saved + ".KLM")));
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), c.refusal);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), kQuestion), 0);
            EXPECT_EQ(EntryDifferences(window, FolderEntries(started.folder())), "");
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.output.find("--save does not take " + c.name + ": " + c.refusal), std::string::npos)
                << run.output;
            EXPECT_EQ(EntryDifferences(before, FolderEntries(cli)), "");
        }
    }
}
