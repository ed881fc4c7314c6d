/*
 * Moves two tables of g_store, the elective classes and the elective groups, between memory and
 * their fixed-column text files. On a load, the shared file readers hand padded lines to the
 * parsers here, and the resulting count goes into g_store with the table's dirty flag cleared. A
 * save runs the other way: records pass through the formatters, whose columns mirror the parsers',
 * into a shared writer that receives the dirty flag. Each load or save first needs its table
 * allocated and otherwise returns 1.
 */
#include "data/files/elective_file.h"

#include <cstring>

#include "data/files/block_file.h"
#include "data/files/line_fields.h"
#include "data/sjis_text.h"
#include "data/tables.h"

namespace {
// Fixes the code kind so that LoadBlockFile can take the check as a plain function; the int
// argument has no bearing on the answer.
bool IsGroupHeadLine(const char* line, int) { return IsBlockHeadCode(line, CODE_KIND_ELECTIVE_GROUP); }
bool IsGroupRowLine(const char* line) { return IsBlockRowCode(line, CODE_KIND_ELECTIVE_GROUP); }
}  // namespace

namespace {
// The fields of an elective-group class entry (group, class count, class) and of an elective-group
// line (code, row count, total units, period bits, name, lesson, generation mark; a row's mark is
// not read), as the readers read them: blank numbers read as 0.
constexpr LineField kClassEntryFields[] = {{0, 10, ReadsAscii, 0}, {11, 3, ReadsNumber, 0}, {15, 10, ReadsAscii, 0}};
// The values index both field arrays below, so their order must match the order of the entries
// there.
enum GroupField { kCode, kRowCount, kTotalUnits, kPeriodBits, kName, kLesson, kMark };
constexpr LineField kGroupHeadFields[] = {{0, 10, ReadsAscii, 0},  {11, 3, ReadsNumber, 0}, {15, 3, ReadsNumber, 0},
                                          {19, 11, ReadsNumber, 0}, {31, 20, ReadsText, 0}, {52, 10, ReadsAscii, 0},
                                          {63, 1, ReadsNumber, 0}};
// Differs from the head layout only in the last entry: whatever byte stands in a row's mark
// column, the row is not refused for it.
constexpr LineField kGroupRowFields[] = {{0, 10, ReadsAscii, 0},  {11, 3, ReadsNumber, 0}, {15, 3, ReadsNumber, 0},
                                         {19, 11, ReadsNumber, 0}, {31, 20, ReadsText, 0}, {52, 10, ReadsAscii, 0},
                                         {63, 1, ReadsAnything, 0}};
}  // namespace

// A line of 15 bytes, ending with the comma at column 14, is accepted. Its class code is then
// copied from the blanks after it, so line must be the padded window and not the raw text.
int ParseElectiveClassLine(ElectiveClassRec& record, const char* line, int length) {
    // An entry may stop after the comma before its class code.
    if (!IsLineOfFields(line, length, kClassEntryFields, kElectiveClassLineLength, kClassEntryFields[2].column))
        return -1;
    ElectiveClassRec r{};
    std::memcpy(r.groupCode, line + kClassEntryFields[0].column, CODE_LEN);
    r.classCount = ParseIntN(line + kClassEntryFields[1].column, 3);
    std::memcpy(r.classCode, line + kClassEntryFields[2].column, CODE_LEN);
    record = r;
    return 0;
}

int ParseElectiveGroupLine(ElectiveGroupRec& record, const char* line, int length) {
    const bool row = IsBlockRowCode(line, CODE_KIND_ELECTIVE_GROUP);
    const LineField* f = row ? kGroupRowFields : kGroupHeadFields;
    // The field count is given as 7 because f is a pointer and no longer carries the array's size.
    // The shortest and longest lengths are both 64, so a line cut before its mark is refused.
    if (!IsLineOfFields(line, length, f, 7, kElectiveGroupLineLength, kElectiveGroupLineLength)) return -1;
    // Filled apart from the caller's record, which therefore stays unchanged when a negative row
    // count is refused below.
    ElectiveGroupRec r{};
    r.rowCount = ParseIntN(line + f[kRowCount].column, 3);
    r.totalUnits = ParseIntN(line + f[kTotalUnits].column, 3);
    r.periodBits = ParseIntN(line + f[kPeriodBits].column, 11);
    if (row) {
        // The mark belongs to heads; a row's mark is not read.
        SetField(r.code, CONT_MARK_ELECTIVE_GROUP);
    } else {
        if (r.rowCount < 0) return -1;
        r.generationMark = ParseIntN(line + f[kMark].column, 1);
        std::memcpy(r.code, line + f[kCode].column, CODE_LEN);
    }
    std::memcpy(r.name, line + f[kName].column, sizeof r.name);
    std::memcpy(r.lessonCode, line + f[kLesson].column, CODE_LEN);
    record = r;
    return 0;
}

