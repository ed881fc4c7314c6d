/*
 * Drives the hand-over of master-data changes from the whole year to the periods inside it, using
 * real folders on disk. The fixture writes one small school into the whole-year folder and two
 * period folders and keeps the bytes of the period files. Most tests then edit the whole-year
 * tables in memory as a screen would, close a screen through SaveAndPropagateOnScreenClose, and
 * compare the period folders or load a period to inspect its tables. Tables, flags, period list
 * and code lists are globals, so the order of edit, record, save and switch matters. The last
 * tests check recording rules and the table snapshot without folders.
 */
#include "data/master/propagation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/files/subject_name_file.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/lessons.h"
#include "data/master/meetings.h"
#include "data/master/rooms.h"
#include "data/master/subject_names.h"
#include "data/master/teachers.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/save_modified.h"
#include "data/tables.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Files = std::map<std::string, std::string>;

// Keys the bytes by file name, so that ChangedFiles can look a file up in the other state and a
// test can read a single one with at().
Files Contents(const fs::path& folder) {
    Files out;
    for (const auto& [name, bytes] : FolderContents(folder)) out[name] = bytes;
    return out;
}

// The files that differ between two states of a folder, new and removed files included.
std::set<std::string> ChangedFiles(const Files& before, const Files& after) {
    std::set<std::string> out;
    for (const auto& [name, bytes] : after) {
        auto it = before.find(name);
        if (it == before.end() || it->second != bytes) out.insert(name);
    }
    // The loop above cannot see a file that vanished, because its name is absent from after; this
    // one adds it.
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) out.insert(name);
    return out;
}

// Gives a code the same text as name and as abbreviation. The entry is appended, so callers run
// SortCodeDict afterwards. A failed ASSERT leaves this helper only, not the test that called it.
void Name(const char* code, const char* name) {
    char n[10], a[5];
    SetField(n, Sjis(name));
    SetField(a, Sjis(name));
    ASSERT_GT(AppendCodeDictEntry(code, n, a), 0);
}

// Flags the tables by hand because SaveAllModifiedData goes by these flags. SetUp needs complete
// folders, including files for tables that FillSchool leaves empty.
void MarkAllModified() {
    auto& d = g_store;
    for (int* flag : {&d.g_codeDictDirty, &d.g_subjectNamesDirty, &d.g_teachersDirty, &d.g_classesDirty,
                      &d.g_roomsDirty, &d.g_lessonsDirty, &d.g_specialSubjectsDirty, &d.g_piecesDirty,
                      &d.g_gradesDirty, &d.g_dutiesDirty, &d.g_meetingsDirty, &d.g_slotAttributesDirty,
                      &d.g_rulesDirty, &d.g_eventsDirty, &d.g_subjectAreasDirty})
        *flag = 1;
}

