/*
 * Fills the program's global tables with a demo school and saves them as a data folder.
 * BeginFolder clears the state and gives the tables their capacity; the Add and Set functions then
 * append rows and mark slots, CheckFeasibility compares the hours with the open slots, and
 * FinishFolder orders, completes and saves the tables. Rows refer to one another by 1-based row
 * number or by code, so a record has to be added before another one names it. Elective classes
 * wait in a list of their own until FinishFolder writes them. A refused value ends the process
 * through Fail, so callers get no error codes.
 */
#include "samples/make_demo/demo_builder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "data/files/basic_settings.h"
#include "data/files/condition_file.h"
#include "data/files/course_file.h"
#include "data/files/settings_file.h"
#include "data/files/slot_attribute_file.h"
#include "data/files/subject_name_file.h"
#include "data/master/code_dict.h"
#include "data/master_table.h"
#include "data/periods/school_year.h"
#include "data/records.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "platform/sjis_codec.h"

namespace demo {

namespace {

// Rows of a table in use: the count, checked against the vector that holds the capacity.
template <class Rec>
Rec& NextRow(ZeroedVector<Rec>& table, int& count, const char* what) {
    // The vector's size is the capacity and count the rows in use, so a full table ends the run
    // here instead of growing. After the call count is the 1-based number of the new row, which
    // the callers rely on when they return it.
    if (count >= int(table.size())) Fail(std::string("table full: ") + what);
    Rec& r = table[std::size_t(count++)];
    // The row is reset first, so that fields a caller does not set hold the record's defaults and
    // nothing from an earlier use.
    r = Rec{};
    return r;
}

// Fills the field with blanks and lays the code over them, with no terminator. An empty code
// therefore gives an all-blank field, which continuation rows use for the codes that only their
// head row carries.
void PutCode(char (&field)[CODE_LEN], const std::string& code) {
    if (code.size() > CODE_LEN) Fail("code too long: " + code);
    std::memset(field, ' ', CODE_LEN);
    std::memcpy(field, code.data(), code.size());
}

// The limit N comes from the field itself and counts Shift-JIS bytes, not characters: 1年 takes
// three. A text that is too long ends the run rather than being cut, so no double-byte character
// can be split.
template <std::size_t N>
void PutText(char (&field)[N], std::string_view utf8) {
    std::string sjis = Sjis(utf8);
    if (sjis.size() > N) Fail("text longer than " + std::to_string(N) + " bytes: " + std::string(utf8));
    std::memset(field, ' ', N);
    std::memcpy(field, sjis.data(), sjis.size());
}

// The buffers set the limits for names in the dictionary: ten Shift-JIS bytes for the name, five
// for the abbreviation. 1年1組 takes six and 1-1 takes three. Both are blank-padded, not terminated.
void AddName(const std::string& code, std::string_view name, std::string_view abbreviation) {
    char n[10], a[5];
    PutText(n, name);
    PutText(a, abbreviation);
    char c[CODE_LEN];
    PutCode(c, code);
    if (AppendCodeDictEntry(c, n, a) < 0) Fail("code dictionary full");
}

// A record of a table that holds only codes (grades, subject areas, meetings), with its dictionary
// entry; the record's 1-based number.
int AddCodeRow(char kind, int number, std::string_view name, std::string_view abbreviation, ZeroedVector<CodeRec>& table,
               int& count, const char* what) {
    // The number goes only into the code; the value returned is the row, read from count after
    // NextRow has raised it. The two differ when numbers do not run from 1 in the order of adding.
    const std::string code = MasterCode(kind, number);
    AddName(code, name, abbreviation);
    PutCode(NextRow(table, count, what).code, code);
    return count;
}

// The length is given because PutCode writes no terminator. Trailing blanks stay in the string, so
// codes compare equal only at full field width.
std::string Code(const char (&field)[CODE_LEN]) { return std::string(field, CODE_LEN); }

// Finds a lesson by its head row, since continuation rows carry the mark and not the lesson's
// code. The row returned is 1-based, as LessonAt takes it.
int LessonRowOfCode(const std::string& code) {
    for (int i = 0; i < g_store.g_lessonCount; ++i)
        if (Code(g_store.g_lessons[std::size_t(i)].code) == code) return i + 1;
    Fail("no lesson " + code);
}

// Checks the row against the lessons in use, not the capacity, so 0 or a row not yet added ends
// the run instead of giving an empty record.
const LessonRec& LessonAt(int row) {
    if (row < 1 || row > g_store.g_lessonCount) Fail("no lesson row " + std::to_string(row));
    return g_store.g_lessons[std::size_t(row - 1)];
}

// The result lies in one static buffer that the next call overwrites, so copy it before asking for
// another name. The dictionary has to be sorted by then, which CheckFeasibility does first.
const char* CheckedName(const std::string& code) {
    static std::array<char, 20> name;
    if (LookupCodeName(code.c_str(), name) < 0) Fail("no name for " + code);
    return name.data();
}

// One class that an elective group is open to, held until FinishFolder turns it into a table row.
// The count is the number of classes given for the group in one call, repeated in each of their
// entries.
struct ElectiveClassEntry {
    std::string group;
    std::string classCode;
    int count;
};
// Kept with the greater group codes first. BeginFolder empties it, CheckFeasibility reads it for
// the class hours, and FinishFolder writes it out for the senior high edition only.
std::vector<ElectiveClassEntry> g_electiveClassEntries;

// Binary mode keeps the line ends as written; text mode on Windows would make a second carriage
// return of each. The flush comes before the test so that a failure still in the buffer is seen,
// and a file that could not be opened fails the same test.
void WriteTextFile(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << "\r\n";
    if (!out.flush()) Fail("cannot write " + path.string());
}

// Lines go out as raw bytes, so text beyond ASCII has to pass through Sjis first.
void WriteInstallationFiles(const fs::path& folder, const FolderSettings& settings) {
    // The program finds both files in its current directory; started in the demo folder, the
    // data folder is the folder itself.
    WriteTextFile(folder / kSettingsFileName, {
        "[PATH]=.",
        Sjis("[FONTNAME]=ＭＳ ゴシック"),
        "[FONTSIZE]=12",
        "[UPDATE]=TRUE",
        "[MODE]=  G",
        "[PFONT]=0",
        "[PSIZE]=3",
        "[PCOLOR]=0",
        "[SLEN]=8",
        "[SEX]=0",
        "[DISPFONTMODE]=0",
        Sjis("[FONTNAMECHG]=ＭＳ ゴシック"),
        "[FONTSIZECHG]=12",
        "[SEQENTIAL]=-1",
        "[WIZARD]=0",
    });
    // This file is also the mark by which BeginFolder knows a demo folder that it may clear, so
    // both must use the same name.
    WriteTextFile(folder / kIniFileName, {
        std::string("[") + kIniSection + "]",
        "Company=" + Sjis(settings.company),
        "Mode=1",
        std::string(kIniEditionKey) + "=" + std::to_string(settings.edition),
    });
}

}  // namespace

// Does not return: the process ends with status 1, and the folder stays as it was at that moment.
// Functions that end in a call to Fail have no return value after it and depend on this.
void Fail(const std::string& message) {
    std::fprintf(stderr, "make-demo: %s\n", message.c_str());
    std::exit(1);
}

// A character without a Shift-JIS code ends the run, so that no name is stored with a character
// lost.
std::string Sjis(std::string_view utf8) {
    bool ok = true;
    std::string out = Utf8ToSjis(utf8, &ok);
    if (!ok) Fail("not convertible to Shift-JIS: " + std::string(utf8));
    return out;
}

// The kind letter and nine digits, ten characters in all: number 12 gives the letter followed by
// 000000012. The limit stops one short of 999999999, which NoneCode uses, so a real record cannot
// get the code that means none.
std::string MasterCode(char kind, int number) {
    if (number < 0 || number > 999999998) Fail("code number out of range");
    char code[32];
    std::snprintf(code, sizeof code, "%c%09d", kind, number);
    return code;
}

// Four digits and five blanks after the letter make the same ten characters as a master code:
// number 7 gives the letter, 0007 and the blanks. A fifth digit would break that width.
std::string ShortCode(char kind, int number) {
    if (number < 0 || number > 9999) Fail("code number out of range");
    char code[32];
    std::snprintf(code, sizeof code, "%c%04d     ", kind, number);
    return code;
}

// Two digits for the subject and one for the grade: subject 12 in grade 3 gives L000012003. In
// byte order the codes run by subject and then by grade, which is the order FinishFolder sorts
// them into.
std::string SubjectNameCode(int subject, int grade) {
    if (subject < 0 || subject > 99 || grade < 0 || grade > 9) Fail("subject number out of range");
    char code[32];
    std::snprintf(code, sizeof code, "L0000%02d00%d", subject, grade);
    return code;
}

std::string NoneCode(char kind) { return std::string(1, kind) + "999999999"; }

// Must run before any Add or Set function, since it empties the tables and removes what the folder
// holds.
void BeginFolder(const fs::path& folder, const FolderSettings& settings) {
    std::error_code ec;
    // This test has to stand before the removal below. A missing folder, an empty one or one with
    // the ini file passes; a folder with other contents and no ini file ends the run untouched.
    if (fs::exists(folder, ec) && !fs::exists(folder / kIniFileName, ec) && !fs::is_empty(folder, ec))
        Fail(folder.string() + " holds files but no " + kIniFileName + ": not a demo folder, left alone");
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) Fail("cannot create " + folder.string());

