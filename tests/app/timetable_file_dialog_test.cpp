// The timetable file dialog on a copy of the junior-high demo data: saving a timetable under a
// name, the list of saved timetables with the period's mark, opening one, deleting a pair, the
// refusals (TEMP9999, bad names, names that would leave the folder), the assignment to a period
// and the period list written on closing.
#include "app/timetable_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstring>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/exam/exam_table.h"
#include "models/files/timetable_files.h"
#include "models/print/print_tool.h"
#include "platform/sjis_line_edit.h"
#include "shell/app_state.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

fs::path DemoFolder(const std::string& name) { return fs::path(KELMOR_DEMO_DIR) / name; }

// Flattens the class grid in class, day, period order, so two snapshots are equal just when the
// same piece sits in the same cell. With 5 days of 6 periods, class 2, day 1, period 1 would land
// at index 30. Snapshots compare meaningfully while the class, day and period counts stay the
// same.
std::vector<int> ClassCells() {
    std::vector<int> cells;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) cells.push_back(GetClassCellPiece(c, d, p));
    return cells;
}

// Zero marks an empty cell, so a lesson filling two cells counts twice: this is a number of cells,
// not of pieces.
int Occupied(const std::vector<int>& cells) { return int(std::count_if(cells.begin(), cells.end(), [](int v) { return v != 0; })); }

// The tests run against the program's global tables, so the fixture loads a private copy of the
// demo data before each one and fixes the period list by hand. Files can then be renamed, removed
// or overwritten without touching the demo folder or another test.
class TimetableFileDialogTest : public ::testing::Test {
protected:
    // The order matters: the folder is copied before the load because the dialog writes into it,
    // the tables are relinked and rebuilt after the load, and pieces are placed last, on the
    // finished tables.
    void SetUp() override {
        folder = dir / "demo";
        fs::copy(DemoFolder("demo-jhs"), folder, fs::copy_options::recursive);
        ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, {}), 0);
        RefreshPieceKinds();
        SyncOtherNames();
        RelinkAndRebuild();
        // Set after the load, so it replaces whatever list the tables held. A single period
        // running from 0401 to 0331 with no timetable name is what lets the tests spell out
        // klmkik00.dat in full: index 0 is written as "01,0401,0331," followed by the name.
        g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
        g_periods.g_curPeriod = 0;
        g_flags.g_curScreen = -1;
        PlaceSomePieces(3);
    }

    // Places the first pieces that fit somewhere, each where it first fits.
    void PlaceSomePieces(int wanted) {
        // A greedy search: for each piece it tries day 1 period 1, day 1 period 2 and so on, and
        // moves to the next piece at the first success. A piece that fits nowhere is passed over
        // without counting, so the three placed need not be pieces 1 to 3.
        int placed = 0;
        for (int piece = 1; piece <= g_store.g_pieceCount && placed < wanted; ++piece) {
            bool done = false;
            for (int d = 1; d <= g_settings.g_cycleDays && !done; ++d)
                for (int p = 1; p <= g_settings.g_periodsPerDay && !done; ++p) {
                    // A negative score means the piece cannot go there. The score is handed on to
                    // PlacePiece, which can still refuse with a nonzero result, and then the
                    // search goes on to the next cell.
                    const int score = EvaluatePlacement(piece, d, p);
                    if (score >= 0 && PlacePiece(nullptr, piece, d, p, score, 0) == 0) done = true;
                }
            if (done) ++placed;
        }
        // A fatal assertion returns from this helper alone, not from its caller. It is the last
        // step of SetUp, and GoogleTest skips the test body when SetUp fails fatally, so no test
        // runs on a half-filled grid.
        ASSERT_EQ(placed, wanted);
    }

    // Runs the dialog's OK with a name typed into its edit, answering the boxes it shows.
    int RunOk(int mode, const std::string& name, std::vector<int> answers = {IDYES}) {
        // Each call builds a new dialog, so nothing but the globals and the folder carries over
        // from one call to the next.
        CTimetableFileDlg dialog;
        dialog.mode = mode;
        dialog.InitDialog();
        // The open mode shows the name read-only, for picking from the list. Lifting that here
        // lets one helper put a name into the edit in every mode, including names no list row
        // would give.
        dialog.NameEdit()->setReadOnly(false);
        dialog.NameEdit()->SetSjisText(name);
        // The answers are queued before OnOK because the boxes come up inside that call. They are
        // used in order: {IDYES, IDOK} says Yes to the question and then closes the message that
        // reports the failure.
        for (int a : answers) boxes.Answer(a);
        dialog.OnOK();
        const int result = dialog.result();
        // Updated on success alone, so after a refused call it still holds the name from the last
        // accepted one.
        if (result == QDialog::Accepted) chosen = dialog.chosenName;
        return result;
    }

    TempDir dir;
    // One level below the temporary directory, so a name such as "../escape.klm" would land in
    // dir, where a test can look for it.
    fs::path folder;
    ScriptedMessages boxes;
    std::string chosen;
};

