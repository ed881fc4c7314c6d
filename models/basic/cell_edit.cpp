/*
 * Prepares the editing of a cell in the master lists and stores its result in the tables.
 * BuildCellChoice fills a drop-down with parallel lists of entries and codes, StartCellEdit gives
 * the in-place editor its text and limits, and CommitCellEdit takes back the typed text or the
 * chosen index. A commit on an existing row reads the record into a local copy, checks and
 * replaces one field, then writes the whole record, so a refusal leaves the table as it was. A new
 * row gets a name or a subject, a generated code and its defaults before it is added. The commit
 * functions return 1 when the change was handed on and 0 when it was not.
 */
#include "models/basic/cell_edit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/files/course_file.h"
#include "data/files/saturday_keep.h"
#include "data/files/subject_name_file.h"
#include "data/host/message_service.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/lessons.h"
#include "data/master/meetings.h"
#include "data/master/propagation.h"
#include "data/master/rooms.h"
#include "data/master/special_subjects.h"
#include "data/master/students.h"
#include "data/master/subject_names.h"
#include "data/master/teachers.h"
#include "data/master_table.h"
#include "data/sjis_fit.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"
#include "models/basic/new_records.h"
#include "models/basic/user_edit.h"

namespace {
// The stop box is for input that is refused and for a registration that fails; the information box
// is for full tables, empty choices and a value that is locked because it is in use.
constexpr unsigned kStop = MB_OK | MB_ICONERROR | MB_TASKMODAL;
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
constexpr char kLimitText[] = "登録数の制限を越えました。";
constexpr char kSubjectNamesCaption[] = "科目名称設定";
constexpr char kSpecialSubjectsCaption[] = "特別科目情報設定";
constexpr char kElectiveGroupsCaption[] = "選択群情報設定";
constexpr char kBlockFailText[] = "連続数の入力が不正です。";
constexpr char kUnitsFailText[] = "単位数の入力が不正です。";
constexpr char kWeek2FailText[] = "増減数の入力が不正です。";
// Upper bound of the counts typed in the lists. The two week-2 clamps also use it as the bound for
// units plus change.
constexpr int kMaxCount = 99;
constexpr int kMaxDisplayOrder = 65535;

// None entries of the choices: "  ＊  ", "   ＊   ", "　　＊　　", "    ＊    ".
constexpr char kNoneGrade[] = "  \x81\x96  ";
constexpr char kNoneSubjectArea[] = "   \x81\x96   ";
// The bytes are Shift-JIS: 0x81 0x40 is a full-width blank and 0x81 0x96 the star, so this entry
// is ten bytes wide.
constexpr char kNoneWide[] = "\x81\x40\x81\x40\x81\x96\x81\x40\x81\x40";
constexpr char kNoneTeacher[] = "    \x81\x96    ";

StoreState& Store() { return g_store; }

void Stop(const char* text, const char* caption) { ShowMessage(text, caption, kStop); }
void Info(const char* text, const char* caption) { ShowMessage(text, caption, kInfo); }

// The refusal of a name left empty (or blanks only), saying what is missing.
void StopEmptyName(const char* failText, const char* caption) { ShowMessage(EmptyNameText(failText), caption, kStop); }

// The level only goes up here: after a lesson edit has raised it to 3, a teacher edit asking for 1
// leaves it at 3, so the stronger change is not forgotten.
void RaiseLevel(int level) { g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, level); }

// Codes are blank-padded fields without a terminator, so the length is given. The trailing blanks
// stay in the string, which lets the commit functions copy CODE_LEN bytes out of it.
std::string Code10(const char* code) { return std::string(code, CODE_LEN); }
std::string NoneCodeOf(char kind) {
    char code[CODE_LEN];
    MakeNoneCode(kind, code);
    return Code10(code);
}

// The 8-byte dictionary name of a code without trailing blanks.
std::string DictName(const char* code) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    return FieldHead(name.data(), 10, 8);
}

// The entry whose text is the name, else the first that begins with it, else `fallback`.
int PreselectByName(const std::vector<std::string>& entries, const std::string& name, int fallback) {
    // An empty name must leave here, because an empty prefix would match the first entry in the
    // second loop.
    if (name.empty()) return fallback;
    // The whole list is searched for an exact match before any prefix counts: for "AB" in the
    // entries "ABC", "AB" the result is 1, not 0.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == name) return int(i);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].compare(0, name.size(), name) == 0) return int(i);
    return fallback;
}

// A choice of the records of a table: the 8-byte names of the codes, then the none entry; the
// current code's entry selected, else the none entry.
int DictionaryChoice(const std::vector<std::string>& codes, const char* noneEntry, char kind, const char* current,
                     const char* emptyText, const char* caption, CellChoice& choice) {
    choice = CellChoice{};
    // Without records no choice opens, not even one holding just the none entry; the user is told
    // what has to be registered first.
    if (codes.empty()) {
        Info(emptyText, caption);
        return CELL_CHOICE_EMPTY;
    }
    for (const std::string& code : codes) {
        choice.entries.push_back(DictName(code.data()));
        choice.codes.push_back(code);
    }
    // The none entry goes last in both lists, so that entries[i] and codes[i] keep belonging
    // together.
    choice.entries.push_back(noneEntry);
    choice.codes.push_back(NoneCodeOf(kind));
    // The number of records is also the index of the none entry. With 3 records the search covers
    // entries 0 to 2, and a null or unmatched current code falls back to 3.
    const int count = int(codes.size());
    choice.selected = PreselectByName({choice.entries.begin(), choice.entries.begin() + count},
                                      current ? DictName(current) : std::string(), count);
    return CELL_CHOICE_SHOWN;
}

// Reads the first `count` rows in table order, so the entries of a choice built from the codes
// keep the order of the list.
template <class Rec>
std::vector<std::string> CodesOfTable(const ZeroedVector<Rec>& table, int count) {
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) codes.push_back(Code10(table[std::size_t(i)].code));
    return codes;
}

