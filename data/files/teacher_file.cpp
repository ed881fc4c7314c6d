#include "data/files/teacher_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

constexpr int kAbsent = -1;

// Columns of one layout; kAbsent for a field the layout does not carry.
struct TeacherLayout {
    int codeWidth;
    int duties[2];
    int subjectArea;
    int meetings[5];
    int homeroom;
    int consecutive, perDay, perWeek, partTime;
    int counts[3];
    int displayOrder;
    int length;
};
constexpr TeacherLayout kType1Layout{5, {6, kAbsent}, 12, {18, 24, kAbsent, kAbsent, kAbsent}, 30,
                                     36, 40, 44, 48, {51, 55, 59}, kAbsent, 62};
constexpr TeacherLayout kType5Layout{10, {11, kAbsent}, 22, {33, 44, kAbsent, kAbsent, kAbsent}, 55,
                                     66, 70, 74, 78, {81, 85, 89}, kAbsent, 92};
constexpr TeacherLayout kType12Layout{10, {11, 22}, 33, {44, 55, 66, kAbsent, kAbsent}, 77,
                                      88, 92, 96, 100, {103, 107, 111}, kAbsent, 114};
constexpr TeacherLayout kType14Layout{10, {kAbsent, kAbsent}, 11, {22, 33, 44, 55, 66}, 77,
                                      88, 92, 96, 100, {103, 107, 111}, kAbsent, 114};
constexpr TeacherLayout kType15Layout{10, {kAbsent, kAbsent}, 11, {22, 33, 44, 55, 66}, 77,
                                      88, 92, 96, 100, {103, 107, 111}, 115, 120};

// The layout of a format type; null for a type that holds no teachers.
const TeacherLayout* LayoutOfType(int formatType) {
    switch (formatType) {
    case 1: case 4: return &kType1Layout;
    case 5: case 8: return &kType5Layout;
    case 12: return &kType12Layout;
    case 14: return &kType14Layout;
    case 15: case 16: case 17: return &kType15Layout;
    default: return nullptr;
    }
}

void ReadCode(char* code10, const char* field, int width) {
    if (width == 5) WidenCode(field, code10);
    else std::memcpy(code10, field, CODE_LEN);
}

void SetNone(char* code10, char kind) {
    code10[0] = kind;
    std::memset(code10 + 1, '9', CODE_LEN - 1);
}

// A code field into a line: a field that was never set (blank or NUL) becomes the kind's none code.
void WriteCode(char* field, const char* code10, char kind, int width) {
    char code[CODE_LEN];
    if (code10[0] == ' ' || code10[0] == '\0') {
        SetNone(code, kind);
    } else {
        for (int i = 0; i < CODE_LEN; ++i) code[i] = code10[i] == '\0' ? ' ' : code10[i];
    }
    if (width == 5) NarrowCode(code, field);
    else std::memcpy(field, code, CODE_LEN);
}

int UsableTeacherCapacity() {
    return std::max(0, std::min(g_settings.g_teacherCapacity, int(g_store.g_teachers.size())));
}

}  // namespace

namespace {
// The fields of a layout in their order on the line, as the reader reads them: the codes of their
// kinds, blank numbers as 0, the part-time text as any text.
struct TeacherFields {
    LineField fields[20];
    int count;
};
constexpr TeacherFields FieldsOf(const TeacherLayout& l) {
    TeacherFields f{};
    const int w = l.codeWidth;
    auto add = [&](int column, int width, bool (*reads)(const char*, int, char), char kind) {
        if (column != kAbsent) f.fields[f.count++] = LineField{column, width, reads, kind};
    };
    add(0, w, ReadsCode, CODE_KIND_TEACHER);
    // The columns rise in this order in every layout but type 12, whose duties come first.
    add(l.duties[0], w, ReadsCode, CODE_KIND_DUTY);
    add(l.duties[1], w, ReadsCode, CODE_KIND_DUTY);
    add(l.subjectArea, w, ReadsCode, CODE_KIND_SUBJECT_AREA);
    for (int m : l.meetings) add(m, w, ReadsCode, CODE_KIND_MEETING);
    add(l.homeroom, w, ReadsCode, CODE_KIND_CLASS);
    add(l.consecutive, 3, ReadsNumber, 0);
    add(l.perDay, 3, ReadsNumber, 0);
    add(l.perWeek, 3, ReadsNumber, 0);
    add(l.partTime, 2, ReadsText, 0);
    for (int c : l.counts) add(c, 3, ReadsNumber, 0);
    add(l.displayOrder, 5, ReadsNumber, 0);
    return f;
}
constexpr TeacherFields kType1Fields = FieldsOf(kType1Layout), kType5Fields = FieldsOf(kType5Layout),
                        kType12Fields = FieldsOf(kType12Layout), kType14Fields = FieldsOf(kType14Layout),
                        kType15Fields = FieldsOf(kType15Layout);
const TeacherFields& FieldsOfLayout(const TeacherLayout* l) {
    if (l == &kType1Layout) return kType1Fields;
    if (l == &kType5Layout) return kType5Fields;
    if (l == &kType12Layout) return kType12Fields;
    if (l == &kType14Layout) return kType14Fields;
    return kType15Fields;
}
}  // namespace