    // Tables and the waiting elective classes are both cleared, so a second folder built in the
    // same process starts empty.
    ResetAllState();
    g_electiveClassEntries.clear();
    auto& s = g_settings;
    s.g_edition = settings.edition;
    s.g_updateSetting = 1;
    s.g_fileFormatType = 16;
    static_cast<void>(ReadBasicSettingsFile(folder, kBasicSettingsBaseName));  // no file yet: the defaults
    // Set after the defaults are read, so that the demo's own values stand over them.
    SetCapacityLimit(7, settings.days);
    SetCapacityLimit(8, settings.periods);
    SetCapacityLimit(9, settings.morningPeriods);
    SetCapacityLimit(20, settings.schoolYear);
    // The weekly timetable as the school information stores it: the weekly mode goes with the
    // alternate-Saturday flag 1 (its days may reach 7), never with 0.
    s.g_timetableMode = TT_MODE_WEEKLY;
    s.g_alternateSaturday = 1;
    s.g_dataTitle = Sjis(settings.title);
    // The calls above are made without looking at a result, so a refused day or period count shows
    // only here, as a setting that differs from the one asked for.
    if (s.g_cycleDays != settings.days || s.g_periodsPerDay != settings.periods) Fail("week shape refused");
    if (WriteBasicSettingsFile(folder, kBasicSettingsBaseName) != 0) Fail("cannot write the basic settings");
    // The vectors need their sizes from this point on: NextRow takes the size as the capacity and
    // would refuse even the first row of an empty vector.
    if (LoadDataFolder(folder, settings.edition, nullptr) != 0) Fail("cannot allocate the tables");
}