TEST_F(TimetableFileDialogTest, SavesListsOpensAndDeletesAPair) {
    const std::vector<int> placed = ClassCells();
    ASSERT_GE(Occupied(placed), 3);
    // Raised by hand so that finding it at 0 afterwards proves the save cleared it.
    g_flags.g_timetableUnsaved = 1;

    // Typed with a lower-case extension: chosenName keeps the text as typed, while the file is
    // found as week.KLM and the period stores the bare "week".
    EXPECT_EQ(RunOk(TFM_SAVE, "week.klm"), QDialog::Accepted);
    EXPECT_TRUE(boxes.Saw("データの書込をしてもよろしいですか。"));
    EXPECT_EQ(chosen, "week.klm");
    EXPECT_TRUE(FileExists(ResolveExistingPath(folder, "week.KLM")));
    EXPECT_EQ(PeriodTimetableName(0), "week");
    EXPECT_EQ(g_flags.g_timetableUnsaved, 0);
    EXPECT_NE(ReadBytes(folder / "klmkik00.dat").find("01,0401,0331,week"), std::string::npos)
        << "the period list carries the name";

    // Saving under a second name also moves the period to it, which is why the mark is expected on
    // "other" below.
    EXPECT_EQ(RunOk(TFM_SAVE, "other"), QDialog::Accepted);
    {
        CTimetableFileDlg dialog;
        dialog.mode = TFM_OPEN;
        dialog.InitDialog();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("時間割読込"));
        EXPECT_TRUE(dialog.NameEdit()->isReadOnly());
        // The rows are in name order, not in order of saving: "other" comes first although "week"
        // was saved before it.
        ASSERT_EQ(dialog.List()->rowCount(), 2);
        EXPECT_EQ(dialog.RowName(0), "other");
        EXPECT_EQ(dialog.RowName(1), "week");
        EXPECT_EQ(dialog.MarkedRow(), 0) << "the period's timetable is now other";
        EXPECT_EQ(dialog.List()->item(0, 4)->text(), QStringLiteral("  ●  "));
        EXPECT_EQ(dialog.List()->item(1, 4)->text(), QStringLiteral("       "));
        // Selecting a row does three things at once: it moves the mark, fills the name edit and
        // blanks the mark in the old row's column 4.
        dialog.List()->selectRow(1);
        EXPECT_EQ(dialog.MarkedRow(), 1);
        EXPECT_EQ(dialog.NameEdit()->SjisText(), "week");
        EXPECT_EQ(dialog.List()->item(0, 4)->text(), QStringLiteral("       "));
        boxes.Answer(IDNO);
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "No leaves the dialog open";
    }

    // The grid is emptied first, so cells equal to the snapshot can only have come from the file
    // and not from what was still in memory.
    ClearTimetableWeek(0);
    ASSERT_EQ(Occupied(ClassCells()), 0);
    EXPECT_EQ(RunOk(TFM_OPEN, "week"), QDialog::Accepted);
    EXPECT_EQ(ClassCells(), placed);
    EXPECT_FALSE(FileExists(ResolveExistingPath(folder, "TEMP9999.KLM"))) << "an open writes no working copy";
    EXPECT_EQ(PeriodTimetableName(0), "week");

    // Read before the deletion, since the working copy written by it is compared with these bytes
    // once week.KLM is gone.
    const std::string week = ReadBytes(folder / "week.KLM");
    EXPECT_EQ(RunOk(TFM_DELETE, "week"), QDialog::Accepted);
    EXPECT_TRUE(boxes.Saw("削除してもよろしいですか。"));
    EXPECT_FALSE(FileExists(ResolveExistingPath(folder, "week.KLM")));
    EXPECT_TRUE(FileExists(ResolveExistingPath(folder, "other.KLM")));
    EXPECT_EQ(PeriodTimetableName(0), "other") << "the first timetable left takes the period";
    // The working timetable opened from the file deleted lives on as the working copy.
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.KLM"), week);
    // Emptied once more to show that TEMP9999.KLM alone is enough to bring the timetable back.
    ClearTimetableWeek(0);
    ASSERT_TRUE(RestoreWorkTimetable(nullptr));
    EXPECT_EQ(ClassCells(), placed);

    // The reserved name is refused before any question, so the single answer queued is the OK that
    // closes the message.
    EXPECT_NE(RunOk(TFM_DELETE, "TEMP9999", {IDOK}), QDialog::Accepted);
    EXPECT_TRUE(boxes.Saw("このファイルはシステムで使用するため削除できません。"));
    EXPECT_TRUE(FileExists(ResolveExistingPath(folder, "TEMP9999.KLM")));
}

