#pragma once
// Lines of the course, student and elective files, composed column by column for the tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"

namespace senior_lines {

inline std::string Pad(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

// A right-aligned number field.
inline std::string Num(long long value, int width) {
    std::string digits = std::to_string(value);
    return std::string(std::size_t(width) - digits.size(), ' ') + digits;
}

inline std::string Code(char kind, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%09d", kind, n);
    return buffer;
}

// Lesson codes are "L" and four digits, blank-padded.
inline std::string LessonCode(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "L%04d", n);
    return Pad(buffer, 10);
}

inline std::string GroupCode(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "XX%06d00", n);
    return buffer;
}

inline std::string CourseHead(const std::string& code, const std::string& name, int rows, int number) {
    return code + "," + Pad(name, 20) + "," + Num(rows, 3) + "," + Num(number, 3) + "," + Pad("", 10);
}
// A QCONT row of lesson n, which is row `index` of the lesson table.
inline std::string CourseRow(int lesson, int index) {
    return Pad("QCONT", 10) + "," + Pad("", 20) + "," + Num(0, 3) + "," + Num(index, 3) + "," + LessonCode(lesson);
}

inline std::string StudentLine(const std::string& code, int sex, int rows, int further, int units,
                               const std::string& classCode, const std::string& courseCode,
                               const std::string& lessonCode) {
    return Pad(code, 10) + "," + Num(sex, 1) + "," + Num(rows, 3) + "," + Num(further, 3) + "," + Num(units, 3) +
           "," + Pad(classCode, 10) + "," + Pad(courseCode, 10) + "," + Pad(lessonCode, 10);
}

inline std::string GroupLine(const std::string& code, int rows, int units, const std::string& bits11,
                             const std::string& name, const std::string& lessonCode, int mark) {
    return Pad(code, 10) + "," + Num(rows, 3) + "," + Num(units, 3) + "," + bits11 + "," + Pad(name, 20) + "," +
           Pad(lessonCode, 10) + "," + Num(mark, 1);
}

inline std::string ClassLine(const std::string& group, int count, const std::string& classCode) {
    return Pad(group, 10) + "," + Num(count, 3) + "," + Pad(classCode, 10);
}

// Lessons L0001 to L000n as the first n rows of the lesson table.
inline void FillLessons(int n) {
    for (int i = 0; i < n; ++i) std::memcpy(g_store.g_lessons[std::size_t(i)].code, LessonCode(i + 1).data(), 10);
    g_store.g_lessonCount = n;
}

}  // namespace senior_lines