// Runs last, after all rows are added and after CheckFeasibility, which still fills a field of the
// teacher records that is saved here.
void FinishFolder(const fs::path& folder, const FolderSettings& settings) {
    // The dictionary as the program keeps it: the none entries and the fixed names in code order.
    if (EnsureNoneCodeEntries() != 0) Fail("code dictionary full");
    SyncOtherNames();
    // The subject names in code order, the placeholder last.
    auto& names = g_store.g_subjectNames;
    // Only the rows in use are sorted; the spare capacity behind them stays out. Sorting moves
    // subject names to other rows, which does no harm to lessons and inter-subject rules because
    // they refer to them by code.
    std::sort(names.begin(), names.begin() + g_store.g_subjectNameCount,
              [](const SubjectNameRec& a, const SubjectNameRec& b) { return std::memcmp(a.code, b.code, CODE_LEN) < 0; });
    // Added after the sort, so its place does not depend on how its code compares. It needs one
    // free row, so the demo's subject names may not fill the table.
    NextRow(names, g_store.g_subjectNameCount, "subject names") = NoneSubjectNameRec();
    if (settings.edition == EDITION_SENIOR_HIGH) {
        // The rows keep the order of the waiting list, so no sort is needed here.
        for (const auto& e : g_electiveClassEntries) {
            ElectiveClassRec& r = NextRow(g_store.g_electiveClasses, g_store.g_electiveClassCount, "elective classes");
            r.classCount = e.count;
            PutCode(r.groupCode, e.group);
            PutCode(r.classCode, e.classCode);
        }
        // The special subjects and pieces that the program makes from the elective groups as it
        // links the tables, with the groups marked built: the folder is saved as the program
        // would save it, so that opening a screen writes nothing new into it. The generation's
        // own save waits for the one below.
        const int update = g_settings.g_updateSetting;
        g_settings.g_updateSetting = kUpdateOff;
        BuildElectiveSpecialSubjects();
        // Put back before the save, which then runs with the setting BeginFolder chose.
        g_settings.g_updateSetting = update;
    }
    MarkAllTablesModified();
    int result = SaveAllDataFiles([](const DataFileReport& r) {
        std::printf("  %-14s %d\n", r.fileName.c_str(), r.result);
    });
    // Tested before the installation files are written, so those appear only beside a complete set
    // of data files.
    if (result != 0) Fail("a data file was not written");
    WriteInstallationFiles(folder, settings);
}

// Returns the row that AddClass takes as its grade.
int AddGrade(int number, std::string_view name, std::string_view abbreviation) {
    return AddCodeRow(CODE_KIND_GRADE, number, name, abbreviation, g_store.g_grades, g_store.g_gradeCount, "grades");
}

// The grade is a row of the grade table, not the number in its code, and must have been added
// already: at() checks it against the table's capacity, not against the rows in use.
int AddClass(int number, int grade, std::string_view name, std::string_view abbreviation) {
    const std::string code = MasterCode(CODE_KIND_CLASS, number);
    AddName(code, name, abbreviation);
    ClassRec& r = NextRow(g_store.g_classes, g_store.g_classCount, "classes");
    PutCode(r.code, code);
    PutCode(r.gradeCode, Code(g_store.g_grades.at(std::size_t(grade - 1)).code));
    return g_store.g_classCount;
}

// CheckFeasibility multiplies the room's open slots by lessons: with 30 open slots, a room that
// takes two lessons at once can carry 60 hours. The grades value is stored and takes no part in
// that check.
int AddRoom(int number, std::string_view name, std::string_view abbreviation, int lessons, int grades) {
    const std::string code = MasterCode(CODE_KIND_ROOM, number);
    AddName(code, name, abbreviation);
    RoomRec& r = NextRow(g_store.g_rooms, g_store.g_roomCount, "rooms");
    PutCode(r.code, code);
    r.simultaneousLessons = lessons;
    r.simultaneousGrades = grades;
    return g_store.g_roomCount;
}

// Returns the row that teachers and lessons name as their subject area.
int AddSubjectArea(int number, std::string_view name, std::string_view abbreviation) {
    return AddCodeRow(CODE_KIND_SUBJECT_AREA, number, name, abbreviation, g_store.g_subjectAreas,
                      g_store.g_subjectAreaCount, "subject areas");
}

// Returns the row to list in a teacher's meetings. Slots where the meeting is held count as closed
// for that teacher in CheckFeasibility.
int AddMeeting(int number, std::string_view name, std::string_view abbreviation) {
    return AddCodeRow(CODE_KIND_MEETING, number, name, abbreviation, g_store.g_meetings, g_store.g_meetingCount,
                      "meetings");
}

// Call it while both tables are empty: g is passed to AddClass as a grade row, which is right only
// if grade g stands in row g.
void AddGradesAndClasses(int grades, int classesPerGrade) {
    for (int g = 1; g <= grades; ++g) {
        const std::string n = std::to_string(g);
        AddGrade(g, n + "年", n + "年");
        // Class numbers run on through the grades: with three classes a grade, the first class of
        // grade 2 gets 3 * (2 - 1) + 1 = 4 and the name 2年1組.
        for (int k = 1; k <= classesPerGrade; ++k)
            AddClass(classesPerGrade * (g - 1) + k, g, n + "年" + std::to_string(k) + "組", n + "-" + std::to_string(k));
    }
}

