// 名称読込 and 名称書出 of the list screens: the file dialogs, a file refused whole, an export to a
// new file, the question before a file is replaced, and a failed export that leaves the old file.
#include <gtest/gtest.h>

#include <QFileDialog>

#include <string>
#include <utility>
#include <vector>

#include "app/child_frame.h"
#include "data/files/file_util.h"
#include "screens/common/editable_list.h"
#include "screens/basic/master_list_view.h"
#include "screens/basic/name_file_commands.h"
#include "screens/common/list_commands.h"
#include "tests/screens/basic/basic_screen_fixture.h"

namespace {
using namespace basic_screen_test;

// Answers a file dialog with a file.
ScriptedDialogs::Action ChooseFile(const fs::path& file) {
    return [file](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
        d.accept();  // the file dialog's own accept, which checks the choice
    };
}

using NameFiles = BasicScreenTest;

TEST_F(NameFiles, ImportRefusesAFileWithAnOverLongLineWhole) {
    auto* view = Open<CMasterListView>(CMD_ROOMS);
    ASSERT_NE(view, nullptr);
    const int rooms = g_store.g_roomCount;
    const fs::path file = started_.folder() / "rooms.csv";
    WriteBytes(file, CrLf({Sjis("視聴覚室"), std::string(32, 'x'), Sjis("多目的室")}));
    dialogs_.Answer(kNameOpenDialogId, ChooseFile(file));
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_READ_NAMES);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text,
              "不正なファイルが選択されました。\n2行目：長すぎます（1行は半角31文字まで）。");
    EXPECT_EQ(messages_.boxes()[0].caption, "名称読込");
    EXPECT_EQ(g_store.g_roomCount, rooms);

    WriteBytes(file, CrLf({Sjis("視聴覚室,1"), Sjis("多目的室")}));
    dialogs_.Answer(kNameOpenDialogId, ChooseFile(file));
    frame().DispatchCommand(CMD_READ_NAMES);
    EXPECT_EQ(g_store.g_roomCount, rooms + 2);
    EXPECT_EQ(view->List().GetItemCount(), rooms + 2);
    EXPECT_EQ(CellText(view->List(), rooms, 0), "視聴覚室");
}

// A file the program writes for the user takes no control character in its name, as a timetable's
// name takes none (a name listed on a terminal would act on it): 名称書出's dialog refuses the name
// in a box and stays open for another; kelmor-cli export --out and print --pdf refuse it (exit 2),
// the name shown on the message's one line with each control character as its code, the line break
// and the tab too. No file is written.
TEST_F(NameFiles, AnOutputFileNameWithAControlCharacterIsRefusedAndNoFileWritten) {
    ASSERT_NE(Open<CMasterListView>(CMD_GRADES), nullptr);
    TempDir out;
    const std::string refusal = "ファイル名に使えない文字が入っています。";
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"n\x1B]0;T\x07.csv", "nU+001B]0;TU+0007.csv"},
        {"x\ny.csv", "xU+000Ay.csv"},
        {"x\ty.csv", "xU+0009y.csv"},
        {"x\ry.csv", "xU+000Dy.csv"},
        {"x\x7Fy.pdf", "xU+007Fy.pdf"},
        {"x\xC2\x9By.csv", "xU+009By.csv"},
    };
    const fs::path folder = started_.folder();
    const auto before = FolderEntries(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const fs::path file = out / c.name;
        // 名称書出: the box, the dialog still open, then cancelled.
        bool stayedOpen = false;
        dialogs_.Answer(kNameSaveDialogId, [&](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
            d.accept();
            stayedOpen = d.isVisible();
            d.reject();
        });
        messages_.Answer(IDOK);
        const std::size_t boxes = messages_.boxes().size();
        frame().DispatchCommand(CMD_WRITE_NAMES);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(messages_.boxes().size(), boxes + 1);
        EXPECT_EQ(messages_.boxes().back().text, refusal);
        EXPECT_EQ(messages_.boxes().back().caption, "名称書出");

        // kelmor-cli: the name given raw, in single quotes.
        const std::string given = "'" + file.string() + "'";
        const std::string cli = std::string("\"") + KELMOR_CLI_PATH + "\" ";
        for (const auto& [command, option] : {std::pair{"export", "--out"}, std::pair{"print", "--pdf"}}) {
            const std::string format = std::string(command) == "export" ? " --format csv" : "";
            const ProgramRun run = RunProgram(cli + command + " '" + folder.string() + "' --screen 501" + format + " " +
                                              option + " " + given + " 2>&1");
            EXPECT_EQ(run.status, 2) << run.output;
            EXPECT_NE(run.output.find(std::string("kelmor-cli: ") + option + " does not take " + out.path().string() +
                                      "/" + c.shown + ": " + refusal + "\n"),
                      std::string::npos)
                << run.output;
        }
        EXPECT_TRUE(fs::is_empty(out.path())) << c.shown;
    }
    // A name given to kelmor-cli that is no UTF-8 (a file dialog only ever gives whole characters):
    // a raw 0x9B, which an 8-bit terminal takes for CSI, and a character cut short, each byte shown
    // as its code.
    const struct {
        std::string name;
        std::string shown;
    } bytes[] = {
        {"x\x9By.csv", "x0x9By.csv"},
        {"x\xE5\xB1.pdf", "x0xE50xB1.pdf"},
        {"\xE5\xB1\xB1" "\xE7\x94.csv", "山0xE70x94.csv"},
    };
    for (const auto& c : bytes) {
        SCOPED_TRACE(c.shown);
        const std::string cli = std::string("\"") + KELMOR_CLI_PATH + "\" ";
        for (const auto& [command, option] : {std::pair{"export", "--out"}, std::pair{"print", "--pdf"}}) {
            const std::string format = std::string(command) == "export" ? " --format csv" : "";
            const ProgramRun run = RunProgram(cli + command + " '" + folder.string() + "' --screen 501" + format + " " +
                                              option + " '" + (out / c.name).string() + "' 2>&1");
            EXPECT_EQ(run.status, 2) << run.output;
            EXPECT_NE(run.output.find(std::string("kelmor-cli: ") + option + " does not take " + out.path().string() +
                                      "/" + c.shown + ": " + refusal + "\n"),
                      std::string::npos)
                << run.output;
        }
        EXPECT_TRUE(fs::is_empty(out.path())) << c.shown;
    }
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
}

