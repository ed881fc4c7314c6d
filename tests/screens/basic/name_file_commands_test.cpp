// 名称読込 and 名称書出 of the list screens: the file dialogs, a file refused whole, an export to a
// new file, the question before a file is replaced, and a failed export that leaves the old file.
#include <gtest/gtest.h>

#include <QFileDialog>

#include "data/files/file_util.h"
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
    EXPECT_EQ(messages_.boxes()[0].text, "不正なファイルが選択されました。");
    EXPECT_EQ(messages_.boxes()[0].caption, "名称読込");
    EXPECT_EQ(g_store.g_roomCount, rooms);

    WriteBytes(file, CrLf({Sjis("視聴覚室,1"), Sjis("多目的室")}));
    dialogs_.Answer(kNameOpenDialogId, ChooseFile(file));
    frame().DispatchCommand(CMD_READ_NAMES);
    EXPECT_EQ(g_store.g_roomCount, rooms + 2);
    EXPECT_EQ(view->List().GetItemCount(), rooms + 2);
    EXPECT_EQ(CellText(view->List(), rooms, 0), "視聴覚室");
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

}  // namespace
