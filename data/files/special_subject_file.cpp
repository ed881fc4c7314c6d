#include "data/files/special_subject_file.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/loaded_rows.h"
#include "data/files/line_fields.h"
#include "data/files/saturday_keep.h"
#include "data/master/lesson_lookup.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

// Byte columns of one layout.
struct Layout {
    int codeWidth, name, count, rowCount, lesson, block, hours, change, preference, abbreviation;
};
constexpr Layout kWide = {10, 11, 22, 26, 30, 41, 45, 49, 53, 57};
constexpr Layout kNarrow = {5, 6, 17, 21, 25, 31, 35, 39, 43, 47};

bool IsHeadLine(const char* line) { return line[0] == 'J' && line[1] != 'C'; }
bool IsContLine(const char* line) { return line[0] == 'J' && line[1] == 'C'; }

bool ReadsHeadCode(const char* field, int width, char) { return IsShortCodeField(field, width, 'J'); }
bool ReadsContMark(const char* field, int width, char) {
    return std::memcmp(field, CONT_MARK_SPECIAL_SUBJECT, 5) == 0 && IsBlankField(field + 5, width - 5);
}
// The name is 8 bytes of whole characters; the two after it are blanks.
bool ReadsName(const char* field, int, char) { return IsSjisField(field, 8) && IsBlankField(field + 8, 2); }
bool ReadsLessonOrBlank(const char* field, int width, char) {
    return IsBlankField(field, width) || IsShortCodeField(field, width, CODE_KIND_SUBJECT);
}

// The fields of a head and of a JCONT row of one layout, as the reader reads them: the code, the
// name (8 bytes and two blanks), count, row count, lesson, block, hours, week-2 change, preference
// and abbreviation. Blank numbers read as 0. An old type-1 head may end after its week-2 change or
// its preference (its abbreviation is never read).
struct SpecialSubjectFields {
    LineField head[10];
    LineField cont[10];
    int length;
};
constexpr SpecialSubjectFields FieldsOf(const Layout& l, int length) {
    const int w = l.codeWidth;
    SpecialSubjectFields f{{{0, w, ReadsHeadCode, 0}, {l.name, 10, ReadsName, 0}, {l.count, 3, ReadsNumber, 0},
                            {l.rowCount, 3, ReadsNumber, 0}, {l.lesson, w, ReadsLessonOrBlank, 0},
                            {l.block, 3, ReadsNumber, 0}, {l.hours, 3, ReadsNumber, 0}, {l.change, 3, ReadsNumber, 0},
                            {l.preference, 3, ReadsNumber, 0}, {l.abbreviation, 5, ReadsText, 0}},
                           {},
                           length};
    for (int i = 0; i < 10; ++i) f.cont[i] = f.head[i];
    f.cont[0].reads = ReadsContMark;
    return f;
}
constexpr SpecialSubjectFields kWideFields = FieldsOf(kWide, kSpecialSubjectLineMax);
constexpr SpecialSubjectFields kNarrowFields = FieldsOf(kNarrow, 52);

// Every field of a head or a JCONT row reads and the line is whole. A JCONT row may have the
// 5-byte layout in any file.
bool IsWholeSpecialSubjectLine(const char* line, int length, int formatType) {
    const bool cont = IsContLine(line);
    const bool narrow = cont ? line[5] == ',' : formatType == 1;
    const SpecialSubjectFields& f = narrow ? kNarrowFields : kWideFields;
    // An old type-1 head may end after its week-2 change or after its preference.
    const int shortest = !cont && formatType == 1 ? kNarrow.preference - 1 : f.length;
    return IsLineOfFields(line, length, cont ? f.cont : f.head, 10, f.length, shortest);
}

// A code of width bytes from the line, blank-padded to CODE_LEN.
void ReadCode(char* code, const char* line, int width) {
    std::memset(code, ' ', CODE_LEN);
    std::memcpy(code, line, std::size_t(width));
}