TEST_F(NameFiles, ExportWritesANewFileAndAsksBeforeReplacingOne) {
    auto* view = Open<CMasterListView>(CMD_GRADES);
    ASSERT_NE(view, nullptr);
    const fs::path file = started_.folder() / "new-grades.csv";
    ASSERT_FALSE(FileExists(file));
    dialogs_.Answer(kNameSaveDialogId, ChooseFile(file));
    frame().DispatchCommand(CMD_WRITE_NAMES);
    EXPECT_EQ(Utf8(ReadBytes(file)), "1年       \r\n2年       \r\n3年       \r\n");
    EXPECT_TRUE(messages_.boxes().empty());

    // An existing file is replaced only after Yes.
    WriteBytes(file, "old\r\n");
    dialogs_.Answer(kNameSaveDialogId, ChooseFile(file));
    messages_.Answer(IDNO);
    frame().DispatchCommand(CMD_WRITE_NAMES);
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    EXPECT_EQ(messages_.boxes().back().text, "new-grades.csv は既に存在します。\n上書きしてよろしいですか。");

    // A write that fails leaves the old file as it was and says so.
    dialogs_.Answer(kNameSaveDialogId, ChooseFile(file));
    messages_.Answer(IDYES);
    messages_.Answer(IDOK);
    TestFileFaults().failRename = 0;
    frame().DispatchCommand(CMD_WRITE_NAMES);
    TestFileFaults().Reset();
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    EXPECT_EQ(messages_.boxes().back().text, "名称データの書出に失敗しました。");
    EXPECT_EQ(messages_.boxes().back().caption, "名称書出");
    EXPECT_FALSE(FileExists(started_.folder() / "new-grades.csv.$$$"));
}

TEST_F(NameFiles, SubjectNamesImportAndTheLessonListOffersNone) {
    auto* view = Open<CMasterListView>(CMD_SUBJECT_NAMES);
    ASSERT_NE(view, nullptr);
    const int names = g_store.g_subjectNameCount;
    const fs::path file = started_.folder() / "subjects.csv";
    WriteBytes(file, CrLf({Sjis("情報処理,2")}));
    dialogs_.Answer(kNameOpenDialogId, ChooseFile(file));
    frame().DispatchCommand(CMD_READ_NAMES);
    EXPECT_EQ(g_store.g_subjectNameCount, names + 1);
    EXPECT_EQ(CellText(view->List(), view->List().GetItemCount() - 1, 0), "情報処理");
    EXPECT_FALSE(frame().CommandState(CMD_MOVE_UP).enabled) << "subject names do not move";
    CloseActive();
    auto* lessons = Open<CMasterListView>(CMD_SUBJECTS);
    ASSERT_NE(lessons, nullptr);
    EXPECT_FALSE(frame().CommandState(CMD_READ_NAMES).enabled) << "the lesson list has no name file";
}