// A small school: two teachers, two classes of one grade, two rooms, a meeting, a subject area,
// two subject names and a lesson and piece of each; lesson L0001 is held in room R000000002.
void FillSchool() {
    auto& d = g_store;
    Name("T000000001", "山田");
    Name("T000000002", "佐藤");
    Name("C000000001", "1-1");
    Name("C000000002", "1-2");
    Name("G000000001", "1年");
    Name("R000000001", "理科室");
    Name("R000000002", "音楽室");
    Name("M000000001", "職員会議");
    Name("S000000001", "国語科");
    // The entries for "none" (such as R999999999 for no room) go in before the sort, so one sort
    // covers them and the names above.
    EnsureNoneCodeEntries();
    SortCodeDict();
    TeacherRec t{};
    ASSERT_EQ(NewTeacher("T000000001", t), 0);
    ASSERT_EQ(NewTeacher("T000000002", t), 0);
    CodeRec c{};
    ASSERT_EQ(NewGrade("G000000001", c), 0);
    ASSERT_EQ(NewMeeting("M000000001", c), 0);
    ASSERT_EQ(NewSubjectArea("S000000001", c), 0);
    for (const char* code : {"C000000001", "C000000002"}) {
        ClassRec k{};
        ASSERT_EQ(NewClass(code, k), 0);
        // The grade goes into the stored row, not into k. The class just created is the last one,
        // hence the index g_classCount - 1.
        SetField(d.g_classes[std::size_t(d.g_classCount - 1)].gradeCode, "G000000001");
    }
    for (const char* code : {"R000000001", "R000000002"}) {
        RoomRec r{};
        ASSERT_EQ(NewRoom(code, r), 0);
    }
    char name[20], abbrev[5];
    SetField(name, Sjis("国語"));
    SetField(abbrev, Sjis("国"));
    ASSERT_GT(AddSubjectName("L000000001", name, abbrev, 1, 4), 0);
    SetField(name, Sjis("数学"));
    SetField(abbrev, Sjis("数"));
    ASSERT_GT(AddSubjectName("L000000002", name, abbrev, 1, 3), 0);
    // Called after both names are in: the entry for "no subject name" is expected to stand last in
    // the table, which a later test checks again after an addition.
    ASSERT_EQ(EnsureNoneSubjectName(), 0);
    lesson_fixture::LessonSpec first;
    first.code = "L0001";
    first.subject = "L000000001";
    lesson_fixture::AddLessonRows(first);
    // Each LessonSpec here yields a single row, so L0001 is row 0 and L0002 is row 1. A longer
    // lesson would shift the indexes used below.
    SetField(d.g_lessons[0].teacherCode, "T000000001");
    SetField(d.g_lessons[0].roomCode, "R000000002");
    lesson_fixture::LessonSpec second;
    second.code = "L0002";
    second.subject = "L000000002";
    lesson_fixture::AddLessonRows(second);
    SetField(d.g_lessons[1].teacherCode, "T000000002");
    SetField(d.g_lessons[1].roomCode, "R000000001");
    lesson_fixture::AddPieceRows("P0001", "L0001", 1, {1});
    SetField(d.g_pieces[0].classCode, "C000000001");
    lesson_fixture::AddPieceRows("P0002", "L0002", 2, {2});
    SetField(d.g_pieces[1].classCode, "C000000002");
}

// What a master screen does when it creates or deletes a record in the whole year.
std::string AddTeacherOnScreen(const char* name) {
    char code[CODE_LEN];
    // NewCode reads the kind letter from the first character and fills in the rest, so the letter
    // has to be there before the call.
    code[0] = CODE_KIND_TEACHER;
    EXPECT_EQ(NewCode(code, g_store.g_codeDictCount), 0);
    // The buffer holds exactly CODE_LEN characters and no terminator, so it goes through a string
    // of explicit length before it is used as C text.
    Name(std::string(code, CODE_LEN).c_str(), name);
    SortCodeDict();
    TeacherRec t{};
    EXPECT_EQ(NewTeacher(code, t), 0);
    g_flags.g_tableStructureChanged = 1;
    TrackAddedCode(code);
    return std::string(code, CODE_LEN);
}

// Same sequence as for a teacher, except that the table's dirty flag is set here by hand. With two
// classes present the new code is C000000003.
std::string AddClassOnScreen(const char* name) {
    char code[CODE_LEN];
    code[0] = CODE_KIND_CLASS;
    EXPECT_EQ(NewCode(code, g_store.g_codeDictCount), 0);
    Name(std::string(code, CODE_LEN).c_str(), name);
    SortCodeDict();
    ClassRec k{};
    EXPECT_EQ(NewClass(code, k), 0);
    g_store.g_classesDirty = 1;
    g_flags.g_tableStructureChanged = 1;
    TrackAddedCode(code);
    return std::string(code, CODE_LEN);
}

// The lessons are detached first, while the room still exists. DeleteRoom takes a 1-based row, so
// the row is looked up at the last moment; a number kept from earlier could point at another room
// once rows have moved.
void DeleteRoomOnScreen(const char* code) {
    ClearRoomFromLessons(code);
    TrackRemovedCode(code);
    ASSERT_EQ(DeleteRoom(FindRoom(code)), 0);
}

class PropagationTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables(EDITION_JUNIOR_HIGH);
        auto& s = g_settings;
        // The three folders are the same directory, so whole-year files lie directly in dir_ and a
        // test can compare them with the copies in the period folders.
        s.g_dataFolder = s.g_fileFolder = s.g_timetableFolder = dir_.path();
        s.g_schoolYear = 2024;
        auto& list = g_periods.g_periodList;
        // Entry 0 is the whole year, April 1 to March 31; entries 1 and 2 split it at the end of
        // September. The position in this list is the period number used everywhere below.
        list.push_back(MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5));
        list.push_back(MakePeriodNode(1, "0401", "0930", TT_MODE_WEEKLY, 0, 5));
        list.push_back(MakePeriodNode(2, "1001", "0331", TT_MODE_WEEKLY, 0, 5));
        ASSERT_TRUE(WritePeriodListFile(dir_ / kPeriodListFileName));
        FillSchool();
        // The same data in the whole year and in both periods, written by the savers.
        for (int p = 0; p < 3; ++p) {
            fs::create_directories(GetPeriodFolder(p));
            // The current period is set directly instead of through SwitchPeriod, which would load
            // the target folder's tables over the school just built. This way one set of tables is
            // saved three times.
            g_periods.g_curPeriod = p;
            MarkAllModified();
            ASSERT_EQ(SaveAllModifiedData(), 0);
        }
        // The whole year as the program holds it after the start, its fixed names added to the
        // dictionary and saved.
        ASSERT_EQ(SwitchPeriod(0), 1);
        ASSERT_EQ(SaveAllModifiedData(), 0);
        ASSERT_EQ(lesson_fixture::Lessons(), "L0001:1 L0002:1");
        ASSERT_EQ(lesson_fixture::Pieces(), "P0001(1)/1 P0002(2)/1");
        ASSERT_EQ(g_store.g_teacherCount, 2);
        ASSERT_EQ(g_store.g_classCount, 2);
        ASSERT_EQ(g_store.g_roomCount, 2);
        // Taken after the last whole-year save, because that save also copies the dictionary into
        // the period folders. Taken earlier, the snapshot would show differences that no test
        // caused.
        for (int p = 1; p <= 2; ++p) before_[p] = Contents(GetPeriodFolder(p));
    }

    // Runs a check on the tables of period p, then returns to the whole year.
    template <class Check>
    void InPeriod(int p, Check check) {
        SCOPED_TRACE("period " + std::to_string(p));
        ASSERT_EQ(SwitchPeriod(p), 1);
        check();
        ASSERT_EQ(SwitchPeriod(0), 1);
    }

    // Both lists empty means that nothing is left for a later close to carry over.
    bool ListsEmpty() const {
        return g_propagation.g_addedCodes.empty() && g_propagation.g_removedCodes.empty();
    }

    TempDir dir_;
    // Indexed by period number; element 0 stays empty because the whole-year folder is not
    // compared.
    Files before_[3];
};

}  // namespace

TEST_F(PropagationTest, AddedAndRemovedCodesReachBothPeriodsAndNothingElseChanges) {
    g_flags.g_curScreen = SCREEN_SUBJECTS;  // another screen is current when the room screen closes
    const std::string teacher = AddTeacherOnScreen("鈴木");
    const std::string schoolClass = AddClassOnScreen("1-3");
    DeleteRoomOnScreen("R000000002");
    // The lambda further down captures nothing and spells these codes out, so the generated
    // numbers are pinned here first.
    ASSERT_EQ(teacher, "T000000003");
    ASSERT_EQ(schoolClass, "C000000003");

    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_ROOMS), 1);
    EXPECT_TRUE(ListsEmpty());
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_GT(FindTeacher("T000000003"), 0) << "the whole year is current again";
    // -1 means the code is absent; FindRoom answers -2 for the "no room" code, so the two cases
    // stay apart.
    EXPECT_EQ(FindRoom("R000000002"), -1);

    // Only the tables that the changes touch are written: teachers, classes, rooms, the lesson that
    // lost its room, the slot attributes whose room rows moved up, and the dictionary copied from
    // the whole year; each with its backup.
    const std::set<std::string> written = {"KLMATRB0.BAK", "KLMATRB0.DAT", "KLMCLAB0.BAK", "KLMCLAB0.DAT",
                                           "KLMCODB0.BAK", "KLMCODB0.DAT", "KLMLESB0.BAK", "KLMLESB0.DAT",
                                           "KLMROMB0.BAK", "KLMROMB0.DAT", "KLMTEAB0.BAK", "KLMTEAB0.DAT"};
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const Files after = Contents(GetPeriodFolder(p));
        // Set equality catches both directions: a table that should have been written and was not,
        // and one that was written without need.
        EXPECT_EQ(ChangedFiles(before_[p], after), written);
        // The period's dictionary is a byte-for-byte copy of the whole year's, not a merge, while
        // the backup keeps what the period held before the copy.
        EXPECT_EQ(after.at("KLMCODB0.DAT"), ReadBytes(dir_ / "KLMCODB0.DAT"));
        EXPECT_EQ(after.at("KLMCODB0.BAK"), before_[p].at("KLMCODB0.DAT")) << "the period's own state before";
    }

    for (int p = 1; p <= 2; ++p) {
        InPeriod(p, [] {
            const auto& d = g_store;
            const int t = FindTeacher("T000000003");
            ASSERT_GT(t, 0);
            // The Find functions return 1-based positions, so the vector index is one lower. The
            // whole-year record itself is not copied: the period gets a new teacher with the
            // "none" subject area.
            EXPECT_EQ(FieldText(d.g_teachers[std::size_t(t - 1)].subjectArea), "S999999999") << "a default teacher";
            EXPECT_GT(FindClass("C000000003"), 0);
            EXPECT_EQ(FindRoom("R000000002"), -1);
            EXPECT_GT(FindRoom("R000000001"), 0);
            EXPECT_EQ(d.g_teacherCount, 3);
            EXPECT_EQ(d.g_classCount, 3);
            // L0001 was held in the deleted room and falls back to the "no room" code. L0002 keeps
            // its room, which shows that only matching lessons are changed.
            EXPECT_EQ(FieldText(d.g_lessons[0].roomCode), "R999999999");
            EXPECT_EQ(FieldText(d.g_lessons[1].roomCode), "R000000001");
        });
    }
}

