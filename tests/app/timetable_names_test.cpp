// The names a timetable is saved under, through 時間割保存 of the started program and through
// kelmor-cli create --save: a blank inside a name (which the period list would cut), a character
// the school's files cannot hold and the name of files of the program's own are refused with a word
// and nothing written, and both programs take, tidy and refuse the same names with the same words.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/timetable_file_dialog.h"
#include "data/files/timetable_file.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/qt/window_message_boxes.h"

namespace {

constexpr char kQuestion[] = "データの書込をしてもよろしいですか。";
// The question of a save over a timetable the folder holds (UTF-8 name), which names it.
std::string OverwriteQuestion(const std::string& name) {
    return "「" + name + "」はすでに存在します。上書きします。\n" + kQuestion;
}
constexpr char kBlankInside[] = "時間割のファイル名に半角の空白は使えません。";
constexpr char kProgramFile[] = "この名前はシステムのファイルが使用しているため、\n時間割のファイル名には使えません。";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// 期末 made and named by the period list, and beside it `期末 案.KLM` (copied in by hand, or left by
// an older version), a timetable of no lesson whose name the period list would cut to 期末.
void SaveKimatsuBesideOneWithABlank(const fs::path& folder) {
    SaveTimetableNamedByTheList(folder, "期末");
    const std::string kimatsu = ReadBytes(folder / "期末.KLM");
    WriteBytes(folder / "期末 案.KLM", kimatsu.substr(0, kimatsu.find('\n') + 1));
}

// Runs a timetable file dialog (run opens it) with the row of the timetable name picked and OK
// pressed, then キャンセル when OK left the dialog open.
void PickRowAndOk(const std::function<void()>& run, const std::string& name) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        int row = 0;
        while (row < dialog.List()->rowCount() && dialog.RowName(row) != Sjis(name)) ++row;
        ASSERT_LT(row, dialog.List()->rowCount()) << name << " is not listed";
        dialog.List()->selectRow(row);
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    run();
    Pump();
}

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

}  // namespace

// The period's timetable 本番 is marked in the list and its name stands in the edit. A name with a
// blank inside is refused at OK with its message, never with the question before the write. A
// character the files cannot hold, pasted after that name or converted by the input method, is
// refused as it comes with the character named, and the edit keeps the text it had: OK then goes on
// with that text (本番) to the question, here answered No. The data folder stays byte for byte as
// it was, 本番 not written over with the timetable in memory.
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
        boxes.Answer(IDOK);
        boxes.Answer(IDNO);
        SaveAs(started, [&](SjisLineEdit& edit) {
            EXPECT_EQ(edit.SjisText(), Sjis("本番")) << "the marked row's name";
            edit.end(false);
            QGuiApplication::clipboard()->setText(QStringLiteral("𠮷"));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }, &edited);
        EXPECT_EQ(edited, Sjis("本番"));
        EXPECT_EQ(BoxesSince(boxes, 1), (std::vector<std::string>{gaiji, OverwriteQuestion("本番")}));

        boxes.Answer(IDOK);
        boxes.Answer(IDNO);
        SaveAs(started, [](SjisLineEdit& edit) {
            edit.selectAll();
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("期末한"));
            QApplication::sendEvent(&edit, &commit);
        });
        const std::string hangul = "「한」はこのシステムでは使えない文字です。\n（文字コード U+D55C）";
        EXPECT_EQ(BoxesSince(boxes, 3), (std::vector<std::string>{hangul, OverwriteQuestion("本番")}));

        EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "");
    }
}

// The refusal follows the text the edit holds: after 𠮷 pasted after 本番 and refused, in the real
// window with its real boxes, OK saves 本番 (asked first) as it would have without the paste.
TEST(TimetableNames, SaveAfterARefusedPasteSavesTheNameTheEditHolds) {
    ScriptedMessages scripted;
    StartedApp started(SaveHonban, DemoFolder(), "本番.KLM");
    ASSERT_EQ(started.started(), 1);
    TakeOneLessonOut();
    const std::string honban = ReadBytes(started.folder() / "本番.KLM");
    started.frame().show();
    started.frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&started.frame()));

    WindowMessageBoxes boxes(&started.frame());
    boxes.Answer(IDOK);
    boxes.Answer(IDYES);
    std::string edited;
    SaveAs(started, [](SjisLineEdit& edit) {
        edit.end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("𠮷"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }, &edited);
    EXPECT_EQ(edited, Sjis("本番"));
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）",
                                        OverwriteQuestion("本番")}));
    EXPECT_NE(ReadBytes(started.folder() / "本番.KLM"), honban) << "本番 saved with the timetable in memory";
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, Sjis("本番"));
    EXPECT_TRUE(scripted.boxes().empty());
}

