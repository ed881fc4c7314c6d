// The data-setting dialog of the start: choosing a folder (the demo data set), the timetables it
// lists and the one picked, 実行 with and without the data of the system, the title dialog, and
// the current directory kept across the folder browser.
#include "app/startup_dialog.h"

#include <string>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "data/files/basic_settings.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

// Takes the name of one demo set, so a test can pick the senior-high or the junior-high data. The
// tests below write only to copies of these folders.
fs::path DemoFolder(const std::string& name) { return fs::path(KELMOR_DEMO_DIR) / name; }

// The copy lies inside the test's own TempDir, so a test may add timetables, rename the data set
// or damage files without changing the demo that other tests read.
fs::path CopyDemo(const TempDir& dir, const std::string& name) {
    const fs::path copy = dir / name;
    fs::copy(DemoFolder(name), copy, fs::copy_options::recursive);
    return copy;
}

// The dialog with a folder browser that answers from the test (and may move the current directory
// as a real browser may).
class ScriptedDataSettingDlg : public CDataSettingDlg {
public:
    // Empty stands for a browse that the user cancelled.
    fs::path answer;
    fs::path moveTo;
    int browsed = 0;

protected:
    // The directory is moved before the answer is looked at, so a cancelled browse moves it too;
    // chosen is then left as the caller passed it.
    bool BrowseForDataFolder(QWidget*, const fs::path&, fs::path& chosen) override {
        ++browsed;
        if (!moveTo.empty()) fs::current_path(moveTo);
        if (answer.empty()) return false;
        chosen = answer;
        return true;
    }
};

// The mark stands in column 4. item() gives nullptr for a row the list does not have, so the row
// must exist before this is called.
QString MarkOf(QTableWidget* list, int row) { return list->item(row, 4)->text(); }