// 時間割保存 driven by the keyboard alone on the shown dialog: Tab leaves the list for the name (not
// the next cell of the list), Shift+Tab goes back, a name typed reaches the field, and Enter on OK
// (reached by Tab) saves under it after the question. A name the folder already holds is asked
// about by that name; Enter on ｷｬﾝｾﾙ closes the dialog without a word or a write.
TEST_F(TimetableFileDialogTest, TheKeyboardAloneSavesUnderATypedNameAndAsksByNameBeforeWritingOverOne) {
    // Two timetables give the list a second row, so a Tab that merely moved inside the list would
    // be noticed, and 本番 is the name the second case writes over.
    ASSERT_EQ(RunOk(TFM_SAVE, Sjis("本番")), QDialog::Accepted);
    ASSERT_EQ(RunOk(TFM_SAVE, Sjis("一学期")), QDialog::Accepted);
    const struct {
        const char* typed;
        int tabsFromTheName;  // 1: OK, 2: ｷｬﾝｾﾙ
        const char* asked;    // "" for no question
        bool saved;
    } cases[] = {
        {"期末", 1, "データの書込をしてもよろしいですか。", true},
        {"本番", 1, "「本番」はすでに存在します。上書きします。\nデータの書込をしてもよろしいですか。", true},
        {"二学期", 2, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CTimetableFileDlg dialog;
        dialog.mode = TFM_SAVE;
        dialog.InitDialog();
        dialog.show();
        dialog.activateWindow();
        // Keys go to the focused widget, and there is none to rely on until the window system has
        // made the dialog active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTableWidget& list = *dialog.List();
        ASSERT_GE(list.rowCount(), 2);
        list.setFocus();
        list.setCurrentCell(0, 0);
        // Sends each key to whatever has the focus instead of to a named widget, so a wrong tab
        // order makes the test fail rather than being passed over.
        const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
        };
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog.NameEdit()) << "Tab leaves the list for the name";
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), &list) << "Shift+Tab goes back to the list";
        EXPECT_EQ(list.currentRow(), 0) << "the row stays as it was";
        key(Qt::Key_Tab);
        // Selects any text already in the field, so the typed name replaces it instead of being
        // added to it.
        key(Qt::Key_A, Qt::ControlModifier);
        // Japanese characters have no key code of their own, so each is sent as an unknown key
        // carrying its text, one event per character.
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(dialog.NameEdit()->SjisText(), Sjis(c.typed));
        for (int t = 0; t < c.tabsFromTheName; ++t) key(Qt::Key_Tab);
        // Return must land on a button; from another widget it could close the dialog by a
        // different route and the case would prove nothing about Tab.
        ASSERT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        const std::size_t boxesBefore = boxes.boxes().size();
        // Queued for the cases that ask and no others. In the ｷｬﾝｾﾙ case the unchanged box count
        // shows that the dialog closed without a question.
        if (*c.asked) boxes.Answer(IDYES);
        key(Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.saved ? QDialog::Accepted : QDialog::Rejected);
        ASSERT_EQ(boxes.boxes().size(), boxesBefore + (*c.asked ? 1 : 0));
        if (*c.asked) {
            EXPECT_EQ(boxes.boxes().back().text, c.asked);
        }
        // The file name on disk is the UTF-8 text of the case. For 二学期 the file must be absent,
        // since that case ends on ｷｬﾝｾﾙ.
        EXPECT_EQ(fs::exists(folder / (std::string(c.typed) + ".KLM")), c.saved);
    }
}

TEST_F(TimetableFileDialogTest, AJapaneseNameIsSavedReadableAndAnOlderShiftJisFileIsListedAndOpened) {
    const std::vector<int> placed = ClassCells();
    // The dialog and the period list handle names as Shift-JIS bytes, while the plain literals in
    // the paths below are UTF-8. The two spellings of one name are different files on disk, and
    // the test depends on that difference.
    const std::string autumn = Sjis("二学期案"), spring = Sjis("一学期案");
    ASSERT_EQ(RunOk(TFM_SAVE, autumn), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(folder / "二学期案.KLM")) << "the name as ls shows it";
    EXPECT_FALSE(fs::exists(folder / (autumn + ".KLM")));
    EXPECT_EQ(PeriodTimetableName(0), autumn) << "the period list holds the name in Shift-JIS";

    // A timetable copied from an older folder, its name in Shift-JIS bytes.
    fs::rename(folder / "二学期案.KLM", folder / (spring + ".KLM"));
    {
        CTimetableFileDlg dialog;
        dialog.mode = TFM_OPEN;
        dialog.InitDialog();
        ASSERT_EQ(dialog.List()->rowCount(), 1);
        // RowName gives the Shift-JIS bytes that the rest of the program works with, while the
        // cell shows the same name decoded for display.
        EXPECT_EQ(dialog.RowName(0), spring);
        EXPECT_EQ(dialog.List()->item(0, 0)->text(), QStringLiteral("一学期案"));
    }
    ClearTimetableWeek(0);
    ASSERT_EQ(RunOk(TFM_OPEN, spring), QDialog::Accepted);
    EXPECT_EQ(ClassCells(), placed);
    EXPECT_TRUE(fs::exists(folder / (spring + ".KLM"))) << "opening renames nothing";

    // Taken before the save, to show that moving the timetable to the readable name keeps its
    // content byte for byte.
    const std::string bytes = ReadBytes(folder / (spring + ".KLM"));
    // The grid still equals the file, so this save changes the name alone: the Shift-JIS spelling
    // gives way to the UTF-8 one, and no .BAK appears because no content was replaced.
    ASSERT_EQ(RunOk(TFM_SAVE, spring), QDialog::Accepted);
    EXPECT_EQ(ReadBytes(folder / "一学期案.KLM"), bytes);
    EXPECT_FALSE(fs::exists(folder / "一学期案.BAK")) << "saved unchanged: nothing written";
    EXPECT_FALSE(fs::exists(folder / (spring + ".KLM"))) << "no copy left under the old name";
}

