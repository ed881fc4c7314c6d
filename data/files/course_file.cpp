#include "data/files/course_file.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/files/block_file.h"
#include "data/files/line_fields.h"
#include "data/master/lesson_lookup.h"
#include "data/sjis_text.h"
#include "data/tables.h"

namespace {
bool IsCourseHeadLine(const char* line, int) { return IsBlockHeadCode(line, CODE_KIND_COURSE); }
bool IsCourseRowLine(const char* line) { return IsBlockRowCode(line, CODE_KIND_COURSE); }

// The placeholder is added when missing and kept last with whatever rows follow it, so that no
// row is handed to another course. Every placeholder of the file goes behind the courses, in the
// order in which they came: moving only the first would turn their order round at every load.
void PlaceNoneCourseLast() {
    auto& s = g_store;
    const int capacity = UsableTableCapacity(g_settings.g_courseCapacity, s.g_courses);
    const int found = FindRowByCode(s.g_courses, s.g_courseCount, kNoneCourseCode);
    if (found < 0) {
        if (s.g_courseCount >= capacity) return;
        CourseRec& none = s.g_courses[std::size_t(s.g_courseCount++)];
        none = CourseRec{};
        std::memcpy(none.code, kNoneCourseCode, CODE_LEN);
        std::memcpy(none.name, kNoneCourseName, sizeof none.name);
        std::memset(none.lessonCode, ' ', CODE_LEN);
        return;
    }
    const auto begin = s.g_courses.begin();
    const int count = s.g_courseCount;
    // Placeholder blocks already moved start at limit.
    int limit = count;
    for (int first = found - 1; first < limit;) {
        int end = first + 1;
        while (end < limit && IsBlockRowCode(s.g_courses[std::size_t(end)].code, CODE_KIND_COURSE)) ++end;
        if (std::memcmp(s.g_courses[std::size_t(first)].code, kNoneCourseCode, CODE_LEN) == 0) {
            std::rotate(begin + first, begin + end, begin + count);
            limit -= end - first;
        } else {
            first = end;
        }
    }
}
}  // namespace

namespace {
// The fields of a course head and of a QCONT row as the reader reads them: code, name, row count,
// number and lesson code. A row carries only its lesson; a head everything but the lesson. Blank
// numbers read as 0; a line may stop after the comma before its lesson code.
enum CourseField { kCode, kName, kRowCount, kNumber, kLesson };
constexpr LineField kCourseHeadFields[] = {{0, 10, ReadsAscii, 0}, {11, 20, ReadsText, 0}, {32, 3, ReadsNumber, 0},
                                           {36, 3, ReadsNumber, 0}, {40, 10, ReadsAscii, 0}};
constexpr LineField kCourseRowFields[] = {{0, 10, ReadsAscii, 0}, {11, 20, ReadsAnything, 0},
                                          {32, 3, ReadsAnything, 0}, {36, 3, ReadsAnything, 0},
                                          {40, 10, ReadsAscii, 0}};
}  // namespace

int ParseCourseLine(CourseRec& record, const char* line, int length) {
    const bool row = IsBlockRowCode(line, CODE_KIND_COURSE);
    const LineField* f = row ? kCourseRowFields : kCourseHeadFields;
    if (!IsLineOfFields(line, length, f, 5, kCourseLineLength, f[kLesson].column)) return -1;
    CourseRec r{};
    if (row) {
        SetField(r.code, CONT_MARK_COURSE);
        std::memset(r.name, ' ', sizeof r.name);
        std::memcpy(r.lessonCode, line + f[kLesson].column, CODE_LEN);
        // The row of its lesson in the lesson table; a lesson that is not there keeps the number the
        // file holds, so that the file is written back as it was read.
        r.number = FindLesson(r.lessonCode);
        if (r.number < 1) r.number = ParseIntN(line + f[kNumber].column, 3);
        record = r;
        return 0;
    }
    r.rowCount = ParseIntN(line + f[kRowCount].column, 3);
    r.number = ParseIntN(line + f[kNumber].column, 3);
    if (r.rowCount < 0) return -1;
    std::memcpy(r.code, line + f[kCode].column, CODE_LEN);
    std::memcpy(r.name, line + f[kName].column, sizeof r.name);
    std::memset(r.lessonCode, ' ', CODE_LEN);
    record = r;
    return 0;
}

int FormatCourseLine(const CourseRec& record, char* line) {
    std::memset(line, ',', kCourseLineLength);
    WriteTextField(record.code, CODE_LEN, line);
    WriteTextField(record.name, 20, line + 11);
    if (!WriteNumberField(record.rowCount, 3, line + 32) || !WriteNumberField(record.number, 3, line + 36))
        return -1;
    if (IsBlockRowCode(record.code, CODE_KIND_COURSE)) WriteTextField(record.lessonCode, CODE_LEN, line + 40);
    else std::memset(line + 40, ' ', CODE_LEN);
    line[kCourseLineLength] = '\0';
    return kCourseLineLength;
}

int LoadCourses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_courses)) return 1;
    int count = 0;
    // Each row names a lesson; the lessons do not change while the file is read.
    const ScopedCodeIndex lessonCodes = IndexLessonCodes();
    const int result = LoadBlockFile(folder, baseName, kCourseCaption, s.g_courses,
                                     UsableTableCapacity(g_settings.g_courseCapacity, s.g_courses), count,
                                     IsCourseHeadLine, IsCourseRowLine, ParseCourseLine, NoHeadPassedOver);
    s.g_courseCount = count;
    s.g_coursesDirty = 0;
    // The placeholder belongs to every table that was read, not to a missing or foreign file.
    if (result == kLoadRead || result == kLoadStopped || result == kLoadReadPartly) PlaceNoneCourseLast();
    return result;
}

int SaveCourses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_courses)) return 1;
    // A look at what a save would write sees the table as every save writes it, the placeholder
    // included, and leaves the table as it is.
    if (DataFileLook::Active() && !s.g_coursesDirty) {
        const auto courses = s.g_courses;
        const int count = s.g_courseCount;
        PlaceNoneCourseLast();
        const int result = SaveBlockFile(folder, baseName, s.g_courses, s.g_courseCount, s.g_coursesDirty,
                                         CODE_KIND_COURSE, FormatCourseLine);
        s.g_courses = courses;
        s.g_courseCount = count;
        return result;
    }
    // A table written from a missing file is written as its read will hold it, with the
    // placeholder: the next save of an unchanged school writes nothing.
    if (s.g_coursesDirty) PlaceNoneCourseLast();
    return SaveBlockFile(folder, baseName, s.g_courses, s.g_courseCount, s.g_coursesDirty, CODE_KIND_COURSE,
                         FormatCourseLine);
}