TEST(DataSettingDialog, ChoosesTheDemoFolderAndReturnsOk) {
    TempDir dir;
    const fs::path demo = CopyDemo(dir, "demo-shs");
    WriteBytes(demo / "WEEK1.KLM", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    WriteBytes(demo / "WEEK2.klm", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    // A file with another extension, which must not be listed: the count below stays at 2, while
    // .KLM and .klm both count.
    WriteBytes(demo / "NOTES.TXT", "x");
    // The dialog takes its first folder from this global, so it is set before the dialog is
    // constructed.
    g_settings.g_dataFolder = dir.path();
    ScriptedDataSettingDlg dialog;
    EXPECT_EQ(dialog.HasTitle(), 0) << "the folder above holds no data";
    EXPECT_EQ(dialog.List()->rowCount(), 0);

    dialog.answer = demo;
    dialog.OnFolder();
    EXPECT_EQ(g_settings.g_dataFolder, demo);
    EXPECT_EQ(dialog.FolderShown(), demo);
    EXPECT_EQ(dialog.HasTitle(), 1);
    std::string title;
    ASSERT_EQ(ReadPeriodTitle(demo, "KLMBAS00", title), 0);
    EXPECT_EQ(dialog.TitleShown().toStdString(), Utf8(title));
    ASSERT_EQ(dialog.List()->rowCount(), 2);
    EXPECT_EQ(dialog.List()->item(0, 0)->text(), QStringLiteral("WEEK1.KLM"));
    EXPECT_EQ(dialog.List()->item(1, 0)->text(), QStringLiteral("WEEK2.klm"));
    // Column 1 is the size in bytes, right-aligned to six characters: the header line is 27
    // characters and CR LF, so 29.
    EXPECT_EQ(dialog.List()->item(0, 1)->text(), QStringLiteral("    29"));
    EXPECT_EQ(MarkOf(dialog.List(), 0), QStringLiteral("       "));

    // Picking a row marks it and blanks the row marked before, so one mark at a time is seen in
    // the list.
    dialog.List()->selectRow(1);
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(MarkOf(dialog.List(), 1), QStringLiteral("  ●  "));
    dialog.List()->selectRow(0);
    EXPECT_EQ(MarkOf(dialog.List(), 1), QStringLiteral("       "));
    EXPECT_EQ(MarkOf(dialog.List(), 0), QStringLiteral("  ●  "));

    // Emptied first, so that the folder found in it afterwards can only have been put there by 実行.
    g_settings.g_fileFolder.clear();
    dialog.OnExecute();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.DataSetChoice(), 6);
    EXPECT_EQ(dialog.SelectedTimetable(), "WEEK1.KLM");
    EXPECT_EQ(g_settings.g_fileFolder, demo);
    EXPECT_EQ(g_settings.g_timetableFolder, demo);
    // The setting takes the first 40 bytes of the title; a shorter title is taken whole.
    EXPECT_EQ(g_settings.g_dataTitle, title.substr(0, 40));
}

// A folder of many timetables: the shown list is filled without a signal for each of its cells
// (the view measured each cell and marked it for painting, most of what a list of 2,000 rows
// cost), and the view is told once of them all.
TEST(DataSettingDialog, AListOfManyTimetablesIsFilledWithoutASignalPerCell) {
    TempDir dir;
    const fs::path demo = CopyDemo(dir, "demo-jhs");
    // The numbers run from 1000 to 1299, all of four digits, so the order by name is also the
    // order by number and the first and last rows can be foretold.
    for (int i = 0; i < 300; ++i) WriteBytes(demo / ("T" + std::to_string(1000 + i) + ".KLM"), "x");
    g_settings.g_dataFolder = dir.path();
    ScriptedDataSettingDlg dialog;
    dialog.show();
    int changes = 0;
    // Connected after the dialog is shown and before the folder is chosen, so only the signals of
    // this one fill are counted.
    QObject::connect(dialog.List()->model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    dialog.answer = demo;
    dialog.OnFolder();
    ASSERT_EQ(dialog.List()->rowCount(), 300);
    // One signal for each cell would give at least 300 here, even for a single column.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dialog.List()->item(0, 0)->text(), QStringLiteral("T1000.KLM"));
    EXPECT_EQ(dialog.List()->item(299, 0)->text(), QStringLiteral("T1299.KLM"));
    EXPECT_EQ(dialog.List()->item(299, 1)->text(), QStringLiteral("     1"));
}

TEST(DataSettingDialog, RefusesAFolderWithoutTheDataOfTheSystem) {
    TempDir dir;
    g_settings.g_dataFolder = dir.path();
    ScriptedMessages boxes;
    ScriptedDataSettingDlg dialog;
    // The answer is queued before the call, because the box opens and is answered inside it.
    boxes.Answer(IDOK);
    dialog.OnExecute();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "翠環のデータが指定のﾃﾞｨﾚｸﾄﾘに存在しません。");
    EXPECT_EQ(boxes.boxes()[0].caption, "データ設定");
    EXPECT_NE(boxes.boxes()[0].flags & MB_SYSTEMMODAL, 0u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    boxes.Answer(IDOK);
    dialog.OnTitleChange();
    EXPECT_TRUE(boxes.Saw("翠環のデータがありません。"));
    boxes.Answer(IDOK);
    dialog.OnSchoolInfo();
    // The last box is looked at, not Saw(), because the first box of this test had the same text
    // and would satisfy Saw() by itself.
    EXPECT_EQ(boxes.boxes().back().text, "翠環のデータが指定のﾃﾞｨﾚｸﾄﾘに存在しません。");
}

TEST(DataSettingDialog, ExecuteWithoutARowOpensNoTimetableAndTheMarkKeepsItsRow) {
    TempDir dir;
    const fs::path a = CopyDemo(dir, "demo-jhs");
    const fs::path b = dir / "b";
    fs::create_directories(b);
    // This one file is enough for the folder to count as holding the data of the system, so 実行 is
    // accepted there.
    fs::copy_file(a / "KLMBAS00.DAT", b / "KLMBAS00.DAT");
    for (const char* name : {"A1.klm", "A2.klm"}) WriteBytes(a / name, "x");
    for (const char* name : {"B1.klm", "B2.klm", "B3.klm"}) WriteBytes(b / name, "x");
    g_settings.g_dataFolder = a;
    ScriptedDataSettingDlg dialog;
    // Row 1 is A2.klm here. After the change of folder the pick stays with the row number, not the
    // name, so it becomes B2.klm.
    dialog.List()->selectRow(1);
    dialog.answer = b;
    dialog.OnFolder();
    EXPECT_EQ(dialog.List()->rowCount(), 3);
    EXPECT_EQ(MarkOf(dialog.List(), 1), QStringLiteral("  ●  ")) << "the row at the same place carries the mark";
    dialog.OnExecute();
    EXPECT_EQ(dialog.SelectedTimetable(), "B2.klm");

    // The first dialog left b as the data folder, so this one opens on valid data with three
    // timetables listed and none picked.
    ScriptedDataSettingDlg fresh;
    fresh.OnExecute();
    EXPECT_EQ(fresh.result(), QDialog::Accepted);
    EXPECT_EQ(fresh.SelectedTimetable(), "") << "no row picked, no timetable";
}

TEST(DataSettingDialog, TheFolderBrowserLeavesTheCurrentDirectoryAsItWas) {
    TempDir dir, elsewhere;
    // The current directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const fs::path before = fs::current_path();
    // A deep current directory, longer than any fixed buffer of old.
    fs::path deep = dir.path();
    // Eight names of 27 characters, each with its separator, add 224 characters to the temporary
    // folder's path.
    for (int i = 0; i < 8; ++i) deep /= "a-rather-long-folder-name-" + std::to_string(i);
    fs::create_directories(deep);
    fs::current_path(deep);
    g_settings.g_dataFolder = dir.path();
    {
        ScriptedDataSettingDlg dialog;
        // With answer still empty, the first browse moves the directory and is then cancelled; the
        // second moves it and returns a folder. Both must end in deep.
        dialog.moveTo = elsewhere.path();
        dialog.OnFolder();
        EXPECT_EQ(dialog.browsed, 1);
        EXPECT_EQ(fs::current_path(), deep) << "a cancelled browse";
        dialog.answer = elsewhere.path();
        dialog.OnFolder();
        EXPECT_EQ(fs::current_path(), deep);
        EXPECT_EQ(g_settings.g_dataFolder, elsewhere.path());
    }
    fs::current_path(before);
}

TEST(DataSettingDialog, ExitAsksFirst) {
    TempDir dir;
    g_settings.g_dataFolder = dir.path();
    ScriptedMessages boxes;
    ScriptedDataSettingDlg dialog;
    dialog.show();
    boxes.Answer(IDNO);
    dialog.OnExit();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes.boxes()[0].caption, "時間割作成システム");
    boxes.Answer(IDYES);
    // Qt calls reject() when Escape is pressed, so this way out must ask the same question as the
    // exit button.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(TitleDialog, RenamesTheDataSet) {
    TempDir dir;
    const fs::path demo = CopyDemo(dir, "demo-jhs");
    g_settings.g_dataFolder = demo;
    ScriptedDataSettingDlg dialog;
    ASSERT_EQ(dialog.HasTitle(), 1);
    const QString old = dialog.TitleShown();
    QString seen;
    ScriptedDialogs dialogs;
    // The answer is registered before OnTitleChange, which runs the title dialog to its end before
    // it returns. The old title is read before the new one is typed over it.
    dialogs.Answer(CTitleChangeDlg::kDialogId, [&](QDialog& title) {
        seen = GetDlgItemText(&title, CTitleChangeDlg::kTitleEdit);
        SetDlgItemText(&title, CTitleChangeDlg::kTitleEdit, QStringLiteral("新しい時間割 2024"));
        ClickDlgButton(&title, CTitleChangeDlg::kExecuteButton);
    });
    dialog.OnTitleChange();
    EXPECT_EQ(seen, old) << "the dialog showed the old title";
    EXPECT_EQ(dialog.TitleShown(), QStringLiteral("新しい時間割 2024"));
    std::string title;
    // Read again from the file, so the test proves that the title was saved and not just shown.
    // The file holds Shift-JIS, hence the converted text in the comparison.
    ASSERT_EQ(ReadPeriodTitle(demo, "KLMBAS00", title), 0);
    EXPECT_EQ(title, Sjis("新しい時間割 2024"));

    // 取消 leaves the title alone, whatever was typed.
    dialogs.Answer(CTitleChangeDlg::kDialogId, [](QDialog& title) {
        SetDlgItemText(&title, CTitleChangeDlg::kTitleEdit, QStringLiteral("取り消す題"));
        ClickDlgButton(&title, CTitleChangeDlg::kCancelButton);
    });
    dialog.OnTitleChange();
    ASSERT_EQ(ReadPeriodTitle(demo, "KLMBAS00", title), 0);
    EXPECT_EQ(title, Sjis("新しい時間割 2024"));
}

TEST(TitleDialog, AFailedWriteKeepsTheOldTitle) {
    TempDir dir;
    const fs::path demo = CopyDemo(dir, "demo-jhs");
    g_settings.g_dataFolder = demo;
    const std::string before = ReadBytes(demo / "KLMBAS00.DAT");
    ScriptedDataSettingDlg dialog;
    const QString old = dialog.TitleShown();
    // Switching updates off makes the write fail without touching the file or its permissions. It
    // is done once the dialog has read the old title.
    g_settings.g_updateSetting = kUpdateOff;
    ScriptedDialogs dialogs;
    dialogs.Answer(CTitleChangeDlg::kDialogId, [](QDialog& title) {
        SetDlgItemText(&title, CTitleChangeDlg::kTitleEdit, QStringLiteral("別の題"));
        ClickDlgButton(&title, CTitleChangeDlg::kExecuteButton);
    });
    ScriptedMessages boxes;
    boxes.Answer(IDOK);
    dialog.OnTitleChange();
    EXPECT_TRUE(boxes.Saw("ファイルが書き込めません。"));
    EXPECT_EQ(dialog.TitleShown(), old) << "the title shown is the one on disk";
    // The whole file is compared, so a write that was begun and given up would show as well.
    EXPECT_EQ(ReadBytes(demo / "KLMBAS00.DAT"), before);
}

// The limit counts bytes of Shift-JIS, not characters: 40 letters x fit, but only 20 full-width
// characters would. Of the 45 typed here, the first 40 are kept.
TEST(TitleDialog, TakesAtMostFortyBytes) {
    CTitleChangeDlg dialog;
    // Set before show(), since the edit field is expected to hold this title once the dialog is
    // shown.
    dialog.title = Sjis("題");
    dialog.show();
    EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("題"));
    dialog.Edit()->setText(QString(45, QChar('x')));
    dialog.OnExecute();
    EXPECT_EQ(dialog.title, std::string(40, 'x'));
}

}  // namespace
