// The way on after a save that another program's change stopped, through the real main frame with
// the other program a real second process: the user's word to save over that change is carried out
// by the save that asked and by no later one, and a table edit kept unsaved is not dropped by a
// period change that reads the tables again without the user's word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QTableWidget>

#include "app/timetable_app.h"
#include "app/timetable_file_dialog.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/host/message_text.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "screens/periods/period_dialogs.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

const std::string kChangedFiles = "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\n";

// Another program, knowing the folder only from its own reads, gives the first teacher two more
// periods a week and, where asked, the first room one more lesson at a time; it saves what it changed.
bool ChangedElsewhere(bool rooms) {
    return RunAsAnotherProgram([rooms] {
               ForgetReadFiles();
               g_store.g_teachers[0].periodsPerWeek += 2;
               if (rooms) g_store.g_rooms[0].simultaneousLessons += 1;
               return SaveDataFile(4) == 0 && (!rooms || SaveDataFile(6) == 0);
           }) == 0;
}

// The first teacher as the boxes name it.
std::string FirstTeacherName() {
    std::array<char, kCodeNameBytes + 1> name{};
    if (LookupCodeName(g_store.g_teachers[0].code, name) < 0) return {};
    std::string bytes(name.data(), CODE_LEN);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return MessageText(bytes);
}

// The other program changed the teachers and the rooms; the window edited a teacher and closes the
// teachers' screen. Its box names both files; at No, the question names the record its save undoes;
// at Yes the close writes the teachers (the other's file its .BAK), and only them. The rooms, which
// the close does not write, stay changed: the next 基礎データ保存 (which would write them) names
// them again and writes nothing at No. Before, the answer wrote nothing at the close and took both
// files as this window's own, so that the later save wrote the stale rooms over the other's.
TEST(AfterARefusal, TheWordToSaveOverIsCarriedOutByTheCloseThatAskedAndByNoLaterSave) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    const fs::path folder = started.folder();
    const int hours = g_store.g_teachers[0].periodsPerWeek;
    ASSERT_TRUE(ChangedElsewhere(true));
    const std::string theirTeachers = ReadBytes(folder / "KLMTEAB0.DAT");
    const std::string theirRooms = ReadBytes(folder / "KLMROMB0.DAT");
    started.frame().DispatchCommand(CMD_TEACHERS);
    CChildFrame* screen = started.frame().ActiveChild();
    ASSERT_NE(screen, nullptr);
    g_store.g_teachers[0].periodsPerWeek = hours + 1;
    g_store.g_teachersDirty = 1;
    messages.Answer(IDNO);   // データフォルダーを読み直しますか。
    messages.Answer(IDYES);  // 別のプログラムの変更の上に保存しますか。
    screen->close();
    Pump();
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_NE(messages.boxes()[0].text.find("\nKLMROMB0.DAT\nKLMTEAB0.DAT\n"), std::string::npos) << messages.boxes()[0].text;
    const std::string& question = messages.boxes()[1].text;
    EXPECT_NE(question.find("KLMTEAB0.DAT\n　先生 " + FirstTeacherName() + "：持ち " + std::to_string(hours + 2) + " → " +
                            std::to_string(hours + 1) + "\n"),
              std::string::npos)
        << question;
    EXPECT_EQ(question.find("KLMROMB0"), std::string::npos) << "the close does not write the rooms: " << question;
    EXPECT_NE(question.find("KLMTEAB0.BAK に残りますが、\nそのファイルを次に保存するときに\n置き換えられます。"), std::string::npos)
        << question;
    EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.BAK"), theirTeachers) << "the close did not save over the other's teachers";
    EXPECT_NE(ReadBytes(folder / "KLMTEAB0.DAT"), theirTeachers);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_EQ(ReadBytes(folder / "KLMROMB0.DAT"), theirRooms);

    const auto before = FolderEntries(folder);
    messages.Answer(IDYES);  // データを保存してもよろしいですか。
    messages.Answer(IDNO);   // データフォルダーを読み直しますか。
    messages.Answer(IDNO);   // 別のプログラムの変更の上に保存しますか。
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    ASSERT_EQ(messages.boxes().size(), 5u);
    EXPECT_EQ(messages.boxes()[3].text.rfind(kChangedFiles + "KLMROMB0.DAT\n保存を中止しました。", 0), 0u)
        << messages.boxes()[3].text;
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "") << "a later save used the word given for the close";
    for (const auto& box : messages.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
}