bool IsTeacherLine(const char* line, int formatType, int length) {
    const TeacherLayout* layout = LayoutOfType(formatType);
    if (!layout) return false;
    const TeacherFields& f = FieldsOfLayout(layout);
    // Type-1 lines grew: they may end after the weekly limit or after the part-time text.
    int shortest = layout->length;
    if (formatType == 1) {
        if (length <= layout->partTime - 1) shortest = layout->partTime - 1;
        else if (length <= layout->counts[0] - 1) shortest = layout->counts[0] - 1;
    }
    return IsLineOfFields(line, length, f.fields, f.count, layout->length, shortest);
}

int ParseTeacherLine(TeacherRec& record, const char* line, int formatType) {
    record = TeacherRec{};
    std::memset(record.code, ' ', sizeof record.code);
    std::memset(record.subjectArea, ' ', sizeof record.subjectArea);
    std::memset(record.meetings, ' ', sizeof record.meetings);
    std::memset(record.homeroomClass, ' ', sizeof record.homeroomClass);
    std::memset(record.duties, ' ', sizeof record.duties);
    const TeacherLayout* layout = LayoutOfType(formatType);
    if (!layout) return 0;
    const int width = layout->codeWidth;

    ReadCode(record.code, line, width);
    ReadCode(record.subjectArea, line + layout->subjectArea, width);
    for (int k = 0; k < 2; ++k)
        if (layout->duties[k] != kAbsent) ReadCode(record.duties[k], line + layout->duties[k], width);
    // Meetings the layout lacks are "not set", as a new teacher's are; the layouts of types 14 and
    // above require an M code in each of the five fields.
    for (int k = 0; k < 5; ++k) {
        if (layout->meetings[k] != kAbsent) ReadCode(record.meetings[k], line + layout->meetings[k], width);
        else SetNone(record.meetings[k], CODE_KIND_MEETING);
    }
    if (layout->duties[0] != kAbsent && layout->duties[1] == kAbsent) SetNone(record.duties[1], CODE_KIND_DUTY);
    ReadCode(record.homeroomClass, line + layout->homeroom, width);

    record.consecutiveLimit = ParseIntN(line + layout->consecutive, 3);
    record.periodsPerDay = ParseIntN(line + layout->perDay, 3);
    record.periodsPerWeek = ParseIntN(line + layout->perWeek, 3);
    // Type-1 lines grew: the part-time text and the counts are there only when their comma is.
    const bool hasPartTime = formatType != 1 || line[layout->partTime - 1] == ',';
    const bool hasCounts = formatType != 1 || line[layout->counts[0] - 1] == ',';
    if (hasPartTime && std::memcmp(line + layout->partTime, kTeacherPartTimeText, 2) == 0)
        record.flags |= TEACHER_FLAG_PART_TIME;
    if (hasCounts) {
        record.selfStudyCount = ParseIntN(line + layout->counts[0], 3);
        record.examCount = ParseIntN(line + layout->counts[1], 3);
        record.annualExamCount = ParseIntN(line + layout->counts[2], 3);
    }
    if (layout->displayOrder != kAbsent) record.displayOrder = ParseIntN(line + layout->displayOrder, 5);
    return formatType == 1 ? 1 : 0;
}