void ParseHead(SpecialSubjectRec& r, const char* line, int formatType, int timetableMode) {
    const Layout& l = formatType == 1 ? kNarrow : kWide;
    r = SpecialSubjectRec{};
    ReadCode(r.code, line, l.codeWidth);
    CopySjisText(r.name, line + l.name, int(sizeof r.name));
    r.classCount = ParseIntN(line + l.count, 3);
    r.rowCount = ParseIntN(line + l.rowCount, 3);
    ReadCode(r.lessonCode, line + l.lesson, l.codeWidth);
    r.blockLength = ParseIntN(line + l.block, 3);
    r.hours = ParseIntN(line + l.hours, 3);
    int change = ParseIntN(line + l.change, 3);
    if (timetableMode != TT_MODE_VARIABLE) {
        change = 0;
    } else {
        if (formatType == 1 && (change < 0 || change > r.hours)) change = 0;
        // An old file's change may reach its hours; kept above 99, it would read back as 99.
        change = std::clamp(change, -99, 99);
    }
    r.week2Change = change;
    int preference = 0;
    if (formatType != 1 || line[42] == ',') preference = ParseIntN(line + l.preference, 3);
    r.preference = (preference >= 1 && preference <= 30) ? preference : 0;
    std::memset(r.abbreviation, ' ', sizeof r.abbreviation);
    if (formatType != 1) CopySjisText(r.abbreviation, line + l.abbreviation, int(sizeof r.abbreviation));
}

// A JCONT row without its member lesson's row in the tables in memory (lessonIndex 0).
void ParseContRow(SpecialSubjectRec& record, const char* line) {
    record = SpecialSubjectRec{};
    SetField(record.code, CONT_MARK_SPECIAL_SUBJECT);
    std::memset(record.name, ' ', sizeof record.name);
    std::memset(record.abbreviation, ' ', sizeof record.abbreviation);
    if (line[5] == ',') ReadCode(record.lessonCode, line + kNarrow.lesson, kNarrow.codeWidth);
    else ReadCode(record.lessonCode, line + kWide.lesson, kWide.codeWidth);
}

void PutNumber(char* line, int at, int value) { IntToField(value, 3, line + at); }

// Clears the preference of a head when it asks for more than the period's week has.
void LimitPreference(SpecialSubjectRec& r, int limit) {
    int p = r.preference >= SLOT_PREF_ABSOLUTE ? r.preference - SLOT_PREF_ABSOLUTE : r.preference;
    if (p > limit) r.preference = 0;
}

}  // namespace

void ParseSpecialSubjectLine(SpecialSubjectRec& record, const char* line, int formatType) {
    ParseHead(record, line, formatType, g_settings.g_timetableMode);
}

void ParseSpecialSubjectContLine(SpecialSubjectRec& record, const char* line) {
    ParseContRow(record, line);
    record.lessonIndex = FindLesson(record.lessonCode);
}

int FormatSpecialSubjectLine(const SpecialSubjectRec& record, char* line) {
    const bool narrow = WrittenFormatType(g_settings.g_fileFormatType) == 4;
    const Layout& l = narrow ? kNarrow : kWide;
    const int length = narrow ? 52 : kSpecialSubjectLineMax;
    std::memset(line, ' ', std::size_t(length));
    std::memcpy(line, record.code, std::size_t(l.codeWidth));
    std::memcpy(line + l.name, record.name, sizeof record.name);
    for (int comma : {l.codeWidth, l.count - 1, l.rowCount - 1, l.lesson - 1, l.block - 1, l.hours - 1,
                      l.change - 1, l.preference - 1, l.abbreviation - 1})
        line[comma] = ',';
    PutNumber(line, l.count, record.classCount);
    PutNumber(line, l.rowCount, record.rowCount);
    std::memcpy(line + l.lesson, record.lessonCode, std::size_t(l.codeWidth));
    PutNumber(line, l.block, record.blockLength);
    PutNumber(line, l.hours, record.hours);
    PutNumber(line, l.change, record.week2Change);
    PutNumber(line, l.preference, record.preference);
    std::memcpy(line + l.abbreviation, record.abbreviation, sizeof record.abbreviation);
    line[length] = '\0';
    return length;
}

