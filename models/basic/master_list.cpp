/*
 * Builds the text rows of the master-data lists from the tables in g_store and carries out the
 * sort, move and delete commands on those same tables. FillMasterList picks a row builder by
 * screen code, and each row keeps the 0-based table row it came from; that number is what
 * MoveMasterRecord and DeleteMasterRecord take back. The cells of a row have to follow the order
 * of MasterListColumns, since nothing but position ties a cell to its heading. A reorder or a
 * delete shifts table rows, so rows built earlier no longer match and the list has to be filled
 * again. Sorts and moves report through MarkReordered, which sets the table's save flag and the
 * reload flags in g_flags.
 */
#include "models/basic/master_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/files/subject_name_file.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/courses.h"
#include "data/master/lessons.h"
#include "data/master/meetings.h"
#include "data/master/rooms.h"
#include "data/master/students.h"
#include "data/master/subject_names.h"
#include "data/master/teachers.h"
#include "data/master_table.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"

namespace {
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;
constexpr int kMaxDisplayOrder = 65535;
// From 65530 on, rounding down to ten and adding ten would give 65540, above kMaxDisplayOrder.
// 65529 still works: it gives 65530.
constexpr int kDisplayOrderCeiling = 65530;
// A student's name is shown whole: a family and a given name with the full-width blank between
// them take the 10 bytes the dictionary holds ("川口　大和").
constexpr int kStudentNameBytes = 10;

StoreState& Store() { return g_store; }

// The dictionary name (its first 8 bytes, or as many as asked up to the 10 it holds) and
// abbreviation (3 bytes) of a code, without trailing blanks.
std::string DictName(const char* code, int bytes = 8) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    // The name field is read as 10 bytes at most, although the buffer has 20; bytes cuts it
    // further for the narrow columns.
    return FieldHead(name.data(), 10, bytes);
}
std::string DictAbbrev(const char* code) {
    std::array<char, 6> abbreviation;
    LookupCodeAbbrev(code, abbreviation);
    return FieldHead(abbreviation.data(), 5, 3);
}

// The record is listed: the dictionary holds its code, of the table's kind, and it is not the
// kind's none code.
bool IsListedCode(const char* code, char kind) {
    if (code[0] != kind || IsNoneCode(code)) return false;
    std::array<char, 20> name;
    // A positive result is the number of the dictionary entry, the same number DeleteMasterRecord
    // uses to delete it; zero or less means the code has no entry.
    return LookupCodeName(code, name) > 0;
}

// Whether any cell of one row of the week holds a slot code of the list.
template <class Get>
bool AnyCell(Get get, std::initializer_list<int> values) {
    // Days and periods count from 1 and stop at the current settings, so a value left in a cell
    // outside the present week does not set a mark. The search ends at the first match.
    const auto& s = g_settings;
    for (int d = 1; d <= s.g_cycleDays; ++d)
        for (int p = 1; p <= s.g_periodsPerDay; ++p) {
            const int v = get(d, p);
            if (std::find(values.begin(), values.end(), v) != values.end()) return true;
        }
    return false;
}
// Whether the stored slot attributes of a teacher, class or room hold one of the values. They are
// read as stored, so that the mark is right before the cell states are first derived from them.
bool StoredAttributeSet(GridFamily family, int row, std::initializer_list<int> values) {
    return AnyCell([family, row](int day, int p) { return GetFamilySlotState(family, row, day, p); }, values);
}
std::string Mark(bool set) { return set ? kMarkSet : kMarkUnset; }

// m is the 1-based meeting number. Any nonzero cell counts here, unlike the other marks, which
// look for particular values.
bool MeetingHeld(int m) {
    const auto& s = g_settings;
    for (int d = 1; d <= s.g_cycleDays; ++d)
        for (int p = 1; p <= s.g_periodsPerDay; ++p)
            if (GetMeetingSlotState(m, d, p) != 0) return true;
    return false;
}

