/*
 * Translates between 57-byte student lines and StudentRec records, and supplies the tests and
 * converters with which the shared block-file routines load and save the whole student table.
 * Loading sorts lines into heads, rows and the none student before parsing them; saving runs the
 * records through the formatter. One field table drives both the line check and the parser, while
 * the formatter repeats the columns as plain numbers, so a layout change has to be made in both
 * places.
 */
#include "data/files/student_file.h"

#include <cstring>

#include "data/files/block_file.h"
#include "data/files/line_fields.h"
#include "data/sjis_text.h"
#include "data/tables.h"

namespace {
bool IsStudentRowLine(const char* line) { return IsBlockRowCode(line, CODE_KIND_STUDENT); }

// The fields of a student line (heads and rows alike) as the reader reads them: code, sex, row
// count, further count, unit total, class, course and lesson codes; blank numbers read as 0. A
// line may stop after the comma before its lesson code (a head's is blank).
enum StudentField { kCode, kSex, kRowCount, kExtraCount, kUnitTotal, kClass, kCourse, kLesson };
// The entries stand in StudentField order, because the enum value is the index. Each column is the
// previous column plus its width plus one comma: units at 21, width 3, put the class at 25.
constexpr LineField kStudentFields[] = {{0, 10, ReadsAscii, 0},  {11, 1, ReadsNumber, 0}, {13, 3, ReadsNumber, 0},
                                        {17, 3, ReadsNumber, 0}, {21, 3, ReadsNumber, 0}, {25, 10, ReadsAscii, 0},
                                        {36, 10, ReadsAscii, 0}, {47, 10, ReadsAscii, 0}};
const char* At(const char* line, StudentField f) { return line + kStudentFields[f].column; }
}  // namespace

bool IsNoneStudentLine(const char* line, int formatType) {
    return IsBlockHeadCode(line, CODE_KIND_STUDENT) && !IsStudentHeadLine(line, formatType);
}

bool IsStudentHeadLine(const char* line, int formatType) {
    // The type-1 code is "E9999" and then blanks, so comparing nine digits there would take the
    // none student for a real one.
    if (!IsBlockHeadCode(line, CODE_KIND_STUDENT)) return false;
    // A type-1 file names the none student with four 9s.
    const std::size_t nineCount = formatType == 1 ? 4 : 9;
    return std::memcmp(line + 1, "999999999", nineCount) != 0;
}

int ParseStudentLine(StudentRec& record, const char* line, int length) {
    if (!IsLineOfFields(line, length, kStudentFields, kStudentLineLength, kStudentFields[kLesson].column))
        return -1;
    // Filled locally, so a line refused below leaves the caller's record untouched.
    StudentRec r{};
    r.sex = ParseIntN(At(line, kSex), 1);
    r.rowCount = ParseIntN(At(line, kRowCount), 3);
    r.extraCount = ParseIntN(At(line, kExtraCount), 3);
    r.unitTotal = ParseIntN(At(line, kUnitTotal), 3);
    if (IsBlockHeadCode(line, CODE_KIND_STUDENT) && r.rowCount < 0) return -1;
    std::memcpy(r.code, At(line, kCode), CODE_LEN);
    std::memcpy(r.classCode, At(line, kClass), CODE_LEN);
    std::memcpy(r.courseCode, At(line, kCourse), CODE_LEN);
    std::memcpy(r.lessonCode, At(line, kLesson), CODE_LEN);
    record = r;
    return 0;
}

int FormatStudentLine(const StudentRec& record, char* line) {
    // The commas go in first; those at 10, 12, 16, 20, 24, 35 and 46 survive as separators between
    // the fields.
    std::memset(line, ',', kStudentLineLength);
    WriteTextField(record.code, CODE_LEN, line);
    // A failure here leaves the buffer half filled and unterminated, so the caller must check for
    // -1 before using it.
    if (!WriteNumberField(record.sex, 1, line + 11) || !WriteNumberField(record.rowCount, 3, line + 13) ||
        !WriteNumberField(record.extraCount, 3, line + 17) || !WriteNumberField(record.unitTotal, 3, line + 21))
        return -1;
    WriteTextField(record.classCode, CODE_LEN, line + 25);
    WriteTextField(record.courseCode, CODE_LEN, line + 36);
    WriteTextField(record.lessonCode, CODE_LEN, line + 47);
    line[kStudentLineLength] = '\0';
    return kStudentLineLength;
}

int LoadStudents(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_students)) return 1;
    int count = 0;
    const int result = LoadBlockFile(folder, baseName, kStudentCaption, s.g_students,
                                     UsableTableCapacity(g_settings.g_studentCapacity, s.g_students), count,
                                     IsStudentHeadLine, IsStudentRowLine, ParseStudentLine, IsNoneStudentLine);
    // Stored whatever the result, so records read before an early stop still count.
    s.g_studentCount = count;
    s.g_studentsDirty = 0;
    return result;
}

int SaveStudents(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_students)) return 1;
    return SaveBlockFile(folder, baseName, s.g_students, s.g_studentCount, s.g_studentsDirty, CODE_KIND_STUDENT,
                         FormatStudentLine);
}
