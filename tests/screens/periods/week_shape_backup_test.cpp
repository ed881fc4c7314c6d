// The whole year of the junior-high demo made a two-week school (11サイクル) whose Saturday the
// school forbids, its week shape changed through 期間 in the started program, and the program
// started again on the same folder: the Saturday × slots stay on disk and come back with six days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/written_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/conditions.h"
#include "models/periods/period_dialog_texts.h"
#include "platform/dialog_items.h"
#include "screens/periods/period_dialogs.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The demo's slot attributes with a sixth day for every entity: the school's all ×, the others free.
std::string SixDays(const std::string& fiveDays) {
    const std::vector<std::string> lines = TextLines(fiveDays);
    std::vector<std::string> six{lines[0]};
    bool school = false;
    const auto saturday = [&] { six.push_back(school ? " XXXXXX" : " ......"); };
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n][0] != ' ') {
            if (n > 1) saturday();
            school = lines[n].rfind("B0000", 0) == 0;
        }
        six.push_back(lines[n]);
    }
    saturday();
    return CrLf(six);
}

// The demo's whole year made 11サイクル (mode 1 on line 20, alternate Saturdays on line 27), its
// KLMATRB0.DAT of six days and a KLMATRB2.DAT of five.
void MakeElevenDayCycle(const fs::path& folder) {
    const fs::path settings = ResolveExistingPath(folder, "klmbas00.dat");
    std::vector<std::string> lines = TextLines(ReadBytes(settings));
    lines[19] = "   1" + lines[19].substr(4);
    lines[26] = "   1" + lines[26].substr(4);
    WriteBytes(settings, CrLf(lines));
    const std::string week = ReadBytes(folder / "KLMATRB0.DAT");
    WriteBytes(folder / "KLMATRB0.DAT", SixDays(week));
    WriteBytes(folder / "KLMATRB2.DAT", week);
}

// The whole year's row of 期間's list changed to the week shape choice.
void ChangeWholeYear(StartedApp& app, ScriptedDialogs& dialogs, int choice) {
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs, choice](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodModeDlg>(CPeriodModeDlg::kDialogId, [choice](CPeriodModeDlg& mode) {
            CheckDlgButton(&mode, CWeekShapeBox::kRadioIds[choice], true);
            ClickDlgButton(&mode, CPeriodModeDlg::kExecuteId);
        });
        list.Select(0);
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    app.frame().DispatchCommand(CMD_PERIODS);
}

}  // namespace

// 10サイクル → 11サイクル → the program started again → 10サイクル: the school's Saturday slots are
// still in KLMATRB0.BAK, and 11サイクル gives them back. The rule that kept them lived in the run:
// after the restart 10サイクル wrote the blank-Saturday file over the only copy of them.
TEST(WeekShapeBackup, TheSaturdaySlotsOutliveARestartAndComeBackWithElevenDays) {
    TempDir kept;
    std::string original;
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        StartedApp app(MakeElevenDayCycle);
        ASSERT_EQ(app.started(), 1);
        original = ReadBytes(app.folder() / "KLMATRB0.DAT");
        ASSERT_NE(original.find("B0000     \r\n .....D\r\n ......\r\n .....X\r\n ....SS\r\n ......\r\n XXXXXX\r\n"),
                  std::string::npos);
        ASSERT_EQ(g_settings.g_week1Days, 6);
        ChangeWholeYear(app, dialogs, kChoiceCycle10);
        ASSERT_EQ(g_settings.g_week1Days, 5);
        EXPECT_EQ(ReadBytes(app.folder() / "KLMATRB0.BAK"), original);
        ChangeWholeYear(app, dialogs, kChoiceCycle11);
        ASSERT_EQ(g_settings.g_week1Days, 6);
        messages.Answer(IDYES);  // 終了してよろしいですか。
        ASSERT_TRUE(app.frame().close());
        fs::copy(app.folder(), kept.path() / "school", fs::copy_options::recursive);
    }
    // A new process: nothing of the first run's memory is left.
    ResetAllState();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp again({}, kept.path() / "school");
    ASSERT_EQ(again.started(), 1);
    ASSERT_EQ(g_settings.g_week1Days, 6);
    ChangeWholeYear(again, dialogs, kChoiceCycle10);
    ASSERT_EQ(g_settings.g_week1Days, 5);
    EXPECT_EQ(ReadBytes(again.folder() / "KLMATRB0.BAK"), original) << "the school's Saturday";
    ChangeWholeYear(again, dialogs, kChoiceCycle11);
    EXPECT_EQ(ReadBytes(again.folder() / "KLMATRB0.DAT"), original) << "the Saturday × slots back";
    EXPECT_NE(GetFamilySlotState(GRID_SCHOOL, 1, 6, 1), 0) << "the Saturday × in the grids";
}