// Returns a pointer into the table itself, not a copy. After a delete or a move the same address
// can hold another record's code, so a caller that changes the table must copy the code first. A
// screen without a table and a row outside the count both give nullptr.
const char* CodeOf(int screen, int record) {
    auto& d = Store();
    auto in = [record](int count) { return record >= 0 && record < count; };
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return in(d.g_subjectAreaCount) ? d.g_subjectAreas[std::size_t(record)].code : nullptr;
    case SCREEN_MEETINGS: return in(d.g_meetingCount) ? d.g_meetings[std::size_t(record)].code : nullptr;
    case SCREEN_GRADES: return in(d.g_gradeCount) ? d.g_grades[std::size_t(record)].code : nullptr;
    case SCREEN_CLASSES: return in(d.g_classCount) ? d.g_classes[std::size_t(record)].code : nullptr;
    case SCREEN_ROOMS: return in(d.g_roomCount) ? d.g_rooms[std::size_t(record)].code : nullptr;
    case SCREEN_TEACHERS: return in(d.g_teacherCount) ? d.g_teachers[std::size_t(record)].code : nullptr;
    case SCREEN_SUBJECTS: return in(d.g_lessonCount) ? d.g_lessons[std::size_t(record)].code : nullptr;
    case SCREEN_COURSES: return in(d.g_courseCount) ? d.g_courses[std::size_t(record)].code : nullptr;
    case kStudentListScreen: return in(d.g_studentCount) ? d.g_students[std::size_t(record)].code : nullptr;
    default: return nullptr;
    }
}

// ---- Rows ----

std::vector<MasterListRow> DictionaryRows(int screen, int count) {
    std::vector<MasterListRow> rows;
    const char kind = MasterKindLetter(screen);
    // The limit counts the rows listed, not the records read, so skipped records do not use up
    // places.
    for (int i = 0; i < count && int(rows.size()) < kMasterListMaxRows; ++i) {
        const char* code = CodeOf(screen, i);
        if (!IsListedCode(code, kind)) continue;
        MasterListRow row;
        // The table row is kept because skipped records make it differ from the list position: if
        // record 1 is not listed, the second list row stands for record 2.
        row.record = i;
        row.cells = {DictName(code), DictAbbrev(code)};
        rows.push_back(std::move(row));
    }
    return rows;
}

// Appends the cells that follow name and abbreviation, in the heading order of MasterListColumns.
// Subject areas have no such cells and fall to the default.
void AddAttributeCells(int screen, std::vector<MasterListRow>& rows) {
    const auto& d = Store();
    for (MasterListRow& row : rows) {
        // The slot functions number their rows from 1, while row.record counts from 0.
        const int n = row.record + 1;
        switch (screen) {
        case SCREEN_MEETINGS: row.cells.push_back(Mark(MeetingHeld(n))); break;
        case SCREEN_GRADES:
            row.cells.push_back(Mark(AnyCell([n](int day, int p) { return GetGradeSlotState(n, day, p); },
                                             {-10, -21, -31, -41, -51, -61, -71, -76})));
            break;
        case SCREEN_CLASSES:
            row.cells.push_back(DictName(d.g_classes[std::size_t(row.record)].gradeCode));
            row.cells.push_back(Mark(StoredAttributeSet(GRID_CLASS, n, {SLOT_HR, CELL_FORBIDDEN})));
            break;
        case SCREEN_ROOMS: {
            const RoomRec& r = d.g_rooms[std::size_t(row.record)];
            row.cells.push_back(FormatCellNumber("%4d", r.simultaneousLessons));
            row.cells.push_back(FormatCellNumber("%4d", r.simultaneousGrades));
            row.cells.push_back(Mark(StoredAttributeSet(GRID_ROOM, n, {SLOT_HR, CELL_FORBIDDEN})));
            break;
        }
        default: break;
        }
    }
}