// The teachers offered for a lesson row: those of the lesson's subject area (the nearest row at or
// above whose subject-area field is not blank), or every teacher when that is the none area.
std::vector<std::string> TeachersForLesson(int record) {
    const auto& d = Store();
    const char* area = nullptr;
    // A record past the end starts at the last row. A negative record skips the loop, leaves
    // `area` null and so offers every teacher.
    for (int r = std::min(record, d.g_lessonCount - 1); r >= 0 && !area; --r) {
        const char* a = d.g_lessons[std::size_t(r)].subjectAreaCode;
        // A blank area means that the row belongs to a lesson begun further up. With an area in
        // row 4 and blanks in rows 5 and 6, record 6 uses the area of row 4.
        if (FieldText(a, CODE_LEN).size() > 0) area = a;
    }
    std::vector<std::string> codes;
    for (int i = 0; i < d.g_teacherCount; ++i) {
        const TeacherRec& t = d.g_teachers[std::size_t(i)];
        // Finding no area at all counts the same as the none area. The codes are compared over
        // their full padded length, not as C strings.
        if (!area || IsNoneCode(area) || std::memcmp(t.subjectArea, area, CODE_LEN) == 0) codes.push_back(Code10(t.code));
    }
    return codes;
}

// ---- Existing rows ----

// The dictionary entry (1-based) of a record's code, -1 when it has none.
int DictEntry(const char* code) {
    std::array<char, 20> name;
    return LookupCodeName(code, name);
}

// Name (column of the name) or abbreviation of a dictionary entry. The student list keeps the
// bytes of the dictionary fields that it does not show.
int EditDictionaryName(const char* code, const std::string& text, const char* failText, const char* caption,
                       bool keepTail) {
    char field[10];
    if (!MakeShortName(text, field)) {
        StopEmptyName(failText, caption);
        return 0;
    }
    // The entry number is 1-based, hence the - 1 below. A code without an entry ends the edit
    // without a message.
    const int entry = DictEntry(code);
    if (entry <= 0) return 0;
    // Works on a copy, because SetCodeDictEntry takes name and abbreviation together and the
    // abbreviation has to go back unchanged.
    CodeDictRec e = Store().g_codeDict[std::size_t(entry - 1)];
    // With keepTail the last two of the ten name bytes stay as stored; otherwise the padded new
    // name replaces the whole field.
    std::memcpy(e.name, field, keepTail ? 8 : 10);
    // SetCodeDictEntry reports success as 0, the commit functions as 1, so the result is turned
    // round here.
    return SetCodeDictEntry(entry, e.name, e.abbreviation) == 0 ? 1 : 0;
}

// Counterpart of EditDictionaryName for the other half of the entry. No empty text is refused
// here: only names are required.
int EditDictionaryAbbreviation(const char* code, const std::string& text, bool keepTail) {
    const int entry = DictEntry(code);
    if (entry <= 0) return 0;
    CodeDictRec e = Store().g_codeDict[std::size_t(entry - 1)];
    char field[5];
    MakeAbbreviation(text, 3, field);
    // The new abbreviation is made three bytes wide in a five-byte field; keepTail leaves the last
    // two stored bytes alone.
    std::memcpy(e.abbreviation, field, keepTail ? 3 : 5);
    return SetCodeDictEntry(entry, e.name, e.abbreviation) == 0 ? 1 : 0;
}

// A typed number, or the refusal: a text that is not a number is never read as 0.
bool TypedNumber(const std::string& text, int& value, const char* failText, const char* caption) {
    // `value` may be used only after a true result. On false the message has already been shown,
    // so callers just return.
    if (ReadCellNumber(text, value)) return true;
    Stop(failText, caption);
    return false;
}

// A number within a range, or the refusal.
bool NumberIn(const std::string& text, int low, int high, int& value, const char* failText, const char* caption) {
    // Both bounds are allowed: for 1 to 99 the values 1 and 99 pass, 0 and 100 are refused. A text
    // that is no number and a number out of range give the same message, and just one of them
    // appears.
    if (!TypedNumber(text, value, failText, caption)) return false;
    if (value < low || value > high) {
        Stop(failText, caption);
        return false;
    }
    return true;
}

// 連続数 against 単位数.
bool BlockLengthFits(int block, int units, const char* caption) {
    // The range check has to come first, as it keeps a zero block away from the division below.
    // With 6 units the blocks 1, 2, 3 and 6 pass, 4 fails on the remainder and 7 on being larger
    // than the units.
    if (block < 1 || block > kMaxCount) {
        Stop(kBlockFailText, caption);
        return false;
    }
    // The remainder test would refuse a larger block too (6 % 7 is 6); testing it apart gives the
    // user the message that fits.
    if (block > units) {
        Stop("単位数より小さい連続数を入力して下さい。", caption);
        return false;
    }
    if (units % block != 0) {
        Stop("単位数が割り切れる連続数を入力して下さい。", caption);
        return false;
    }
    return true;
}

// 単位数 against 連続数, after the clamp of the variable mode.
bool UnitsFit(int& units, int block, int week2Change, const char* caption) {
    // `units` is a reference, so the caller stores the clamped number and not the typed one. In
    // the variable mode 98 units with a change of +5 become 94, and 2 units with a change of -5
    // become 5.
    if (g_settings.g_timetableMode == TT_MODE_VARIABLE) units = ClampUnitsToWeek2(units, week2Change);
    // Checked after the clamp, since the clamp can itself leave the range: 200 units with a change
    // of -5 are clamped to 104, which is refused here.
    if (units < 1 || units > kMaxCount) {
        Stop(kUnitsFailText, caption);
        return false;
    }
    // A stored block of 0 or less is refused before it can reach the division.
    if (block <= 0 || units % block != 0) {
        Stop("連続数の整数倍を単位数に入力して下さい。", caption);
        return false;
    }
    return true;
}

// Gives an empty string when there is no choice or the index lies outside it, for example when
// nothing was chosen. Callers take empty as "store nothing"; any other result is a full CODE_LEN
// code, as BuildCellChoice puts them there.
std::string ChosenCode(const CellCommit& c) {
    if (!c.choice || c.chosen < 0 || c.chosen >= int(c.choice->codes.size())) return {};
    return c.choice->codes[std::size_t(c.chosen)];
}