// A timetable copied in under a name a file share could not hold is listed, opened and deleted as
// any; only a save under such a name is refused, and writes nothing.
TEST_F(TimetableFileDialogTest, AnExistingFileNamedWithAStarIsListedAndOpenedButNotSavedOver) {
    const std::vector<int> placed = ClassCells();
    ASSERT_EQ(RunOk(TFM_SAVE, "plain"), QDialog::Accepted);
    // Renamed directly on disk, because the dialog refuses to create such a name itself.
    fs::rename(folder / "plain.KLM", folder / "a*b.KLM");
    {
        CTimetableFileDlg dialog;
        dialog.mode = TFM_OPEN;
        dialog.InitDialog();
        ASSERT_EQ(dialog.List()->rowCount(), 1);
        EXPECT_EQ(dialog.RowName(0), "a*b");
    }
    ClearTimetableWeek(0);
    ASSERT_EQ(RunOk(TFM_OPEN, "a*b"), QDialog::Accepted);
    EXPECT_EQ(ClassCells(), placed);

    const auto before = FolderEntries(folder);
    // Counting the boxes before the call separates the refusal from the questions already answered
    // in this test.
    const std::size_t shown = boxes.boxes().size();
    EXPECT_NE(RunOk(TFM_SAVE, "a*b", {IDOK}), QDialog::Accepted);
    ASSERT_EQ(boxes.boxes().size(), shown + 1);
    EXPECT_EQ(boxes.boxes().back().text, "ファイル名に次の文字は使えません。\n\\ / : * ? \" < > |");
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");

    ASSERT_EQ(RunOk(TFM_DELETE, "a*b"), QDialog::Accepted);
    EXPECT_FALSE(fs::exists(folder / "a*b.KLM"));
}

TEST_F(TimetableFileDialogTest, DeletingAnotherTimetableKeepsThePeriodsOwn) {
    ASSERT_EQ(RunOk(TFM_SAVE, "a"), QDialog::Accepted);
    ASSERT_EQ(RunOk(TFM_SAVE, "b"), QDialog::Accepted);
    ASSERT_EQ(PeriodTimetableName(0), "b");
    // Typed in the other case and with the extension, yet it finds the timetable saved as "a". The
    // name is matched without regard to either.
    EXPECT_EQ(RunOk(TFM_DELETE, "A.KLM"), QDialog::Accepted);
    EXPECT_EQ(PeriodTimetableName(0), "b");
    EXPECT_FALSE(FileExists(ResolveExistingPath(folder, "a.KLM")));
    // The period's own timetable goes this time, and as no other is left to take its place the
    // name becomes empty.
    EXPECT_EQ(RunOk(TFM_DELETE, "b"), QDialog::Accepted);
    EXPECT_EQ(PeriodTimetableName(0), "") << "no timetable left";
}