// Subject area, homeroom class and meetings are given as rows added before, with 0 for no area or
// no homeroom. The weekly period count is not set here; CheckFeasibility works it out from the
// lessons.
int AddTeacher(int number, const TeacherSpec& spec) {
    const std::string code = MasterCode(CODE_KIND_TEACHER, number);
    AddName(code, spec.name, spec.abbreviation);
    TeacherRec& r = NextRow(g_store.g_teachers, g_store.g_teacherCount, "teachers");
    PutCode(r.code, code);
    // NextRow has already raised the count, so the order equals the teacher's own row number,
    // starting at 1.
    r.displayOrder = g_store.g_teacherCount;
    r.consecutiveLimit = spec.consecutive;
    r.periodsPerDay = spec.periodsPerDay;
    r.flags = spec.partTime ? TEACHER_FLAG_PART_TIME : 0;
    PutCode(r.subjectArea, spec.subjectArea ? Code(g_store.g_subjectAreas.at(std::size_t(spec.subjectArea - 1)).code)
                                            : NoneCode(CODE_KIND_SUBJECT_AREA));
    PutCode(r.homeroomClass, spec.homeroomClass ? Code(g_store.g_classes.at(std::size_t(spec.homeroomClass - 1)).code)
                                                : NoneCode(CODE_KIND_CLASS));
    // The record has five meeting fields. A longer list is refused rather than shortened, and
    // fields left over get the none code.
    if (spec.meetings.size() > 5) Fail("more than five meetings");
    for (std::size_t m = 0; m < 5; ++m)
        PutCode(r.meetings[m], m < spec.meetings.size()
                                   ? Code(g_store.g_meetings.at(std::size_t(spec.meetings[m] - 1)).code)
                                   : NoneCode(CODE_KIND_MEETING));
    return g_store.g_teacherCount;
}

// Subject names live in a table of their own, not in the code dictionary, and need adding before
// the lessons that use the same subject and grade. No row number is returned, as FinishFolder
// reorders the rows.
void AddSubjectName(int subject, int grade, std::string_view name, std::string_view abbreviation, int units,
                    int teachers) {
    SubjectNameRec& r = NextRow(g_store.g_subjectNames, g_store.g_subjectNameCount, "subject names");
    PutCode(r.code, SubjectNameCode(subject, grade));
    PutText(r.name, name);
    PutText(r.abbreviation, abbreviation);
    r.units = units;
    r.teacherCount = teachers;
    r.teacherMark = ' ';
}

// Writes one row for each member of staff: a head row with the lesson's code and subject, then
// continuation rows with the mark and a blank subject. Returns the head row, which pieces,
// courses, students and groups use to name the lesson.
int AddLesson(const LessonSpec& spec) {
    if (spec.staff.empty()) Fail("a lesson without staff");
    // The block is tested first, so the remainder is not taken with zero. Four hours in blocks of
    // two pass as two blocks; three hours in blocks of two are refused.
    if (spec.block < 1 || spec.hours % spec.block != 0) Fail("hours not whole blocks");
    auto& d = g_store;
    const int head = d.g_lessonCount + 1;
    // Lesson numbers count head rows only. After a lesson with three staff and one with a single
    // teacher, four rows are in use, so the next head is row 5 but its number is 3.
    int number = 1;
    for (int i = 0; i < d.g_lessonCount; ++i)
        if (!IsLessonContRow(d.g_lessons[std::size_t(i)].code)) ++number;
    const std::string subjectCode = SubjectNameCode(spec.subject, spec.grade);
    std::array<char, 20> name;
    // The name itself is not used; the lookup only proves that the subject has been added for this
    // grade.
    if (LookupSubjectName(subjectCode.c_str(), name) < 0) Fail("no subject name " + subjectCode);
    const std::string area = Code(d.g_subjectAreas.at(std::size_t(spec.subjectArea - 1)).code);
    for (std::size_t k = 0; k < spec.staff.size(); ++k) {
        LessonRec& r = NextRow(d.g_lessons, d.g_lessonCount, "lessons");
        const bool isHead = k == 0;
        PutCode(r.code, isHead ? ShortCode(CODE_KIND_SUBJECT, number) : std::string(CONT_MARK_LESSON));
        PutCode(r.subjectCode, isHead ? subjectCode : std::string());
        PutCode(r.subjectAreaCode, area);
        PutCode(r.teacherCode, Code(d.g_teachers.at(std::size_t(spec.staff[k].teacher - 1)).code));
        PutCode(r.roomCode, spec.staff[k].room ? Code(d.g_rooms.at(std::size_t(spec.staff[k].room - 1)).code)
                                               : NoneCode(CODE_KIND_ROOM));
        // The head counts all rows of the lesson, its own included, and PieceStaff reads that many
        // from the head on. The rows of a lesson must therefore stay next to each other.
        r.rowCount = isHead ? int(spec.staff.size()) : 0;
        r.classCount = spec.classes;
        r.blockLength = spec.block;
        r.hours = spec.hours;
        r.preference = isHead ? spec.preference : 0;
        r.elective = spec.elective;
    }
    // Worked out before the loop, because the count now stands at the lesson's last row.
    return head;
}