// Edits one column of a subject name. The name and the abbreviation are made directly in the local
// copy, which is dropped when a check fails.
int EditSubjectName(const CellCommit& c) {
    auto& d = Store();
    SubjectNameRec r{};
    // The getter counts rows from 1 and gives a nonzero result when it has no such row.
    if (GetSubjectName(c.record + 1, r) != 0) return 0;
    switch (c.column) {
    case 0: {
        if (!MakeLongName(TrimBlanks(c.text), r.name)) {
            StopEmptyName("科目名の作成に失敗しました。", kSubjectNamesCaption);
            return 0;
        }
        break;
    }
    case 1: MakeAbbreviation(c.text, 5, r.abbreviation); break;
    // The number of teachers is locked as soon as one lesson uses the subject: NewLessonRecord
    // makes room for that many rows per lesson, so a later change would no longer agree with
    // lessons already made. The use is tested before the text is read, so its message comes first.
    case 2: {
        for (int i = 0; i < d.g_lessonCount; ++i)
            if (std::memcmp(d.g_lessons[std::size_t(i)].subjectCode, r.code, CODE_LEN) == 0) {
                Info("普通科目情報で使用している為、先生数は変更できません。", kSubjectNamesCaption);
                return 0;
            }
        int count = 0;
        if (!NumberIn(c.text, 1, kMaxCount, count, "先生数の入力が不正です。", kSubjectNamesCaption)) return 0;
        r.teacherCount = count;
        break;
    }
    default: return 0;
    }
    // The units have no column here and are passed back as they were read.
    UpdateSubjectName(c.record + 1, r.name, r.abbreviation, r.teacherCount, r.units);
    d.g_subjectNamesDirty = 1;
    return 1;
}

// Covers the lists whose names are kept in the code dictionary. The other lists hold the name in
// their own records and pass their own texts.
const char* NameFailText(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return "教科名の作成に失敗しました。";
    case SCREEN_MEETINGS: return "会議名の作成に失敗しました。";
    case SCREEN_GRADES: return "学年名の作成に失敗しました。";
    case SCREEN_CLASSES: return "クラス名の作成に失敗しました。";
    case SCREEN_ROOMS: return "教室名の作成に失敗しました。";
    case SCREEN_TEACHERS: return "先生名の作成に失敗しました。";
    case kStudentListScreen: return "生徒名の作成に失敗しました。";
    default: return "";
    }
}
// Used when adding a new dictionary record fails, after its name has already been accepted.
const char* RegisterFailText(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return "教科情報の登録に失敗しました。";
    case SCREEN_MEETINGS: return "会議情報の登録に失敗しました。";
    case SCREEN_GRADES: return "学年情報の登録に失敗しました。";
    case SCREEN_CLASSES: return "クラス情報の登録に失敗しました。";
    case SCREEN_ROOMS: return "教室情報の登録に失敗しました。";
    case SCREEN_TEACHERS: return "先生情報の登録に失敗しました。";
    case kStudentListScreen: return "生徒情報の登録に失敗しました。";
    default: return "";
    }
}

// Columns of the name and the abbreviation in the lists of the dictionary kinds.
int NameColumn(int screen) { return screen == SCREEN_TEACHERS ? 1 : 0; }

// Edits the columns kept in the teacher's own record. Columns 1 and 2, the name and abbreviation,
// are taken by EditExisting before it calls this.
int EditTeacher(const CellCommit& c) {
    const char* caption = MasterListTitle(SCREEN_TEACHERS);
    TeacherRec t{};
    if (GetTeacher(c.record + 1, t) != 0) return 0;
    int value = 0;
    switch (c.column) {
    case 0:
        if (!NumberIn(c.text, 1, kMaxDisplayOrder, value, "ユーザ設定表示順の入力が不正です。", caption)) return 0;
        t.displayOrder = value;
        break;
    case 3: {
        const std::string code = ChosenCode(c);
        if (code.empty()) return 0;
        std::memcpy(t.subjectArea, code.data(), CODE_LEN);
        break;
    }
    case 4: {
        const std::string code = ChosenCode(c);
        if (code.empty()) return 0;
        std::memcpy(t.homeroomClass, code.data(), CODE_LEN);
        break;
    }
    // Columns 5 to 9 stand for meetings 0 to 4, so column 7 writes meetings[2]. BuildCellChoice
    // uses the same offset to select the current meeting.
    case 5: case 6: case 7: case 8: case 9: {
        const std::string code = ChosenCode(c);
        if (code.empty()) return 0;
        std::memcpy(t.meetings[std::size_t(c.column - 5)], code.data(), CODE_LEN);
        break;
    }
    // This limit and the two below accept 0, unlike the counts of the other lists, which begin at
    // 1. StartCellEdit gives the editor the same ranges.
    case 10:
        if (!NumberIn(c.text, 0, kMaxCount, value, "先生連続数の入力が不正です。", caption)) return 0;
        t.consecutiveLimit = value;
        break;
    case 11:
        if (!NumberIn(c.text, 0, kMaxCount, value, "先生1日時間数の入力が不正です。", caption)) return 0;
        t.periodsPerDay = value;
        break;
    case 12:
        if (!NumberIn(c.text, 0, kMaxCount, value, "先生持ち時間数の入力が不正です。", caption)) return 0;
        t.periodsPerWeek = value;
        break;
    default: return 0;
    }
    // The whole record is written back, so it must be the one read above with one field replaced.
    SetTeacher(c.record + 1, t);
    RaiseLevel(1);
    return 1;
}

// Edits one column of a lesson row. A new subject area, teacher or room raises the change level to
// 2, a changed number to 3.
int EditLesson(const CellCommit& c) {
    const char* caption = MasterListTitle(SCREEN_SUBJECTS);
    LessonRec l{};
    if (GetLesson(c.record + 1, l, 0) != 0) return 0;
    int value = 0;
    int level = 3;
    if (c.column >= 2 && c.column <= 4) {
        const std::string code = ChosenCode(c);
        if (code.empty()) return 0;
        // The three code columns differ just in the field they write, so the choice is read once
        // and the column picks the target.
        char* field = c.column == 2 ? l.subjectAreaCode : c.column == 3 ? l.teacherCode : l.roomCode;
        std::memcpy(field, code.data(), CODE_LEN);
        level = 2;
    } else if (c.column == 5) {
        if (!NumberIn(c.text, 1, kMaxCount, value, "クラス数の入力が不正です。", caption)) return 0;
        l.classCount = value;
    } else if (c.column == 6) {
        // The block is checked against the stored units, and column 7 checks the units against the
        // stored block. To go from 4 units in blocks of 4 to 6 in blocks of 3, the block has to
        // pass through a common divisor such as 2 or 1.
        if (!TypedNumber(c.text, value, kBlockFailText, caption) || !BlockLengthFits(value, l.hours, caption)) return 0;
        l.blockLength = value;
    } else if (c.column == 7) {
        // The || stops at the first refusal, so one message is shown. UnitsFit may change `value`,
        // which is why it is stored only afterwards.
        if (!TypedNumber(c.text, value, kUnitsFailText, caption) ||
            !UnitsFit(value, l.blockLength, l.week2Change, caption))
            return 0;
        l.hours = value;
    } else if (c.column == LessonWeek2Column()) {
        // A change outside the possible range is not refused but clamped against the units: with 4
        // units, -10 is stored as -4 and 200 as 95.
        if (!TypedNumber(c.text, value, kWeek2FailText, caption)) return 0;
        l.week2Change = ClampWeek2Change(value, l.hours);
    } else {
        return 0;
    }
    SetLesson(c.record + 1, l);
    RaiseLevel(level);
    return 1;
}