// With the teacher and the class screen both open, each with a new record, any screen that closes
// first carries both codes into the periods: none is dropped before the applier of its kind ran.
class PropagationCloseTest : public PropagationTest, public ::testing::WithParamInterface<int> {};

TEST_P(PropagationCloseTest, PendingCodesOfEveryScreenReachThePeriodsWhicheverScreenClosesFirst) {
    g_flags.g_curScreen = SCREEN_TEACHERS;
    AddTeacherOnScreen("鈴木");
    g_flags.g_curScreen = SCREEN_CLASSES;
    AddClassOnScreen("1-3");
    EXPECT_EQ(SaveAndPropagateOnScreenClose(GetParam()), 1);
    EXPECT_TRUE(ListsEmpty());
    // The close resets the current screen to -1. The next addition is made in that state, so
    // recording must not depend on a screen being current.
    EXPECT_EQ(g_flags.g_curScreen, -1);

    // The screens still open go on recording after another screen closed.
    AddTeacherOnScreen("高橋");
    // This close has only T000000004 to carry. The first two codes must still be found afterwards,
    // so a second round may not undo the first.
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_TEACHERS), 1);
    for (int p = 1; p <= 2; ++p) {
        InPeriod(p, [] {
            EXPECT_GT(FindTeacher("T000000003"), 0);
            EXPECT_GT(FindClass("C000000003"), 0);
            EXPECT_GT(FindTeacher("T000000004"), 0);
        });
    }
}

// Covers each screen that owns a pending code, a screen that owns neither, and -1 for no screen at
// all.
INSTANTIATE_TEST_SUITE_P(ClosingScreens, PropagationCloseTest,
                         ::testing::Values(SCREEN_TEACHERS, SCREEN_CLASSES, SCREEN_SUBJECTS, -1));

TEST_F(PropagationTest, CloseInAPeriodKeepsTheRecordedCodesForTheWholeYear) {
    AddTeacherOnScreen("鈴木");
    // Saved before the switch, because loading period 1 replaces the whole-year tables in memory
    // and the new teacher would be lost.
    ASSERT_EQ(SaveAllModifiedData(), 0);
    ASSERT_EQ(SwitchPeriod(1), 1);
    // A close inside a period succeeds but carries nothing over: the lists describe whole-year
    // changes and have to wait until the whole year is current again.
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_TEACHERS), 1);
    EXPECT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(g_propagation.g_addedCodes, std::vector<std::string>{"T000000003"});
    EXPECT_EQ(FindTeacher("T000000003"), -1) << "the period's own tables are untouched";
    EXPECT_EQ(ChangedFiles(before_[2], Contents(GetPeriodFolder(2))),
              (std::set<std::string>{"KLMCODB0.BAK", "KLMCODB0.DAT"}))
        << "only the dictionary copied by the whole year's save, with its backup";

    ASSERT_EQ(SwitchPeriod(0), 1);
    // The teacher recorded earlier goes out although a different screen closes, as the lists are
    // not tied to the screen that filled them.
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_SUBJECTS), 1);
    EXPECT_TRUE(ListsEmpty());
    for (int p = 1; p <= 2; ++p) InPeriod(p, [] { EXPECT_GT(FindTeacher("T000000003"), 0); });
}