// Give it a head row: a continuation row would yield the mark, which names no lesson.
std::string LessonCode(int lessonRow) { return Code(LessonAt(lessonRow).code); }

// Writes a head row with the name and hours, then one row for each member lesson. The members are
// lesson head rows. Returns the special subject's head row, as AddSpecialPiece needs it.
int AddSpecialSubject(std::string_view name, std::string_view abbreviation, int classes, int block, int hours,
                      const std::vector<int>& memberLessons) {
    auto& d = g_store;
    int headNumber = 1;
    for (int i = 0; i < d.g_specialSubjectCount; ++i)
        if (!IsSpecialSubjectContRow(d.g_specialSubjects[std::size_t(i)].code)) ++headNumber;
    SpecialSubjectRec& h = NextRow(d.g_specialSubjects, d.g_specialSubjectCount, "special subjects");
    const int headRow = d.g_specialSubjectCount;
    PutCode(h.code, ShortCode(CODE_KIND_SPECIAL_SUBJECT, headNumber));
    PutText(h.name, name);
    PutText(h.abbreviation, abbreviation);
    std::memset(h.lessonCode, ' ', CODE_LEN);
    h.classCount = classes;
    // Counts the member rows only, without the head, unlike a lesson's row count. Courses,
    // students and elective groups count the same way.
    h.rowCount = int(memberLessons.size());
    h.blockLength = block;
    h.hours = hours;
    h.teacherMark = ' ';
    for (int lesson : memberLessons) {
        SpecialSubjectRec& r = NextRow(d.g_specialSubjects, d.g_specialSubjectCount, "special subjects");
        PutCode(r.code, CONT_MARK_SPECIAL_SUBJECT);
        std::memset(r.name, ' ', sizeof r.name);
        std::memset(r.abbreviation, ' ', sizeof r.abbreviation);
        PutCode(r.lessonCode, LessonCode(lesson));
        // The row number is kept beside the code and both must name the same lesson. Later lessons
        // are appended behind it, so the number stays right as the demo grows.
        r.lessonIndex = lesson;
        r.teacherMark = ' ';
    }
    return headRow;
}

namespace {
// Adds one row for each class that shares the piece. The index is a lesson row or a special
// subject row, and the code passed with it has to come from that same row, since PieceStaff picks
// the table from the piece and then uses the index.
void AddPieceRows(const std::string& lessonCode, int index, const std::vector<int>& classes) {
    auto& d = g_store;
    if (classes.empty()) Fail("a piece without classes");
    int number = 1;
    for (int i = 0; i < d.g_pieceCount; ++i)
        if (!IsPieceContRow(d.g_pieces[std::size_t(i)])) ++number;
    for (std::size_t k = 0; k < classes.size(); ++k) {
        PieceRec p{};
        PutCode(p.code, k == 0 ? ShortCode(CODE_KIND_PIECE, number) : std::string(CONT_MARK_PIECE));
        PutCode(p.lessonCode, k == 0 ? lessonCode : std::string());
        PutCode(p.classCode, Code(d.g_classes.at(std::size_t(classes[k] - 1)).code));
        p.lessonIndex = k == 0 ? index : 0;
        // Unlike the index, the share count stands on each row. Classes 4 and 5 together give two
        // rows with a count of 2 and class indexes 4 and 5.
        p.shareCount = int(classes.size());
        p.classIndex = classes[k];
        if (AddPiece(p) != 0) Fail("piece table full");
    }
}
}  // namespace

// The row has to be a lesson's head: a continuation row has a row count of 0, so the piece would
// be counted without staff.
void AddLessonPiece(int lessonRow, const std::vector<int>& classes) {
    AddPieceRows(LessonCode(lessonRow), lessonRow, classes);
}

// Takes the head row that AddSpecialSubject returned, whose row count leads to the member lessons.
void AddSpecialPiece(int specialRow, const std::vector<int>& classes) {
    AddPieceRows(Code(g_store.g_specialSubjects.at(std::size_t(specialRow - 1)).code), specialRow, classes);
}

// Days and periods count from 1. The letter's meaning depends on the family, so it is converted
// before it is stored, and a negative result ends the run.
void SetSlot(GridFamily family, int row, int day, int period, char letter) {
    if (SetFamilySlotState(family, row, day, period, SlotAttributeValue(family, letter)) < 0)
        Fail("no slot " + std::to_string(day) + "/" + std::to_string(period));
}

// Covers the periods set by BeginFolder, so it follows the length of the demo's day.
void SetDay(GridFamily family, int row, int day, char letter) {
    for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) SetSlot(family, row, day, p, letter);
}

// The pair keeps its order, first and second. The codes are built from the numbers alone and are
// not looked up among the subject names here.
void AddInterSubjectRule(int firstSubject, int firstGrade, int secondSubject, int secondGrade, int level) {
    InterSubjectRuleRec& r =
        NextRow(g_store.g_interSubjectRules, g_store.g_interSubjectRuleCount, "inter-subject rules");
    r.level = level;
    PutCode(r.firstCode, SubjectNameCode(firstSubject, firstGrade));
    PutCode(r.secondCode, SubjectNameCode(secondSubject, secondGrade));
}