// Follows the rules of EditLesson for block, units and week-2 change, but the name and
// abbreviation belong to this record and are edited here as well. The week-2 change has the fixed
// column 7; columns without a case are left alone.
int EditSpecialSubject(const CellCommit& c) {
    SpecialSubjectRec r{};
    if (GetSpecialSubject(c.record + 1, r) != 0) return 0;
    int value = 0;
    switch (c.column) {
    case 0: {
        char field[10];
        if (!MakeShortName(c.text, field)) {
            StopEmptyName("特別科目名の作成に失敗しました。", kSpecialSubjectsCaption);
            return 0;
        }
        std::memcpy(r.name, field, sizeof r.name);
        break;
    }
    // Abbreviations here are five bytes wide, against three for the dictionary kinds.
    case 1: MakeAbbreviation(c.text, 5, r.abbreviation); break;
    case 3:
        if (!NumberIn(c.text, 1, kMaxCount, value, "クラス数の入力が不正です。", kSpecialSubjectsCaption)) return 0;
        r.classCount = value;
        break;
    case 4:
        if (!TypedNumber(c.text, value, kBlockFailText, kSpecialSubjectsCaption) ||
            !BlockLengthFits(value, r.hours, kSpecialSubjectsCaption))
            return 0;
        r.blockLength = value;
        break;
    case 5:
        if (!TypedNumber(c.text, value, kUnitsFailText, kSpecialSubjectsCaption) ||
            !UnitsFit(value, r.blockLength, r.week2Change, kSpecialSubjectsCaption))
            return 0;
        r.hours = value;
        break;
    case 7:
        if (!TypedNumber(c.text, value, kWeek2FailText, kSpecialSubjectsCaption)) return 0;
        r.week2Change = ClampWeek2Change(value, r.hours);
        break;
    default: return 0;
    }
    SetSpecialSubject(c.record + 1, r);
    return 1;
}

// The name in column 0 is the one field of a course that can be typed; it is trimmed before the
// long name is made from it.
int EditCourse(const CellCommit& c) {
    if (c.column != 0) return 0;
    CourseRec r{};
    if (GetCourse(c.record + 1, r) != 0) return 0;
    if (!MakeLongName(TrimBlanks(c.text), r.name)) {
        StopEmptyName("コース名の作成に失敗しました。", MasterListTitle(SCREEN_COURSES));
        return 0;
    }
    SetCourse(c.record + 1, r);
    return 1;
}

// A student's data lie in two places: name and abbreviation in the code dictionary under the
// student's code, class and course in the student record. Columns 0 and 1 therefore return without
// writing the record.
int EditStudent(const CellCommit& c) {
    const char* caption = MasterListTitle(kStudentListScreen);
    StudentRec s{};
    if (GetStudent(c.record + 1, s) != 0) return 0;
    switch (c.column) {
    // The last argument keeps the dictionary bytes past the shown width, as this list shows just
    // eight of the name and three of the abbreviation.
    case 0: return EditDictionaryName(s.code, c.text, NameFailText(kStudentListScreen), caption, true);
    case 1: return EditDictionaryAbbreviation(s.code, c.text, true);
    case 3:
    case 4: {
        const std::string code = ChosenCode(c);
        if (code.empty()) return 0;
        std::memcpy(c.column == 3 ? s.classCode : s.courseCode, code.data(), CODE_LEN);
        SetStudent(c.record + 1, s);
        RaiseLevel(1);
        return 1;
    }
    default: return 0;
    }
}

int EditElectiveGroup(const CellCommit& c) {
    if (c.column != 0) return 0;
    ElectiveGroupRec g{};
    // This getter takes the 0-based record, while SetElectiveGroupRow below takes the 1-based row.
    // Using the same number for both would write to a neighbouring group.
    if (GetElectiveGroupRow(c.record, g) != 0) return 0;
    if (!MakeLongName(c.text, g.name)) {
        StopEmptyName("選択群名の作成に失敗しました。", kElectiveGroupsCaption);
        return 0;
    }
    SetElectiveGroupRow(c.record + 1, g);
    Store().g_electiveClassesDirty = 1;
    return 1;
}

// Sends an edit to the code for its list. The dictionary kinds share the handling of name and
// abbreviation, and what remains is split by screen.
int EditExisting(const CellCommit& c) {
    const int screen = c.screen;
    const char* caption = MasterListTitle(screen);
    switch (screen) {
    case SCREEN_SUBJECT_NAMES: return EditSubjectName(c);
    case SCREEN_SUBJECT_AREAS:
    case SCREEN_MEETINGS:
    case SCREEN_GRADES:
    case SCREEN_CLASSES:
    case SCREEN_ROOMS:
    case SCREEN_TEACHERS: {
        // A null code means that the list has no such record, and the edit ends without a message.
        const char* code = MasterRecordCode(screen, c.record);
        if (!code) return 0;
        const int nameColumn = NameColumn(screen);
        // The name columns are tested before any list has its own turn, so EditTeacher never sees
        // them. For teachers the name is column 1, because column 0 holds the display order.
        if (c.column == nameColumn) return EditDictionaryName(code, c.text, NameFailText(screen), caption, false);
        if (c.column == nameColumn + 1) return EditDictionaryAbbreviation(code, c.text, false);
        if (screen == SCREEN_TEACHERS) return EditTeacher(c);
        if (screen == SCREEN_CLASSES && c.column == 2) {
            ClassRec r{};
            const std::string grade = ChosenCode(c);
            // The choice is tested first: without a chosen grade the class is not even read.
            if (grade.empty() || GetClass(c.record + 1, r) != 0) return 0;
            std::memcpy(r.gradeCode, grade.data(), CODE_LEN);
            SetClass(c.record + 1, r);
            RaiseLevel(1);
            return 1;
        }
        if (screen == SCREEN_ROOMS && (c.column == 2 || c.column == 3)) {
            RoomRec r{};
            if (GetRoom(c.record + 1, r) != 0) return 0;
            int value = 0;
            // Columns 2 and 3 share the range 1 to 99 and differ in the message and in the field
            // that is written.
            if (!NumberIn(c.text, 1, kMaxCount, value,
                          c.column == 2 ? "同時数の入力が不正です。" : "同時学年数の入力が不正です。", caption))
                return 0;
            (c.column == 2 ? r.simultaneousLessons : r.simultaneousGrades) = value;
            SetRoom(c.record + 1, r);
            RaiseLevel(1);
            return 1;
        }
        return 0;
    }
    case SCREEN_SUBJECTS: return EditLesson(c);
    case SCREEN_SPECIAL_SUBJECTS: return EditSpecialSubject(c);
    case SCREEN_COURSES: return EditCourse(c);
    case kStudentListScreen: return EditStudent(c);
    case SCREEN_ELECTIVE_GROUPS: return EditElectiveGroup(c);
    default: return 0;
    }
}

