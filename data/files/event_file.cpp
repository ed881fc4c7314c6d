#include "data/files/event_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/host/message_service.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
constexpr int kFlagColumn = 40;
constexpr int kPeriodColumn = 31;
constexpr int kPeriods = 9;

// Day number of a month and day of the file; -1 outside the calendar. 29 February is accepted in
// every year: without a leap day its number is that of 1 March.
int DayNumberOfFileDate(int month, int day) {
    static constexpr int kLongestMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kLongestMonth[month - 1]) return -1;
    return SchoolYearDayOfDate(month, day);
}

int ReadDate(const char* field) {
    int month = 0, day = 0;
    if (!ReadNumberField(field, 2, month) || !ReadNumberField(field + 2, 2, day)) return -1;
    return DayNumberOfFileDate(month, day);
}

bool WriteDate(int dayNumber, char* field) {
    int month = 0, day = 0;
    if (!SchoolYearDateOfDay(dayNumber, &month, &day)) return false;
    IntToField(month, 2, field);
    IntToField(day, 2, field + 2);
    return true;
}

bool IsWholeSchoolField(const char* field) { return field[0] == 'A' && IsBlankField(field + 1, CODE_LEN - 1); }

// While an event file is read, the classes' and grades' codes are looked up in indexes of their tables.
const CodeIndex* g_classCodeIndex = nullptr;
const CodeIndex* g_gradeCodeIndex = nullptr;

// Sets the bit of a target code: a class at positions 1 to 100, else a grade at positions 1 to 16.
// False when the code names no class or grade that the masks can hold.
bool SetTargetBit(EventRec& record, const char* code) {
    const auto& s = g_store;
    const int classPos = FindRowByCode(g_classCodeIndex, s.g_classes, s.g_classCount, code);
    if (classPos > 0) {
        if (classPos > kEventClassTargets) return false;
        SetEventClass(record, classPos, true);
        return true;
    }
    const int gradePos = FindRowByCode(g_gradeCodeIndex, s.g_grades, s.g_gradeCount, code);
    if (gradePos <= 0 || gradePos > kEventGradeTargets) return false;
    record.targets |= 1 << gradePos;
    return true;
}

// The events of one load, line by line, from a text held in memory.
int ReadEventLines(const std::string& text) {
    auto& s = g_store;
    const int capacity = std::max(0, std::min(g_settings.g_eventCapacity, int(s.g_events.size())));
    if (text.empty()) return kLoadMissing;
    LoadTally& tally = LastLoadTally();
    DataLineReader reader(text, tally);
    if (reader.ReadHeader() <= 0) return kLoadNotDataFile;
    // The classes and grades do not change while the events are read.
    const ScopedCodeIndex classCodes(g_classCodeIndex, s.g_classes, s.g_classCount);
    const ScopedCodeIndex gradeCodes(g_gradeCodeIndex, s.g_grades, s.g_gradeCount);
    int count = 0;
    std::string_view raw;
    bool damaged = false;
    while (reader.Next(raw, kEventLineMax, damaged)) {
        if (damaged) continue;
        if (count >= capacity) {
            s.g_eventCount = count;
            return kLoadStopped;
        }
        int lostTargets = 0;
        const int parsed = reader.Cut() ? -1 : ParseEventLine(s.g_events[std::size_t(count)], raw, &lostTargets);
        if (parsed != 0) reader.NoteDamaged();
        if (parsed < 0) continue;
        // A line longer than its event (fields after the whole school) keeps the event it names and
        // is counted as damaged, as a line longer than its layout is in the other files: the file is
        // read in part and not written back until edited.
        ++count;
        // An event that names a class or grade the tables do not hold keeps its other targets.
        if (lostTargets > 0) ++tally.droppedRecords;
    }
    s.g_eventCount = count;
    return LoadResultOfTally(tally, count);
}
}  // namespace