// `期末 案.KLM` lies beside 期末, which the period list names. Picked at the start, opened by
// 時間割読込, assigned to the whole year (期間's 時間割) or picked to compare with, its name would
// name 期末 in the period list (or as the compared timetable), which ends names at their first
// blank: each is refused with the message of 時間割保存, before any question; the start goes on
// with 期末 picked after it, 期末 stays the timetable in hand, the list's and no comparison's, and
// the folder stays byte for byte as it was (but for the print templates every start makes).
TEST(TimetableNames, ATimetableWhoseNameHoldsABlankIsNeitherPickedAtTheStartNorOpenedAssignedOrCompared) {
    for (const bool senior : {false, true}) {
        SCOPED_TRACE(senior ? "demo-shs" : "demo-jhs");
        ScriptedMessages boxes;
        boxes.AllowUnexpected(IDYES);
        std::map<std::string, std::string> before;
        const auto prepare = [&](const fs::path& folder) {
            SaveKimatsuBesideOneWithABlank(folder);
            before = FolderEntries(folder);
        };
        const auto answer = [](QDialog& dialog) {
            PickTimetableAtStart(dialog, "期末 案.KLM");
            EXPECT_TRUE(dialog.isVisible()) << "the pick refused, the dialog stays";
            if (dialog.isVisible()) PickTimetableAtStart(dialog, "期末.KLM");
        };
        StartedApp started(answer, prepare, senior ? SeniorDemoFolder() : DemoFolder());
        ASSERT_EQ(started.started(), 1);
        EXPECT_EQ(BoxesSince(boxes, 0), std::vector<std::string>{kBlankInside});
        // Every start makes the default print templates the folder lacks; nothing else is written.
        auto afterStart = FolderEntries(started.folder());
        std::erase_if(afterStart, [&](const auto& entry) {
            return !before.count(entry.first) && entry.first.starts_with("KLMPRN");
        });
        EXPECT_EQ(EntryDifferences(before, afterStart), "");
        before = FolderEntries(started.folder());
        const int lessons = PlacedClassCells();
        EXPECT_GT(lessons, 0) << "期末 is the timetable in hand";

        CMainFrame& frame = started.frame();
        PickRowAndOk([&] { frame.DispatchCommand(CMD_TIMETABLE_LOAD); }, "期末 案");
        PickRowAndOk([&] { frame.RunTimetableFileDialog(&frame, TFM_ASSIGN_WHOLE_YEAR, false); }, "期末 案");
        PickRowAndOk([&] { frame.RunTimetableFileDialog(&frame, TFM_ASSIGN_WHOLE_YEAR, true); }, "期末 案");
        EXPECT_EQ(BoxesSince(boxes, 1), std::vector<std::string>(3, kBlankInside));

        EXPECT_EQ(PlacedClassCells(), lessons);
        EXPECT_EQ(g_timetableFiles.g_openedTimetableName, Sjis("期末"));
        EXPECT_EQ(PeriodTimetableName(0), Sjis("期末"));
        EXPECT_EQ(g_periods.g_compareFileName, BlankCompareFileName());
        EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "");
    }
}

// R6.1学期, a name with a '.' inside that 時間割保存 takes, lies beside 期末, which the period list
// names. Assigned to the whole year (期間's 時間割), the list names it whole, as the next start and
// kelmor-cli read it; picked to compare with or opened by 時間割読込, it is the timetable compared or
// opened. The assignment and the comparison cut the name at its first '.', naming R6, a timetable
// the folder does not hold.
TEST(TimetableNames, ATimetableWhoseNameHoldsADotIsAssignedAndComparedByItsWholeName) {
    for (const bool senior : {false, true}) {
        SCOPED_TRACE(senior ? "demo-shs" : "demo-jhs");
        ScriptedMessages boxes;
        const auto prepare = [](const fs::path& folder) {
            SaveTimetableNamedByTheList(folder, "期末");
            fs::copy_file(folder / "期末.KLM", folder / "R6.1学期.KLM");
        };
        StartedApp started(prepare, senior ? SeniorDemoFolder() : DemoFolder(), "期末.KLM");
        ASSERT_EQ(started.started(), 1);
        CMainFrame& frame = started.frame();

        PickRowAndOk([&] { frame.RunTimetableFileDialog(&frame, TFM_ASSIGN_WHOLE_YEAR, true); }, "R6.1学期");
        const std::string compared(g_periods.g_compareFileName.data(), g_periods.g_compareFileName.size());
        EXPECT_EQ(compared.substr(0, compared.find(' ')), Sjis("R6.1学期"));
        EXPECT_EQ(PeriodTimetableName(0), Sjis("期末"));

        PickRowAndOk([&] { frame.RunTimetableFileDialog(&frame, TFM_ASSIGN_WHOLE_YEAR, false); }, "R6.1学期");
        EXPECT_EQ(PeriodTimetableName(0), Sjis("R6.1学期"));
        EXPECT_EQ(ReadBytes(started.folder() / "klmkik00.dat"), "01,0401,0331," + Sjis("R6.1学期") + "\r\n");
        TempDir out;
        const ProgramRun run = RunProgram(Quoted(KELMOR_CLI_PATH) + " export " + Quoted(started.folder()) +
                                          " --screen 501 --format csv --out " + Quoted(out / "x.csv") + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("the period list names the timetable R6.1学期"), std::string::npos) << run.output;

        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;

        boxes.AllowUnexpected(IDYES);
        PickRowAndOk([&] { frame.DispatchCommand(CMD_TIMETABLE_LOAD); }, "R6.1学期");
        EXPECT_EQ(g_timetableFiles.g_openedTimetableName, Sjis("R6.1学期"));
        EXPECT_EQ(BoxesSince(boxes, 0), std::vector<std::string>{"データの読込をしてもよろしいですか。"});
    }
}