std::vector<MasterListRow> TeacherRows() {
    // This must run before the rows are built, because the first cell shows the display order. It
    // also means that filling the teacher list writes into the teacher records in memory.
    AssignTeacherDisplayOrders();
    const auto& d = Store();
    std::vector<MasterListRow> rows;
    for (int i = 0; i < d.g_teacherCount && int(rows.size()) < kMasterListMaxRows; ++i) {
        const TeacherRec& t = d.g_teachers[std::size_t(i)];
        if (!IsListedCode(t.code, CODE_KIND_TEACHER)) continue;
        MasterListRow row;
        row.record = i;
        row.cells = {FormatCellNumber("%d", t.displayOrder), DictName(t.code), DictAbbrev(t.code),
                     DictName(t.subjectArea), DictName(t.homeroomClass)};
        // One cell is added for each entry of t.meetings, while MasterListColumns puts five 会議名
        // headings here. The two numbers have to agree, or every later cell stands under the wrong
        // heading.
        for (const auto& meeting : t.meetings) row.cells.push_back(DictName(meeting));
        row.cells.push_back(FormatCellNumber("%2d", t.consecutiveLimit));
        row.cells.push_back(FormatCellNumber("%2d", t.periodsPerDay));
        row.cells.push_back(FormatCellNumber("%2d", t.periodsPerWeek));
        row.cells.push_back((t.flags & TEACHER_FLAG_PART_TIME) ? kMarkPartTime : kMarkFullTime);
        const int n = i + 1;
        row.cells.push_back(Mark(StoredAttributeSet(GRID_TEACHER, n, {CELL_FORBIDDEN, CELL_UNDESIRABLE})));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lists every row of the lesson table, with no filter and no limit, so the list position equals
// the table row. A continuation row shows only its teacher and room; its other cells stay empty
// because they belong to the head above it.
std::vector<MasterListRow> LessonRows() {
    const auto& d = Store();
    // Used only as a yes or no: a value of 0 or more means the 増減数 column exists and needs a cell.
    const int week2Column = LessonWeek2Column();
    std::vector<MasterListRow> rows;
    for (int i = 0; i < d.g_lessonCount; ++i) {
        const LessonRec& l = d.g_lessons[std::size_t(i)];
        MasterListRow row;
        row.record = i;
        const bool head = !IsLessonContRow(l.code);
        const int s = FindSubjectName(l.subjectCode, d.g_subjectNameCount);
        SubjectNameRec subject{};
        // GetSubjectName runs only for a head whose subject code was found, and 0 means it filled
        // subject. A head with an unknown subject code loses its name and number cells but still
        // shows its subject area, teacher and room.
        const bool known = head && s > 0 && GetSubjectName(s, subject) == 0;
        row.cells.push_back(known ? FieldHead(subject.name, 20, 20) : std::string());
        row.cells.push_back(known ? FieldHead(subject.abbreviation, 5, 5) : std::string());
        row.cells.push_back(head ? DictName(l.subjectAreaCode) : std::string());
        row.cells.push_back(DictName(l.teacherCode));
        row.cells.push_back(DictName(l.roomCode));
        if (known) {
            row.cells.push_back(FormatCellNumber("%2d", l.classCount));
            row.cells.push_back(FormatCellNumber("%2d", l.blockLength));
            row.cells.push_back(FormatCellNumber("%2d", l.hours));
            row.cells.push_back(PreferenceText(l.preference));
        } else {
            // Four empty cells take the places of class count, block length, hours and preference,
            // so that the optional columns after them stay aligned.
            row.cells.insert(row.cells.end(), 4, std::string());
        }
        // 選択 comes before 増減数, as in MasterListColumns; LessonWeek2Column relies on this order
        // too.
        if (g_settings.g_edition == EDITION_SENIOR_HIGH) row.cells.push_back(known && l.elective == 1 ? kMarkElective : "");
        if (week2Column >= 0) row.cells.push_back(known ? FormatCellNumber("%4d", l.week2Change) : std::string());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<MasterListRow> CourseRows() {
    const auto& d = Store();
    std::vector<MasterListRow> rows;
    for (int i = 0; i < d.g_courseCount; ++i) {
        const CourseRec& c = d.g_courses[std::size_t(i)];
        // A course is listed once, by its head; its continuation rows only show up in the number
        // from rowCount.
        if (IsCourseContRow(c.code) || IsNoneCode(c.code)) continue;
        rows.push_back({i, {FieldHead(c.name, 20, 20), FormatCellNumber("%4d", c.rowCount)}});
    }
    return rows;
}

// Looks a course up by its code in the course table, since the name is held in the course record
// and not taken from the dictionary. Only heads are compared, over exactly CODE_LEN bytes, so the
// code needs no terminator. An unknown code gives an empty cell.
std::string CourseName(const char* code) {
    const auto& d = Store();
    for (int i = 0; i < d.g_courseCount; ++i) {
        const CourseRec& c = d.g_courses[std::size_t(i)];
        if (!IsCourseContRow(c.code) && std::memcmp(c.code, code, CODE_LEN) == 0) return FieldHead(c.name, 20, 20);
    }
    return {};
}

std::vector<MasterListRow> StudentRows() {
    const auto& d = Store();
    std::vector<MasterListRow> rows;
    for (int i = 0; i < d.g_studentCount && int(rows.size()) < kStudentListMaxRows; ++i) {
        const StudentRec& s = d.g_students[std::size_t(i)];
        // The rows under a student's head are passed over, so record is always the row of a head,
        // which MoveHeadBlock requires.
        if (!IsStudentHead(s.code)) continue;
        rows.push_back({i,
                        {DictName(s.code, kStudentNameBytes), DictAbbrev(s.code), s.sex != 0 ? kSexFemale : kSexMale,
                         DictName(s.classCode),
                         CourseName(s.courseCode), FormatCellNumber("%4d", s.rowCount),
                         FormatCellNumber("%4d", s.unitTotal)}});
    }
    return rows;
}

// ---- What a sort or a move changes ----

void MarkReordered(int screen) {
    // A screen without a saved table can give a null flag pointer, hence the test before writing.
    if (int* flag = SavedTableFlag(MasterSaveNumber(screen))) *flag = 1;
    switch (screen) {
    case SCREEN_CLASSES:
        // A class reorder needs both marks: the events are reloaded, and the fall through also
        // reports the changed table structure. A grade reorder sets only the first.
        g_flags.g_eventsNeedReload = 1;
        [[fallthrough]];
    case SCREEN_ROOMS:
    case SCREEN_TEACHERS:
    case SCREEN_SUBJECTS: g_flags.g_tableStructureChanged = 1; break;
    case SCREEN_GRADES: g_flags.g_eventsNeedReload = 1; break;
    default: break;
    }
    // The level is only ever raised here, so a higher level set by an earlier change is kept.
    g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, 2);
}

// Ordinal (0-based) of the head at table row `row` among the heads.
template <class Rec, class IsCont>
int HeadOrdinal(const ZeroedVector<Rec>& rows, int row, IsCont isCont) {
    // The row itself is not counted. With heads at rows 0, 3 and 5, row 5 gives 2.
    int n = 0;
    for (int i = 0; i < row; ++i)
        if (!isCont(rows[std::size_t(i)].code)) ++n;
    return n;
}

// Moves a lesson with all its continuation rows past the neighbouring lesson. Both directions hand
// MoveLesson the head of the upper block first and that of the lower block second. A continuation
// row cannot be moved by itself and gives -1.
int MoveLessonBlock(int record, bool up) {
    const auto& d = Store();
    if (record < 0 || record >= d.g_lessonCount || IsLessonContRow(d.g_lessons[std::size_t(record)].code)) return -1;
    const auto isCont = [](const char* code) { return IsLessonContRow(code); };
    // end is the row just after the block, which is the head of the next lesson or the table's row
    // count.
    const int end = BlockEnd(d.g_lessons, d.g_lessonCount, record, isCont);
    if (up) {
        if (record == 0) return -1;
        // The row above may be a continuation row, so the search walks back to the head of that
        // block. That row is also where the moved lesson stands afterwards.
        int previous = record - 1;
        while (previous > 0 && isCont(d.g_lessons[std::size_t(previous)].code)) --previous;
        if (MoveLesson(previous, record) != 0) return -1;
        return previous;
    }
    if (end >= d.g_lessonCount) return -1;
    // Must be read before the move, while the next block still starts at end. Its length is how
    // far the moved lesson goes down: with record 4, end 6 and nextEnd 9, the three rows of the
    // next block go first and the result is 4 + 3 = 7.
    const int nextEnd = BlockEnd(d.g_lessons, d.g_lessonCount, end, isCont);
    if (MoveLesson(record, end) != 0) return -1;
    return record + (nextEnd - end);
}

// Exchanges the 0-based records a and a + 1 and gives 0 on success. The range is not tested here;
// MoveMasterRecord does that before the call.
int SwapAdjacent(int screen, int a) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return SwapSubjectAreas(a, a + 1);
    case SCREEN_MEETINGS: return SwapMeetings(a, a + 1);
    case SCREEN_GRADES: return SwapGrades(a, a + 1);
    case SCREEN_CLASSES: return SwapClasses(a, a + 1);
    case SCREEN_ROOMS: return SwapRooms(a, a + 1);
    case SCREEN_TEACHERS: return SwapTeachers(a, a + 1);
    default: return -1;
    }
}

// Courses and students move by exchanging a head's block with the next head's block.
template <class Rec, class IsCont, class SwapNext>
int MoveHeadBlock(const ZeroedVector<Rec>& rows, int count, int record, bool up, IsCont isCont, SwapNext swapNext) {
    if (record < 0 || record >= count || isCont(rows[std::size_t(record)].code)) return -1;
    const int n = HeadOrdinal(rows, record, isCont);
    // swapNext exchanges a head with the one after it, so moving up means swapping from the
    // previous head. For the first head this gives -1 and the move is refused.
    const int first = up ? n - 1 : n;
    if (first < 0 || swapNext(first) != 0) return -1;
    // The moved record's head is the (n - 1)-th or (n + 1)-th head now.
    const int target = up ? n - 1 : n + 1;
    // The blocks can differ in length, so the new row is searched for in the changed table.
    // Suppose heads stand at 0, 3 and 5 and the table has 9 rows: moving row 3 down puts the
    // four-row block first, and the third head is then at row 7. NthHeadIndex counts from 1, hence
    // the + 1.
    return NthHeadIndex(rows, count, target + 1, isCont);
}

// In each case the references to the code are dealt with first and the record goes last. The code
// must be the caller's own copy, because deleting the record changes the table it was read from.
// Only the kinds from subject area to teacher are passed to TrackRemovedCode; lessons, courses and
// students are not.
void DeleteWithCascade(int screen, int record, const char* code) {
    // The record is a row of the list, checked by the caller, so each delete below removes it.
    switch (screen) {
    case SCREEN_SUBJECT_AREAS:
        ClearSubjectAreaReferences(code);
        TrackRemovedCode(code);
        (void)DeleteSubjectArea(record + 1);
        break;
    case SCREEN_MEETINGS:
        ClearMeetingFromTeachers(code);
        TrackRemovedCode(code);
        (void)DeleteMeeting(record + 1);
        break;
    case SCREEN_GRADES:
        ClearGradeReferences(code);
        TrackRemovedCode(code);
        (void)DeleteGrade(record + 1);
        g_flags.g_eventsNeedReload = 1;
        break;
    case SCREEN_CLASSES:
        ClearClassReferences(code);
        TrackRemovedCode(code);
        (void)DeleteClass(record + 1);
        g_flags.g_eventsNeedReload = 1;
        break;
    case SCREEN_ROOMS:
        ClearRoomFromLessons(code);
        TrackRemovedCode(code);
        (void)DeleteRoom(record + 1);
        break;
    case SCREEN_TEACHERS:
        // Unlike a room, which is only cleared from its lessons, a teacher takes the lessons
        // along.
        DeleteLessonsOfTeacher(code);
        TrackRemovedCode(code);
        (void)DeleteTeacher(record + 1);
        break;
    case SCREEN_SUBJECTS:
        DeleteLessonReferences(code);
        (void)DeleteLesson(record + 1);
        break;
    case SCREEN_COURSES:
        // The course delete below takes the 0-based table row as it is, while the other deletes
        // take a number counted from 1.
        ClearCourseReferences(code);
        (void)DeleteCourse(record);
        break;
    // Students are deleted by their number among the heads, not by table row. With heads at rows
    // 0, 4 and 6, record 4 is student 2.
    case kStudentListScreen:
        (void)DeleteStudent(
            HeadOrdinal(Store().g_students, record, [](const char* c) { return !IsStudentHead(c); }) + 1);
        break;
    default: break;
    }
}
}  // namespace