// A name that cannot be taken is refused with its message alone: the user is not first asked
// whether to write, read or delete under it.
TEST_F(TimetableFileDialogTest, RefusesBadNamesBeforeAskingToGoOn) {
    static const std::string kLong(300, 'a');
    // With ".KLM" added this makes 254 characters, and it must be refused just like the plainly
    // excessive 300.
    static const std::string kTooLongForTheFolder(250, 'b');
    static const char* const kSeparator = "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    static const char* const kShare = "ファイル名に次の文字は使えません。\n\\ / : * ? \" < > |";
    // Some entries break more than one rule and so pin the order of the checks. "../X" and ".."
    // get the separator message, not the one about extensions, and "sub/name.klm" gets it although
    // the slash is also in the list of forbidden characters. The lower-case "temp9999" entries
    // show that the reserved name is recognised in either case.
    const struct {
        int mode;
        std::string name;
        const char* message;
    } cases[] = {
        {TFM_SAVE, "", "ファイル名を入れて下さい。"},
        {TFM_SAVE, " lead", "ファイル名の先頭に空白は使えません。"},
        {TFM_SAVE, "week.txt", "拡張子は、\".klm\"をつけて下さい。"},
        // A name that leaves its folder has no extension to speak of.
        {TFM_SAVE, "../X", kSeparator},
        {TFM_SAVE, "..", kSeparator},
        {TFM_SAVE, "a*b", kShare},
        {TFM_SAVE, "a?b.klm", kShare},
        {TFM_SAVE, "../../escape", kSeparator},
        {TFM_SAVE, "../escape.klm", kSeparator},
        {TFM_SAVE, "sub/name.klm", kSeparator},
        {TFM_SAVE, kLong, "ファイル名が長すぎます。"},
        {TFM_SAVE, kTooLongForTheFolder, "ファイル名が長すぎます。"},
        {TFM_OPEN, "../escape.klm", kSeparator},
        {TFM_OPEN, "week.txt", "拡張子は、\".klm\"をつけて下さい。"},
        {TFM_DELETE, "../escape.klm", kSeparator},
        {TFM_DELETE, "temp9999.klm", "このファイルはシステムで使用するため削除できません。"},
        {TFM_PLD_SAVE, "set.txt", "拡張子は、\".pld\" をつけて下さい。"},
        {TFM_PLD_SAVE, "sub/set.pld", kSeparator},
        {TFM_PLD_SAVE, "set<1>.pld", kShare},
        {TFM_EXAM_SAVE, "exam|1.skn", kShare},
        {TFM_EXAM_SAVE, "\"exam\"", kShare},
        {TFM_PLD_DELETE, "temp9999.pld", "このファイルはシステムで使用するため削除できません。"},
        {TFM_EXAM_SAVE, "exam.sk", "拡張子は、\".skn\" をつけて下さい。"},
        {TFM_EXAM_OPEN, "../exam.skn", kSeparator},
    };
    g_settings.g_timetableFolder = folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = boxes.boxes().size();
        EXPECT_NE(RunOk(c.mode, c.name, {IDOK}), QDialog::Accepted);
        // A question asked before the refusal would make this two boxes, so the count checks the
        // order as well as the message.
        ASSERT_EQ(boxes.boxes().size(), before + 1) << "one box, no question first";
        EXPECT_EQ(boxes.boxes().back().text, c.message);
    }
    // The folder is dir/demo, so "../escape.klm" and "../X" would have come out here, and
    // "sub/name.klm" in a new folder below it.
    EXPECT_FALSE(fs::exists(dir / "escape.KLM"));
    EXPECT_FALSE(fs::exists(dir / "X"));
    EXPECT_FALSE(fs::exists(folder / "sub"));
}

TEST_F(TimetableFileDialogTest, AFailedSaveLeavesThePeriodWithItsTimetable) {
    ASSERT_EQ(RunOk(TFM_SAVE, "kept"), QDialog::Accepted);
    // With updating off the write fails after the user has said Yes, so two answers are needed:
    // one for the question and one for the failure message.
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_NE(RunOk(TFM_SAVE, "lost", {IDYES, IDOK}), QDialog::Accepted);
    EXPECT_TRUE(boxes.Saw("ファイルが書き込めません。"));
    EXPECT_EQ(PeriodTimetableName(0), "kept") << "the period never names a file that was not written";
}

// A save under a Japanese name on a file system that takes no name outside ASCII (a FAT stick or a
// share whose character set holds no Japanese) says so, not that the file cannot be written; nothing
// is written and the period keeps its timetable. A name in ASCII is saved there.
TEST_F(TimetableFileDialogTest, ASaveUnderANameTheFileSystemCannotHoldSaysSo) {
    ASSERT_EQ(RunOk(TFM_SAVE, "kept"), QDialog::Accepted);
    TestFileFaults().onlyAsciiNames = true;
    // Taken with "kept" already saved, so the later comparison covers that timetable and the
    // period list along with any stray new file.
    const FolderState before = ReadFolderState(folder);
    const std::size_t boxesBefore = boxes.boxes().size();
    EXPECT_NE(RunOk(TFM_SAVE, Sjis("二学期案"), {IDYES, IDOK}), QDialog::Accepted);
    ASSERT_EQ(boxes.boxes().size(), boxesBefore + 2) << "more than the question and one box";
    EXPECT_EQ(boxes.boxes().back().text, NameRefusedByFileSystemText("二学期案"));
    EXPECT_NE(boxes.boxes().back().text.find("「二学期案」"), std::string::npos);
    EXPECT_FALSE(boxes.Saw("ファイルが書き込めません。"));
    EXPECT_TRUE(ReadFolderState(folder) == before);
    EXPECT_EQ(PeriodTimetableName(0), "kept");
    // The restriction is still on here, which shows that it is the name that was refused and not
    // writing as such.
    EXPECT_EQ(RunOk(TFM_SAVE, "NIGAKKI"), QDialog::Accepted);
    EXPECT_EQ(PeriodTimetableName(0), "NIGAKKI");
    // The setting reaches the file code from outside the dialog, so it outlives this test unless
    // it is put back.
    TestFileFaults().Reset();
}