// One table of names, typed into 時間割保存 and given to kelmor-cli create --save: both save the same
// file, tidied alike (blanks after the name, .klm), and refuse the same names with the same text.
TEST(TimetableNames, TheWindowAndKelmorCliTakeAndRefuseTheSameNames) {
    const std::string kSeparator = "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    const std::string kShare = "ファイル名に次の文字は使えません。\n\\ / : * ? \" < > |";
    const struct {
        std::string name;
        std::string saved;    // the timetable written, "" when refused
        std::string refusal;  // the message of a refusal
    } cases[] = {
        {"二学期案", "二学期案", ""},
        {"plan.klm", "plan", ""},
        {"tidy  ", "tidy", ""},
        {"ab.cdef", "ab.cdef", ""},
        {" lead", "", "ファイル名の先頭に空白は使えません。"},
        {"期末 案", "", kBlankInside},
        {"y.txt", "", "拡張子は、\".klm\"をつけて下さい。"},
        {"a/b", "", kSeparator},
        // A name that leaves its folder is said so, not taken for one without its extension.
        {"..", "", kSeparator},
        {"../x", "", kSeparator},
        {"a\\b", "", kSeparator},
        {"a:b", "", kSeparator},
        // What a data folder on a Windows file share cannot hold in a name.
        {"a*b", "", kShare},
        {"a?b", "", kShare},
        {"a\"b", "", kShare},
        {"a<b", "", kShare},
        {"a>b.klm", "", kShare},
        {"期末|案", "", kShare},
        {std::string(253, 'a'), "", "ファイル名が長すぎます。"},
        {"𠮷田", "", "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）"},
        {"😀", "", "「😀」はこのシステムでは使えない文字です。\n（文字コード U+1F600）"},
        // The code dictionary's backup and the period list's would be the timetable's: the save of
        // KLMCODB0 would write KLMCODB0.BAK, and the period list's rewrite klmkik00.BAK.
        {"KLMCODB0", "", kProgramFile},
        {"klmkik00", "", kProgramFile},
        {"Kelmor.klm", "", kProgramFile},
        // The working timetable's name: the program writes over it as it works.
        {"TEMP9999", "", kProgramFile},
        {"temp9999.klm", "", kProgramFile},
        // Saved as x.klm.KLM, it would be named x.klm, which every reader takes for x.
        {"x.klm.klm", "", "時間割のファイル名の終わりに\".klm\"を\n重ねることはできません。"},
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
        // A character the files cannot hold is refused as it is pasted: the edit keeps the name it
        // held, which OK then asks to save (answered No).
        const bool refusedAsPasted = c.refusal.find("使えない文字") != std::string::npos;
        if (refusedAsPasted) {
            boxes.Answer(IDOK);
            boxes.Answer(IDNO);
        }
        std::string held;
        SaveAs(started, [&](SjisLineEdit& edit) { PasteOver(edit, QString::fromStdString(c.name)); }, &held);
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
            if (refusedAsPasted) {
                // The name the edit kept is a timetable of the folder: the question names it.
                EXPECT_EQ(shown, (std::vector<std::string>{c.refusal, OverwriteQuestion(SjisToUtf8(held))}));
            } else {
                EXPECT_EQ(shown.back(), c.refusal);
                EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                                         [](const std::string& box) { return box.ends_with(kQuestion); }));
            }
            EXPECT_EQ(EntryDifferences(window, FolderEntries(started.folder())), "");
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.output.find("--save does not take " + c.name + ": " + c.refusal), std::string::npos)
                << run.output;
            EXPECT_EQ(EntryDifferences(before, FolderEntries(cli)), "");
        }
    }
}
