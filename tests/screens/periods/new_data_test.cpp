// A new data set started from the data-setting dialog, end to end: the new folder, the standard
// data with the classes named and coded, the school information, then the program on the new
// school; cancelling the school information ends the program; folders that are refused; the
// explanations break their lines where the text file breaks them.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "app/startup_dialog.h"
#include "data/files/file_util.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/periods/new_data_set.h"
#include "platform/dialog_items.h"
#include "screens/basic/school_info_dialog.h"
#include "screens/periods/new_data_dialogs.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

class NewData : public ::testing::Test {
protected:
    void SetUp() override {
        kept_ = fs::current_path();
        install_ = dir_ / "install";
        fs::copy(DemoFolder(), install_, fs::copy_options::recursive);
        dialogs_.Press(CDataSettingDlg::kDialogId, CDataSettingDlg::kNewButton);
    }
    void TearDown() override {
        app_.reset();
        fs::current_path(kept_);  // the program works in its installation folder
    }
    // Starts the program (the data-setting dialog is answered with 新規).
    int Start() {
        StartupOptions options;
        options.folder = install_;
        options.splash = false;
        options.acceptStartupDialog = false;
        options.lockFile = dir_ / "instance.lock";
        app_ = std::make_unique<CTimetableApp>(options);
        return app_->InitInstance();
    }
    void NewFolder(const char* folder, const char* title = "新しい学校") {
        dialogs_.Answer<CNewDataDlg>(CNewDataDlg::kDialogId, [=](CNewDataDlg& d) {
            SetDlgItemText(&d, CNewDataDlg::kTitleEdit, QString::fromUtf8(title));
            SetDlgItemText(&d, CNewDataDlg::kFolderEdit, QString::fromUtf8(folder));
            ClickDlgButton(&d, CNewDataDlg::kExecuteId);
        });
    }
    void Classes(int g1, int g2, int g3, bool letters) {
        dialogs_.Answer<CStandardClassDlg>(CStandardClassDlg::kDialogId, [=](CStandardClassDlg& d) {
            SetDlgItemText(&d, CStandardClassDlg::kCountEdits[0], QString::number(g1));
            SetDlgItemText(&d, CStandardClassDlg::kCountEdits[1], QString::number(g2));
            SetDlgItemText(&d, CStandardClassDlg::kCountEdits[2], QString::number(g3));
            CheckDlgButton(&d, letters ? CStandardClassDlg::kLettersId : CStandardClassDlg::kDigitsId, true);
            ClickDlgButton(&d, CStandardClassDlg::kExecuteId);
        });
    }

    TempDir dir_;
    fs::path kept_, install_;
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<CTimetableApp> app_;
};

TEST_F(NewData, AStandardDataSetStartsTheProgramOnTheNewSchool) {
    NewFolder("school2");
    dialogs_.Answer<CStandardClassDlg>(CStandardClassDlg::kDialogId, [&](CStandardClassDlg& d) {
        SetDlgItemText(&d, CStandardClassDlg::kCountEdits[1], "27");
        CheckDlgButton(&d, CStandardClassDlg::kLettersId, true);
        messages_.Answer(IDOK);  // 27 classes with letters: refused
        ClickDlgButton(&d, CStandardClassDlg::kExecuteId);
        SetDlgItemText(&d, CStandardClassDlg::kCountEdits[1], "3");
        ClickDlgButton(&d, CStandardClassDlg::kExecuteId);
    });
    dialogs_.Press(CSchoolInfoDlg::kDialogId, CSchoolInfoDlg::kExecuteId);
    messages_.Answer(IDNO);  // 期間分割を行いますか？
    messages_.AllowUnexpected();
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(messages_.Saw("各学年のクラス数は、26クラス以内を設定してください。"));
    const fs::path school = install_ / "school2";
    EXPECT_TRUE(fs::equivalent(g_settings.g_dataFolder, school));
    for (const char* name : {"KLMBAS00.DAT", "KLMCLAB0.DAT", "KLMCODB0.DAT", "KLMLCOB0.DAT", "KLMEVTB0.DAT",
                             "KLMLESB0.DAT", "KLMPIEB0.DAT"})
        EXPECT_TRUE(fs::exists(ResolveExistingPath(school, name))) << name;
    // 4 + 3 + 4 classes with letters, coded over all grades; the program holds them.
    EXPECT_EQ(g_store.g_classCount, 11);
    const std::string dictionary = ReadBytes(school / "KLMCODB0.DAT");
    EXPECT_NE(dictionary.find("C000000006,\x82\x51\x81\x7c\x82\x61    ,2-B  "), std::string::npos);
    EXPECT_NE(dictionary.find("C000000011,\x82\x52\x81\x7c\x82\x63    ,3-D  "), std::string::npos);
}