// Empty lists have a meaning: no periods stands for the whole day, and neither grades nor classes
// for the whole school.
void AddEvent(const EventSpec& spec) {
    EventRec& r = NextRow(g_store.g_events, g_store.g_eventCount, "events");
    PutText(r.name, spec.name);
    r.firstDay = SchoolYearDayOfDate(spec.firstMonth, spec.firstDay);
    r.lastDay = SchoolYearDayOfDate(spec.lastMonth, spec.lastDay);
    // First and last day are compared as days of the school year, not by month number. The row is
    // already taken by now, but a failure ends the run before anything of it is saved.
    if (!IsValidSchoolYearDate(spec.firstMonth, spec.firstDay, g_settings.g_schoolYear) ||
        !IsValidSchoolYearDate(spec.lastMonth, spec.lastDay, g_settings.g_schoolYear) || r.lastDay < r.firstDay)
        Fail("bad dates of an event");
    if (spec.periods.empty()) {
        // Period p is bit p - 1, so a day of six periods gives 63.
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) r.periodMask |= 1 << (p - 1);
    }
    for (int p : spec.periods) r.periodMask |= 1 << (p - 1);
    if (spec.grades.empty() && spec.classes.empty()) r.targets = EVENT_TARGET_WHOLE_SCHOOL;
    // Grades use bit g, one place higher than periods do: grade 2 sets the value 4, while period 2
    // sets 2.
    for (int g : spec.grades) r.targets |= 1 << g;
    for (int c : spec.classes) SetEventClass(r, c, true);
    r.longTerm = spec.longTerm ? 1 : 0;
}

// The number field has two uses: the course number on the head row, the lesson's row on the member
// rows.
void AddCourse(int number, std::string_view name, const std::vector<int>& memberLessons) {
    auto& d = g_store;
    CourseRec& h = NextRow(d.g_courses, d.g_courseCount, "courses");
    PutCode(h.code, MasterCode(CODE_KIND_COURSE, number));
    PutText(h.name, name);
    std::memset(h.lessonCode, ' ', CODE_LEN);
    h.rowCount = int(memberLessons.size());
    h.number = number;
    for (int lesson : memberLessons) {
        CourseRec& r = NextRow(d.g_courses, d.g_courseCount, "courses");
        PutCode(r.code, CONT_MARK_COURSE);
        std::memset(r.name, ' ', sizeof r.name);
        PutCode(r.lessonCode, LessonCode(lesson));
        r.number = lesson;
    }
}

// Adds the entry that stands for no course. Call it once, after the last AddCourse, so that it
// closes the table.
void FinishCourses() {
    CourseRec& none = NextRow(g_store.g_courses, g_store.g_courseCount, "courses");
    PutCode(none.code, kNoneCourseCode);
    // Copies the full width of the field, so the constant must be at least that long.
    std::memcpy(none.name, kNoneCourseName, sizeof none.name);
    std::memset(none.lessonCode, ' ', CODE_LEN);
}

// The class and the choices are given as rows, but the course by its number, from which its code
// is built directly.
void AddStudent(const StudentSpec& spec) {
    auto& d = g_store;
    const std::string code = MasterCode(CODE_KIND_STUDENT, spec.number);
    AddName(code, spec.name, spec.abbreviation);
    StudentRec& h = NextRow(d.g_students, d.g_studentCount, "students");
    PutCode(h.code, code);
    h.sex = spec.sex;
    h.rowCount = int(spec.choices.size());
    PutCode(h.classCode, Code(d.g_classes.at(std::size_t(spec.classRow - 1)).code));
    PutCode(h.courseCode, MasterCode(CODE_KIND_COURSE, spec.course));
    std::memset(h.lessonCode, ' ', CODE_LEN);
    int units = 0;
    // A student's units are the weekly hours of the chosen lessons: choices of 2, 3 and 4 hours
    // give 9. A row that holds no lesson ends the run here.
    for (int lesson : spec.choices) units += LessonAt(lesson).hours;
    h.unitTotal = units;
    for (int lesson : spec.choices) {
        StudentRec& r = NextRow(d.g_students, d.g_studentCount, "students");
        PutCode(r.code, CONT_MARK_STUDENT);
        std::memset(r.classCode, ' ', CODE_LEN);
        std::memset(r.courseCode, ' ', CODE_LEN);
        PutCode(r.lessonCode, LessonCode(lesson));
    }
}

// Returns the group's code, not a row; AddElectiveGroupClasses takes it as the key. Number 12
// gives XX00001200.
std::string AddElectiveGroup(int number, std::string_view name, int totalUnits, int joinMask,
                             const std::vector<ElectiveMember>& members) {
    auto& d = g_store;
    if (number < 0 || number > 999999) Fail("group number out of range");
    char code[32];
    std::snprintf(code, sizeof code, "XX%06d00", number);
    ElectiveGroupRec& h = NextRow(d.g_electiveGroups, d.g_electiveGroupCount, "elective groups");
    PutCode(h.code, code);
    PutText(h.name, name);
    std::memset(h.lessonCode, ' ', CODE_LEN);
    h.totalUnits = totalUnits;
    h.rowCount = int(members.size());
    // On the head row these bits hold the join mask; on the member rows they are the periods in
    // which that member is taught.
    h.periodBits = joinMask;
    for (const auto& m : members) {
        // The group's periods are the lowest bits, one for each unit. With four units the limit is
        // 1 << 4 = 16, so masks up to 15 pass.
        if (m.periodBits >= (1 << totalUnits)) Fail("a member outside its group's periods");
        ElectiveGroupRec& r = NextRow(d.g_electiveGroups, d.g_electiveGroupCount, "elective groups");
        PutCode(r.code, CONT_MARK_ELECTIVE_GROUP);
        std::memset(r.name, ' ', sizeof r.name);
        PutCode(r.lessonCode, LessonCode(m.lessonRow));
        r.totalUnits = totalUnits;
        r.periodBits = m.periodBits;
    }
    return code;
}

