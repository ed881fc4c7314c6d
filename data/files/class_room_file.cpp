/*
 * Reads and writes the class table and the room table as fixed-column text lines. A loader passes
 * each line through a none-code test, a layout check, a lookup in the code dictionary and a
 * capacity check before parsing it into the next free slot of g_store; a saver formats the slots
 * back in table order. The field tables below give the columns to both the checks and the parsers,
 * so the two agree on the layout. The code dictionary must be filled before either loader runs,
 * since a code it does not know is dropped.
 */
#include "data/files/class_room_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
// Compares what follows the kind letter: four nines for a 5-byte code, nine for a 10-byte one. The
// width may not exceed 10, the length of the literal plus the letter.
bool IsNoneCodeField(const char* field, int width) {
    return std::memcmp(field + 1, "999999999", std::size_t(width - 1)) == 0;
}

// A lookup result of 0 counts as no entry, just like a negative one.
bool HasDictionaryEntry(const char* code) {
    std::array<char, 20> name;
    return LookupCodeName(code, name) > 0;
}

// Records that fit: the capacity, never beyond the table's allocation.
int UsableCapacity(int capacity, std::size_t allocated) {
    // A capacity of 100 over a table of 80 gives 80, and a negative capacity gives 0, so the
    // loaders cannot index past the table.
    return std::max(0, std::min(capacity, int(allocated)));
}

// Files of types 1 and 5 and above hold records; the others hold none.
bool HoldsRecords(int formatType) { return formatType == 1 || formatType > 4; }

// How the loader takes a line that passed the layout check: a none code holds no record, a code
// without a dictionary entry (no name) is dropped.
LineOutcome OutcomeOfCode(const char* code, int width) {
    // Tested before the dictionary, so that a none code is passed over as Skipped and is not
    // reported as Dropped for lacking a name.
    if (IsNoneCodeField(code, width)) return LineOutcome::Skipped;
    // The dictionary is asked with the full-length code, so a 5-byte code has to be widened first.
    char widened[CODE_LEN];
    ReadCodeField(code, width, widened);
    return HasDictionaryEntry(widened) ? LineOutcome::Taken : LineOutcome::Dropped;
}
}  // namespace

namespace {
// The fields of a class line (class and grade codes) and of a room line (code, simultaneous lessons
// and grades) in both code widths, as the readers read them; blank numbers read as 0. A type-1
// room line may end after its lessons, which then stand for the grades too.
constexpr LineField kClassFields[] = {{0, 10, ReadsCode, CODE_KIND_CLASS}, {11, 10, ReadsCode, CODE_KIND_GRADE}};
// One byte is left between fields for the comma: here the class code takes columns 0-4, the comma
// column 5 and the grade code columns 6-10.
constexpr LineField kNarrowClassFields[] = {{0, 5, ReadsCode, CODE_KIND_CLASS}, {6, 5, ReadsCode, CODE_KIND_GRADE}};
constexpr LineField kRoomFields[] = {{0, 10, ReadsCode, CODE_KIND_ROOM}, {11, 3, ReadsNumber, 0}, {15, 3, ReadsNumber, 0}};
constexpr LineField kNarrowRoomFields[] = {{0, 5, ReadsCode, CODE_KIND_ROOM}, {6, 3, ReadsNumber, 0}, {10, 3, ReadsNumber, 0}};
// Only type 1 is narrow here. The other types that reach this through the loaders are 5 and above,
// because HoldsRecords turns the rest away.
const LineField* ClassFieldsOf(int formatType) { return formatType == 1 ? kNarrowClassFields : kClassFields; }
const LineField* RoomFieldsOf(int formatType) { return formatType == 1 ? kNarrowRoomFields : kRoomFields; }

// The none class or room holds no record, whatever its line holds.
bool IsNoneLine(const char* line, int formatType, char kind) {
    const int w = CodeWidthOfType(formatType);
    // A nine right after the code field means that the digits go on, so the line is not taken for
    // a none code: with width 5, "C9999," passes and "C99999" does not.
    return line[0] == kind && IsNoneCodeField(line, w) && line[w] != '9';
}
}  // namespace

bool IsClassLine(const char* line, int formatType, int length) {
    if (!HoldsRecords(formatType)) return false;
    const LineField* f = ClassFieldsOf(formatType);
    // The end of the last field is the full length: 11 + 10 = 21 bytes, or 6 + 5 = 11 in type 1. A
    // class line has no shorter form, so the same value is passed twice.
    const int layoutLength = f[1].column + f[1].width;
    return IsLineOfFields(line, length, f, 2, layoutLength, layoutLength);
}

bool IsRoomLine(const char* line, int formatType, int length) {
    if (!HoldsRecords(formatType)) return false;
    const LineField* f = RoomFieldsOf(formatType);
    const int layoutLength = f[2].column + 3;
    // A full line has 15 + 3 = 18 bytes, or 10 + 3 = 13 in type 1. Type 1 also accepts 6 + 3 = 9
    // bytes, a line that ends after the lessons.
    return IsLineOfFields(line, length, f, 3, layoutLength, formatType == 1 ? f[1].column + 3 : layoutLength);
}

int ParseClassLine(ClassRec& record, const char* line, int formatType) {
    // Slots are reused by later loads, so whatever an earlier record left in fields that the line
    // does not carry is cleared first.
    record = ClassRec{};
    const LineField* f = ClassFieldsOf(formatType);
    ReadCodeField(line + f[0].column, f[0].width, record.code);
    ReadCodeField(line + f[1].column, f[1].width, record.gradeCode);
    return formatType == 1 ? 1 : 0;
}