// ---- New rows ----

int NewDictionaryRecord(const CellCommit& c) {
    // Adds a record to a list of the dictionary kinds. A full table is reported before the text is
    // looked at, so the user is not asked to correct a name that could not be added anyway.
    const int screen = c.screen;
    const char* caption = MasterListTitle(screen);
    if (MasterTableFull(screen)) {
        Info(kLimitText, caption);
        return 0;
    }
    char name[10];
    if (!MakeShortName(c.text, name)) {
        StopEmptyName(NameFailText(screen), caption);
        return 0;
    }
    char abbreviation[5];
    // Derived from the finished ten-byte name and not from the typed text, so that both go through
    // the same clean-up. The length is explicit because the field has no terminator.
    MakeAbbreviation(std::string_view(name, 10), 3, abbreviation);
    if (AddMasterName(screen, name, abbreviation) != 0) {
        Stop(RegisterFailText(screen), caption);
        return 0;
    }
    return 1;
}

int NewSubjectNameRecord(const CellCommit& c) {
    // Tested before the name is made, as in NewDictionaryRecord, so that a full table gives the
    // limit message and not the one for a failed registration.
    if (Store().g_subjectNameCount >= g_settings.g_subjectNameCapacity) {
        Info(kLimitText, kSubjectNamesCaption);
        return 0;
    }
    char name[20];
    if (!MakeLongName(TrimBlanks(c.text), name)) {
        StopEmptyName("科目名の作成に失敗しました。", kSubjectNamesCaption);
        return 0;
    }
    if (AddNamedSubject(name) != 0) {
        Stop("科目名称の登録に失敗しました。", kSubjectNamesCaption);
        return 0;
    }
    return 1;
}

// The kind letter and the last four digits of a number, blank-padded to 10.
void FourDigitCode(char kind, int number, char* code) {
    char text[16];
    // The remainder keeps the number at four digits: 10013 gives 13 and is written as 0013 after
    // the kind letter.
    std::snprintf(text, sizeof text, "%c%04d", kind, number % 10000);
    std::memset(code, ' ', CODE_LEN);
    // Copies the letter and the four digits without the terminator; the rest of the code keeps its
    // blanks.
    std::memcpy(code, text, 5);
}

// The code of a new lesson or special subject: the kind letter and the last four digits of the
// count + 10001, or when a row has that code the first free one of 10000 + i (i from 1 to the
// capacity). False when none is free.
bool NewFourDigitCode(char kind, int count, int capacity, int (*find)(const char*), char* code) {
    // With 12 rows the first try is 0013. It can be taken already when rows were deleted earlier,
    // as the count then lags behind the highest code.
    FourDigitCode(kind, count + 10001, code);
    // Each pass first tests the code made before it. With a capacity of 3 the codes 0001, 0002 and
    // 0003 are tried, then the loop ends.
    for (int i = 1; find(code) > 0 && i <= capacity; ++i) FourDigitCode(kind, 10000 + i, code);
    // The loop also ends when it runs out of numbers, so the last code has to be looked up once
    // more to tell the two cases apart.
    return find(code) <= 0;
}

// A new lesson comes from a chosen subject name and not from typed text, so there is no name to
// check here.
int NewLessonRecord(const CellCommit& c) {
    auto& d = Store();
    const char* caption = MasterListTitle(SCREEN_SUBJECTS);
    const std::string subjectCode = ChosenCode(c);
    if (subjectCode.empty()) return 0;
    // The choice hands back a code, so the 1-based row of the subject is looked up again; 0 or
    // less means that it is not there.
    const int s = FindSubjectName(subjectCode.data(), d.g_subjectNameCount);
    SubjectNameRec subject{};
    if (s <= 0 || GetSubjectName(s, subject) != 0) return 0;
    const int capacity = g_settings.g_lessonCapacity;
    // A lesson needs one row per teacher of its subject and at least one. With 98 of 100 rows
    // used, a subject with 3 teachers does not fit, since 98 + 3 is more than 100.
    if (d.g_lessonCount + std::max(subject.teacherCount, 1) > capacity) {
        // A lesson that does not fit is told, as for the other kinds.
        Info(kLimitText, caption);
        return 0;
    }
    char code[CODE_LEN];
    LessonRec lesson{};
    // NewLesson runs only when a free code was found. Running out of codes and failing to add the
    // lesson give the same limit message.
    if (!NewFourDigitCode(CODE_KIND_SUBJECT, d.g_lessonCount, capacity, FindLesson, code) ||
        NewLesson(code, lesson, subject) != 0) {
        Info(kLimitText, caption);
        return 0;
    }
    d.g_lessonsDirty = 1;
    // New rows alter the table's structure and not just its values, so this flag is set along with
    // the dirty flag and the level.
    g_flags.g_tableStructureChanged = 1;
    RaiseLevel(2);
    return 1;
}