int FormatElectiveClassLine(const ElectiveClassRec& record, char* line) {
    // The commas are laid down first and the fields written over them, which leaves the separators
    // at columns 10 and 14. The terminator makes the buffer need 26 bytes.
    std::memset(line, ',', kElectiveClassLineLength);
    WriteTextField(record.groupCode, CODE_LEN, line);
    if (!WriteNumberField(record.classCount, 3, line + 11)) return -1;
    WriteTextField(record.classCode, CODE_LEN, line + 15);
    line[kElectiveClassLineLength] = '\0';
    return kElectiveClassLineLength;
}

int FormatElectiveGroupLine(const ElectiveGroupRec& record, char* line) {
    std::memset(line, ',', kElectiveGroupLineLength);
    WriteTextField(record.code, CODE_LEN, line);
    // A number too wide for its field refuses the whole record: a row count of 1000 needs four
    // digits where three fit. Eleven bytes hold even -2147483648.
    if (!WriteNumberField(record.rowCount, 3, line + 11) || !WriteNumberField(record.totalUnits, 3, line + 15) ||
        !WriteNumberField(record.periodBits, 11, line + 19) || !WriteNumberField(record.generationMark, 1, line + 63))
        return -1;
    WriteTextField(record.name, 20, line + 31);
    WriteTextField(record.lessonCode, CODE_LEN, line + 52);
    line[kElectiveGroupLineLength] = '\0';
    return kElectiveGroupLineLength;
}

int LoadElectiveClasses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_electiveClasses)) return 1;
    s.g_electiveClassCount = 0;
    const int capacity = UsableTableCapacity(g_settings.g_electiveClassCapacity, s.g_electiveClasses);
    int count = 0;
    int result = LoadDataFileWith(folder, baseName, kElectiveCaption, [&](const char* line, int, int length) {
        if (!IsBlockHeadCode(line, CODE_KIND_ELECTIVE_GROUP)) return LineOutcome::Damaged;
        // Tested before the table is indexed. With room for two entries, a third class entry ends
        // the load and the first two are kept.
        if (count >= capacity) return LineOutcome::Stop;
        if (ParseElectiveClassLine(s.g_electiveClasses[std::size_t(count)], line, length) != 0)
            return LineOutcome::Damaged;
        // Counted only after a successful parse, so the next entry reuses the slot of a damaged
        // one.
        ++count;
        return LineOutcome::Taken;
    });
    s.g_electiveClassCount = count;
    // Cleared whatever the result, so a partly read table does not count as modified.
    s.g_electiveClassesDirty = 0;
    return result;
}

int LoadElectiveGroups(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_electiveGroups)) return 1;
    int count = 0;
    const int result = LoadBlockFile(folder, baseName, kElectiveCaption, s.g_electiveGroups,
                                     UsableTableCapacity(g_settings.g_electiveGroupCapacity, s.g_electiveGroups), count,
                                     IsGroupHeadLine, IsGroupRowLine, ParseElectiveGroupLine, NoHeadPassedOver);
    // Covers heads and rows together, since both take a slot in the table.
    s.g_electiveGroupCount = count;
    s.g_electiveGroupsDirty = 0;
    return result;
}

int SaveElectiveClasses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_electiveClasses)) return 1;
    // Bounds the loop by the table's real size, should the stored count exceed it.
    const int count = std::min(s.g_electiveClassCount, int(s.g_electiveClasses.size()));
    return SaveDataFileWith(folder, baseName, s.g_electiveClassesDirty, [&](TextFileWriter& out) {
        char line[kDataLineWidth];
        for (int i = 0; i < count; ++i) {
            const ElectiveClassRec& record = s.g_electiveClasses[std::size_t(i)];
            // Only the entries that the reader takes back: a group code of the kind, not a row marker.
            if (!IsBlockHeadCode(record.groupCode, CODE_KIND_ELECTIVE_GROUP)) continue;
            const int length = FormatElectiveClassLine(record, line);
            // One entry that cannot be formatted fails the whole save instead of being left out;
            // the dirty flag then stays set.
            if (length < 0 || !out.WriteLine(std::string_view(line, std::size_t(length)))) return false;
        }
        return true;
    });
}

int SaveElectiveGroups(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    if (!IsSeniorTableAllocated(s.g_electiveGroups)) return 1;
    // A row carries only the marker and not its group's code, so its place after the head is all
    // that ties it to the group. The table must be in that order before it is saved.
    return SaveBlockFile(folder, baseName, s.g_electiveGroups, s.g_electiveGroupCount, s.g_electiveGroupsDirty,
                         CODE_KIND_ELECTIVE_GROUP, FormatElectiveGroupLine);
}