// A save is one hold of the data folder's lock from the pair to the period list that names it; where
// another program holds the folder, one box names it and nothing is written.
TEST_F(TimetableFileDialogTest, ASaveHoldsTheLockOnceUntilTheListIsWrittenAndARefusalIsOneBox) {
    // Static, so that the hook below can count without capturing anything; it is zeroed separately
    // because the initial value is set just once per process.
    static int locksMade;
    locksMade = 0;
    // The "writing" point is counted as one taking of the lock. Letting the lock go after the pair
    // and taking it again for the period list would give 2.
    TestFolderLockHooks().holdPoint = [](const char* point) {
        if (std::strcmp(point, "writing") == 0) ++locksMade;
    };
    ASSERT_EQ(RunOk(TFM_SAVE, Sjis("本番")), QDialog::Accepted);
    EXPECT_EQ(locksMade, 1) << "the lock was let go between the pair and the period list";
    EXPECT_NE(ReadBytes(folder / "klmkik00.dat").find(Sjis("01,0401,0331,本番")), std::string::npos);
    // Back to the defaults, so the second half runs without the counter.
    TestFolderLockHooks() = FolderLockTestHooks{};

    // Stands in for a lock held by a program on another computer. The message must repeat the host
    // and the pid written here, so these values and the expected text change together.
    WriteBytes(folder / kFolderLockFileName, "KELMOR FOLDER LOCK\r\nhost,shokuin-pc2\r\npid,4242\r\nstarted,7\r\n");
    // Read after the lock file is written, so the comparison also requires the refused save to
    // leave that file as it was.
    const FolderState before = ReadFolderState(folder);
    const std::size_t boxesBefore = boxes.boxes().size();
    EXPECT_NE(RunOk(TFM_SAVE, "lost", {IDYES, IDOK}), QDialog::Accepted);
    ASSERT_EQ(boxes.boxes().size(), boxesBefore + 2) << "more than the question and one box";
    EXPECT_NE(boxes.boxes().back().text.find("コンピューター shokuin-pc2、プロセス 4242"), std::string::npos);
    EXPECT_FALSE(boxes.Saw("ファイルが書き込めません。"));
    EXPECT_TRUE(ReadFolderState(folder) == before);
}

TEST_F(TimetableFileDialogTest, PlanScreensRefuseTheTimetableModes) {
    // The screen counts as open while this flag is set. The save is then refused with a single
    // message, before any question about writing.
    ScreenOpenFlag(803) = 1;
    EXPECT_NE(RunOk(TFM_SAVE, "x", {IDOK}), QDialog::Accepted);
    EXPECT_EQ(boxes.boxes().back().text, "予実の実績入力画面を閉じてください。");
    EXPECT_EQ(boxes.boxes().back().caption, "時間割ファイル");
    EXPECT_FALSE(FileExists(ResolveExistingPath(folder, "x.KLM")));
}

TEST_F(TimetableFileDialogTest, ClickingTheMarkedRowInPeriodModeLeavesThePeriodWithout) {
    ASSERT_EQ(RunOk(TFM_SAVE, "a"), QDialog::Accepted);
    ASSERT_EQ(RunOk(TFM_SAVE, "b"), QDialog::Accepted);
    CTimetableFileDlg dialog;
    dialog.mode = TFM_ASSIGN_PERIOD;
    dialog.InitDialog();
    ASSERT_EQ(dialog.MarkedRow(), 1);
    // In this mode a click on the row that already has the mark takes it away, and OK then stores
    // an empty name: the file's line ends right after the last comma.
    dialog.ClickRow(1);
    EXPECT_EQ(dialog.MarkedRow(), -1);
    EXPECT_EQ(dialog.List()->item(1, 4)->text(), QStringLiteral("       "));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(PeriodTimetableName(0), "");
    EXPECT_EQ(ReadBytes(folder / "klmkik00.dat"), "01,0401,0331,\r\n");

    CTimetableFileDlg again;
    again.mode = TFM_ASSIGN_PERIOD;
    again.InitDialog();
    // A real click on an unselected row first selects it and then reports the click. The selection
    // puts the mark on "a", and the click that belongs to it must not take the mark away again as
    // the one above did.
    again.List()->selectRow(0);
    again.ClickRow(0);
    again.OnOK();
    EXPECT_EQ(PeriodTimetableName(0), "a");
}