int NewSpecialSubjectRecord(const CellCommit& c) {
    auto& d = Store();
    char name[10];
    if (!MakeShortName(c.text, name)) {
        StopEmptyName("特別科目名の作成に失敗しました。", kSpecialSubjectsCaption);
        return 0;
    }
    const int capacity = g_settings.g_specialSubjectCapacity;
    SpecialSubjectRec r{};
    // The result is kept and not tested at once; AddSpecialSubject is skipped below when no code
    // was free, and both failures share one message.
    const bool coded =
        NewFourDigitCode(CODE_KIND_SPECIAL_SUBJECT, d.g_specialSubjectCount, capacity, FindSpecialSubject, r.code);
    // The record starts with its own code as its lesson code.
    std::memcpy(r.lessonCode, r.code, CODE_LEN);
    std::memcpy(r.name, name, sizeof r.name);
    MakeAbbreviation(std::string_view(name, 10), 5, r.abbreviation);
    // One class and one unit in a block of one satisfy the rule that the block divides the units,
    // so the first edit of either number starts from a valid pair. The week-2 change stays 0 from
    // the initialisation.
    r.classCount = r.blockLength = r.hours = 1;
    if (!coded || AddSpecialSubject(r) != 0) {
        // A full table is told, as for the other kinds.
        Info(kLimitText, kSpecialSubjectsCaption);
        return 0;
    }
    // Noted only after the record was added, so a refused subject leaves no code behind in this
    // list.
    g_saturdayKeep.g_specialSubjectsMadeSinceLoad.emplace_back(r.code, CODE_LEN);
    d.g_specialSubjectsDirty = 1;
    return 1;
}

int NewCourseRecord(const CellCommit& c) {
    auto& d = Store();
    const char* caption = MasterListTitle(SCREEN_COURSES);
    if (d.g_courseCount >= g_settings.g_courseCapacity) {
        Info(kLimitText, caption);
        return 0;
    }
    CourseRec r{};
    if (!MakeLongName(TrimBlanks(c.text), r.name)) {
        StopEmptyName("コース名の作成に失敗しました。", caption);
        return 0;
    }
    // The first course brings the none course with it. From then on a table with a single row
    // holds no real course, which BuildCellChoice relies on when it tests for a count of 1 or
    // less.
    if (d.g_courseCount == 0 && EnsureNoneCourse() != 0) return 0;
    if (NewCourseCode(r.code) != 0) return 0;
    // Codes are padded with blanks, so an unset lesson code is all blanks and not zeros.
    std::memset(r.lessonCode, ' ', CODE_LEN);
    if (AddCourse(r) != 0) {
        Info(kLimitText, caption);
        return 0;
    }
    // Has to follow the add, so that the none course ends up behind the course just made.
    KeepNoneCourseLast();
    d.g_coursesDirty = 1;
    RaiseLevel(2);
    return 1;
}

// Makes a group with a name, a fresh code and a blank lesson code. The name is checked before a
// code is asked for.
int NewElectiveGroupRecord(const CellCommit& c) {
    auto& d = Store();
    ElectiveGroupRec g{};
    if (!MakeLongName(c.text, g.name)) {
        StopEmptyName("選択群名の作成に失敗しました。", kElectiveGroupsCaption);
        return 0;
    }
    if (NewElectiveGroupCode(g.code) != 0) return 0;
    std::memset(g.lessonCode, ' ', CODE_LEN);
    if (AddElectiveGroup(g) != 0) {
        Info(kLimitText, kElectiveGroupsCaption);
        return 0;
    }
    d.g_electiveGroupsDirty = 1;
    d.g_electiveClassesDirty = 1;
    return 1;
}

// Three of the lists use captions of their own in their messages; the others use the list title.
const char* NewRowCaption(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_NAMES: return kSubjectNamesCaption;
    case SCREEN_SPECIAL_SUBJECTS: return kSpecialSubjectsCaption;
    case SCREEN_ELECTIVE_GROUPS: return kElectiveGroupsCaption;
    default: return MasterListTitle(screen);
    }
}

int CommitNewRow(const CellCommit& c) {
    const auto& d = Store();
    // The other new rows need room in the code dictionary, whatever their own table still holds. A
    // lesson is exempt because it is made from a subject name that is already registered.
    if (c.screen != SCREEN_SUBJECTS && d.g_codeDictCount >= g_settings.g_codeDictCapacity) {
        Info(kLimitText, NewRowCaption(c.screen));
        return 0;
    }
    switch (c.screen) {
    case SCREEN_SUBJECT_NAMES: return NewSubjectNameRecord(c);
    case SCREEN_SUBJECTS: return NewLessonRecord(c);
    case SCREEN_SPECIAL_SUBJECTS: return NewSpecialSubjectRecord(c);
    case SCREEN_COURSES: return NewCourseRecord(c);
    case SCREEN_ELECTIVE_GROUPS: return NewElectiveGroupRecord(c);
    // The remaining lists are the dictionary kinds, which need no more than a name to begin with.
    default: return NewDictionaryRecord(c);
    }
}
}  // namespace

// Keeps units plus change between 0 and 99 by moving the units: 3 units with a change of -5 become
// 5 (sum 0), 97 with +4 become 95 (sum 99). The result itself can lie outside 1 to 99, so UnitsFit
// checks it afterwards.
int ClampUnitsToWeek2(int units, int week2Change) {
    if (units + week2Change < 0) return -week2Change;
    if (units + week2Change > kMaxCount) return kMaxCount - week2Change;
    return units;
}

// The same bound with the roles exchanged: here the units stand and the change gives way. With 60
// units a change of +50 becomes +39, and -70 becomes -60.
int ClampWeek2Change(int change, int units) {
    if (change + units < 0) return -units;
    if (change + units >= kMaxCount + 1) return kMaxCount - units;
    return change;
}