namespace {

// Reads the special-subject file into the table's rows (the table in memory, or rows of a caller's
// own, whose JCONT rows are not linked to the lessons in memory) up to the special-subject table's
// capacity; count is the rows taken. The load's result; narrowRows is set when a JCONT row had the
// 5-byte layout.
template <class Table>
int ReadSpecialSubjectTable(const fs::path& folder, const std::string& baseName, Table& table, bool link, int& count,
                            int& formatType, bool& narrowRows) {
    const int capacity =
        std::min(g_settings.g_specialSubjectCapacity, static_cast<int>(g_store.g_specialSubjects.size()));
    count = 0;
    // Each member row names a lesson; the lessons do not change while the file is read.
    const ScopedCodeIndex lessonCodes = IndexLessonCodes();
    // The head whose rows are being read: its row, the rows it announced and the rows read.
    int head = -1, wanted = 0, read = 0;
    narrowRows = false;
    int shortHeads = 0;
    auto endRows = [&] {
        if (head >= 0 && read < wanted) {
            table[std::size_t(head)].rowCount = read;
            ++shortHeads;
        }
        head = -1;
    };
    formatType = 0;
    int result = LoadDataFileWith(folder, baseName, kSpecialSubjectCaption, [&](const char* line, int type, int length) {
        if (!IsWholeSpecialSubjectLine(line, length, type)) {
            endRows();
            return LineOutcome::Damaged;
        }
        if (IsHeadLine(line)) {
            endRows();
            if (count >= capacity) return LineOutcome::Stop;
            SpecialSubjectRec& r = LoadedRow(table, count);
            ParseSpecialSubjectLine(r, line, type);
            if (r.rowCount < 0) r.rowCount = 0;
            if (r.rowCount > 0) {
                head = count;
                wanted = r.rowCount;
                read = 0;
            }
            ++count;
            return LineOutcome::Taken;
        }
        // A row beyond its head's count, or of no head, belongs to nothing that can be read.
        if (head < 0) return LineOutcome::Damaged;
        if (count >= capacity) return LineOutcome::Stop;
        SpecialSubjectRec& row = LoadedRow(table, count++);
        if (link) ParseSpecialSubjectContLine(row, line);
        else ParseContRow(row, line);
        if (line[5] == ',') narrowRows = true;
        if (++read == wanted) head = -1;
        return LineOutcome::Taken;
    }, &formatType, [&](std::string_view) { endRows(); });
    endRows();
    if (result == kLoadRead || result == kLoadReadPartly)
        for (int i = 0; i < shortHeads; ++i) NoteDamagedRecord(result);
    return result;
}

}  // namespace

int LoadSpecialSubjects(const fs::path& folder, const std::string& baseName) {
    auto& d = g_store;
    d.g_specialSubjectCount = 0;
    g_saturdayKeep.g_specialSubjectsMadeSinceLoad.clear();
    int count = 0, formatType = 0;
    bool narrowRows = false;
    const int result = ReadSpecialSubjectTable(folder, baseName, d.g_specialSubjects, true, count, formatType, narrowRows);
    d.g_specialSubjectCount = count;
    // Old 5-byte lines are written again in the current layout by the next save; a load cut short
    // by the capacity must not be written back as if it were the whole file.
    d.g_specialSubjectsDirty = (result == 0 && (formatType == 1 || narrowRows)) ? 1 : 0;
    return result;
}

int ReadSpecialSubjectRows(const fs::path& folder, const std::string& baseName, std::vector<SpecialSubjectRec>& rows) {
    rows.clear();
    int count = 0, formatType = 0;
    bool narrowRows = false;
    const int result = ReadSpecialSubjectTable(folder, baseName, rows, false, count, formatType, narrowRows);
    rows.resize(std::size_t(count));
    return result;
}