std::string PreferenceText(int value) {
    const auto& names = g_texts.g_attributeNames;
    auto name = [&](int i) {
        // An index outside the names, and index 0, gives an empty string, so the text is then the
        // prefix alone.
        if (i < 1 || i >= int(names.size())) return std::string();
        return TrimFullWidthBlanks(FieldHead(names[std::size_t(i)].data(), int(names[std::size_t(i)].size()), 14));
    };
    if (value == 0) return kPreferenceNone;
    // Values from 20 up are the absolute preferences; subtracting SLOT_PREF_ABSOLUTE brings them
    // back to an index into the same name table. A value such as 3 is used directly as the index,
    // with the other prefix.
    if (value > 19) return kPreferenceAbsolute + name(value - SLOT_PREF_ABSOLUTE);
    return kPreferenceConsidered + name(value);
}

bool IsMasterListScreen(int screen) {
    return (screen >= SCREEN_SUBJECT_AREAS && screen <= SCREEN_SUBJECTS) || screen == SCREEN_COURSES ||
           screen == kStudentListScreen;
}

const char* MasterListTitle(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return "教科情報設定";
    case kSchoolDutiesScreen: return "校務情報設定";
    case SCREEN_MEETINGS: return "会議情報設定";
    case SCREEN_GRADES: return "学年情報設定";
    case SCREEN_CLASSES: return "クラス情報設定";
    case SCREEN_ROOMS: return "教室情報設定";
    case SCREEN_TEACHERS: return "先生情報設定";
    case SCREEN_SUBJECTS: return "普通科目情報設定";
    case SCREEN_COURSES: return "コース情報設定";
    case kStudentListScreen: return "生徒情報設定";
    default: return "";
    }
}