// Tells three cases apart: the cell has no drop-down, it has one but nothing to offer (the user
// has been told), or the choice is filled and can be shown.
int BuildCellChoice(int screen, int record, int column, bool newRow, CellChoice& choice) {
    const auto& d = Store();
    // Cleared before any return, so a choice left from another cell cannot be committed to this
    // one.
    choice = CellChoice{};
    switch (screen) {
    case SCREEN_CLASSES: {
        if (column != 2) return CELL_CHOICE_NONE;
        // A record outside the table, as for a new row, gives no current code, and the none entry
        // is selected.
        const char* current = record >= 0 && record < d.g_classCount ? d.g_classes[std::size_t(record)].gradeCode : nullptr;
        return DictionaryChoice(CodesOfTable(d.g_grades, d.g_gradeCount), kNoneGrade, CODE_KIND_GRADE, current,
                                "学年情報が登録されていません。", MasterListTitle(screen), choice);
    }
    case SCREEN_TEACHERS: {
        if (column < 3 || column > 9) return CELL_CHOICE_NONE;
        const TeacherRec* t = record >= 0 && record < d.g_teacherCount ? &d.g_teachers[std::size_t(record)] : nullptr;
        const char* caption = MasterListTitle(screen);
        if (column == 3)
            return DictionaryChoice(CodesOfTable(d.g_subjectAreas, d.g_subjectAreaCount), kNoneSubjectArea,
                                    CODE_KIND_SUBJECT_AREA, t ? t->subjectArea : nullptr,
                                    "教科情報が登録されていません。", caption, choice);
        if (column == 4)
            return DictionaryChoice(CodesOfTable(d.g_classes, d.g_classCount), kNoneWide, CODE_KIND_CLASS,
                                    t ? t->homeroomClass : nullptr, "クラス情報が登録されていません。", caption, choice);
        return DictionaryChoice(CodesOfTable(d.g_meetings, d.g_meetingCount), kNoneWide, CODE_KIND_MEETING,
                                t ? t->meetings[std::size_t(column - 5)] : nullptr, "会議情報が登録されていません。",
                                caption, choice);
    }
    case SCREEN_SUBJECTS: {
        const char* caption = MasterListTitle(screen);
        // A new lesson starts by choosing its subject. This list has no none entry, since a lesson
        // cannot be made without a subject.
        if (newRow && column == 0) {
            // A single row counts as nothing registered, so the message comes before the loop is
            // tried.
            if (d.g_subjectNameCount <= 1) {
                Info("科目名称が登録されていません。", caption);
                return CELL_CHOICE_EMPTY;
            }
            for (int i = 0; i < d.g_subjectNameCount; ++i) {
                const SubjectNameRec& s = d.g_subjectNames[std::size_t(i)];
                // Takes only codes of the subject kind and leaves the none subject out, which is
                // why the list can still be empty after the loop and is tested again.
                if (s.code[0] != CODE_KIND_SUBJECT || IsNoneCode(s.code)) continue;
                choice.entries.push_back(FieldHead(s.name, 20, 20));
                choice.codes.push_back(Code10(s.code));
            }
            if (choice.entries.empty()) {
                Info("科目名称が登録されていません。", caption);
                return CELL_CHOICE_EMPTY;
            }
            return CELL_CHOICE_SHOWN;
        }
        const LessonRec* l = record >= 0 && record < d.g_lessonCount ? &d.g_lessons[std::size_t(record)] : nullptr;
        switch (column) {
        case 2:
            return DictionaryChoice(CodesOfTable(d.g_subjectAreas, d.g_subjectAreaCount), kNoneWide,
                                    CODE_KIND_SUBJECT_AREA, l ? l->subjectAreaCode : nullptr,
                                    "教科情報が登録されていません。", caption, choice);
        case 3:
            // The one choice here that depends on another column: only teachers of the lesson's
            // subject area are offered. A current teacher from another area has no entry of its
            // own, so the none entry is normally selected.
            return DictionaryChoice(TeachersForLesson(record), kNoneTeacher, CODE_KIND_TEACHER,
                                    l ? l->teacherCode : nullptr, "先生情報が登録されていません。", caption, choice);
        case 4:
            return DictionaryChoice(CodesOfTable(d.g_rooms, d.g_roomCount), kNoneWide, CODE_KIND_ROOM,
                                    l ? l->roomCode : nullptr, "教室情報が登録されていません。", caption, choice);
        default: return CELL_CHOICE_NONE;
        }
    }
    case kStudentListScreen: {
        const char* caption = MasterListTitle(screen);
        const StudentRec* s = record >= 0 && record < d.g_studentCount ? &d.g_students[std::size_t(record)] : nullptr;
        if (column == 3)
            return DictionaryChoice(CodesOfTable(d.g_classes, d.g_classCount), kNoneWide, CODE_KIND_CLASS,
                                    s ? s->classCode : nullptr, "クラス情報が登録されていません。", caption, choice);
        if (column != 4) return CELL_CHOICE_NONE;
        if (d.g_courseCount <= 1) {
            Info("コース情報が登録されていません。", caption);
            return CELL_CHOICE_EMPTY;
        }
        for (int i = 0; i < d.g_courseCount; ++i) {
            const CourseRec& course = d.g_courses[std::size_t(i)];
            // Continuation rows belong to a course listed already and would show it twice.
            if (IsCourseContRow(course.code)) continue;
            // Read before the entry is added, so the size is the index this course is about to
            // get. Courses are matched by code, where DictionaryChoice matches by name.
            if (s && std::memcmp(course.code, s->courseCode, CODE_LEN) == 0) choice.selected = int(choice.entries.size());
            choice.entries.push_back(FieldHead(course.name, 20, 20));
            choice.codes.push_back(Code10(course.code));
        }
        return CELL_CHOICE_SHOWN;
    }
    default: return CELL_CHOICE_NONE;
    }
}

namespace {
// Widths the rules keep: a short name, a long name, the abbreviation of a dictionary kind and of a
// subject name or special subject.
constexpr int kShortNameBytes = 8;
constexpr int kLongNameBytes = 20;
constexpr int kShortAbbreviationBytes = 3;
constexpr int kLongAbbreviationBytes = 5;

// The editor holds what the record keeps: a stored text longer than the width the rules keep (a
// 10-byte dictionary name under an 8-byte name column) shows as far as a commit would keep it, so
// that the field shows what is stored; confirmed unchanged, it leaves the record as it was.
CellEditStart TextStart(const std::string& stored, int width) {
    CellEditStart start;
    // The limit counts bytes and not characters: eight bytes hold four full-width characters.
    start.limitBytes = width;
    start.text = std::string(SjisFit(stored, std::size_t(width)));
    return start;
}

CellEditStart NumberStart(int value, int low, int high) {
    CellEditStart start;
    start.number = true;
    start.low = low;
    start.high = high;
    start.text = std::to_string(value);
    // Wide enough for both bounds and for the stored value. The range -99 to 99 needs 3 characters
    // because of the sign; a stored 120 in a 1 to 99 field also gets 3, so it is shown whole.
    start.limitBytes = int(std::max({std::to_string(low).size(), std::to_string(high).size(), start.text.size()}));
    return start;
}

// Reads a name (10 bytes) or an abbreviation (5 bytes) by code. A `shownBytes` of 0 gives the
// whole field, a positive number only that many leading bytes.
std::string DictionaryField(const char* code, bool name, int shownBytes) {
    std::array<char, 20> field;
    // Blanks first, so that a lookup which writes nothing reads as an empty text.
    std::memset(field.data(), ' ', sizeof field);
    if (name)
        LookupCodeName(code, field);
    else
        LookupCodeAbbrev(code, field);
    const int bytes = name ? 10 : 5;
    return shownBytes > 0 ? FieldHead(field.data(), bytes, shownBytes) : FieldText(field.data(), bytes);
}

// A new row starts with an empty text, and only its width depends on the list: 20 bytes where the
// name is kept as a long name, 8 elsewhere.
CellEditStart NewRowStart(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_NAMES: case SCREEN_COURSES: case SCREEN_ELECTIVE_GROUPS: return TextStart({}, kLongNameBytes);
    default: return TextStart({}, kShortNameBytes);
    }
}
}  // namespace