TEST_F(NewData, CancellingTheSchoolInformationEndsTheProgram) {
    NewFolder("school3");
    Classes(4, 4, 4, false);
    dialogs_.Press(CSchoolInfoDlg::kDialogId, CSchoolInfoDlg::kQuitId);
    messages_.Answer(IDYES);  // 終了してよろしいですか。
    messages_.AllowUnexpected();
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(fs::exists(install_ / "school3" / "KLMBAS00.DAT"));
}

TEST_F(NewData, FoldersHoldingDataOrNamedWithAPathAreRefused) {
    // A folder an earlier 新規 left unfinished, whose mark was cut short: which files it wrote cannot
    // be told, so 新規 into it is refused with words and removes nothing.
    const fs::path cut = install_ / "途中";
    fs::create_directories(cut);
    WriteBytes(cut / kUnfinishedDataSetMark, "* KELMOR/NEW-DATA-SET\r\nmade\r\n");
    WriteBytes(cut / "KLMCODB0.DAT", "codes");
    WriteBytes(cut / "notes.txt", "the user's notes");
    const auto cutBefore = FolderEntries(cut);
    dialogs_.Answer<CNewDataDlg>(CNewDataDlg::kDialogId, [&](CNewDataDlg& d) {
        messages_.Answer(IDOK);
        ClickDlgButton(&d, CNewDataDlg::kExecuteId);  // the installation folder itself holds data
        SetDlgItemText(&d, CNewDataDlg::kFolderEdit, "a/b");
        messages_.Answer(IDOK);
        ClickDlgButton(&d, CNewDataDlg::kExecuteId);
        SetDlgItemText(&d, CNewDataDlg::kFolderEdit, QString::fromUtf8("途中"));
        messages_.Answer(IDOK);
        ClickDlgButton(&d, CNewDataDlg::kExecuteId);
        ClickDlgButton(&d, CNewDataDlg::kCancelId);
    });
    messages_.AllowUnexpected(IDYES);
    EXPECT_EQ(Start(), 0);
    ASSERT_GE(messages_.boxes().size(), 3u);
    EXPECT_EQ(messages_.boxes()[0].text, "翠環のデータが存在します。");
    EXPECT_EQ(messages_.boxes()[0].caption, "データ設定");
    EXPECT_EQ(messages_.boxes()[1].text, "フォルダ名には、フォルダの名前をひとつだけ入力してください。");
    EXPECT_FALSE(fs::exists(install_ / "a"));
    EXPECT_EQ(messages_.boxes()[2].text, kUnfinishedMarkNotWholeText);
    EXPECT_EQ(messages_.boxes()[2].caption, "新規");
    EXPECT_EQ(EntryDifferences(cutBefore, FolderEntries(cut)), "");
}

// Each line of an explanation is one line on screen: the box is as wide as the longest, so no
// phrase is split by a wrap (学年と | クラス).
TEST_F(NewData, EachExplanationLineShowsOnOneLine) {
    std::vector<std::pair<int, QString>> wrapped;  // dialog id, the line that wrapped
    int lines = 0;
    const auto look = [&](QDialog& d, int dialogId, int editId) {
        auto* text = qobject_cast<QPlainTextEdit*>(GetDlgItem(&d, editId));
        ASSERT_NE(text, nullptr);
        QCoreApplication::processEvents();
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().isEmpty()) continue;
            ++lines;
            if (block.lineCount() != 1) wrapped.emplace_back(dialogId, block.text());
        }
    };
    dialogs_.Answer<CNewDataDlg>(CNewDataDlg::kDialogId, [&](CNewDataDlg& d) {
        look(d, CNewDataDlg::kDialogId, CNewDataDlg::kTextEdit);
        SetDlgItemText(&d, CNewDataDlg::kTitleEdit, "新しい学校");
        SetDlgItemText(&d, CNewDataDlg::kFolderEdit, "school4");
        ClickDlgButton(&d, CNewDataDlg::kExecuteId);
    });
    dialogs_.Answer<CStandardClassDlg>(CStandardClassDlg::kDialogId, [&](CStandardClassDlg& d) {
        look(d, CStandardClassDlg::kDialogId, CStandardClassDlg::kTextEdit);
        ClickDlgButton(&d, CStandardClassDlg::kExecuteId);
    });
    dialogs_.Press(CSchoolInfoDlg::kDialogId, CSchoolInfoDlg::kQuitId);
    messages_.Answer(IDYES);  // 終了してよろしいですか。
    messages_.AllowUnexpected();
    EXPECT_EQ(Start(), 0);
    EXPECT_GE(lines, 6);  // both texts were read: four lines and three
    for (const auto& [dialogId, line] : wrapped) ADD_FAILURE() << "dialog " << dialogId << " wraps " << line.toStdString();
}

}  // namespace
