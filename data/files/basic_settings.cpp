#include "data/files/basic_settings.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/host/clock.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

namespace {

// Lines of the file: the header, then lines 2 to 27.
constexpr int kTitleLine = 23;
constexpr int kLastLine = 27;
// Width in which the number lines are read.
constexpr int kNumberLineWidth = 80;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const fs::path& path) {
    if (!FileExists(path)) return nullptr;
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

// The next line of a stream whole, without its line feed and the carriage return before it.
// False at the end of the stream.
bool ReadRawLine(std::FILE* f, std::string& line) {
    line.clear();
    int c = std::fgetc(f);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        line.push_back(char(c));
        c = std::fgetc(f);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// A title as the file keeps it: one line (nothing from a line end on), at most
// kDataTitleMaxBytes bytes, never ending inside a double-byte character.
std::string TitleLine(const std::string& title) {
    std::string text = title.substr(0, title.find_first_of("\r\n"));
    if (int(text.size()) > kDataTitleMaxBytes) {
        char cut[kDataTitleMaxBytes];
        CopySjisText(cut, text.data(), kDataTitleMaxBytes);
        text.assign(cut, kDataTitleMaxBytes);
    }
    return text;
}

std::string NumberField(int value, int width) {
    char field[12];
    IntToField(value, width, field);
    return std::string(field, std::size_t(width));
}

void SetBasicDefaults() {
    const auto& s = g_settings;
    SetCapacityLimit(2, 999);
    SetCapacityLimit(3, s.g_edition == EDITION_JUNIOR_HIGH ? 3 : 12);
    SetCapacityLimit(4, 100);
    SetCapacityLimit(5, 999);
    SetCapacityLimit(6, 999);
    SetCapacityLimit(7, 5);
    // A morning left from a data set with longer days would refuse the default periods.
    SetCapacityLimit(9, 1);
    SetCapacityLimit(8, 6);
    SetCapacityLimit(9, 4);
    SetCapacityLimit(10, 5);
    SetCapacityLimit(11, 4);
    SetCapacityLimit(12, 20);
    SetCapacityLimit(13, 2000);
    for (int kind = 14; kind <= 19; ++kind) SetCapacityLimit(kind, 999);
    SetCapacityLimit(20, GetClock().Now().year);
    SetCapacityLimit(21, 999);
    SetCapacityLimit(22, 20000);
    SetCapacityLimit(23, 999);
}

// Line 20: the timetable mode and, in the fixed two-week mode, the week-2 cell linked to each
// Saturday period.
void ReadModeLine(const char* line) {
    auto& s = g_settings;
    // The mode is bytes 0-3 alone: a link of four digits follows it without a blank.
    int mode = ParseIntN(line, 4);
    if (mode < TT_MODE_WEEKLY || mode > TT_MODE_VARIABLE) mode = TT_MODE_WEEKLY;
    s.g_timetableMode = mode;
    if (mode != TT_MODE_FIXED) return;
    for (int p = 1; p <= s.g_periodsPerDay && p <= g_maxPeriodsPerDay; ++p)
        s.g_saturdayLinks[std::size_t(p)] = ParseIntN(line + 4 * p, 4);
}

// Lines 2 to 27 after the header; a line missing at the end of the file leaves its value.
void ReadBasicLines(std::FILE* f) {
    char line[kNumberLineWidth + 1];
    line[kNumberLineWidth] = '\0';
    int periods = 0;
    for (int n = 2; n < kTitleLine; ++n) {
        if (!ReadPaddedLine(line, kNumberLineWidth, f)) return;
        switch (n) {
        case 8: SetCapacityLimit(7, ParseIntN(line, 19)); break;
        case 9:
            periods = ParseIntN(line, 19);
            SetCapacityLimit(8, periods);
            break;
        case 10: {
            // The day's periods are weighed against this file's morning, not the default one that
            // stood when they were read: a day of three periods with a morning of two is taken
            // again, one whose morning is longer than the day still keeps the default periods.
            const int morning = ParseIntN(line, 19);
            SetCapacityLimit(9, morning);
            SetCapacityLimit(8, periods);
            SetCapacityLimit(9, morning);
            break;
        }
        case 20: ReadModeLine(line); break;
        case 22: SetCapacityLimit(20, ParseIntN(line, 19)); break;
        default: break;
        }
    }
    std::string title;
    if (!ReadRawLine(f, title)) return;
    g_settings.g_dataTitle = TitleLine(title);
    for (int n = kTitleLine + 1; n <= kLastLine; ++n) {
        if (!ReadPaddedLine(line, kNumberLineWidth, f)) return;
        if (n == kLastLine) SetCapacityLimit(24, ParseIntN(line, 19));
    }
}

// Lines 2 to 27 as the file holds them.
std::vector<std::string> BasicLines() {
    const auto& s = g_settings;
    auto n4 = [](int v) { return NumberField(v, 4); };
    // Cycles of ten and eleven days are kept as the five or six days of their weeks.
    int days = s.g_cycleDays == 11 ? 6 : s.g_cycleDays == 10 ? 5 : s.g_cycleDays;
    std::string modeLine = n4(s.g_timetableMode);
    if (s.g_timetableMode == TT_MODE_FIXED)
        for (int p = 1; p <= s.g_periodsPerDay && p <= g_maxPeriodsPerDay; ++p)
            modeLine += n4(s.g_saturdayLinks[std::size_t(p)]);
    return {
        "",  // the school name: the system keeps none here
        n4(s.g_teacherCapacity),
        n4(s.g_gradeCapacity),
        n4(s.g_classCapacity),
        n4(s.g_lessonCapacity),
        n4(s.g_roomCapacity),
        n4(days),
        n4(s.g_periodsPerDay),
        n4(s.g_morningPeriods),
        n4(s.g_teacherPeriodsPerDay),
        n4(s.g_teacherConsecutiveLimit),
        n4(s.g_teacherPeriodsPerWeek),
        n4(s.g_codeDictCapacity),
        n4(s.g_subjectNameCapacity),
        n4(s.g_dutyCapacity),
        n4(s.g_meetingCapacity),
        n4(s.g_specialSubjectCapacity),
        n4(s.g_interSubjectRuleCapacity),
        modeLine,
        n4(s.g_eventCapacity),
        n4(s.g_schoolYear),
        TitleLine(s.g_dataTitle),
        n4(s.g_courseCapacity),
        NumberField(s.g_studentCapacity, 5),
        n4(s.g_electiveGroupCapacity),
        n4(s.g_alternateSaturday),
    };
}

}  // namespace

int SetCapacityLimit(int kind, int value) {
    if (kind < 2 || kind > 24) return value;
    auto& s = g_settings;
    if (kind != 10 && kind != 11 && kind != 12 && kind != 24 && value < 1) value = 1;
    auto accept = [](int& global, int stored) {
        global = stored;
        g_settings.g_basicSettingsDirty = 1;
        return stored;
    };
    auto upTo = [&](int& global, int limit) { return value <= limit ? accept(global, value) : value; };
    auto inRangeOr = [&](int& global, int low, int high, int fallback) {
        return accept(global, value >= low && value <= high ? value : fallback);
    };

    switch (kind) {
    case 2: return upTo(s.g_teacherCapacity, 999);
    case 3: return upTo(s.g_gradeCapacity, 12);
    case 4: return upTo(s.g_classCapacity, 100);
    case 5: return upTo(s.g_lessonCapacity, 999);
    case 6: return upTo(s.g_roomCapacity, 999);
    case 7: {
        if (value > g_maxDaysPerCycle) return value;
        int days = value;
        if (s.g_periodsPerDay > 0 && days * s.g_periodsPerDay > kMaxSlotsPerWeek)
            days = kMaxSlotsPerWeek / s.g_periodsPerDay;
        return accept(s.g_cycleDays, days);
    }
    case 8: {
        if (value > g_maxPeriodsPerDay) return value;
        int periods = value;
        if (s.g_cycleDays > 0 && periods * s.g_cycleDays > kMaxSlotsPerWeek)
            periods = kMaxSlotsPerWeek / s.g_cycleDays;
        if (periods < s.g_morningPeriods) return value;
        return accept(s.g_periodsPerDay, periods);
    }
    case 9: return upTo(s.g_morningPeriods, s.g_periodsPerDay);
    case 10: return inRangeOr(s.g_teacherPeriodsPerDay, 1, 9, 5);
    case 11: return inRangeOr(s.g_teacherConsecutiveLimit, 1, 9, 4);
    case 12: return inRangeOr(s.g_teacherPeriodsPerWeek, 1, kMaxSlotsPerWeek, 20);
    case 13: return upTo(s.g_codeDictCapacity, 9999);
    case 14: return upTo(s.g_subjectNameCapacity, 999);
    case 15: return upTo(s.g_dutyCapacity, 999);
    case 16: return upTo(s.g_meetingCapacity, 999);
    case 17: return upTo(s.g_specialSubjectCapacity, 9999);
    case 18: return upTo(s.g_interSubjectRuleCapacity, 9999);
    case 19: return accept(s.g_eventCapacity, value);
    // The file keeps the year in four characters: a wider year could not be read back.
    case 20: return upTo(s.g_schoolYear, 9999);
    case 21: return accept(s.g_courseCapacity, value);
    case 22: return accept(s.g_studentCapacity, value);
    case 23:
        s.g_electiveClassCapacity = value;
        return accept(s.g_electiveGroupCapacity, value);
    case 24:
        if (value != 0 && value != 1) return value;
        return accept(s.g_alternateSaturday, value);
    default: return value;
    }
}

int ReadBasicSettingsFile(const fs::path& folder, const std::string& baseName) {
    SetBasicDefaults();
    BuildDataFilePaths(folder, baseName);
    RestoreMissingFromBackup(g_fileBuffers.g_dataFilePath, g_fileBuffers.g_backupFilePath);
    FilePtr f = OpenForReading(g_fileBuffers.g_dataFilePath);
    if (!f) return 1;
    try {
        char header[kDataLineWidth + 1];
        header[kDataLineWidth] = '\0';
        if (!ReadPaddedLine(header, kDataLineWidth, f.get())) return 1;
        if (ReadDataFileHeader(header) <= 0) return 2;
        ReadBasicLines(f.get());
    } catch (const std::bad_alloc&) {
        return 1;
    }
    g_settings.g_basicSettingsDirty = 0;
    return 0;
}

int WriteBasicSettingsFile(const fs::path& folder, const std::string& baseName) {
    if (WritingSwitchedOff()) return 1;
    std::vector<std::string> lines;
    try {
        lines = BasicLines();
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return SaveDataFileWith(folder, baseName, g_settings.g_basicSettingsDirty, [&lines](TextFileWriter& out) {
        for (const auto& line : lines)
            if (!out.WriteLine(line)) return false;
        return true;
    }, nullptr);
}

int ReadPeriodTitle(const fs::path& folder, const std::string& baseName, std::string& title) {
    BuildDataFilePaths(folder, baseName);
    RestoreMissingFromBackup(g_fileBuffers.g_dataFilePath, g_fileBuffers.g_backupFilePath);
    FilePtr f = OpenForReading(g_fileBuffers.g_dataFilePath);
    if (!f) return 1;
    try {
        std::string line;
        for (int n = 1; n < kTitleLine; ++n)
            if (!ReadRawLine(f.get(), line)) return 0;
        if (ReadRawLine(f.get(), line)) title = TitleLine(line);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int ReplacePeriodTitle(const fs::path& folder, const std::string& baseName, const std::string& title) {
    if (WritingSwitchedOff()) return 1;
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath,
                   tmp = g_fileBuffers.g_tempFilePath;
    RestoreMissingFromBackup(dat, bak);
    FilePtr in = OpenForReading(dat);
    if (!in) return 1;
    RemoveFolderFile(tmp);
    TextFileWriter out;
    if (!out.Open(tmp)) return 1;
    bool ok = true;
    try {
        std::string line;
        // A line missing from the old file is written as an empty line.
        auto copyLine = [&] {
            if (!ReadRawLine(in.get(), line)) line.clear();
            if (ok) ok = out.WriteLine(line);
        };
        for (int n = 1; n < kTitleLine; ++n) copyLine();
        if (ok) ok = out.WriteLine(TitleLine(title));
        ReadRawLine(in.get(), line);
        for (int n = kTitleLine + 1; n <= kLastLine; ++n) copyLine();
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    in.reset();
    if (!ok) {
        out.Discard();
        return 2;
    }
    return CommitTempFile(out, dat, bak, tmp);
}