// Gives the editor its starting text and limits. The number ranges repeat those of the commit
// functions and have to be changed together with them, or the editor would allow what the commit
// refuses.
CellEditStart StartCellEdit(int screen, int record, int column, bool newRow) {
    if (newRow) return NewRowStart(screen);
    const auto& d = Store();
    auto in = [record](int count) { return record >= 0 && record < count; };
    switch (screen) {
    case SCREEN_SUBJECT_NAMES: {
        if (!in(d.g_subjectNameCount)) break;
        const SubjectNameRec& r = d.g_subjectNames[std::size_t(record)];
        if (column == 0) return TextStart(FieldText(r.name, 20), kLongNameBytes);
        if (column == 1) return TextStart(FieldText(r.abbreviation, 5), kLongAbbreviationBytes);
        if (column == 2) return NumberStart(r.teacherCount, 1, kMaxCount);
        break;
    }
    case SCREEN_SUBJECT_AREAS: case SCREEN_MEETINGS: case SCREEN_GRADES: case SCREEN_CLASSES: case SCREEN_ROOMS:
    case SCREEN_TEACHERS: {
        const char* code = MasterRecordCode(screen, record);
        if (!code) break;
        const int nameColumn = NameColumn(screen);
        if (column == nameColumn) return TextStart(DictionaryField(code, true, 0), kShortNameBytes);
        if (column == nameColumn + 1) return TextStart(DictionaryField(code, false, 0), kShortAbbreviationBytes);
        if (screen == SCREEN_ROOMS && (column == 2 || column == 3)) {
            // Needs no range check of its own, since MasterRecordCode has already given a code for
            // this record. The teacher rows below rely on the same check.
            const RoomRec& r = d.g_rooms[std::size_t(record)];
            return NumberStart(column == 2 ? r.simultaneousLessons : r.simultaneousGrades, 1, kMaxCount);
        }
        if (screen == SCREEN_TEACHERS) {
            const TeacherRec& t = d.g_teachers[std::size_t(record)];
            if (column == 0) return NumberStart(t.displayOrder, 1, kMaxDisplayOrder);
            if (column == 10) return NumberStart(t.consecutiveLimit, 0, kMaxCount);
            if (column == 11) return NumberStart(t.periodsPerDay, 0, kMaxCount);
            if (column == 12) return NumberStart(t.periodsPerWeek, 0, kMaxCount);
        }
        break;
    }
    case SCREEN_SUBJECTS: {
        if (!in(d.g_lessonCount)) break;
        const LessonRec& l = d.g_lessons[std::size_t(record)];
        if (column == 5) return NumberStart(l.classCount, 1, kMaxCount);
        if (column == 6) return NumberStart(l.blockLength, 1, kMaxCount);
        if (column == 7) return NumberStart(l.hours, 1, kMaxCount);
        // The widest range a change can have; the commit narrows it by the lesson's units.
        if (column == LessonWeek2Column()) return NumberStart(l.week2Change, -kMaxCount, kMaxCount);
        break;
    }
    case SCREEN_SPECIAL_SUBJECTS: {
        if (!in(d.g_specialSubjectCount)) break;
        const SpecialSubjectRec& r = d.g_specialSubjects[std::size_t(record)];
        switch (column) {
        // Reads the first eight bytes of the name, the width a commit keeps.
        case 0: return TextStart(FieldText(r.name, 8), kShortNameBytes);
        case 1: return TextStart(FieldText(r.abbreviation, 5), kLongAbbreviationBytes);
        case 3: return NumberStart(r.classCount, 1, kMaxCount);
        case 4: return NumberStart(r.blockLength, 1, kMaxCount);
        case 5: return NumberStart(r.hours, 1, kMaxCount);
        case 7: return NumberStart(r.week2Change, -kMaxCount, kMaxCount);
        default: break;
        }
        break;
    }
    case SCREEN_COURSES:
        if (column == 0 && in(d.g_courseCount))
            return TextStart(FieldText(d.g_courses[std::size_t(record)].name, 20), kLongNameBytes);
        break;
    case kStudentListScreen:
        // The student list keeps bytes of the dictionary fields that it does not show.
        if (!in(d.g_studentCount)) break;
        if (column == 0)
            return TextStart(DictionaryField(d.g_students[std::size_t(record)].code, true, kShortNameBytes),
                             kShortNameBytes);
        if (column == 1)
            return TextStart(DictionaryField(d.g_students[std::size_t(record)].code, false, kShortAbbreviationBytes),
                             kShortAbbreviationBytes);
        break;
    case SCREEN_ELECTIVE_GROUPS: {
        ElectiveGroupRec g{};
        // The getter does the range check through its result, so the record is not tested
        // beforehand.
        if (column == 0 && GetElectiveGroupRow(record, g) == 0) return TextStart(FieldText(g.name, 20), kLongNameBytes);
        break;
    }
    default: break;
    }
    // Cells without an editor and records outside the table end here with a default start.
    return {};
}

int CommitCellEdit(const CellCommit& commit) {
    // Has a name so that it lives until the commit below has returned; an unnamed temporary would
    // already be gone when the tables are changed.
    UserEdit edit;
    return commit.newRow ? CommitNewRow(commit) : EditExisting(commit);
}