char MasterKindLetter(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return CODE_KIND_SUBJECT_AREA;
    case kSchoolDutiesScreen: return CODE_KIND_DUTY;
    case SCREEN_MEETINGS: return CODE_KIND_MEETING;
    case SCREEN_GRADES: return CODE_KIND_GRADE;
    case SCREEN_CLASSES: return CODE_KIND_CLASS;
    case SCREEN_ROOMS: return CODE_KIND_ROOM;
    case SCREEN_TEACHERS: return CODE_KIND_TEACHER;
    case SCREEN_SUBJECTS: return CODE_KIND_SUBJECT;
    case SCREEN_COURSES: return CODE_KIND_COURSE;
    case kStudentListScreen: return CODE_KIND_STUDENT;
    default: return 0;
    }
}

// Also answers for the subject names and special subjects, which are not lists of this screen. 0
// stands for no table.
int MasterSaveNumber(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_NAMES: return 3;
    case SCREEN_TEACHERS: return 4;
    case SCREEN_CLASSES: return 5;
    case SCREEN_ROOMS: return 6;
    case SCREEN_SUBJECTS: return 7;
    case SCREEN_SPECIAL_SUBJECTS: return 8;
    case SCREEN_GRADES: return 10;
    case kSchoolDutiesScreen: return 11;
    case SCREEN_MEETINGS: return 12;
    case SCREEN_COURSES: return 16;
    case kStudentListScreen: return 17;
    case SCREEN_SUBJECT_AREAS: return 20;
    default: return 0;
    }
}