// A name file saved from a sheet as tab-separated text, or with a lone CR in a line, read into the
// lists with room for four more names (the demo school's grades are full, its students need a
// class): each tab becomes one blank (one at a line's end is dropped), a lone CR ends a line, so no
// record holds a byte below 0x20; a file with a bell in a line is refused whole, with the line and
// the code, and adds nothing. 基礎データ保存 then writes no control character but the line ends, and
// the next start reads every record the lists showed.
TEST_F(NameFiles, ANameFilesTabsBecomeBlanksALoneCarriageReturnEndsALineAndABellRefusesTheFile) {
    const struct {
        const char* screen;
        int command;
    } lists[] = {
        {"科目名", CMD_SUBJECT_NAMES}, {"教科", CMD_SUBJECT_AREAS}, {"会議", CMD_MEETINGS},
        {"クラス", CMD_CLASSES},       {"教室", CMD_ROOMS},         {"先生", CMD_TEACHERS},
    };
    const auto openList = [this](int command) -> CEditableListCtrl* {
        frame().DispatchCommand(command);
        CChildFrame* child = frame().ActiveChild();
        return child && child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
    };
    const auto rows = [](const CEditableListCtrl& list) {
        std::vector<std::string> all;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            for (int c = 0; c < list.columnCount(); ++c) row += CellText(list, r, c) + "|";
            all.push_back(row);
        }
        return all;
    };
    const auto shows = [](const CEditableListCtrl& list, const std::string& name) {
        for (int r = 0; r < list.GetItemCount(); ++r)
            for (int c = 0; c < list.columnCount(); ++c)
                if (QString::fromStdString(CellText(list, r, c)).trimmed().toStdString() == name) return true;
        return false;
    };
    const fs::path tabs = started_.folder() / "tabs.csv";
    WriteBytes(tabs, CrLf({Sjis("山田\t花"), "ab\rcd", Sjis("\t\tｶﾝ\t,x")}));
    const fs::path bell = started_.folder() / "bell.csv";
    WriteBytes(bell, CrLf({Sjis("視聴覚室"), Sjis("多目\a的")}));
    std::vector<std::vector<std::string>> shown;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        CEditableListCtrl* list = openList(l.command);
        ASSERT_NE(list, nullptr);
        const int before = list->GetItemCount();
        const std::size_t boxes = messages_.boxes().size();
        dialogs_.Answer(kNameOpenDialogId, ChooseFile(bell));
        messages_.Answer(IDOK);
        frame().DispatchCommand(CMD_READ_NAMES);
        ASSERT_EQ(messages_.boxes().size(), boxes + 1);
        EXPECT_EQ(messages_.boxes().back().text,
                  "不正なファイルが選択されました。\n2行目：制御文字はこのシステムでは使えない文字です。\n（文字コード U+0007）");
        EXPECT_EQ(list->GetItemCount(), before) << "a refused file adds nothing";

        dialogs_.Answer(kNameOpenDialogId, ChooseFile(tabs));
        frame().DispatchCommand(CMD_READ_NAMES);
        EXPECT_EQ(messages_.boxes().size(), boxes + 1) << "the file is read without a word";
        EXPECT_EQ(list->GetItemCount(), before + 4);
        for (const char* name : {"山田 花", "ab", "cd", "ｶﾝ"}) EXPECT_TRUE(shows(*list, name)) << name;
        shown.push_back(rows(*list));
        CloseActive();
    }
    messages_.Answer(IDYES);  // データを保存してもよろしいですか。
    frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    Pump();
    ASSERT_EQ(ControlByteInDataFiles(started_.folder()), "");
    while (frame().ActiveChild()) CloseActive();
    started_.Restart();
    ASSERT_EQ(started_.started(), 1);
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        SCOPED_TRACE(lists[i].screen);
        CEditableListCtrl* list = openList(lists[i].command);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(rows(*list), shown[i]) << "the next start reads every record as it was shown";
        CloseActive();
    }
}

}  // namespace