int FormatTeacherLine(const TeacherRec& record, char* line) {
    const TeacherLayout& layout = *LayoutOfType(WrittenFormatType(g_settings.g_fileFormatType));
    const int width = layout.codeWidth;
    std::memset(line, ',', std::size_t(layout.length));

    WriteCode(line, record.code, CODE_KIND_TEACHER, width);
    for (int k = 0; k < 2; ++k)
        if (layout.duties[k] != kAbsent) WriteCode(line + layout.duties[k], record.duties[k], CODE_KIND_DUTY, width);
    WriteCode(line + layout.subjectArea, record.subjectArea, CODE_KIND_SUBJECT_AREA, width);
    for (int k = 0; k < 5; ++k)
        if (layout.meetings[k] != kAbsent)
            WriteCode(line + layout.meetings[k], record.meetings[k], CODE_KIND_MEETING, width);
    WriteCode(line + layout.homeroom, record.homeroomClass, CODE_KIND_CLASS, width);

    IntToField(record.consecutiveLimit, 3, line + layout.consecutive);
    IntToField(record.periodsPerDay, 3, line + layout.perDay);
    IntToField(record.periodsPerWeek, 3, line + layout.perWeek);
    std::memcpy(line + layout.partTime,
                (record.flags & TEACHER_FLAG_PART_TIME) ? kTeacherPartTimeText : kTeacherFullTimeText, 2);
    IntToField(record.selfStudyCount, 3, line + layout.counts[0]);
    IntToField(record.examCount, 3, line + layout.counts[1]);
    IntToField(record.annualExamCount, 3, line + layout.counts[2]);
    if (layout.displayOrder != kAbsent) IntToField(record.displayOrder, 5, line + layout.displayOrder);
    line[layout.length] = '\0';
    return layout.length;
}

int LoadTeachers(const fs::path& folder, const std::string& baseName) {
    auto& store = g_store;
    store.g_teacherCount = 0;
    const int capacity = UsableTeacherCapacity();
    int count = 0;
    int formatType = 0;
    const int result = LoadDataFileWith(
        folder, baseName, kTeacherCaption,
        [&](const char* line, int type, int length) {
            // The none teacher is no teacher, whatever its line holds.
            const int width = CodeWidthOfType(type);
            if (std::memcmp(line, "T999999999", std::size_t(width)) == 0 && line[width] != '9')
                return LineOutcome::Skipped;
            if (!IsTeacherLine(line, type, length)) return LineOutcome::Damaged;
            TeacherRec record;
            ParseTeacherLine(record, line, type);
            if (std::memcmp(record.code, "T999999999", CODE_LEN) == 0) return LineOutcome::Skipped;
            // A teacher without a dictionary entry has no name and is dropped.
            std::array<char, sizeof(SubjectNameRec::name)> name;
            if (LookupCodeName(record.code, name) < 0) return LineOutcome::Dropped;
            if (count >= capacity) return LineOutcome::Stop;
            store.g_teachers[std::size_t(count++)] = record;
            return LineOutcome::Taken;
        },
        &formatType);
    store.g_teacherCount = count;
    // An old layout is written again in the current one at the next save. A table cut short by its
    // capacity, or a file that could not be read, is not written back, so the file keeps what the
    // table could not hold.
    store.g_teachersDirty = (result == 0 && formatType == 1) ? 1 : 0;
    return result;
}

int SaveTeachers(const fs::path& folder, const std::string& baseName) {
    return SaveDataFileWith(folder, baseName, g_store.g_teachersDirty, [](TextFileWriter& out) {
        char line[kTeacherLineMax + 1];
        const int count = std::max(0, std::min(g_store.g_teacherCount, int(g_store.g_teachers.size())));
        for (int i = 0; i < count; ++i) {
            const TeacherRec& record = g_store.g_teachers[std::size_t(i)];
            if (record.code[0] != CODE_KIND_TEACHER) continue;
            const int n = FormatTeacherLine(record, line);
            if (!out.WriteLine(std::string_view(line, std::size_t(n)))) return false;
        }
        return true;
    });
}