// 期間 > 変更 of another period's week shape reads the tables again (it switches into the period and
// back), and so does 実行 into another period. With a teacher's edit kept unsaved after its save was
// refused, each asks first: at No nothing changes, the edit stays and the folder is as it was; at
// Yes the tables are read as the folder holds them. 新規 of a period, which reads no table again,
// asks nothing and keeps the edit. Before, the change dropped the edit without a word.
TEST(AfterARefusal, APeriodChangeThatReadsTheTablesAgainAsksBeforeItDropsAnEditKeptUnsaved) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp started;
    const fs::path folder = started.folder();
    const int hours = g_store.g_teachers[0].periodsPerWeek;
    ASSERT_TRUE(ChangedElsewhere(false));
    g_store.g_teachers[0].periodsPerWeek = hours + 1;
    g_store.g_teachersDirty = 1;
    messages.Answer(IDYES);  // データを保存してもよろしいですか。
    messages.Answer(IDNO);   // データフォルダーを読み直しますか。
    messages.Answer(IDNO);   // 別のプログラムの変更の上に保存しますか。
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    ASSERT_EQ(messages.boxes().size(), 3u);
    ASSERT_EQ(g_store.g_teachersDirty, 1);

    // 新規 04/01-04/30 in the weekly mode.
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
            d.TakePickedDate(false, 4, 1);
            d.TakePickedDate(true, 4, 30);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
        });
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    started.frame().DispatchCommand(CMD_PERIODS);
    Pump();
    ASSERT_EQ(g_periods.g_periodList.size(), 2u);
    EXPECT_EQ(messages.boxes().size(), 3u) << messages.boxes().back().text;
    EXPECT_EQ(g_store.g_teachers[0].periodsPerWeek, hours + 1);

    // 変更 of that period to one day more a week, answered each way.
    const auto changeToOneDayMore = [&] {
        dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs](CPeriodListDlg& list) {
            dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
                CheckDlgButton(&d, CWeekShapeBox::kRadioIds[0], true);
                d.WeekShape().StepDays(0);
                ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
            });
            list.Select(1);
            ClickDlgButton(&list, CPeriodListDlg::kChangeId);
            ClickDlgButton(&list, CPeriodListDlg::kCancelId);
        });
        started.frame().DispatchCommand(CMD_PERIODS);
        Pump();
    };
    const PeriodRec node = g_periods.g_periodList[1];
    const auto before = FolderEntries(folder);
    messages.Answer(IDNO);
    changeToOneDayMore();
    ASSERT_EQ(messages.boxes().size(), 4u);
    EXPECT_NE(messages.boxes()[3].text.find("保存していない\n基礎データの変更があります。"), std::string::npos)
        << messages.boxes()[3].text;
    EXPECT_EQ(messages.boxes()[3].flags & (MB_YESNO | MB_DEFBUTTON2), unsigned(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(g_store.g_teachers[0].periodsPerWeek, hours + 1) << "the kept edit was dropped";
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    EXPECT_EQ(std::memcmp(&g_periods.g_periodList[1], &node, sizeof node), 0) << "the period changed";
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");

    // 実行 on that period would read its tables: asked the same, and at No the whole year stays.
    messages.Answer(IDNO);
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [](CPeriodListDlg& list) {
        list.Select(1);
        ClickDlgButton(&list, CPeriodListDlg::kSwitchId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    started.frame().DispatchCommand(CMD_PERIODS);
    Pump();
    ASSERT_EQ(messages.boxes().size(), 5u);
    EXPECT_EQ(messages.boxes()[4].text, messages.boxes()[3].text);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(g_store.g_teachers[0].periodsPerWeek, hours + 1) << "the kept edit was dropped";
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");

    messages.Answer(IDYES);
    messages.AllowUnexpected(IDOK);  // what the new week shape says of the period
    changeToOneDayMore();
    EXPECT_NE(std::memcmp(&g_periods.g_periodList[1], &node, sizeof node), 0) << "the period did not change";
    EXPECT_EQ(g_store.g_teachers[0].periodsPerWeek, hours + 2) << "the tables were not read as the folder holds them";
    EXPECT_EQ(g_store.g_teachersDirty, 0);
}

// 本番 is the timetable in hand; another program changes the teachers. In 時間割保存, while the
// dialog is open, the other program also saves a timetable of its own (他の案). The save over 本番
// is refused naming the teachers' file; the dialog's list then shows the folder as it stands. At No
// the box offers a copy under a new name; at Yes the name is emptied and the save under 写し writes
// its pair and no table. The word is for that save alone: the next save under a new name is refused.
TEST(AfterARefusal, ATimetableWhoseTablesAnotherProgramChangedIsSavedAsACopyUnderANewNameOnTheUsersWord) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp started(SaveHonban);
    const fs::path folder = started.folder();
    ASSERT_TRUE(ChangedElsewhere(false));
    const std::string theirTeachers = ReadBytes(folder / "KLMTEAB0.DAT");
    const fs::path honban = ResolveExistingPath(folder, "本番.KLM");
    ASSERT_TRUE(fs::exists(honban));
    const std::string honbanBytes = ReadBytes(honban);
    const auto rowNamed = [](const CTimetableFileDlg& d, const std::string& name) {
        for (int row = 0; row < d.List()->rowCount(); ++row)
            if (d.List()->item(row, 0) && d.List()->item(row, 0)->text().toStdString() == name) return true;
        return false;
    };
    std::map<std::string, std::string> before;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& d) {
        ASSERT_EQ(RunAsAnotherProgram([&] {
                      WriteBytes(folder / "他の案.KLM", honbanBytes);
                      return true;
                  }),
                  0);
        EXPECT_FALSE(rowNamed(d, "他の案"));
        before = FolderEntries(folder);
        d.NameEdit()->SetSjisText(Sjis("本番"));
        messages.Answer(IDYES);  // 「本番」はすでに存在します。上書きします。
        messages.Answer(IDNO);   // データフォルダーを読み直しますか。
        messages.Answer(IDYES);  // 新しい名前の写しとして保存しますか。
        d.OnOK();
        EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
        EXPECT_TRUE(rowNamed(d, "他の案")) << "the list shows the folder as it was when the dialog opened";
        EXPECT_EQ(d.NameEdit()->SjisText(), "") << "the copy is not offered the name refused";
        d.NameEdit()->SetSjisText(Sjis("写し"));
        messages.Answer(IDYES);  // データの書込をしてもよろしいですか。
        d.OnOK();
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
    ASSERT_EQ(messages.boxes().size(), 4u);
    EXPECT_EQ(messages.boxes()[1].caption, "時間割保存");
    EXPECT_EQ(messages.boxes()[1].text.rfind(kChangedFiles + "KLMTEAB0.DAT\n", 0), 0u) << messages.boxes()[1].text;
    EXPECT_EQ(messages.boxes()[2].text, kSaveAsCopyText);
    const fs::path copy = ResolveExistingPath(folder, "写し.KLM");
    ASSERT_TRUE(fs::exists(copy)) << "the copy was not written";
    EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.DAT"), theirTeachers);
    EXPECT_EQ(ReadBytes(honban), honbanBytes);
    for (const auto& [name, digest] : before) {
        if (name.rfind("klmkik00", 0) != 0) {
            EXPECT_EQ(FolderEntries(folder)[name], digest) << name;
        }
    }

    // The word was spent by that save: another new name is refused as before, and nothing written.
    const auto afterCopy = FolderEntries(folder);
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& d) {
        d.NameEdit()->SetSjisText(Sjis("写し二"));
        messages.Answer(IDYES);  // データの書込をしてもよろしいですか。
        messages.Answer(IDNO);   // データフォルダーを読み直しますか。
        messages.Answer(IDNO);   // 新しい名前の写しとして保存しますか。
        d.OnOK();
        d.reject();
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
    ASSERT_EQ(messages.boxes().size(), 7u);
    EXPECT_EQ(messages.boxes()[5].text.rfind(kChangedFiles + "KLMTEAB0.DAT\n", 0), 0u) << messages.boxes()[5].text;
    EXPECT_FALSE(fs::exists(ResolveExistingPath(folder, "写し二.KLM")));
    for (const auto& [name, digest] : afterCopy) {
        if (name.rfind("klmkik00", 0) != 0) {
            EXPECT_EQ(FolderEntries(folder)[name], digest) << name;
        }
    }
}

}  // namespace