int SaveSpecialSubjects(const fs::path& folder, const std::string& baseName) {
    auto& d = g_store;
    const int result = SaveDataFileWith(folder, baseName, d.g_specialSubjectsDirty, [&](TextFileWriter& out) {
        char line[kSpecialSubjectLineMax + 1];
        for (int i = 0; i < d.g_specialSubjectCount; ++i) {
            const SpecialSubjectRec& r = d.g_specialSubjects[std::size_t(i)];
            if (r.code[0] != 'J') continue;
            int n = FormatSpecialSubjectLine(r, line);
            if (!out.WriteLine(std::string_view(line, std::size_t(n)))) return false;
        }
        return true;
    });
    if (result == 0) {
        // The Saturday preferences a week without Saturday keeps follow the special subjects saved.
        SaturdayPreferences heads;
        for (int i = 0; i < d.g_specialSubjectCount; ++i) {
            const SpecialSubjectRec& r = d.g_specialSubjects[std::size_t(i)];
            if (r.code[0] == 'J' && IsHeadLine(r.code)) heads[std::string(r.code, sizeof r.code)] = r.preference;
        }
        // The table is saved; a keeping file that cannot be pruned now is pruned by the next save.
        static_cast<void>(PruneKeptSaturdays(folder, baseName, heads, g_saturdayKeep.g_specialSubjectsMadeSinceLoad));
    }
    return result;
}

int CopySpecialSubjectLinesWithLimit(CFileLineReader& reader, TextFileWriter& output, int limit, int formatType,
                                     int timetableMode, SaturdayKeep* saturdays) {
    std::string text;
    char window[kDataLineWidth];
    char formatted[kSpecialSubjectLineMax + 1];
    while (reader.ReadLine(text)) {
        if (text.size() <= 1) continue;
        bool ok;
        if (IsHeadLine(text.data())) {
            std::memset(window, ' ', sizeof window);
            std::memcpy(window, text.data(), std::min(text.size(), sizeof window));
            SpecialSubjectRec r;
            ParseHead(r, window, formatType, timetableMode);
            if (saturdays) {
                // A special subject is called by its short name where its cleared preference is said.
                std::string name(r.name, sizeof r.name);
                const std::size_t end = name.find_last_not_of(std::string(" \0", 2));
                name.erase(end == std::string::npos ? 0 : end + 1);
                r.preference = saturdays->Take(r.code, r.preference, name);
            }
            LimitPreference(r, limit);
            int n = FormatSpecialSubjectLine(r, formatted);
            ok = output.WriteLine(std::string_view(formatted, std::size_t(n)));
        } else {
            ok = output.WriteLine(text);
        }
        if (!ok) return 2;
    }
    return 0;
}

int RewritePeriodSpecialSubjectFile(const fs::path& folder, const std::string& baseName, int timetableMode,
                                    int alternateSaturday, SaturdayPreferenceChange* change) {
    // Without Saturdays the two Saturday preferences (9 and 10) cannot be honoured.
    const bool saturday = WeekHasSaturday(timetableMode, alternateSaturday);
    const int limit = saturday ? SLOT_PREF_NO_SATURDAY : SLOT_PREF_NOT_AFTER_LUNCH;
    BuildDataFilePaths(folder, baseName);
    CFileLineReader reader;
    int loaded = reader.Load(g_fileBuffers.g_dataFilePath);
    if (loaded == 1) return 1;
    if (loaded != 0) return 2;
    std::string header;
    if (!reader.ReadLine(header)) return 3;
    header.resize(std::max<std::size_t>(header.size(), kDataFileHeaderPrefixLen + 1), ' ');
    const int formatType = ReadDataFileHeader(header.c_str());
    if (formatType < 0) return 3;
    SaturdayKeep saturdays(folder, baseName, saturday);
    // The period's file is not the table in memory: its modified flag stays as it is.
    int notTheTable = 0;
    const int result = SaveDataFileWith(folder, baseName, notTheTable, [&](TextFileWriter& out) {
        // What the week without Saturday clears is kept before the file that no longer holds it.
        return CopySpecialSubjectLinesWithLimit(reader, out, limit, formatType, timetableMode, &saturdays) == 0 &&
               saturdays.Keep();
    }, nullptr);
    if (result != 0) return result;
    if (!saturdays.Settle()) return 2;
    if (change) *change = saturdays.Change();
    return 0;
}

int ClearPeriodSpecialSubjectAttributes(const fs::path& periodFolder, const PeriodRec& period,
                                        SaturdayPreferenceChange* change) {
    return RewritePeriodSpecialSubjectFile(periodFolder, kSpecialSubjectFileBase, period.timetableMode,
                                           period.alternateSaturday, change);
}