TEST_F(PropagationTest, PropagationKeepsUnsavedWholeYearChangesWhenWritingIsOff) {
    // With 0 here nothing is written to disk. Propagation has to stop before its first switch,
    // since the unsaved teacher exists only in memory and a switch would load over it.
    g_settings.g_updateSetting = 0;
    AddTeacherOnScreen("鈴木");
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_TEACHERS), 0);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_GT(FindTeacher("T000000003"), 0) << "no switch threw the whole year's tables away";
    // The flag and the recorded code must both survive the refused close. The flag gets the
    // whole-year table saved later, the code gets the teacher into the periods.
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    EXPECT_EQ(g_propagation.g_addedCodes, std::vector<std::string>{"T000000003"});
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(Contents(GetPeriodFolder(p)), before_[p]);

    // Written at last, the whole year's changes go out with the next close.
    g_settings.g_updateSetting = 1;
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_SUBJECTS), 1);
    for (int p = 1; p <= 2; ++p) InPeriod(p, [] { EXPECT_GT(FindTeacher("T000000003"), 0); });
}

namespace {
// Stands in for the progress window and counts the calls. Setting allow to false makes Show report
// that the window could not be opened.
class RecordingProgress : public IPeriodUpdateProgress {
public:
    bool Show(int steps, const std::string& text) override {
        // The parameter hides the member of the same name, so the announced number lands in
        // shownSteps and the member steps goes on counting Step calls alone.
        shownSteps = steps;
        shownText = text;
        return allow;
    }
    void Step() override { ++steps; }
    void Close() override { ++closes; }
    bool allow = true;
    int shownSteps = -1, steps = 0, closes = 0;
    std::string shownText;
};
}  // namespace

TEST_F(PropagationTest, ProgressWindowRunsOverThePeriodsAndARefusedWindowKeepsTheLists) {
    RecordingProgress progress;
    // The propagation code keeps a pointer to this local object, so it is reset to nullptr below
    // before the object goes out of scope.
    SetPeriodUpdateProgress(&progress);
    progress.allow = false;
    AddTeacherOnScreen("鈴木");
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_TEACHERS), 0);
    EXPECT_EQ(g_propagation.g_addedCodes.size(), 1u);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    // One step is announced for each period inside the whole year, here two. Show is called even
    // in the refused run, so its arguments can be checked now.
    EXPECT_EQ(progress.shownSteps, 2);
    EXPECT_EQ(progress.shownText, "期間内のデータを更新しています。\nしばらくお待ちください");

    progress.allow = true;
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_TEACHERS), 1);
    SetPeriodUpdateProgress(nullptr);
    // Counted over both closes: the refused run adds 0 steps and 0 closes, the accepted one 2
    // steps and 1 close. A refused window is therefore not closed either.
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(progress.closes, 1);
    EXPECT_TRUE(ListsEmpty());
}

TEST_F(PropagationTest, APeriodThatCannotBeSwitchedToFailsAndTheOthersAreStillDone) {
    AddTeacherOnScreen("鈴木");
    // Puts an impossible start date into the in-memory entry of period 1, so that the switch to it
    // fails while period 2 stays intact.
    std::memcpy(g_periods.g_periodList[1].start, "13xx", 4);
    // The result is 0 because one period failed, yet the lists are emptied. A later close
    // therefore does not try the failed period again.
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_TEACHERS), 0);
    EXPECT_TRUE(ListsEmpty());
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    // The folder name is spelled out, start date followed by end date, because the list entry no
    // longer holds 0401.
    EXPECT_EQ(Contents(dir_ / "04010930"), before_[1]);
    InPeriod(2, [] { EXPECT_GT(FindTeacher("T000000003"), 0); });
}

