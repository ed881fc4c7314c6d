// 名称読込 of name files as other programs save them, on the lists of teachers, classes, subject
// names, students and rooms: UTF-8 with or without a byte-order mark is stored as Shift-JIS, a file
// whose lines end with a lone CR gives a name a line, a file of two encodings is read a line at a
// time as what each line is, half-width kana stay Shift-JIS, a Mac's decomposed kana are composed;
// a character Shift-JIS cannot hold, a byte it cannot read or a line that reads as either encoding
// refuses the file with its line. What is stored is read back by kelmor-cli check and by the next
// start. Names longer than a record holds are kept shortened, and the box says which.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <QFileDialog>
#include <QTest>

#include "app/child_frame.h"
#include "data/files/file_util.h"
#include "models/basic/name_file.h"
#include "screens/basic/name_file_commands.h"
#include "screens/common/editable_list.h"
#include "screens/common/list_commands.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "tests/support/names_from_outside.h"

// Named, so that no helper here meets one of another test file of the same unity build.
namespace name_file_encoding_test {
using namespace basic_screen_test;

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

class NameFileEncoding : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    CEditableListCtrl* OpenList(int command) {
        frame().DispatchCommand(command);
        CChildFrame* child = frame().ActiveChild();
        return child && child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
    }
    void CloseActive() {
        if (CChildFrame* child = frame().ActiveChild()) child->close();
        Pump();
    }
    // 名称読込 of the file on the open list: the boxes it showed.
    std::vector<std::string> ReadNames(const fs::path& file, bool refused) {
        const std::size_t before = messages_.boxes().size();
        dialogs_.Answer(kNameOpenDialogId, [file](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
            d.accept();
        });
        if (refused) messages_.Answer(IDOK);
        frame().DispatchCommand(CMD_READ_NAMES);
        std::vector<std::string> texts;
        for (std::size_t i = before; i < messages_.boxes().size(); ++i) texts.push_back(messages_.boxes()[i].text);
        return texts;
    }
    static bool Shows(const CEditableListCtrl& list, int column, const std::string& name) {
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (QString::fromStdString(CellText(list, r, column)).trimmed().toStdString() == name) return true;
        return false;
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    StartedApp started_{{}, SeniorDemoFolder()};
    TempDir files_;
};

TEST_F(NameFileEncoding, EachNameIsStoredAsTheFileShowsItOrTheFileIsRefusedWithItsLine) {
    const struct {
        const char* screen;
        int command;
        int nameColumn;
    } lists[] = {
        {"先生", CMD_TEACHERS, 1}, {"クラス", CMD_CLASSES, 0}, {"科目名称", CMD_SUBJECT_NAMES, 0},
        {"生徒", CMD_STUDENTS, 0}, {"教室", CMD_ROOMS, 0},
    };
    const std::string bad = "不正なファイルが選択されました。\n";
    const struct {
        const char* file;
        std::string bytes;
        std::string refusal;  // empty: read
    } files[] = {
        {"kichi.csv", "山田\r\n𠮷野\r\n", bad + "2行目：「𠮷」(U+20BB7)はShift-JISにない文字です。"},
        {"stray.csv", Sjis("山田") + "\r\n" + Sjis("川") + "\x80" + "x\r\n", bad + "2行目：Shift-JISとして読めないバイト（0x80）があります。"},
        {"utf8.csv", "新井一,x\n", ""},
        {"bom.csv", "\xEF\xBB\xBF小川\r\n", ""},
        {"cr.csv", Sjis("小野一") + "\r" + Sjis("小野二") + "\r", ""},
    };
    std::vector<std::string> names = {"新井一", "小川", "小野一", "小野二"};
    for (const auto& f : files) WriteBytes(files_ / f.file, f.bytes);
    // Names as other programs write them: each stored as the file shows it, or the file refused.
    struct OutsideFile {
        std::string file, refusal;
    };
    std::vector<OutsideFile> outside;
    for (const auto& k : names_from_outside::Cases()) {
        std::string bytes;
        for (const auto& n : k.names) bytes += n.written + "\r\n";
        outside.push_back({"outside" + std::to_string(outside.size()) + ".csv",
                           k.line > 0 ? bad + std::to_string(k.line) + "行目：" + k.says : ""});
        WriteBytes(files_ / outside.back().file, bytes);
        if (k.line == 0)
            for (const auto& n : k.names) names.push_back(n.shown);
    }
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        CEditableListCtrl* list = OpenList(l.command);
        ASSERT_NE(list, nullptr);
        for (const auto& f : files) {
            SCOPED_TRACE(f.file);
            const int rows = list->GetItemCount();
            const auto before = FolderFiles(started_.folder());
            const std::vector<std::string> said = ReadNames(files_ / f.file, !f.refusal.empty());
            if (f.refusal.empty()) {
                EXPECT_TRUE(said.empty()) << "read without a word";
                continue;
            }
            EXPECT_EQ(said, std::vector<std::string>{f.refusal});
            EXPECT_EQ(list->GetItemCount(), rows) << "a refused file adds nothing";
            EXPECT_EQ(FolderFiles(started_.folder()), before);
        }
        for (const auto& f : outside) {
            SCOPED_TRACE(f.file);
            const auto before = FolderFiles(started_.folder());
            const std::vector<std::string> said = ReadNames(files_ / f.file, !f.refusal.empty());
            EXPECT_EQ(said, f.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.refusal});
            if (!f.refusal.empty()) {
                EXPECT_EQ(FolderFiles(started_.folder()), before);
            }
        }
        for (const std::string& name : names) EXPECT_TRUE(Shows(*list, l.nameColumn, name)) << name;
        CloseActive();
    }
    messages_.Answer(IDYES);  // データを保存してもよろしいですか。
    frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    Pump();
    while (frame().ActiveChild()) CloseActive();
    const auto saved = FolderFiles(started_.folder());
    for (const std::string& name : names) {
        EXPECT_NE(saved.at("KLMCODB0.DAT").find(Sjis(name)), std::string::npos) << name << " in Shift-JIS";
        for (const auto& [file, bytes] : saved) EXPECT_EQ(bytes.find(name), std::string::npos) << name << " in UTF-8 in " << file;
    }
    EXPECT_NE(saved.at("KLMLCOB0.DAT").find(Sjis("小野二")), std::string::npos);
    for (const auto& [file, bytes] : saved) EXPECT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos) << file;
    const ProgramRun check = RunProgram(std::string(KELMOR_CLI_PATH) + " check '" + started_.folder().string() + "' 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;

    started_.Restart();
    ASSERT_EQ(started_.started(), 1);
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        CEditableListCtrl* list = OpenList(l.command);
        ASSERT_NE(list, nullptr);
        for (const std::string& name : names) EXPECT_TRUE(Shows(*list, l.nameColumn, name)) << name << " after the restart";
        CloseActive();
    }
}