// Name all classes of a group in one call, because each entry stores the length of this list as
// the group's class count.
void AddElectiveGroupClasses(const std::string& groupCode, const std::vector<int>& classes) {
    for (int c : classes) {
        ElectiveClassEntry entry{groupCode, Code(g_store.g_classes.at(std::size_t(c - 1)).code), int(classes.size())};
        // Before every entry of a lower or equal group code.
        auto at = std::find_if(g_electiveClassEntries.begin(), g_electiveClassEntries.end(),
                               [&](const ElectiveClassEntry& e) { return e.group <= groupCode; });
        // Going in front of equal codes reverses the classes of a group: 1, 2, 3 are kept as 3, 2,
        // 1. Groups with a greater code stay ahead.
        g_electiveClassEntries.insert(at, entry);
    }
}

// ---------------------------------------------------------------------------------------------
// Feasibility

namespace {

// States below the limit close a slot to lessons, and the limit itself leaves it open. The slot
// tests below rest on this one comparison.
bool Blocks(int state) { return state < CELL_BLOCKING_LIMIT; }

// Looks the grade up by the code stored in the class; callers use the result only when it is above
// 0.
int GradeRowOfClass(int c) {
    return FindGridRow(GRID_GRADE, g_store.g_classes[std::size_t(c - 1)].gradeCode);
}

// A slot can be closed for the whole school, for the grade or for the class, and one closed level
// is enough. If the class's grade is not found, that level is passed over.
bool ClassSlotOpen(int c, int day, int period) {
    if (Blocks(GetSchoolSlotState(day, period))) return false;
    int grade = GradeRowOfClass(c);
    if (grade > 0 && Blocks(GetGradeSlotState(grade, day, period))) return false;
    return !Blocks(GetFamilySlotState(GRID_CLASS, c, day, period));
}

// Teachers and rooms are measured against this too: a slot in which no class can have a lesson is
// of no use to them.
bool AnyClassOpen(int day, int period) {
    for (int c = 1; c <= g_store.g_classCount; ++c)
        if (ClassSlotOpen(c, day, period)) return true;
    return false;
}

// A teacher is free when some class is open, the teacher's own slot is not blocked and none of the
// teacher's meetings is held then.
bool TeacherSlotOpen(int t, int day, int period) {
    if (!AnyClassOpen(day, period)) return false;
    if (Blocks(GetFamilySlotState(GRID_TEACHER, t, day, period))) return false;
    const TeacherRec& r = g_store.g_teachers[std::size_t(t - 1)];
    for (const auto& m : r.meetings) {
        int row = FindGridRow(GRID_MEETING, m);
        // A meeting field whose code has no row in the meeting grid is skipped.
        if (row > 0 && GetMeetingSlotState(row, day, period) == MEETING_HELD) return false;
    }
    return true;
}

// The Ｈ．Ｒ．and 道徳 slots of a teacher's homeroom class, which count as the teacher's lessons.
int HomeroomSlots(const TeacherRec& r) {
    int c = FindGridRow(GRID_CLASS, r.homeroomClass);
    if (c <= 0) return 0;
    int grade = GradeRowOfClass(c);
    // Each of the two kinds covers three neighbouring states, from the named value down to two
    // below it.
    auto homeroomFamily = [](int state) {
        return (state <= SLOT_HR && state >= SLOT_HR - 2) || (state <= SLOT_MORAL && state >= SLOT_MORAL - 2);
    };
    // The three levels are joined with "or", so a slot marked for both school and class adds 1,
    // not 2.
    int n = 0;
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            n += homeroomFamily(GetSchoolSlotState(day, p)) || (grade > 0 && homeroomFamily(GetGradeSlotState(grade, day, p))) ||
                 homeroomFamily(GetFamilySlotState(GRID_CLASS, c, day, p));
    return n;
}

// Staff rows of a piece's lesson or special subject: each row's teacher and room record (0 none).
std::vector<Staff> PieceStaff(const PieceRec& p) {
    std::vector<Staff> staff;
    // The lesson's rows are read straight on from its head: head row 5 with a count of 2 gives
    // rows 5 and 6.
    auto lessonStaff = [&](int lessonRow) {
        const auto& d = g_store;
        int rows = d.g_lessons[std::size_t(lessonRow - 1)].rowCount;
        for (int k = 0; k < rows; ++k) {
            const LessonRec& l = d.g_lessons[std::size_t(lessonRow - 1 + k)];
            staff.push_back({FindGridRow(GRID_TEACHER, l.teacherCode), FindGridRow(GRID_ROOM, l.roomCode)});
        }
    };
    if (IsSpecialSubjectPiece(p)) {
        const auto& s = g_store.g_specialSubjects;
        int head = p.lessonIndex;
        // Starts at 1 to pass over the head, since the members follow it. Each member's lesson is
        // found through its code rather than its stored row.
        for (int k = 1; k <= s[std::size_t(head - 1)].rowCount; ++k)
            lessonStaff(LessonRowOfCode(Code(s[std::size_t(head - 1 + k)].lessonCode)));
    } else {
        lessonStaff(p.lessonIndex);
    }
    return staff;
}

}  // namespace

