/*
 * Reads and writes the class and room tables of g_store as lines of fixed columns, in a layout
 * with 5-byte codes (format type 1) and one with 10-byte codes (types above 4). On loading, a line
 * must first pass the line test, then find capacity left, and is then parsed straight into the
 * table, where it is kept only if the code dictionary knows its code. The dictionary, the
 * capacities and the allocated tables must therefore be ready before a load. Saving takes its code
 * width from g_settings, not from the layout that was loaded.
 */
#include "data/class_room_file.h"

#include <algorithm>
#include <cstring>

#include "data/code_dict.h"
#include "data/data_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
// Skips the kind letter and compares width - 1 nines: "9999" for a 5-byte field, all nine for a
// 10-byte one. The literal has nine digits, so width must not exceed 10.
bool IsNoneCodeField(const char* field, int width) {
    return std::memcmp(field + 1, "999999999", std::size_t(width - 1)) == 0;
}

// The record's own code stands at byte 0 and is not its kind's none code; files of types 0, 2, 3
// and 4 hold no records.
bool HasOwnCode(const char* line, int formatType, char kind) {
    if (line[0] != kind) return false;
    if (formatType == 1) return !IsNoneCodeField(line, 5);
    if (formatType > 4) return !IsNoneCodeField(line, 10);
    return false;
}

bool HasDictionaryEntry(const char* code) {
    // 20 bytes is the largest name the look-up writes (kind L); the name itself is not used here.
    char name[20];
    return LookupCodeName(code, name) > 0;
}

// Records that fit: the capacity, never beyond the table's allocation.
int UsableCapacity(int capacity, std::size_t allocated) {
    return std::max(0, std::min(capacity, int(allocated)));
}
}  // namespace

bool IsClassLine(const char* line, int formatType) {
    if (!HasOwnCode(line, formatType, CODE_KIND_CLASS)) return false;
    // A grade code that ends inside a double-byte character is damaged: read, it would lose that
    // byte, and the line written from it would no longer be a class line.
    if (formatType == 1)
        return line[6] == CODE_KIND_GRADE && line[10] != ' ' && CheckSjisBoundary(line + 6, 4) != 1;
    // The 10-byte layout has the grade code in bytes 11 to 20, so a blank at byte 20 means the
    // code is cut short.
    return line[11] == CODE_KIND_GRADE && line[20] != ' ' && CheckSjisBoundary(line + 11, 9) != 1;
}

bool IsRoomLine(const char* line, int formatType) {
    if (!HasOwnCode(line, formatType, CODE_KIND_ROOM)) return false;
    // The last byte of a complete line is the last digit of its last number.
    if (formatType == 1) return line[9] == ',' ? line[12] != ' ' : line[8] != ' ';
    // Code in bytes 0-9, comma, number in 11-13, comma, number in 15-17: byte 17 is the last
    // digit.
    return line[17] != ' ';
}

// Tests nothing itself and reads any type but 1 as the 10-byte layout, so the line must have
// passed IsClassLine with the same type. Returns 1 for the 5-byte layout and 0 otherwise; neither
// value means failure.
int ParseClassLine(ClassRec& record, const char* line, int formatType) {
    record = ClassRec{};
    if (formatType == 1) {
        ReadCodeField(line, 5, record.code);
        ReadCodeField(line + 6, 5, record.gradeCode);
        return 1;
    }
    ReadCodeField(line, 10, record.code);
    ReadCodeField(line + 11, 10, record.gradeCode);
    return 0;
}

int ParseRoomLine(RoomRec& record, const char* line, int formatType) {
    record = RoomRec{};
    if (formatType == 1) {
        ReadCodeField(line, 5, record.code);
        record.simultaneousLessons = ParseIntN(line + 6, 3);
        // The oldest lines carry one number, which then stands for both.
        record.simultaneousGrades = line[9] == ',' ? ParseIntN(line + 10, 3) : record.simultaneousLessons;
        return 1;
    }
    ReadCodeField(line, 10, record.code);
    record.simultaneousLessons = ParseIntN(line + 11, 3);
    record.simultaneousGrades = ParseIntN(line + 15, 3);
    return 0;
}

int FormatClassLine(const ClassRec& record, char* line) {
    // The width must give the columns the parser expects: with 10 the comma falls on byte 10 and
    // the grade code starts at 11.
    const int width = CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType));
    int n = WriteCodeField(record.code, width, line);
    line[n++] = ',';
    n += WriteCodeField(record.gradeCode, width, line + n, CODE_KIND_GRADE);
    line[n] = '\0';
    return n;
}

int FormatRoomLine(const RoomRec& record, char* line) {
    const int width = CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType));
    int n = WriteCodeField(record.code, width, line);
    line[n++] = ',';
    // Numbers keep three columns whatever their value, because the parser finds them by position;
    // hence the fixed step of 3.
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
    s.g_classCount = 0;
    const int capacity = UsableCapacity(g_settings.g_classCapacity, s.g_classes.size());
    int formatType = 0;
    int count = 0;
    int result = LoadDataFileWith(folder, baseName, kClassCaption, [&](const char* line, int type) {
        if (!IsClassLine(line, type)) return 0;
        // Tested before the dictionary is asked, so with a full table even a class without a name
        // stops the load.
        if (count >= capacity) return -1;
        ClassRec& record = s.g_classes[std::size_t(count)];
        ParseClassLine(record, line, type);
        // A class without a name in the dictionary is not taken; the next class takes its place.
        if (HasDictionaryEntry(record.code)) ++count;
        return 0;
    }, &formatType);
    // Set also when the load stopped early, so the classes taken before that stay usable.
    s.g_classCount = count;
    s.g_classesDirty = (formatType == 1) ? 1 : 0;
    return result;
}

int LoadRooms(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    s.g_roomCount = 0;
    const int capacity = UsableCapacity(g_settings.g_roomCapacity, s.g_rooms.size());
    int formatType = 0;
    int count = 0;
    int result = LoadDataFileWith(folder, baseName, kRoomCaption, [&](const char* line, int type) {
        if (!IsRoomLine(line, type)) return 0;
        if (count >= capacity) return -1;
        RoomRec& record = s.g_rooms[std::size_t(count)];
        ParseRoomLine(record, line, type);
        // A rejected room leaves its data in the slot, outside the count, until the next room line
        // overwrites it.
        if (HasDictionaryEntry(record.code)) ++count;
        return 0;
    }, &formatType);
    s.g_roomCount = count;
    s.g_roomsDirty = (formatType == 1) ? 1 : 0;
    return result;
}

int SaveClasses(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    const int count = std::min(s.g_classCount, int(s.g_classes.size()));
    return SaveDataFileWith(folder, baseName, s.g_classesDirty, [&](TextFileWriter& out) {
        char line[kDataLineWidth];
        for (int i = 0; i < count; ++i) {
            const ClassRec& record = s.g_classes[std::size_t(i)];
            // A record without the class letter would be refused by IsClassLine on the next load,
            // so it is not written.
            if (record.code[0] != CODE_KIND_CLASS) continue;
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
            if (record.code[0] != CODE_KIND_ROOM) continue;
            // The view holds only the buffer's address, and the call that yields its length also
            // fills the buffer, so the text is complete when WriteLine reads it.
            if (!out.WriteLine(std::string_view(line, std::size_t(FormatRoomLine(record, line))))) return false;
        }
        return true;
    });
}