TEST_F(PropagationTest, SubjectNameChangesReachThePeriods) {
    auto& d = g_store;
    // Renamed, deleted with its lesson, and added on the subject-name screen.
    char name[20], abbrev[5];
    SetField(name, Sjis("算数"));
    SetField(abbrev, Sjis("算"));
    ASSERT_EQ(UpdateSubjectName(FindSubjectName("L000000002", d.g_subjectNameCount), name, abbrev, 1, 3), 0);
    // A rename changes no code, so there is nothing to record in the lists; the dirty flag is what
    // marks the change.
    d.g_subjectNamesDirty = 1;
    // The lessons go first, while the subject name they refer to still exists, and the code is
    // recorded before its row disappears.
    DeleteLessonsOfSubjectName("L000000001");
    TrackRemovedCode("L000000001");
    ASSERT_EQ(DeleteSubjectName(FindSubjectName("L000000001", d.g_subjectNameCount)), 0);
    SetField(name, Sjis("理科"));
    SetField(abbrev, Sjis("理"));
    ASSERT_GT(AddSubjectName("L000000003", name, abbrev, 2, 5), 0);
    TrackAddedCode("L000000003");

    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_SUBJECT_NAMES), 1);
    for (int p = 1; p <= 2; ++p) {
        InPeriod(p, [] {
            const auto& d = g_store;
            EXPECT_EQ(FindSubjectName("L000000001", d.g_subjectNameCount), -1);
            EXPECT_EQ(lesson_fixture::Lessons(), "L0002:1") << "the deleted subject's lesson goes with it";
            // P0001 belonged to the deleted lesson and is gone with it, while P0002 keeps its
            // class number 2.
            EXPECT_EQ(lesson_fixture::Pieces(), "P0002(2)/1");
            const int renamed = FindSubjectName("L000000002", d.g_subjectNameCount);
            ASSERT_GT(renamed, 0);
            EXPECT_EQ(Utf8(FieldText(d.g_subjectNames[std::size_t(renamed - 1)].name)), "算数");
            const int added = FindSubjectName("L000000003", d.g_subjectNameCount);
            ASSERT_GT(added, 0);
            const SubjectNameRec& r = d.g_subjectNames[std::size_t(added - 1)];
            EXPECT_EQ(Utf8(FieldText(r.name)), "理科");
            // The whole year holds 2 and 5 for this subject name, but the period creates it with 1
            // and 1. Only the name is carried over, not the numbers.
            EXPECT_EQ(r.teacherCount, 1);
            EXPECT_EQ(r.units, 1);
            // The addition goes in front of the "none" entry, which has to remain the last row.
            EXPECT_EQ(FieldText(d.g_subjectNames[std::size_t(d.g_subjectNameCount - 1)].code), kNoneSubjectNameCode);
        });
    }
}

TEST_F(PropagationTest, RenamedSubjectNamesReachThePeriodsByTheClosingScreensCodeNotTheCurrentOne) {
    auto& d = g_store;
    char name[20], abbrev[5];
    SetField(name, Sjis("算数"));
    SetField(abbrev, Sjis("算"));
    ASSERT_EQ(UpdateSubjectName(FindSubjectName("L000000002", d.g_subjectNameCount), name, abbrev, 1, 3), 0);
    d.g_subjectNamesDirty = 1;
    // Only a rename is pending and both code lists are empty, so the argument of the close alone
    // can lead to the copy. Going by the current screen, the teachers, would leave the periods
    // unchanged.
    g_flags.g_curScreen = SCREEN_TEACHERS;
    EXPECT_EQ(SaveAndPropagateOnScreenClose(SCREEN_SUBJECT_NAMES), 1);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        // Without added or removed codes no other table is touched, and the subject-name file
        // arrives as an exact copy of the whole year's.
        EXPECT_EQ(ChangedFiles(before_[p], Contents(GetPeriodFolder(p))),
                  (std::set<std::string>{"KLMLCOB0.BAK", "KLMLCOB0.DAT"}));
        EXPECT_EQ(ReadBytes(GetPeriodFolder(p) / "KLMLCOB0.DAT"), ReadBytes(dir_ / "KLMLCOB0.DAT"));
    }
}