namespace {
// The junior-high demo made 11サイクル, its Saturday free, two lessons given 土曜はだめ (L0001, and
// L0003 absolutely) and one 土曜に１コマ (L0002), and so two special subjects (J0001 土曜はだめ, J0002
// 土曜に１コマ).
void ElevenDaysWithSaturdayLessons(const fs::path& folder) {
    MakeElevenDayCycle(folder);
    std::string week = ReadBytes(folder / "KLMATRB0.DAT");
    for (std::size_t at = 0; (at = week.find(" XXXXXX\r\n", at)) != std::string::npos;) week.replace(at, 7, " ......");
    WriteBytes(folder / "KLMATRB0.DAT", week);
    std::vector<std::string> lines = TextLines(ReadBytes(folder / "KLMLESB0.DAT"));
    for (auto [code, preference] : {std::pair{"L0001", " 10"}, std::pair{"L0002", "  9"}, std::pair{"L0003", " 30"}})
        for (std::string& line : lines)
            if (line.rfind(code, 0) == 0) line.replace(71, 3, preference);
    WriteBytes(folder / "KLMLESB0.DAT", CrLf(lines));
    lines = TextLines(ReadBytes(folder / "KLMSPEB0.DAT"));
    for (auto [code, preference] : {std::pair{"J0001", " 10"}, std::pair{"J0002", "  9"}})
        for (std::string& line : lines)
            if (line.rfind(code, 0) == 0) line.replace(53, 3, preference);
    WriteBytes(folder / "KLMSPEB0.DAT", CrLf(lines));
}

// The preference of every special subject head in memory, by its code.
std::vector<std::string> SpecialSubjectPreferences() {
    std::vector<std::string> preferences;
    for (int i = 0; i < g_store.g_specialSubjectCount; ++i) {
        const SpecialSubjectRec& special = g_store.g_specialSubjects[std::size_t(i)];
        if (special.code[0] == 'J' && std::memcmp(special.code, "JCONT", 5) != 0)
            preferences.push_back(FieldText(special.code, 10) + " " + std::to_string(special.preference));
    }
    return preferences;
}

// The preference of every lesson head in memory, by its code.
std::vector<std::string> LessonPreferences() {
    std::vector<std::string> preferences;
    for (int i = 0; i < g_store.g_lessonCount; ++i) {
        const LessonRec& lesson = g_store.g_lessons[std::size_t(i)];
        if (lesson.rowCount > 0) preferences.push_back(FieldText(lesson.code, 10) + " " + std::to_string(lesson.preference));
    }
    return preferences;
}

// Ends the started program as the user does, and keeps a copy of its folder for the next start.
fs::path CloseAndKeep(StartedApp& app, ScriptedMessages& messages, const fs::path& kept) {
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(app.frame().close());
    fs::copy(app.folder(), kept, fs::copy_options::recursive);
    ResetAllState();
    return kept;
}
}  // namespace