int ParseRoomLine(RoomRec& record, const char* line, int formatType) {
    record = RoomRec{};
    const LineField* f = RoomFieldsOf(formatType);
    ReadCodeField(line + f[0].column, f[0].width, record.code);
    // In a type-1 line the comma before the grades stands in column 9. If it is absent, as in
    // "R1234,002", both numbers become 2; wide lines read the grades from their own column.
    record.simultaneousLessons = ParseIntN(line + f[1].column, 3);
    // The oldest lines carry one number, which then stands for both.
    record.simultaneousGrades =
        formatType == 1 && line[f[2].column - 1] != ',' ? record.simultaneousLessons : ParseIntN(line + f[2].column, 3);
    return formatType == 1 ? 1 : 0;
}

int FormatClassLine(const ClassRec& record, char* line) {
    // The width follows the format being written, not the one the record was read from, so records
    // loaded from 5-byte lines can go out with 10-byte codes.
    const int width = CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType));
    int n = WriteCodeField(record.code, width, line);
    line[n++] = ',';
    n += WriteCodeField(record.gradeCode, width, line + n, CODE_KIND_GRADE);
    // The terminator is not counted in the returned length.
    line[n] = '\0';
    return n;
}

int FormatRoomLine(const RoomRec& record, char* line) {
    const int width = CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType));
    int n = WriteCodeField(record.code, width, line);
    line[n++] = ',';
    // Numbers take exactly three columns, and n is moved on by hand to match; with 10-byte codes
    // the line ends at 10 + 1 + 3 + 1 + 3 = 18.
    IntToField(record.simultaneousLessons, 3, line + n);
    n += 3;
    line[n++] = ',';
    IntToField(record.simultaneousGrades, 3, line + n);
    n += 3;
    line[n] = '\0';
    return n;
}

int LoadClasses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    // The global count stays 0 while lines are read and is set once at the end, whatever the
    // result, so records taken before a stop remain usable.
    s.g_classCount = 0;
    const int capacity = UsableCapacity(g_settings.g_classCapacity, s.g_classes.size());
    int formatType = 0;
    int count = 0;
    int result = LoadDataFileWith(folder, baseName, kClassCaption, [&](const char* line, int type, int length) {
        // Comes before the layout check, so that a none line with odd contents after its code is
        // skipped and not counted as damaged.
        if (HoldsRecords(type) && IsNoneLine(line, type, CODE_KIND_CLASS)) return LineOutcome::Skipped;
        if (!IsClassLine(line, type, length)) return LineOutcome::Damaged;
        // A class without a name in the dictionary is not taken.
        const LineOutcome outcome = OutcomeOfCode(line, CodeWidthOfType(type));
        if (outcome != LineOutcome::Taken) return outcome;
        // Checked last, so a full table stops the load only at a class that would really have been
        // stored; none, damaged or unnamed ones after the last slot do no harm.
        if (count >= capacity) return LineOutcome::Stop;
        ParseClassLine(s.g_classes[std::size_t(count++)], line, type);
        return LineOutcome::Taken;
    }, &formatType);
    s.g_classCount = count;
    // Set both ways: loading a file of another type clears a flag left from earlier changes to the
    // table.
    s.g_classesDirty = (formatType == 1) ? 1 : 0;
    return result;
}

int LoadRooms(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    s.g_roomCount = 0;
    const int capacity = UsableCapacity(g_settings.g_roomCapacity, s.g_rooms.size());
    int formatType = 0;
    int count = 0;
    int result = LoadDataFileWith(folder, baseName, kRoomCaption, [&](const char* line, int type, int length) {
        // The steps and their order are those of LoadClasses and should be kept in step with it.
        if (HoldsRecords(type) && IsNoneLine(line, type, CODE_KIND_ROOM)) return LineOutcome::Skipped;
        if (!IsRoomLine(line, type, length)) return LineOutcome::Damaged;
        const LineOutcome outcome = OutcomeOfCode(line, CodeWidthOfType(type));
        if (outcome != LineOutcome::Taken) return outcome;
        if (count >= capacity) return LineOutcome::Stop;
        ParseRoomLine(s.g_rooms[std::size_t(count++)], line, type);
        return LineOutcome::Taken;
    }, &formatType);
    s.g_roomCount = count;
    s.g_roomsDirty = (formatType == 1) ? 1 : 0;
    return result;
}

int SaveClasses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    // Limited to the allocation, so a count larger than the table cannot lead the loop past its
    // end.
    const int count = std::min(s.g_classCount, int(s.g_classes.size()));
    return SaveDataFileWith(folder, baseName, s.g_classesDirty, [&](TextFileWriter& out) {
        char line[kDataLineWidth];
        for (int i = 0; i < count; ++i) {
            const ClassRec& record = s.g_classes[std::size_t(i)];
            // Slots that do not begin with the class letter, blank ones included, are left out of
            // the file without failing the save.
            if (record.code[0] != CODE_KIND_CLASS) continue;
            // The formatter fills the buffer and returns the length before WriteLine reads it. A
            // failed write returns false at once, which ends the save.
            if (!out.WriteLine(std::string_view(line, std::size_t(FormatClassLine(record, line))))) return false;
        }
        return true;
    });
}

int SaveRooms(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    const int count = std::min(s.g_roomCount, int(s.g_rooms.size()));
    return SaveDataFileWith(folder, baseName, s.g_roomsDirty, [&](TextFileWriter& out) {
        char line[kDataLineWidth];
        for (int i = 0; i < count; ++i) {
            const RoomRec& record = s.g_rooms[std::size_t(i)];
            // Same rule as for classes, with the room letter: other slots produce no line.
            if (record.code[0] != CODE_KIND_ROOM) continue;
            if (!out.WriteLine(std::string_view(line, std::size_t(FormatRoomLine(record, line))))) return false;
        }
        return true;
    });
}