int LessonWeek2Column() {
    if (g_settings.g_timetableMode != TT_MODE_VARIABLE) return -1;
    // The fixed lesson columns take 0 to 8. 選択 takes 9 at the senior-high level and pushes 増減数 to
    // 10.
    return g_settings.g_edition == EDITION_SENIOR_HIGH ? 10 : 9;
}

// The position of a column here is also the number SortMasterList receives, so inserting or moving
// one affects the row builders and the sort keys of the table.
std::vector<MasterListColumn> MasterListColumns(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return {{"教科名", 80}, {"略号", 45}};
    case SCREEN_MEETINGS: return {{"会議名", 80}, {"略号", 45}, {"属性", 45}};
    case SCREEN_GRADES: return {{"学年名", 80}, {"略号", 45}, {"属性", 45}};
    case SCREEN_CLASSES: return {{"クラス名", 80}, {"略号", 45}, {"学年名", 80}, {"属性", 45}};
    case SCREEN_ROOMS: return {{"教室名", 80}, {"略号", 45}, {"同時数", 80}, {"同時学年数", 120}, {"属性", 45}};
    case SCREEN_TEACHERS: {
        std::vector<MasterListColumn> c = {
            {"ユーザ設定表示順", 100}, {"先生名", 80}, {"略号", 45}, {"教科名", 80}, {"クラス名", 80}};
        for (int k = 0; k < 5; ++k) c.push_back({"会議名", 80});
        c.insert(c.end(), {{"連続", 45}, {"1日", 45}, {"持ち", 45}, {"非常", 45}, {"属性", 45}});
        return c;
    }
    case SCREEN_SUBJECTS: {
        std::vector<MasterListColumn> c = {{"科目名", 120},  {"略号", 45},   {"教科名", 80},
                                           {"先生名", 80},   {"教室名", 80}, {"クラス数", 80},
                                           {"連続数", 80},   {"単位数", 80}, {"科目属性", 80}};
        if (g_settings.g_edition == EDITION_SENIOR_HIGH) c.push_back({"選択", 45});
        if (g_settings.g_timetableMode == TT_MODE_VARIABLE) c.push_back({"増減数", 80});
        return c;
    }
    case SCREEN_COURSES: return {{"コース名", 160}, {"科目数", 60}};
    case kStudentListScreen:
        return {{"生徒名", 80},    {"略号", 45},   {"性別", 45},         {"クラス名", 80},
                {"コース名", 160}, {"科目数", 60}, {"合計単位数", 100}};
    default: return {};
    }
}

