/*
 * Builds small schools directly in the global settings and store, without data files, and gives
 * tests helpers to change, check and compare that state. BuildSchool fills the tables in
 * dependency order, from classes, rooms and teachers through lessons and specials to pieces,
 * because later rows refer to earlier ones by row number. Those numbers start at 1, and the
 * returned School holds the head rows that LessonAt and PieceAt accept. Snapshot takes the grids,
 * counters and modified flag, so a test can compare the state before and after an operation.
 */
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/store_verifier.h"
#include "tests/support/test_support.h"

namespace engine_test {
namespace {
// Gives a letter and at least four digits: 'L' and 3 become "L0003". Lessons, specials and pieces
// use this form, while the other records use the longer one from Code.
std::string ShortCode(char kind, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%04d", kind, n);
    return text;
}

// The abbreviation is the first five bytes of the name, so "Tchr12" is shortened to "Tchr1".
// Rename can set a distinct one.
void AddDictEntry(const std::string& code, const std::string& name) {
    auto& d = g_store;
    CodeDictRec& e = d.g_codeDict[std::size_t(d.g_codeDictCount++)];
    SetField(e.code, code);
    SetField(e.name, name);
    SetField(e.abbreviation, name.substr(0, 5));
}

// A lesson without a subject gets one of its own: lesson 3 becomes subject 103. Explicit subjects
// up to 100 therefore can't coincide with a generated number.
int SubjectNumber(const LessonSpec& lesson, int lessonNumber) {
    return lesson.subject > 0 ? lesson.subject : 100 + lessonNumber;
}
}  // namespace

// Replaces the name and abbreviation of an existing entry, converting both through Sjis first. An
// unknown code fails the assertion, which leaves only this function; the calling test goes on
// unless it checks for the failure.
void Rename(const std::string& code, const std::string& name, const std::string& abbreviation) {
    std::array<char, 24> buffer{};
    const int entry = LookupCodeName(code.c_str(), buffer);
    ASSERT_GT(entry, 0) << code;
    char n[10], a[5];
    SetField(n, 10, Sjis(name));
    SetField(a, 5, Sjis(abbreviation));
    SetCodeDictEntry(entry, n, a);
}

// Pads to nine digits after the letter, so 'T' and 12 give "T000000012".
std::string Code(char kind, int n) {
    char text[24];
    std::snprintf(text, sizeof text, "%c%09d", kind, n);
    return text;
}

// Row numbers start at 1, so row 1 is element 0. Zero, which lesson rows use for "no teacher",
// must not be passed to these accessors.
TeacherRec& TeacherAt(int t) { return g_store.g_teachers[std::size_t(t - 1)]; }
RoomRec& RoomAt(int r) { return g_store.g_rooms[std::size_t(r - 1)]; }
LessonRec& LessonAt(int row) { return g_store.g_lessons[std::size_t(row - 1)]; }
PieceRec& PieceAt(int row) { return g_store.g_pieces[std::size_t(row - 1)]; }

void RecountRemaining() {
    ComputePieceWeeklyCounts(0);
    // The second count is made only in variable mode; in other modes its previous values stay as
    // they were.
    if (g_settings.g_timetableMode == TT_MODE_VARIABLE) ComputePieceWeeklyCounts(1);
}

void SetOwnSlotAttribute(GridFamily family, int row, int day, int period, int state) {
    // The state is stored twice, first for the family and then in the grid cells, so that both
    // agree. If the first step fails, the cell is left unchanged.
    ASSERT_EQ(SetFamilySlotState(family, row, day, period, state), 0);
    switch (family) {
    case GRID_TEACHER: SetTeacherCellState(row, day, period, state); break;
    case GRID_CLASS: SetClassCellState(row, day, period, state); break;
    case GRID_ROOM: SetRoomCellState(row, day, period, state); break;
    default: FAIL() << "no own slot attribute in family " << family;
    }
}

// Joins the problems one per line. An empty result means the verifier found none, and comparing it
// with an empty string prints every problem when a test fails.
std::string StoreProblems() {
    std::string text;
    for (const std::string& problem : VerifyStore()) text += problem + "\n";
    return text;
}

// Class, teacher and room numbers in the spec are stored directly as row indexes, while rows are
// appended at the current counts. The two agree only when those tables hold no rows at the start.
School BuildSchool(const SchoolSpec& setup) {
    auto& s = g_settings;
    s.g_cycleDays = setup.days;
    s.g_periodsPerDay = setup.periods;
    s.g_morningPeriods = setup.morning;
    s.g_timetableMode = setup.mode;
    s.g_week1Days = setup.week1Days;
    AllocateSmallTables(EDITION_JUNIOR_HIGH);
    s.g_slotsPerCycle = setup.days * setup.periods;
    auto& d = g_store;
    School school;

    // Zero classes per grade puts all classes into one grade. The grade count rounds up: seven
    // classes at three per grade give (7 + 2) / 3 = 3 grades. At least one of the two settings
    // must be positive, or the division is by zero.
    const int perGrade = setup.classesPerGrade > 0 ? setup.classesPerGrade : setup.classes;
    const int grades = (setup.classes + perGrade - 1) / perGrade;
    for (int c = 1; c <= setup.classes; ++c) {
        ClassRec& rec = d.g_classes[std::size_t(d.g_classCount++)];
        SetField(rec.code, Code('C', c));
        SetField(rec.gradeCode, Code('G', (c - 1) / perGrade + 1));
        // With three classes per grade, class 4 is named "2-1": (4 - 1) / 3 + 1 is the grade and
        // (4 - 1) % 3 + 1 the place within it.
        AddDictEntry(Code('C', c), std::to_string((c - 1) / perGrade + 1) + "-" + std::to_string((c - 1) % perGrade + 1));
    }
    for (int g = 1; g <= grades; ++g) {
        SetField(d.g_grades[std::size_t(d.g_gradeCount++)].code, Code('G', g));
        AddDictEntry(Code('G', g), std::to_string(g) + "nen");
    }
    for (int r = 1; r <= setup.rooms; ++r) {
        RoomRec& rec = d.g_rooms[std::size_t(d.g_roomCount++)];
        SetField(rec.code, Code('R', r));
        rec.simultaneousLessons = 1;
        rec.simultaneousGrades = 1;
        AddDictEntry(Code('R', r), "Room" + std::to_string(r));
    }
    for (int t = 1; t <= setup.teachers; ++t) {
        TeacherRec& rec = d.g_teachers[std::size_t(d.g_teacherCount++)];
        SetField(rec.code, Code('T', t));
        // The limits equal the size of the grid, for example 30 periods a week for five days of
        // six, so they don't restrict a test unless it lowers them.
        rec.consecutiveLimit = setup.periods;
        rec.periodsPerDay = setup.periods;
        rec.periodsPerWeek = setup.days * setup.periods;
        SetField(rec.subjectArea, "S999999999");
        for (auto& m : rec.meetings) SetField(m, "M999999999");
        for (auto& a : rec.duties) SetField(a, "A999999999");
        SetField(rec.homeroomClass, "C999999999");
        AddDictEntry(Code('T', t), "Tchr" + std::to_string(t));
    }

    for (std::size_t i = 0; i < setup.lessons.size(); ++i) {
        const LessonSpec& ls = setup.lessons[i];
        // The head's row number is saved because lessons can take several rows, so a lesson's
        // number in the spec needn't be its row.
        const int head = d.g_lessonCount + 1;
        school.lessons.push_back(head);
        const int subject = SubjectNumber(ls, int(i) + 1);
        // The teachers decide the number of rows, with one row for a lesson without any. Teachers
        // {2, 5} and rooms {3} give two rows, the second without a room; rooms beyond the last row
        // are ignored.
        const std::size_t rows = std::max<std::size_t>(1, ls.teachers.size());
        for (std::size_t row = 0; row < rows; ++row) {
            LessonRec& rec = d.g_lessons[std::size_t(d.g_lessonCount++)];
            SetField(rec.code, row == 0 ? ShortCode('L', int(i) + 1) : std::string(CONT_MARK_LESSON));
            // Only the head carries the row count; continuation rows hold 0 and the continuation
            // mark as their code.
            rec.rowCount = row == 0 ? int(rows) : 0;
            rec.teacherIndex = row < ls.teachers.size() ? ls.teachers[row] : 0;
            const int room = row < ls.rooms.size() ? ls.rooms[row] : 0;
            // A missing room is stored as ROOM_INDEX_NO_ROOM, unlike a missing teacher, which
            // stays 0.
            rec.roomIndex = room > 0 ? room : ROOM_INDEX_NO_ROOM;
            SetField(rec.teacherCode, rec.teacherIndex > 0 ? Code('T', rec.teacherIndex) : "T999999999");
            SetField(rec.roomCode, room > 0 ? Code('R', room) : "R999999999");
            rec.classCount = 1;
            rec.blockLength = ls.block;
            rec.hours = ls.hours;
            rec.preference = ls.preference;
            rec.week2Change = ls.week2Change;
            SetField(rec.subjectCode, row == 0 ? Code('L', subject) : "");
            SetField(rec.subjectAreaCode, ls.area > 0 ? Code('S', ls.area) : "S999999999");
        }
    }
    // One subject name per subject number used, in number order.
    std::vector<int> subjects;
    for (std::size_t i = 0; i < setup.lessons.size(); ++i) {
        const int subject = SubjectNumber(setup.lessons[i], int(i) + 1);
        // Lessons may share a subject, and it must be listed only once.
        if (std::find(subjects.begin(), subjects.end(), subject) == subjects.end()) subjects.push_back(subject);
    }
    std::sort(subjects.begin(), subjects.end());
    for (int subject : subjects) {
        SubjectNameRec& rec = d.g_subjectNames[std::size_t(d.g_subjectNameCount++)];
        rec.teacherCount = 1;
        SetField(rec.code, Code('L', subject));
        SetField(rec.name, std::string("S").append(std::to_string(subject)));
        SetField(rec.abbreviation, std::string("S").append(std::to_string(subject)));
    }

    for (std::size_t i = 0; i < setup.specials.size(); ++i) {
        const SpecialSpec& ss = setup.specials[i];
        const int head = d.g_specialSubjectCount + 1;
        school.specials.push_back(head);
        SpecialSubjectRec& rec = d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)];
        SetField(rec.code, ShortCode('J', int(i) + 1));
        SetField(rec.name, "SP" + std::to_string(i + 1));
        SetField(rec.abbreviation, "SP");
        SetField(rec.lessonCode, "");
        rec.classCount = 1;
        // Counts the member rows without the head, unlike a lesson's row count. Two members make
        // three rows in the table but a count of 2.
        rec.rowCount = int(ss.members.size());
        rec.blockLength = ss.block;
        rec.hours = ss.hours;
        rec.preference = ss.preference;
        rec.week2Change = ss.week2Change;
        for (int member : ss.members) {
            SpecialSubjectRec& row = d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)];
            SetField(row.code, CONT_MARK_SPECIAL_SUBJECT);
            SetField(row.name, "");
            SetField(row.abbreviation, "");
            // Translates the member's lesson number to its head row. If lesson 1 has two teachers
            // and fills rows 1 and 2, member 2 gets row 3.
            row.lessonIndex = school.lessons[std::size_t(member - 1)];
            SetField(row.lessonCode, ShortCode('L', member));
        }
    }

    for (std::size_t i = 0; i < setup.pieces.size(); ++i) {
        const PieceSpec& ps = setup.pieces[i];
        const int head = d.g_pieceCount + 1;
        school.pieces.push_back(head);
        // A positive special number takes precedence, and the piece's lesson number is then not
        // read.
        const bool special = ps.special > 0;
        const std::string lessonCode = special ? ShortCode('J', ps.special) : ShortCode('L', ps.lesson);
        const int lessonIndex = special ? school.specials[std::size_t(ps.special - 1)]
                                        : school.lessons[std::size_t(ps.lesson - 1)];
        // Each class gets one row, and only the first carries the lesson index and share count. A
        // piece needs at least one class, since the head row is read again after this loop.
        for (std::size_t share = 0; share < ps.classes.size(); ++share) {
            PieceRec& rec = d.g_pieces[std::size_t(d.g_pieceCount++)];
            SetField(rec.code, share == 0 ? ShortCode('P', int(i) + 1) : std::string(CONT_MARK_PIECE));
            SetField(rec.lessonCode, lessonCode);
            SetField(rec.classCode, Code('C', ps.classes[share]));
            rec.classIndex = ps.classes[share];
            if (share == 0) {
                rec.lessonIndex = lessonIndex;
                rec.shareCount = int(ps.classes.size());
            }
        }
        PieceRec& rec = d.g_pieces[std::size_t(head - 1)];
        // Done after the loop because both calculations take the filled head row. A positive kind
        // in the spec replaces the computed one.
        rec.staffRowCount = CountPieceStaffRows(rec);
        rec.kind = ps.kind > 0 ? ps.kind : ComputePieceKind(rec);
    }
    // Comes last because the weekly counts depend on the finished pieces.
    RecountRemaining();
    return school;
}

bool StoreSnapshot::operator==(const StoreSnapshot& other) const {
    const auto& a = grids;
    const auto& b = other.grids;
    // Only the listed grid members take part, so a difference in another one goes unnoticed until
    // it is added here.
    return a.g_classGrid == b.g_classGrid && a.g_classCellState == b.g_classCellState &&
           a.g_classCellFlags == b.g_classCellFlags && a.g_teacherGrid == b.g_teacherGrid &&
           a.g_teacherCellCount == b.g_teacherCellCount && a.g_roomGrid == b.g_roomGrid &&
           a.g_roomCellCount == b.g_roomCellCount && a.g_pieceRemaining == b.g_pieceRemaining &&
           counters == other.counters && modified == other.modified;
}

// The values are matched by position: grids, counters, then the modified flag.
StoreSnapshot Snapshot() { return {g_grid, g_pieceState.g_creationCounters, g_placement.g_timetableModified}; }

}  // namespace engine_test