TEST_F(TimetableFileDialogTest, CancelStillWritesThePeriodListAndAComparisonPutsTheNameBack) {
    ASSERT_EQ(RunOk(TFM_SAVE, "a"), QDialog::Accepted);
    // Removed so that finding it afterwards proves the cancelled dialog wrote it.
    fs::remove(folder / "klmkik00.dat");
    {
        CTimetableFileDlg dialog;
        dialog.mode = TFM_OPEN;
        dialog.InitDialog();
        dialog.reject();
    }
    EXPECT_EQ(ReadBytes(folder / "klmkik00.dat"), "01,0401,0331,a\r\n");

    ASSERT_EQ(RunOk(TFM_SAVE, "b"), QDialog::Accepted);
    fs::remove(folder / "klmkik00.dat");
    // The comparison name is a ten-byte field padded with blanks, here "a" and nine spaces. No
    // terminator is copied, which is why it is read back below with an explicit length of 10.
    std::memcpy(g_periods.g_compareFileName.data(), "a         ", 10);
    CTimetableFileDlg compare;
    compare.mode = TFM_ASSIGN_WHOLE_YEAR;
    compare.compareFlag = 1;
    compare.InitDialog();
    // The period's timetable is "b" at this point, so a mark on "a" shows that compareFlag makes
    // the dialog take its mark from the comparison name.
    EXPECT_EQ(compare.RowName(compare.MarkedRow()), "a") << "the comparison timetable is marked";
    compare.List()->selectRow(1);
    compare.ClickRow(1);
    compare.NameEdit()->SetSjisText("b");
    compare.OnOK();
    EXPECT_EQ(compare.result(), QDialog::Accepted);
    EXPECT_EQ(std::string(g_periods.g_compareFileName.data(), 10), "b         ");
    EXPECT_EQ(PeriodTimetableName(0), "b") << "the period keeps its own timetable";
    EXPECT_FALSE(fs::exists(folder / "klmkik00.dat")) << "a comparison pick writes nothing";
}

// The exam timetable's save and ＰＬＤファイル保存 over a name that another program wrote after this
// one saved it: the question says so, and at Yes the save stops before its first write and names
// the file once the folder is free, the other's work kept.
TEST_F(TimetableFileDialogTest, ExamAndLayoutSavesOverANameAnotherProgramWroteSinceSaySoAndWriteNothing) {
    EmptyExamTimetable();
    ASSERT_EQ(AppendExamSlot("mid"), 0);
    // A layout save copies the working pair TEMP9999.PLD and TEMP9999.PL2, so both must exist
    // before the first save can succeed.
    WriteBytes(folder / "TEMP9999.PLD", "main\r\nJIKAN\r\n");
    WriteBytes(folder / "TEMP9999.PL2", "work2\r\n");
    struct Case {
        int mode;
        const char* name;
        const char* file;
        std::string caption;
    };
    // The layout case alters SET.PL2, the second file of its pair, so a check that looked at the
    // .PLD alone would miss the change.
    const Case cases[] = {{TFM_EXAM_SAVE, "EXAM", "EXAM.SKN", TimetableFileModeCaption(TFM_EXAM_SAVE)},
                          {TFM_PLD_SAVE, "SET", "SET.PL2", "ＰＬＤファイル保存"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_printTool.g_printToolUnsaved[2] = 1;
        ASSERT_EQ(RunOk(c.mode, c.name), QDialog::Accepted);
        const fs::path file = ResolveExistingPath(folder, c.file);
        ASSERT_TRUE(FileExists(file));
        // The result 0 means the other program ended well, which here includes having held the
        // folder lock. The lock is released when the lambda's scope ends, so the save that follows
        // is not stopped by it.
        ASSERT_EQ(RunAsAnotherProgram([&] {
                      const FolderLock lock(folder);
                      WriteBytes(file, ReadBytes(file) + "another\r\n");
                      return lock.Held();
                  }),
                  0);
        // Taken after the other program's write, so "no differences" means its added line is still
        // there.
        const auto left = FolderEntries(folder);
        const std::size_t before = boxes.boxes().size();
        EXPECT_NE(RunOk(c.mode, c.name, {IDYES, IDOK}), QDialog::Accepted);
        ASSERT_EQ(boxes.boxes().size(), before + 2);
        EXPECT_NE(boxes.boxes()[before].text.find("はすでに存在します。上書きします。\n"
                                                 "読み込んだ後に、別のプログラムが書き込んでいます。\n"),
                  std::string::npos)
            << boxes.boxes()[before].text;
        EXPECT_EQ(boxes.boxes()[before + 1].text, ChangedFilesMessage({file}));
        EXPECT_EQ(boxes.boxes()[before + 1].caption, c.caption);
        EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "");
        // A box shown while the lock is held would keep other programs out of the folder until the
        // user answered, so each one recorded that way is a failure.
        for (const auto& box : boxes.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
    }
}

TEST_F(TimetableFileDialogTest, LayoutSetsAreSavedFromTheWorkingSetAndChosen) {
    // Without a working set there is nothing to save: said, nothing written, the dialog left open.
    const FolderState empty = ReadFolderState(folder);
    EXPECT_EQ(RunOk(TFM_PLD_SAVE, "set1", {IDYES, IDOK}), QDialog::Rejected);
    EXPECT_TRUE(boxes.Saw(kNoLayoutToSaveText));
    EXPECT_EQ(ReadFolderState(folder), empty);
    // The second line names the timetable the set is based on: "week x" here shows up as "week
    // x.KLM" in column 4 of the list below.
    WriteBytes(folder / "TEMP9999.PLD", "main\r\nweek x\r\n");
    WriteBytes(folder / "TEMP9999.PL2", "work2\r\n");
    g_printTool.g_printToolUnsaved[2] = 1;
    EXPECT_EQ(RunOk(TFM_PLD_SAVE, "set1"), QDialog::Accepted);
    EXPECT_EQ(ReadBytes(ResolveExistingPath(folder, "set1.PLD")), "main\r\nweek x\r\n");
    EXPECT_EQ(ReadBytes(ResolveExistingPath(folder, "set1.PL2")), "work2\r\n");
    EXPECT_EQ(g_printTool.g_printToolUnsaved[2], 0);
    EXPECT_EQ(g_layoutSets.g_pldSetName, "set1");

    CTimetableFileDlg list;
    list.mode = TFM_PLD_OPEN;
    list.InitDialog();
    ASSERT_EQ(list.List()->rowCount(), 1) << "the working set is no set of the user's";
    EXPECT_EQ(list.RowName(0), "set1");
    EXPECT_EQ(list.List()->horizontalHeaderItem(4)->text(), QStringLiteral("基準時間割"));
    EXPECT_EQ(list.List()->item(0, 4)->text(), QStringLiteral("week x.KLM"));

    // Marks layout changes as unsaved, so the open has to ask first; at Yes they are given up and
    // the flag goes back to 0.
    g_printTool.g_printToolUnsaved[5] = 1;
    EXPECT_EQ(RunOk(TFM_PLD_OPEN, "set1.pld", {IDYES}), QDialog::Accepted);
    EXPECT_EQ(g_printTool.g_printToolUnsaved[5], 0);
    EXPECT_EQ(RunOk(TFM_PLD_DELETE, "set1"), QDialog::Accepted);
    EXPECT_FALSE(FileExists(ResolveExistingPath(folder, "set1.PLD")));
    EXPECT_FALSE(FileExists(ResolveExistingPath(folder, "set1.PL2")));
}

}  // namespace