std::vector<MasterListRow> FillMasterList(int screen) {
    const auto& d = Store();
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return DictionaryRows(screen, d.g_subjectAreaCount);
    case SCREEN_MEETINGS:
    case SCREEN_GRADES:
    case SCREEN_CLASSES:
    case SCREEN_ROOMS: {
        std::vector<MasterListRow> rows = DictionaryRows(screen, MasterTableRows(screen));
        AddAttributeCells(screen, rows);
        return rows;
    }
    case SCREEN_TEACHERS: return TeacherRows();
    case SCREEN_SUBJECTS: return LessonRows();
    case SCREEN_COURSES: return CourseRows();
    case kStudentListScreen: return StudentRows();
    default: return {};
    }
}

int AssignTeacherDisplayOrders() {
    auto& d = Store();
    int highest = 0;
    int given = 0;
    for (int i = 0; i < d.g_teacherCount; ++i) {
        TeacherRec& t = d.g_teachers[std::size_t(i)];
        // The none teacher and teachers missing from the dictionary get no number, and their
        // stored order does not raise the highest one.
        if (!IsListedCode(t.code, CODE_KIND_TEACHER)) continue;
        if (t.displayOrder == 0) {
            // Stored orders 0, 25, 0 become 10, 25, 30: the first starts from 0, and the third
            // rounds 25 down to 20 and adds ten.
            t.displayOrder = highest >= kDisplayOrderCeiling ? kMaxDisplayOrder : highest / 10 * 10 + 10;
            ++given;
        }
        highest = std::max(highest, t.displayOrder);
    }
    // Numbers given only for the list leave the table unchanged: the teacher file is written when
    // the user changes a teacher (and then carries them), never by looking at the list.
    return given;
}

const char* MasterRecordCode(int screen, int record) { return CodeOf(screen, record); }

int MasterTableRows(int screen) {
    const auto& d = Store();
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return d.g_subjectAreaCount;
    case SCREEN_MEETINGS: return d.g_meetingCount;
    case SCREEN_GRADES: return d.g_gradeCount;
    case SCREEN_CLASSES: return d.g_classCount;
    case SCREEN_ROOMS: return d.g_roomCount;
    case SCREEN_TEACHERS: return d.g_teacherCount;
    case SCREEN_SUBJECTS: return d.g_lessonCount;
    case SCREEN_COURSES: return d.g_courseCount;
    case kStudentListScreen: return d.g_studentCount;
    default: return 0;
    }
}

int SortMasterList(int screen, int column, int order) {
    UserEdit edit;
    int result = -1;
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: result = SortSubjectAreas(column, order); break;
    case SCREEN_MEETINGS: result = SortMeetings(column, order); break;
    case SCREEN_GRADES: result = SortGrades(column, order); break;
    case SCREEN_CLASSES: result = SortClasses(column, order); break;
    case SCREEN_ROOMS: result = SortRooms(column, order); break;
    case SCREEN_TEACHERS: result = SortTeachers(column, order); break;
    case SCREEN_SUBJECTS: result = SortLessons(column, order); break;
    case SCREEN_COURSES: result = SortCourses(column, order); break;
    case kStudentListScreen:
        // The student sort knows the columns 0 to 6 and compares nothing for another.
        result = column >= 0 && column <= 6 ? SortStudents(column, order) : -1;
        break;
    default: break;
    }
    // Any negative result counts as a refused column, and nothing is marked then.
    if (result < 0) return -1;
    MarkReordered(screen);
    return 0;
}