// More than a check: it also sorts the code dictionary and fills in each teacher's weekly periods,
// so FinishFolder must come after it. It compares totals only, so passing shows that there are
// enough slots, not that a timetable has been found.
void CheckFeasibility() {
    SortCodeDict();  // the names are looked up by bisection
    const auto& d = g_store;
    const auto& s = g_settings;
    // A key not seen before starts at 0, so a class, teacher or room without lessons needs no
    // special case. Teachers that are not found gather under key 0, which the loops below do not
    // read.
    std::map<int, int> classHours, teacherHours, roomHours;
    for (int i = 1; i <= d.g_pieceCount; ++i) {
        const PieceRec& p = d.g_pieces[std::size_t(i - 1)];
        // The head speaks for the whole piece; counting the continuation rows too would charge its
        // staff once for each class.
        if (IsPieceContRow(p)) continue;
        int block, hours, hours2;
        GetPieceUnits(p, block, hours, hours2);
        if (block < 1 || hours % block != 0) Fail("piece " + Code(p.code) + " is not whole blocks");
        // Sharing does not divide the hours: two classes in a three-hour piece each spend three,
        // while its teacher is charged three once per staff row.
        for (int k = 0; k < p.shareCount; ++k) classHours[d.g_pieces[std::size_t(i - 1 + k)].classIndex] += hours;
        for (const Staff& st : PieceStaff(p)) {
            teacherHours[st.teacher] += hours;
            if (st.room > 0) roomHours[st.room] += hours;
        }
    }
    // Elective groups take their periods in every class they are open to; each member lesson's
    // teacher and room teach in its periods.
    for (int i = 0; i < d.g_electiveGroupCount; ++i) {
        const ElectiveGroupRec& g = d.g_electiveGroups[std::size_t(i)];
        if (IsElectiveGroupContRow(g.code)) {
            const LessonRec& l = LessonAt(LessonRowOfCode(Code(g.lessonCode)));
            int periods = 0;
            // Counts the periods in which the member is taught: bits 101 give 2.
            for (int b = 0; b < 31; ++b) periods += (g.periodBits >> b) & 1;
            teacherHours[FindGridRow(GRID_TEACHER, l.teacherCode)] += periods;
            int room = FindGridRow(GRID_ROOM, l.roomCode);
            if (room > 0) roomHours[room] += periods;
        }
    }
    for (const auto& e : g_electiveClassEntries) {
        for (int i = 0; i < d.g_electiveGroupCount; ++i) {
            const ElectiveGroupRec& g = d.g_electiveGroups[std::size_t(i)];
            // Only head rows carry the group code, so a class is charged the group's units once,
            // however many member lessons run side by side.
            if (Code(g.code) == e.group) classHours[FindGridRow(GRID_CLASS, e.classCode.c_str())] += g.totalUnits;
        }
    }

    std::printf("  class     hours / open slots\n");
    for (int c = 1; c <= d.g_classCount; ++c) {
        int open = 0;
        for (int day = 1; day <= s.g_cycleDays; ++day)
            for (int p = 1; p <= s.g_periodsPerDay; ++p) open += ClassSlotOpen(c, day, p);
        std::printf("  %-10s %2d / %2d\n", SjisToUtf8(std::string(CheckedName(Code(d.g_classes[std::size_t(c - 1)].code)), 10)).c_str(),
                    classHours[c], open);
        // Equal numbers pass: a class may fill its last open slot.
        if (classHours[c] > open) Fail("class over-full");
    }
    std::printf("  teacher   hours / free slots (daily limit) / per week\n");
    for (int t = 1; t <= d.g_teacherCount; ++t) {
        TeacherRec& r = g_store.g_teachers[std::size_t(t - 1)];
        // Homeroom slots count towards the weekly periods that are saved, but the test below uses
        // the lesson hours alone.
        r.periodsPerWeek = teacherHours[t] + HomeroomSlots(r);
        int free = 0;
        for (int day = 1; day <= s.g_cycleDays; ++day) {
            int open = 0;
            for (int p = 1; p <= s.g_periodsPerDay; ++p) open += TeacherSlotOpen(t, day, p);
            // The daily limit caps what a day can offer: six open slots with a limit of four add
            // only four.
            free += std::min(open, r.periodsPerDay);
        }
        std::printf("  %-14s %2d / %2d / %2d\n", SjisToUtf8(std::string(CheckedName(Code(r.code)), 10)).c_str(),
                    teacherHours[t], free, r.periodsPerWeek);
        if (teacherHours[t] > free) Fail("teacher over-booked");
    }
    std::printf("  room      hours / slots x simultaneous lessons\n");
    for (int room = 1; room <= d.g_roomCount; ++room) {
        const RoomRec& r = d.g_rooms[std::size_t(room - 1)];
        // A slot counts for a room when some class is open and the room itself is not blocked; the
        // product with its simultaneous lessons is the most it can hold.
        int open = 0;
        for (int day = 1; day <= s.g_cycleDays; ++day)
            for (int p = 1; p <= s.g_periodsPerDay; ++p)
                open += AnyClassOpen(day, p) && !Blocks(GetFamilySlotState(GRID_ROOM, room, day, p));
        std::printf("  %-14s %2d / %2d\n", SjisToUtf8(std::string(CheckedName(Code(r.code)), 10)).c_str(),
                    roomHours[room], open * r.simultaneousLessons);
        if (roomHours[room] > open * r.simultaneousLessons) Fail("room over-booked");
    }
}

}  // namespace demo