// 時間割保存 over a pair that another program wrote after this one saved it: the question says so,
// and at Yes the save stops before its first write and names the file, the other's work kept.
TEST_F(TimetableFileDialogTest, SaveOverAPairAnotherProgramWroteSinceSaysSoAndWritesNothing) {
    ASSERT_EQ(RunOk(TFM_SAVE, "JIKAN"), QDialog::Accepted);
    const fs::path klm = ResolveExistingPath(folder, "JIKAN.KLM");
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  const FolderLock lock(folder);
                  // Repeats everything after the first line, so a file of lines H, A, B becomes H,
                  // A, B, A, B. The content changes while the heading line still occurs once.
                  WriteBytes(klm, ReadBytes(klm) + ReadBytes(klm).substr(ReadBytes(klm).find('\n') + 1));
                  return lock.Held();
              }),
              0);
    const auto left = FolderEntries(folder);
    const std::size_t before = boxes.boxes().size();
    EXPECT_NE(RunOk(TFM_SAVE, "JIKAN", {IDYES, IDOK}), QDialog::Accepted);
    ASSERT_EQ(boxes.boxes().size(), before + 2);
    EXPECT_EQ(boxes.boxes()[before].text, "「JIKAN」はすでに存在します。上書きします。\n"
                                          "読み込んだ後に、別のプログラムが書き込んでいます。\n"
                                          "データの書込をしてもよろしいですか。");
    // Only the .KLM was altered, and it is the one file the message may name.
    EXPECT_EQ(boxes.boxes()[before + 1].text, ChangedFilesMessage({klm}));
    EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "");
    // A name this program never read asks the plain question, and is written.
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  // The file appears without this program having read or saved it, so there is no
                  // earlier content to compare with, and the question lacks the line about another
                  // program.
                  WriteBytes(folder / "OTHER.KLM", ReadBytes(klm));
                  return true;
              }),
              0);
    // The single Yes is enough: with nothing known to have changed, the save goes through after
    // the ordinary overwrite question.
    EXPECT_EQ(RunOk(TFM_SAVE, "OTHER"), QDialog::Accepted);
    EXPECT_EQ(boxes.boxes().back().text, "「OTHER」はすでに存在します。上書きします。\nデータの書込をしてもよろしいですか。");
}
