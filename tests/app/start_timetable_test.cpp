// The timetable opened at the start, through the real main frame on the junior-high demo: after
// 時間割保存 本番 and a restart, the data-setting dialog comes with 本番 picked (the timetable the
// period list names), so that 実行 opens it; a click on another row, or beside the rows, still
// decides what 実行 opens. Looking writes nothing.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>

#include "app/startup_dialog.h"
#include "app/timetable_file_dialog.h"
#include "data/files/timetable_file.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

QTableWidget* ListOf(QDialog& dialog) {
    return qobject_cast<QTableWidget*>(GetDlgItem(&dialog, CDataSettingDlg::kTimetableList));
}

// The names of the rows and the row that carries the mark ("" when none does).
struct ListShown {
    std::vector<std::string> names;
    std::string marked;
};

ListShown ReadList(QDialog& dialog) {
    ListShown shown;
    QTableWidget* list = ListOf(dialog);
    for (int row = 0; list && row < list->rowCount(); ++row) {
        shown.names.push_back(list->item(row, 0)->text().toStdString());
        if (list->item(row, 4)->text() == QStringLiteral("  ●  ")) shown.marked = shown.names.back();
    }
    return shown;
}

// A click of the mouse on the row of the file named, or beside the rows when name is empty.
void ClickRow(QDialog& dialog, const std::string& name) {
    QTableWidget* list = ListOf(dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QPoint at(8, list->viewport()->height() - 4);
    for (int row = 0; row < list->rowCount(); ++row)
        if (!name.empty() && list->item(row, 0)->text().toStdString() == name)
            at = list->visualItemRect(list->item(row, 0)).center();
    ASSERT_EQ(list->indexAt(at).isValid(), !name.empty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// 時間割保存 under the name given, Yes to the question before the write.
void SaveAs(StartedApp& started, ScriptedMessages& messages, const std::string& name) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        dialog.NameEdit()->SetSjisText(Sjis(name));
        messages.Answer(IDYES);
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
}

// What the restart shows: the lessons placed and the list as the dialog first showed it.
struct Restarted {
    int placed = -1;
    ListShown list;
    FolderState shown;  // the folder as the dialog opened
};

// Ends the program and starts it again; the dialog is looked at as it opens, then clicked on the
// row named (none when click is nullptr, beside the rows when it is ""), then 実行.
Restarted Restart(StartedApp& started, const char* click) {
    Restarted seen;
    // A new run knows nothing of the last one's timetable.
    ClearTimetableWeek(0);
    g_timetableFiles.g_openedTimetableName.clear();
    started.Restart([&](QDialog& dialog) {
        seen.shown = ReadFolderState(started.folder());
        seen.list = ReadList(dialog);
        if (click) ClickRow(dialog, click);
        ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton);
    });
    EXPECT_EQ(started.started(), 1);
    seen.placed = PlacedClassCells();
    return seen;
}

// Before, the dialog picked no row: 実行 opened every sheet empty though the period list named 本番.
TEST(StartTimetable, ARestartAfterSavingHonbanOpensHonbanOnExecuteWithoutAClick) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) { SaveTimetableNamedByTheList(folder, "案"); }, DemoFolder(),
                       "案.KLM");
    ASSERT_EQ(started.started(), 1);
    const int draft = PlacedClassCells();
    ASSERT_GT(draft, 1);
    TakeOneLessonOut();
    SaveAs(started, messages, "本番");
    ASSERT_TRUE(fs::exists(started.folder() / "本番.KLM"));
    ASSERT_EQ(Utf8(ReadBytes(started.folder() / "klmkik00.dat")), "01,0401,0331,本番\r\n");

    Restarted seen = Restart(started, nullptr);
    EXPECT_EQ(seen.list.names.size(), 2u);
    EXPECT_EQ(seen.list.marked, "本番.KLM") << "the row of the timetable the period list names is picked";
    EXPECT_EQ(seen.placed, draft - 1) << "本番's lessons are in the sheets";
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, Sjis("本番"));
    // The pick and the open of what the period list names write nothing.
    const FolderState after = ReadFolderState(started.folder());
    for (const auto& [path, bytes] : seen.shown) {
        const auto now = after.find(path);
        EXPECT_TRUE(now != after.end() && now->second == bytes) << path << " changed by the start";
    }
}

// The pick is the user's to change: a click on another row opens that one, a click beside the rows
// opens none, and the period list keeps naming 本番 when nothing was opened.
TEST(StartTimetable, AClickOnAnotherRowOrBesideTheRowsStillDecidesWhatExecuteOpens) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) { SaveTimetableNamedByTheList(folder, "案"); }, DemoFolder(),
                       "案.KLM");
    ASSERT_EQ(started.started(), 1);
    const int draft = PlacedClassCells();
    TakeOneLessonOut();
    SaveAs(started, messages, "本番");

    Restarted other = Restart(started, "案.KLM");
    EXPECT_EQ(other.list.marked, "本番.KLM");
    EXPECT_EQ(other.placed, draft) << "案 is opened";
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, Sjis("案"));

    Restarted none = Restart(started, "");
    EXPECT_EQ(none.list.marked, "案.KLM") << "the period list names 案 since it was opened";
    EXPECT_EQ(none.placed, 0) << "no row picked, no timetable";
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, "");
    EXPECT_EQ(Utf8(ReadBytes(started.folder() / "klmkik00.dat")), "01,0401,0331,案\r\n");
}

}  // namespace