// 名称書出 writes each list's 10-byte dictionary name; 名称読込 keeps the 8 bytes a record holds. A
// round trip of the program's own file says which names it shortened (8 of the senior demo's 28
// teachers), so that no name is lost without a word; a subject name beyond its 20 bytes too. Names
// that fit say nothing.
TEST_F(NameFileEncoding, ANameImportSaysWhichNamesItShortened) {
    CEditableListCtrl* list = OpenList(CMD_TEACHERS);
    ASSERT_NE(list, nullptr);
    const fs::path file = files_ / "先生.csv";
    dialogs_.Answer(kNameSaveDialogId, [file](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
        d.accept();
    });
    frame().DispatchCommand(CMD_WRITE_NAMES);
    ASSERT_TRUE(FileExists(file));
    const int rows = list->GetItemCount();
    messages_.Answer(IDOK);
    const std::vector<std::string> said = ReadNames(file, false);
    ASSERT_EQ(said.size(), 1u);
    const std::string& text = said[0];
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)), "名称は半角8文字（全角4文字）までのため、\n次の8件は短くして登録しました。");
    for (const char* line : {"\n1行目：青木　陽介 → 青木　陽", "\n4行目：遠藤　俊介 → 遠藤　俊"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    EXPECT_EQ(messages_.boxes().back().caption, "名称読込");
    EXPECT_EQ(list->GetItemCount(), rows * 2);
    EXPECT_TRUE(Shows(*list, 1, "青木　陽"));
    CloseActive();

    // Subject names hold 20 bytes; the names that fit are not listed.
    CEditableListCtrl* subjects = OpenList(CMD_SUBJECT_NAMES);
    ASSERT_NE(subjects, nullptr);
    WriteBytes(files_ / "科目.csv", CrLf({Sjis("探究基礎"), Sjis("総合的な探究の時間の発展"), Sjis("ｿｳｺﾞｳﾃｷﾅﾀﾝｷｭｳﾉｼﾞｶﾝﾉﾊｯﾃﾝ")}));
    messages_.Answer(IDOK);
    EXPECT_EQ(ReadNames(files_ / "科目.csv", false),
              std::vector<std::string>{"名称は半角20文字（全角10文字）までのため、\n次の2件は短くして登録しました。\n"
                                       "2行目：総合的な探究の時間の発展 → 総合的な探究の時間の\n"
                                       "3行目：ｿｳｺﾞｳﾃｷﾅﾀﾝｷｭｳﾉｼﾞｶﾝﾉﾊｯﾃﾝ → ｿｳｺﾞｳﾃｷﾅﾀﾝｷｭｳﾉｼﾞｶﾝﾉﾊ"});
    WriteBytes(files_ / "fits.csv", CrLf({Sjis("探究応用"), Sjis("ｺﾝﾋﾟｭｰﾀ    ")}));
    EXPECT_TRUE(ReadNames(files_ / "fits.csv", false).empty());
}

}  // namespace name_file_encoding_test