TEST(PropagationTrackingTest, CodesAreRecordedOncePerListAndOnlyInTheWholeYear) {
    g_periods.g_periodList.push_back(MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5));
    g_periods.g_periodList.push_back(MakePeriodNode(1, "0401", "0930", TT_MODE_WEEKLY, 0, 5));
    // A reference, so each check below sees the lists as they stand at that moment.
    const auto& p = g_propagation;
    TrackAddedCode("T000000005");
    TrackAddedCode("T000000005");
    TrackAddedCode("C000000002");
    EXPECT_EQ(p.g_addedCodes, (std::vector<std::string>{"T000000005", "C000000002"}));
    // The answer is 1 for a code that is not recorded yet and 0 for one already listed.
    EXPECT_EQ(IsUntrackedCode("T000000005"), 0);
    EXPECT_EQ(IsUntrackedCode("T000000006"), 1);

    // Removing a code that was just added takes it off the added list and puts it on the removed
    // list; the repeated call adds no second entry.
    TrackRemovedCode("T000000005");
    TrackRemovedCode("T000000005");
    EXPECT_EQ(p.g_addedCodes, std::vector<std::string>{"C000000002"}) << "added then deleted: removed only";
    EXPECT_EQ(p.g_removedCodes, std::vector<std::string>{"T000000005"});

    // Codes that must be ignored: a lesson code that shares its first letter with subject names,
    // the "no teacher" code, and other kinds. The lists are not checked inside the loop; the last
    // two expectations show that none slipped in.
    for (const char* code : {"L0001     ", "T999999999", "E000000001", "A000000001", "J000000001", "Q000000001"}) {
        EXPECT_EQ(IsTrackedCode(code), 0) << code;
        TrackAddedCode(code);
        TrackRemovedCode(code);
    }
    for (const char* code : {"L000000001", "S000000001", "M000000001", "G000000001", "C000000001", "R000000001",
                             "T000000001"})
        EXPECT_EQ(IsTrackedCode(code), 1) << code;

    // Inside a period both calls do nothing. C000000002 stays on the added list although its
    // removal is reported here.
    g_periods.g_curPeriod = 1;
    TrackAddedCode("R000000001");
    TrackRemovedCode("C000000002");
    EXPECT_EQ(p.g_addedCodes, std::vector<std::string>{"C000000002"}) << "a period's own changes stay there";
    EXPECT_EQ(p.g_removedCodes, std::vector<std::string>{"T000000005"});
}

TEST(PropagationTrackingTest, MasterScreensAreEditableOnlyInTheWholeYear) {
    for (int screen : {SCREEN_SUBJECTS, SCREEN_SPECIAL_SUBJECTS, SCREEN_COURSES, SCREEN_ELECTIVE_GROUPS}) {
        // The second argument is the period number, with 0 for the whole year.
        EXPECT_EQ(IsScreenEditable(screen, 0), 1) << screen;
        EXPECT_EQ(IsScreenEditable(screen, 2), 1) << screen;
    }
    for (int screen : {SCREEN_SUBJECT_NAMES, SCREEN_CLASSES, SCREEN_TEACHERS, 102, 210}) {
        EXPECT_EQ(IsScreenEditable(screen, 0), 1) << screen;
        EXPECT_EQ(IsScreenEditable(screen, 1), 0) << screen;
    }
    for (int screen : {101, 202, 204, 205, 206, 207, 208}) EXPECT_EQ(IsTrackedScreen(screen), 1) << screen;
    // Being tracked is separate from being editable: screen 102 can be edited in the whole year
    // only, as tested above, yet it is not tracked.
    for (int screen : {102, 203, 209, 301, -1}) EXPECT_EQ(IsTrackedScreen(screen), 0) << screen;
}

TEST(TableSnapshotTest, CaptureCopiesTheSubjectNamesWithCountAndFlag) {
    AllocateSmallTables(EDITION_JUNIOR_HIGH);
    auto& d = g_store;
    SetField(d.g_subjectNames[0].code, "L000000001");
    d.g_subjectNameCount = 1;
    d.g_subjectNamesDirty = 1;
    CTableSnapshot snapshot;
    ASSERT_EQ(snapshot.CaptureSubjectNames(), 1);
    // The live table is changed after the capture, so the old code and flag found below can only
    // come from a real copy.
    SetField(d.g_subjectNames[0].code, "L000000009");
    d.g_subjectNamesDirty = 0;

    int count = -1, modified = -1;
    const SubjectNameRec* copy = snapshot.SubjectNames(count, modified);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(FieldText(copy[0].code), "L000000001");
    // Slot 10 holds the subject names. The other indexes tried, on both sides of it and outside
    // the range, give no table and set count to 0.
    EXPECT_NE(snapshot.GetSlot(10, count, modified), nullptr);
    for (int i : {-1, 0, 9, 11}) {
        EXPECT_EQ(snapshot.GetSlot(i, count, modified), nullptr) << i;
        EXPECT_EQ(count, 0);
    }
    snapshot.FreeSlot(10);
    EXPECT_EQ(snapshot.SubjectNames(count, modified), nullptr);
    // The live flag is 0 and the captured slot is gone, so nothing is left that would call for
    // propagation.
    EXPECT_EQ(NeedsPropagation(SCREEN_SUBJECT_NAMES, snapshot), 0);
}