// Lessons, courses and students move as blocks of rows; the other tables hold one row per record
// and swap neighbours. Each way yields the new table row, so the caller can keep the moved record
// selected.
int MoveMasterRecord(int screen, int record, bool up) {
    UserEdit edit;
    auto& d = Store();
    int moved = -1;
    switch (screen) {
    case SCREEN_SUBJECTS: moved = MoveLessonBlock(record, up); break;
    case SCREEN_COURSES:
        moved = MoveHeadBlock(d.g_courses, d.g_courseCount, record, up, [](const char* c) { return IsCourseContRow(c); },
                              [](int n) { return SwapCourseWithNext(n); });
        break;
    case kStudentListScreen:
        moved = MoveHeadBlock(d.g_students, d.g_studentCount, record, up,
                              [](const char* c) { return !IsStudentHead(c); },
                              [](int n) { return SwapStudentWithNext(n); });
        break;
    default: {
        // A screen without a table has 0 rows here, so every record is refused before a swap is
        // tried.
        const int count = MasterTableRows(screen);
        if (record < 0 || record >= count) return -1;
        // first is the upper record of the pair to exchange. Record 0 moved up gives -1, and the
        // last record moved down has no partner; both are refused.
        const int first = up ? record - 1 : record;
        if (first < 0 || first + 1 >= count) return -1;
        // The none teacher stays last.
        if (screen == SCREEN_TEACHERS && !up && IsNoneCode(d.g_teachers[std::size_t(record + 1)].code)) return -1;
        if (SwapAdjacent(screen, first) != 0) return -1;
        moved = up ? record - 1 : record + 1;
        break;
    }
    }
    if (moved < 0) return -1;
    MarkReordered(screen);
    return moved;
}

int MoveListedRecord(int screen, int from, int to) {
    int result = -1;
    switch (screen) {
    case SCREEN_CLASSES: result = MoveClass(from, to); break;
    case SCREEN_TEACHERS: result = MoveTeacher(from, to); break;
    case SCREEN_ROOMS: result = MoveRoom(from, to); break;
    case kStudentListScreen: result = MoveStudent(from, to); break;
    default: return -1;
    }
    // Moving before itself or before the next record leaves the order as it is: record 3 placed
    // before position 4 already stands there. The result is still that of the table's move.
    if (result == 0 && to != from && to != from + 1) MarkReordered(screen);
    return result;
}

// The marks are set after every call, even when the rooms were already in code order.
void SortListedRoomsByCode() {
    SortRoomsByCode();
    g_flags.g_tableStructureChanged = 1;
    g_store.g_roomsDirty = 1;
}

bool WholeYearNow() { return g_periods.g_curPeriod == 0; }

// Only an answer of exactly 1 allows editing; any other value counts as not editable.
bool ScreenEditableNow(int screen) { return IsScreenEditable(screen, g_periods.g_curPeriod) == 1; }

int DeleteMasterRecord(int screen, int record) {
    const char* caption = MasterListTitle(screen);
    // The period is tested before the record, so outside an editable period the user gets this
    // message even with no valid record selected.
    if (!ScreenEditableNow(screen)) {
        ShowMessage(kPeriodNoDeleteText, caption, kInfo);
        return 0;
    }
    const char* stored = CodeOf(screen, record);
    if (!stored) return 0;
    char code[CODE_LEN];
    // The code is needed after its record is gone, for the dictionary entry below, so it is copied
    // out of the table first.
    std::memcpy(code, stored, CODE_LEN);
    if (IsNoneCode(code)) {
        ShowAppMessage(kMsgCodeNotDeletable);
        return 0;
    }
    if (screen == SCREEN_SUBJECTS && IsLessonContRow(code)) {
        ShowAppMessage(kMsgRowNotDeletable);
        return 0;
    }
    // Lessons and courses have no dictionary entry of their own to remove: their names come from
    // the subject names and the course record. Students do have one, although they share the
    // shorter question with those two.
    const bool dictionaryKind = screen != SCREEN_SUBJECTS && screen != SCREEN_COURSES;
    const char* question = screen == SCREEN_SUBJECTS || screen == SCREEN_COURSES || screen == kStudentListScreen
                               ? "削除してよろしいですか。"
                               : "他の期間で使用されている可能性がありますが\n削除してよろしいですか。";
    if (ShowMessage(question, caption, kQuestion) != IDYES) return 0;

    // Nothing has been changed up to this point, so each refusal above and a No to the question
    // leave the tables as they were.
    UserEdit edit;
    DeleteWithCascade(screen, record, code);
    if (dictionaryKind) {
        std::array<char, 20> name;
        // The entry is looked up only after the cascade, so its number is current even if the
        // cascade has changed the dictionary. When the code has no entry, the dictionary is left
        // unmarked and the delete still counts as done.
        const int entry = LookupCodeName(code, name);
        if (entry > 0) {
            (void)DeleteCodeDictEntry(entry);  // found, so in range
            Store().g_codeDictDirty = 1;
        }
    }
    return 1;
}