// 11サイクル → 10サイクル, saves of the lessons and special subjects, their .BAK files gone, the program
// started again, 11サイクル, started again: every lesson's and special subject's 土曜はだめ and 土曜に１コマ
// is back, on disk, in memory and in what 自動作成 weighs. The change to ten days used to clear them
// for good: the lessons' old values lived only in KLMLESB0.BAK until the next save of the lessons
// wrote over it, the special subjects' nowhere.
TEST(WeekShapeBackup, SaturdayPreferencesOfLessonsComeBackWithElevenDaysAcrossRestarts) {
    TempDir kept;
    std::string original, originalSpecials;
    std::vector<std::string> preferences, specialPreferences;
    fs::path folder;
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        StartedApp app(ElevenDaysWithSaturdayLessons);
        ASSERT_EQ(app.started(), 1);
        original = ReadBytes(app.folder() / "KLMLESB0.DAT");
        originalSpecials = ReadBytes(app.folder() / "KLMSPEB0.DAT");
        preferences = LessonPreferences();
        specialPreferences = SpecialSubjectPreferences();
        ASSERT_NE(std::count(preferences.begin(), preferences.end(), "L0001 10"), 0);
        ASSERT_NE(std::count(specialPreferences.begin(), specialPreferences.end(), "J0002 9"), 0);
        messages.Answer(IDOK);
        messages.Answer(IDOK);
        ChangeWholeYear(app, dialogs, kChoiceCycle10);
        ASSERT_EQ(g_settings.g_week1Days, 5);
        // Each named: a lesson by its subject and teacher, a special subject by its name.
        EXPECT_TRUE(messages.Saw("期間 04/01-03/31：\n土曜日のない週のため、3件の授業の\n「土曜に１コマ」「土曜はだめ」を解除しました。\n"
                                 "　国語 伊藤　真理\n　国語 渡辺　健一\n　社会 小林　大輔\n"
                                 "土曜日のある週にすると元に戻ります。"));
        EXPECT_TRUE(messages.Saw("期間 04/01-03/31：\n土曜日のない週のため、2件の特別科目の\n「土曜に１コマ」「土曜はだめ」を解除しました。\n"
                                 "　保体1年\n　保体2年\n土曜日のある週にすると元に戻ります。"));
        EXPECT_NE(LessonPreferences(), preferences);
        EXPECT_NE(SpecialSubjectPreferences(), specialPreferences);
        // The user's saves of the lessons and special subjects in the ten-day week, twice; then
        // their backups are gone.
        for (int save = 0; save < 2; ++save) {
            g_store.g_lessonsDirty = 1;
            ASSERT_EQ(SaveDataFile(7), 0);
            g_store.g_specialSubjectsDirty = 1;
            ASSERT_EQ(SaveDataFile(8), 0);
        }
        fs::remove(app.folder() / "KLMLESB0.BAK");
        fs::remove(app.folder() / "KLMSPEB0.BAK");
        folder = CloseAndKeep(app, messages, kept.path() / "ten");
    }
    // kelmor-cli resave of the ten-day folder writes the lessons and special subjects again and
    // keeps what waits for Saturday.
    const std::string keptLessons = ReadBytes(folder / "KLMLESB0.SAT");
    const std::string keptSpecials = ReadBytes(folder / "KLMSPEB0.SAT");
    EXPECT_EQ(std::count(keptLessons.begin(), keptLessons.end(), '\n'), 3);
    EXPECT_EQ(std::count(keptSpecials.begin(), keptSpecials.end(), '\n'), 2);
    const ProgramRun resave = RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" resave \"" + folder.string() + "\" 2>&1");
    EXPECT_EQ(resave.status, 0) << resave.output;
    EXPECT_EQ(ReadBytes(folder / "KLMLESB0.SAT"), keptLessons);
    EXPECT_EQ(ReadBytes(folder / "KLMSPEB0.SAT"), keptSpecials);
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        StartedApp again({}, folder);
        ASSERT_EQ(again.started(), 1);
        ASSERT_EQ(g_settings.g_week1Days, 5);
        messages.Answer(IDOK);
        messages.Answer(IDOK);
        ChangeWholeYear(again, dialogs, kChoiceCycle11);
        ASSERT_EQ(g_settings.g_week1Days, 6);
        EXPECT_TRUE(messages.Saw("期間 04/01-03/31：\n週の形が変わったため、3件の授業の\n「土曜に１コマ」「土曜はだめ」を元に戻しました。"));
        EXPECT_TRUE(messages.Saw("期間 04/01-03/31：\n週の形が変わったため、2件の特別科目の\n「土曜に１コマ」「土曜はだめ」を元に戻しました。"));
        EXPECT_EQ(ReadBytes(again.folder() / "KLMLESB0.DAT"), original);
        EXPECT_EQ(ReadBytes(again.folder() / "KLMSPEB0.DAT"), originalSpecials);
        EXPECT_EQ(LessonPreferences(), preferences);
        EXPECT_EQ(SpecialSubjectPreferences(), specialPreferences);
        folder = CloseAndKeep(again, messages, kept.path() / "eleven");
    }
    ScriptedMessages messages;
    StartedApp third({}, folder);
    ASSERT_EQ(third.started(), 1);
    EXPECT_EQ(LessonPreferences(), preferences);
    EXPECT_EQ(SpecialSubjectPreferences(), specialPreferences);
    // 土曜はだめ weighs against L0001's piece on Saturday again, and on no other day.
    int piece = 0;
    for (int i = 1; i <= g_store.g_pieceCount && piece == 0; ++i)
        if (FieldText(g_store.g_pieces[std::size_t(i - 1)].lessonCode, 10) == "L0001") piece = i;
    ASSERT_GT(piece, 0);
    for (int day : {5, 6}) {
        ComputeViolations(piece, day, 2, PLACED_MODE_NEW, 0);
        EXPECT_EQ((g_conditions.g_violationFlags & COND_SUBJECT_ATTRIBUTE) != 0, day == 6) << day;
    }
}