int ParseEventLine(EventRec& record, std::string_view line, int* lostTargets) {
    if (line.size() > std::size_t(kEventLineMax)) return -1;
    // Trailing blanks carry nothing: "A" and an empty target field are padded with them.
    const std::size_t last = line.find_last_not_of(' ');
    const int length = last == std::string_view::npos ? 0 : int(last) + 1;
    if (length <= kFlagColumn) return -1;
    const char* p = line.data();
    EventRec r{};
    bool unread = false;
    if (!IsSjisField(p, 20) || !HasCommasAt(p, {20, 25, 30})) return -1;
    r.firstDay = ReadDate(p + 21);
    r.lastDay = ReadDate(p + 26);
    if (r.firstDay < 0 || r.lastDay < 0) return -1;
    for (int period = 1; period <= kPeriods; ++period) {
        const char c = p[kPeriodColumn + period - 1];
        if (c >= '1' && c <= '9') r.periodMask |= 1 << (period - 1);
        else if (c != ' ') return -1;
    }
    if (p[kFlagColumn] != '0' && p[kFlagColumn] != '1') return -1;
    r.longTerm = p[kFlagColumn] == '1' ? 1 : 0;
    // Every target field up to the line's end is read: the writer names up to 76 targets.
    for (int start = kEventTargetColumn; start < length; start += kEventTargetStep) {
        if (start > kEventTargetColumn && p[start - 1] != ',') return -1;
        char field[CODE_LEN];
        std::memset(field, ' ', CODE_LEN);
        std::memcpy(field, p + start, std::size_t(std::min(CODE_LEN, length - start)));
        if (IsWholeSchoolField(field)) {
            r.targets |= EVENT_TARGET_WHOLE_SCHOOL;
            // The scan ends at the whole school: what follows it is not read.
            if (start + CODE_LEN < length) unread = true;
            break;
        }
        // A code that ends before its tenth byte was cut short.
        if (start + CODE_LEN > length || !IsAsciiField(field, CODE_LEN)) return -1;
        if (!SetTargetBit(r, field) && lostTargets) ++*lostTargets;
    }
    std::memcpy(r.name, p, sizeof r.name);
    record = r;
    return unread ? 1 : 0;
}

int FormatEventLine(const EventRec& record, char* line) {
    std::memset(line, ' ', kEventShortLine);
    WriteTextField(record.name, 20, line);
    line[20] = line[25] = line[30] = ',';
    if (!WriteDate(record.firstDay, line + 21) || !WriteDate(record.lastDay, line + 26)) return -1;
    for (int period = 1; period <= kPeriods; ++period)
        if (record.periodMask & (1 << (period - 1))) line[kPeriodColumn + period - 1] = char('0' + period);
    line[kFlagColumn] = record.longTerm != 0 ? '1' : '0';
    int length = kEventShortLine;
    if (record.targets & EVENT_TARGET_WHOLE_SCHOOL) {
        line[kEventTargetColumn] = 'A';
    } else {
        const auto& s = g_store;
        int n = kEventTargetColumn;
        auto put = [&](const char* code) {
            if (n > kEventTargetColumn) line[n++] = ',';
            WriteTextField(code, CODE_LEN, line + n);
            n += CODE_LEN;
        };
        const int classes = std::min({s.g_classCount, int(s.g_classes.size()), kEventClassTargets});
        for (int c = 1; c <= classes; ++c) {
            if (EventHasClass(record, c)) put(s.g_classes[std::size_t(c - 1)].code);
        }
        const int grades = std::min({s.g_gradeCount, int(s.g_grades.size()), kEventGradeTargets});
        for (int g = 1; g <= grades; ++g)
            if ((record.targets >> g) & 1) put(s.g_grades[std::size_t(g - 1)].code);
        length = std::max(n, kEventShortLine);
    }
    line[length] = '\0';
    return length;
}

int LoadEvents(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    s.g_eventCount = 0;
    s.g_eventsDirty = 0;
    LastLoadTally() = LoadTally{};
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath;
    RestoreMissingFromBackup(dat, g_fileBuffers.g_backupFilePath);
    try {
        std::string text;
        // A folder where the file should be is no missing file: nothing of it can be read.
        if (!FileExists(dat)) {
            if (PathHoldsNoFile(dat)) return kLoadNotDataFile;
            NoteFileLoadedMissing(dat);
            return kLoadMissing;
        }
        if (!ReadWholeFile(dat, text)) return kLoadNotDataFile;
        NoteFileLoaded(dat, text);
        return ReadEventLines(text);
    } catch (const std::bad_alloc&) {
        ShowMessage("メモリ不足です", kEventCaption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return -1;
    }
}

int SaveEvents(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    const int count = std::min(s.g_eventCount, int(s.g_events.size()));
    return SaveDataFileWith(folder, baseName, s.g_eventsDirty, [&](TextFileWriter& out) {
        char line[kEventLineMax + 1];
        for (int i = 0; i < count; ++i) {
            const int length = FormatEventLine(s.g_events[std::size_t(i)], line);
            if (length < 0 || !out.WriteLine(std::string_view(line, std::size_t(length)))) return false;
        }
        return true;
    }, ReadsAnyRecordLine, kEventLineMax);
}
