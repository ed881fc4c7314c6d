#include "data/files/class_room_file.h"

#include <algorithm>
#include <cstring>

#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
bool IsNoneCodeField(const char* field, int width) {
    return std::memcmp(field + 1, "999999999", std::size_t(width - 1)) == 0;
}

bool HasDictionaryEntry(const char* code) {
    char name[20];
    return LookupCodeName(code, name) > 0;
}

// Records that fit: the capacity, never beyond the table's allocation.
int UsableCapacity(int capacity, std::size_t allocated) {
    return std::max(0, std::min(capacity, int(allocated)));
}

bool IsNumber(const char* field, int n) {
    int value = 0;
    return ReadNumberField(field, n, value);
}

// Files of types 1 and 5 and above hold records; the others hold none.
bool HoldsRecords(int formatType) { return formatType == 1 || formatType > 4; }

// How the loader takes a line that passed the layout check: a none code holds no record, a code
// without a dictionary entry (no name) is dropped.
LineOutcome OutcomeOfCode(const char* code, int width) {
    if (IsNoneCodeField(code, width)) return LineOutcome::Skipped;
    char widened[CODE_LEN];
    ReadCodeField(code, width, widened);
    return HasDictionaryEntry(widened) ? LineOutcome::Taken : LineOutcome::Dropped;
}
}  // namespace

bool IsClassLine(const char* line, int formatType, int length) {
    if (!HoldsRecords(formatType)) return false;
    const int w = CodeWidthOfType(formatType);
    return IsCodeField(line, w, CODE_KIND_CLASS) && line[w] == ',' && IsCodeField(line + w + 1, w, CODE_KIND_GRADE) &&
           IsWholeRecordLine(line, length, 2 * w + 1);
}

bool IsRoomLine(const char* line, int formatType, int length) {
    if (!HoldsRecords(formatType)) return false;
    const int w = CodeWidthOfType(formatType);
    if (!IsCodeField(line, w, CODE_KIND_ROOM) || line[w] != ',' || !IsNumber(line + w + 1, 3)) return false;
    // The oldest 5-byte lines end after the lessons.
    if (formatType == 1 && IsWholeRecordLine(line, length, w + 4)) return true;
    return line[w + 4] == ',' && IsNumber(line + w + 5, 3) && IsWholeRecordLine(line, length, w + 8);
}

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
    int result = LoadDataFileWith(folder, baseName, kClassCaption, [&](const char* line, int type, int length) {
        if (!IsClassLine(line, type, length)) return LineOutcome::Damaged;
        // A class without a name in the dictionary is not taken.
        const LineOutcome outcome = OutcomeOfCode(line, CodeWidthOfType(type));
        if (outcome != LineOutcome::Taken) return outcome;
        if (count >= capacity) return LineOutcome::Stop;
        ParseClassLine(s.g_classes[std::size_t(count++)], line, type);
        return LineOutcome::Taken;
    }, &formatType);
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
    int result = LoadDataFileWith(folder, baseName, kRoomCaption, [&](const char* line, int type, int length) {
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
    const int count = std::min(s.g_classCount, int(s.g_classes.size()));
    return SaveDataFileWith(folder, baseName, s.g_classesDirty, [&](TextFileWriter& out) {
        char line[kDataLineWidth];
        for (int i = 0; i < count; ++i) {
            const ClassRec& record = s.g_classes[std::size_t(i)];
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
            if (!out.WriteLine(std::string_view(line, std::size_t(FormatRoomLine(record, line))))) return false;
        }
        return true;
    });
}
