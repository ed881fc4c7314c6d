#include "data/files/lesson_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/loaded_rows.h"
#include "data/files/saturday_keep.h"
#include "data/files/line_fields.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
// Byte columns of the fields in one code width.
struct LessonLayout {
    int codeWidth;
    int code, subjectCode, subjectAreaCode, rowCount, teacherCode, roomCode;
    int numbers[6];  // classes, block length, hours, preference, week-2 change, elective
    int length;
};
constexpr LessonLayout kWideLayout{10, 0, 11, 22, 33, 37, 48, {59, 63, 67, 71, 75, 79}, 82};
constexpr LessonLayout kNarrowLayout{5, 0, 6, 12, 18, 22, 28, {34, 38, 42, 46, 50, 54}, 57};

// The layout of a file's lines by its format type; null for the types that hold no lessons.
const LessonLayout* ReadLayout(int formatType) {
    if (formatType == 1) return &kNarrowLayout;
    if (formatType > 4) return &kWideLayout;
    return nullptr;
}

const LessonLayout& WrittenLayout() {
    return CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType)) == 5 ? kNarrowLayout : kWideLayout;
}

// The lesson code, a letter and four digits: blank-padded to 10 bytes at any width, as the pieces
// and special subjects that refer to it read it.
void ReadLessonCodeField(const char* field, int width, char* code10) {
    std::memset(code10, ' ', CODE_LEN);
    CopySjisText(code10, field, width == 5 ? 5 : CODE_LEN);
}

bool IsContRow(const char* line) { return std::memcmp(line, CONT_MARK_LESSON, 5) == 0; }

// A code field that may have been left blank (the subject area; the subject of an LCONT row).
bool IsCodeOrBlank(const char* field, int width, char kind) {
    return IsBlankField(field, width) || IsCodeField(field, width, kind);
}

bool ReadsCodeOrBlank(const char* field, int width, char kind) { return IsCodeOrBlank(field, width, kind); }
bool ReadsContMark(const char* field, int width, char) {
    return IsContRow(field) && IsBlankField(field + 5, width - 5);
}

// The fields of a head and of an LCONT row of one code width, as the reader reads them: blank
// numbers read as 0 (a row count below 1 then counts the head alone).
struct LessonFields {
    LineField head[12];
    LineField cont[12];
};
constexpr LessonFields LessonFieldsOf(const LessonLayout& l) {
    const int w = l.codeWidth;
    const auto* n = l.numbers;
    LessonFields f{
        {{l.code, w, ReadsShortCode, CODE_KIND_SUBJECT}, {l.subjectCode, w, ReadsCode, CODE_KIND_SUBJECT},
         {l.subjectAreaCode, w, ReadsCodeOrBlank, CODE_KIND_SUBJECT_AREA}, {l.rowCount, 3, ReadsNumber, 0},
         {l.teacherCode, w, ReadsCode, CODE_KIND_TEACHER}, {l.roomCode, w, ReadsCode, CODE_KIND_ROOM},
         {n[0], 3, ReadsNumber, 0}, {n[1], 3, ReadsNumber, 0}, {n[2], 3, ReadsNumber, 0}, {n[3], 3, ReadsNumber, 0},
         {n[4], 3, ReadsNumber, 0}, {n[5], 3, ReadsNumber, 0}},
        {}};
    for (int i = 0; i < 12; ++i) f.cont[i] = f.head[i];
    f.cont[0].reads = ReadsContMark;
    f.cont[1].reads = ReadsCodeOrBlank;
    return f;
}
constexpr LessonFields kWideFields = LessonFieldsOf(kWideLayout);
constexpr LessonFields kNarrowFields = LessonFieldsOf(kNarrowLayout);

// Every field of a head line or an LCONT row reads and the line is whole.
bool IsWholeLessonLine(const char* line, int length, const LessonLayout& layout) {
    const LessonFields& f = layout.codeWidth == 5 ? kNarrowFields : kWideFields;
    return IsLineOfFields(line, length, IsContRow(line) ? f.cont : f.head, 12, layout.length, layout.length);
}

bool HasNoneSubject(const char* line, const LessonLayout& layout) {
    return std::memcmp(line + layout.subjectCode + 1, "999999999", std::size_t(layout.codeWidth - 1)) == 0 &&
           line[layout.subjectCode] == CODE_KIND_SUBJECT;
}

bool HasHeadCodes(const char* line, const LessonLayout& layout) {
    return line[0] == CODE_KIND_SUBJECT && !IsContRow(line) && line[layout.teacherCode] == CODE_KIND_TEACHER &&
           line[layout.roomCode] == CODE_KIND_ROOM;
}

// While a lesson file is read, the teachers' and rooms' codes are looked up in indexes of their tables.
const CodeIndex* g_teacherCodeIndex = nullptr;
const CodeIndex* g_roomCodeIndex = nullptr;

// 1-based room of the code, ROOM_INDEX_NO_ROOM for the none room, -1 when there is none.
int RoomIndexOf(const char* code) {
    if (std::memcmp(code, "R9999", 5) == 0) return ROOM_INDEX_NO_ROOM;
    return FindRowByCode(g_roomCodeIndex, g_store.g_rooms, g_store.g_roomCount, code);
}

// The fields that heads and LCONT rows share. Rows read for a caller of its own (not linked) name
// no teacher or room of the tables in memory: their indexes stay 0, as before linking.
void ParseCommonFields(LessonRec& record, const char* line, const LessonLayout& layout, bool link) {
    const int w = layout.codeWidth;
    ReadCodeField(line + layout.subjectAreaCode, w, record.subjectAreaCode);
    ReadCodeField(line + layout.teacherCode, w, record.teacherCode);
    ReadCodeField(line + layout.roomCode, w, record.roomCode);
    if (link) {
        record.teacherIndex =
            FindRowByCode(g_teacherCodeIndex, g_store.g_teachers, g_store.g_teacherCount, record.teacherCode);
        record.roomIndex = RoomIndexOf(record.roomCode);
    }
    record.classCount = ParseIntN(line + layout.numbers[0], 3);
    record.blockLength = ParseIntN(line + layout.numbers[1], 3);
    record.hours = ParseIntN(line + layout.numbers[2], 3);
    record.week2Change = ParseIntN(line + layout.numbers[4], 3);
    record.elective = ParseIntN(line + layout.numbers[5], 3);
}

void ParseHead(LessonRec& record, const char* line, int formatType, bool link) {
    record = LessonRec{};
    const LessonLayout& layout = formatType == 1 ? kNarrowLayout : kWideLayout;
    ReadLessonCodeField(line + layout.code, layout.codeWidth, record.code);
    ReadCodeField(line + layout.subjectCode, layout.codeWidth, record.subjectCode);
    ParseCommonFields(record, line, layout, link);
    record.rowCount = std::max(1, ParseIntN(line + layout.rowCount, 3));
    const int preference = ParseIntN(line + layout.numbers[3], 3);
    record.preference = (preference >= 1 && preference <= 30) ? preference : SLOT_PREF_NONE;
}

void ParseContRow(LessonRec& record, const char* line, int formatType, bool link) {
    record = LessonRec{};
    const LessonLayout& layout = formatType == 1 ? kNarrowLayout : kWideLayout;
    SetField(record.code, CONT_MARK_LESSON);
    SetField(record.subjectCode, "");
    ParseCommonFields(record, line, layout, link);
}

// The lines of one load into a table (the lesson table in memory, or rows of a caller's own):
// heads with the LCONT rows that follow them.
template <class Table>
class LessonTableReader {
public:
    LessonTableReader(Table& table, int capacity, bool link) : table_(table), capacity_(capacity), link_(link) {}

    LineOutcome Take(const char* line, int formatType, int length) {
        const LessonLayout* layout = ReadLayout(formatType);
        if (!layout) return LineOutcome::Damaged;
        const bool whole = IsWholeLessonLine(line, length, *layout);
        if (whole && IsContRow(line)) return TakeRow(line, formatType);
        // Any other line ends the open lesson with the rows read so far.
        EndLesson();
        if (!whole) return LineOutcome::Damaged;
        if (HasNoneSubject(line, *layout)) return LineOutcome::Skipped;
        if (count_ >= capacity_) return LineOutcome::Stop;
        LessonRec& head = LoadedRow(table_, count_);
        ParseHead(head, line, formatType, link_);
        missing_ = head.rowCount - 1;
        head.rowCount = 1;
        head_ = count_++;
        return LineOutcome::Taken;
    }

    // A line that is not the open lesson's row ends it; rows fewer or more than its count said make
    // it a damaged record.
    void EndLesson() {
        if (head_ >= 0 && (missing_ > 0 || overRows_)) ++damagedHeads_;
        head_ = -1;
        missing_ = 0;
        overRows_ = false;
    }

    // The file ended: a lesson still waiting for rows is not kept. False when one was dropped so.
    bool Finish() {
        const bool whole = !(head_ >= 0 && missing_ > 0);
        if (!whole) count_ = head_;
        else EndLesson();
        head_ = -1;
        return whole;
    }

    int count() const { return count_; }
    // Lessons whose rows did not agree with their count.
    int damagedHeads() const { return damagedHeads_; }

private:
    LineOutcome TakeRow(const char* line, int formatType) {
        // A row of no kept lesson belongs to nothing that can be read.
        if (head_ < 0) return LineOutcome::Damaged;
        if (count_ >= capacity_) {
            // A lesson is kept whole or not at all.
            if (missing_ > 0) count_ = head_;
            head_ = -1;
            return LineOutcome::Stop;
        }
        ParseContRow(LoadedRow(table_, count_++), line, formatType, link_);
        if (missing_ > 0) --missing_;
        else overRows_ = true;
        // The rows that follow a head are its rows, whatever its count said.
        table_[std::size_t(head_)].rowCount = count_ - head_;
        return LineOutcome::Taken;
    }

    Table& table_;
    int capacity_;
    bool link_;
    int count_ = 0;
    int head_ = -1;    // 0-based row of the lesson whose rows are being read, -1 for none
    int missing_ = 0;  // rows that its count announced and that have not come yet
    bool overRows_ = false;  // more rows came than its count announced
    int damagedHeads_ = 0;
};

// A line as read into the blank-padded window the parsers work on.
void ToWindow(std::string_view line, char* window) {
    std::memset(window, ' ', kDataLineWidth);
    const std::size_t n = std::min(line.size(), std::size_t(kDataLineWidth - 1));
    for (std::size_t i = 0; i < n; ++i) window[i] = static_cast<unsigned char>(line[i]) < 32 ? ' ' : line[i];
}

bool WriteLessonLine(TextFileWriter& out, const LessonRec& record) {
    char line[kDataLineWidth];
    return out.WriteLine(std::string_view(line, std::size_t(FormatLessonLine(record, line))));
}

// The bytes of a name field without the blanks and zero bytes that pad it.
std::string TrimmedName(const char* field, std::size_t bytes) {
    std::string name(field, bytes);
    const std::size_t end = name.find_last_not_of(std::string(" \0", 2));
    name.erase(end == std::string::npos ? 0 : end + 1);
    return name;
}

// A lesson as the user knows it where a message names it: its subject's name and its teacher's
// (Shift-JIS); empty when the code dictionary names neither.
std::string LessonNameForMessages(const LessonRec& record) {
    std::array<char, kCodeNameBytes> subject{}, teacher{};
    std::string name;
    if (LookupCodeName(record.subjectCode, subject) > 0) name = TrimmedName(subject.data(), kCodeNameBytes);
    if (LookupCodeName(record.teacherCode, teacher) > 0) {
        const std::string who = TrimmedName(teacher.data(), std::size_t(CODE_LEN));
        if (!who.empty()) name += (name.empty() ? "" : " ") + who;
    }
    return name;
}
}  // namespace


int ParseLessonLine(LessonRec& record, const char* line, int formatType) {
    ParseHead(record, line, formatType, true);
    return formatType == 1 ? 1 : 0;
}

int ParseLessonContLine(LessonRec& record, const char* line, int formatType) {
    ParseContRow(record, line, formatType, true);
    return formatType == 1 ? 1 : 0;
}

int FormatLessonLine(const LessonRec& record, char* line) {
    const LessonLayout& layout = WrittenLayout();
    const int w = layout.codeWidth;
    std::memset(line, ',', std::size_t(layout.length));
    WriteCodeField(record.code, w, line + layout.code);
    WriteCodeField(record.subjectCode, w, line + layout.subjectCode);
    WriteCodeField(record.subjectAreaCode, w, line + layout.subjectAreaCode);
    IntToField(record.rowCount, 3, line + layout.rowCount);
    WriteCodeField(record.teacherCode, w, line + layout.teacherCode, CODE_KIND_TEACHER);
    WriteCodeField(record.roomCode, w, line + layout.roomCode, CODE_KIND_ROOM);
    const int numbers[6] = {record.classCount, record.blockLength, record.hours,
                            record.preference, record.week2Change, record.elective};
    for (int k = 0; k < 6; ++k) IntToField(numbers[k], 3, line + layout.numbers[k]);
    line[layout.length] = '\0';
    return layout.length;
}

// Reads the lesson file into the table's rows up to the lesson table's capacity; count is the rows
// taken. The load's result.
template <class Table>
int ReadLessonTable(const fs::path& folder, const std::string& baseName, Table& table, bool link, int& count,
                    int& formatType) {
    const int capacity = std::max(0, std::min(g_settings.g_lessonCapacity, int(g_store.g_lessons.size())));
    LessonTableReader<Table> reader(table, capacity, link);
    // The teachers and rooms do not change while the file is read.
    const ScopedCodeIndex teacherCodes(g_teacherCodeIndex, g_store.g_teachers, g_store.g_teacherCount);
    const ScopedCodeIndex roomCodes(g_roomCodeIndex, g_store.g_rooms, g_store.g_roomCount);
    formatType = 0;
    int result = LoadDataFileWith(
        folder, baseName, kLessonCaption,
        [&](const char* line, int type, int length) { return reader.Take(line, type, length); }, &formatType,
        [&](std::string_view) { reader.EndLesson(); });
    if (result == kLoadRead || result == kLoadReadPartly) {
        if (!reader.Finish()) NoteDamagedRecord(result);
        for (int i = 0; i < reader.damagedHeads(); ++i) NoteDamagedRecord(result);
    }
    count = reader.count();
    return result;
}

int LoadLessons(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    s.g_lessonCount = 0;
    g_saturdayKeep.g_lessonsMadeSinceLoad.clear();
    int count = 0, formatType = 0;
    const int result = ReadLessonTable(folder, baseName, s.g_lessons, true, count, formatType);
    s.g_lessonCount = count;
    s.g_lessonsDirty = (formatType == 1) ? 1 : 0;
    return result;
}

int ReadLessonRows(const fs::path& folder, const std::string& baseName, std::vector<LessonRec>& rows) {
    rows.clear();
    int count = 0, formatType = 0;
    const int result = ReadLessonTable(folder, baseName, rows, false, count, formatType);
    rows.resize(std::size_t(count));
    return result;
}

int SaveLessons(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    const int count = std::min(s.g_lessonCount, int(s.g_lessons.size()));
    const int result = SaveDataFileWith(folder, baseName, s.g_lessonsDirty, [&](TextFileWriter& out) {
        for (int i = 0; i < count; ++i) {
            const LessonRec& record = s.g_lessons[std::size_t(i)];
            if (record.code[0] != CODE_KIND_SUBJECT) continue;
            if (!WriteLessonLine(out, record)) return false;
        }
        return true;
    });
    if (result == 0) {
        // The Saturday preferences a week without Saturday keeps follow the lessons saved: a
        // deleted lesson's goes (also when a new lesson took its code), and a preference the user
        // gave a lesson since holds.
        SaturdayPreferences heads;
        for (int i = 0; i < count; ++i) {
            const LessonRec& record = s.g_lessons[std::size_t(i)];
            if (record.code[0] == CODE_KIND_SUBJECT) heads[std::string(record.code, CODE_LEN)] = record.preference;
        }
        // The lessons are saved; a keeping file that cannot be pruned now is pruned by the next save.
        static_cast<void>(PruneKeptSaturdays(folder, baseName, heads, g_saturdayKeep.g_lessonsMadeSinceLoad));
    }
    return result;
}

int IsLessonHeadLine(std::string_view line, int formatType) {
    const LessonLayout* layout = ReadLayout(formatType);
    if (!layout || int(line.size()) > kDataLineWidth - 1) return 0;
    char window[kDataLineWidth];
    ToWindow(line, window);
    return !IsContRow(window) && IsWholeLessonLine(window, int(line.size()), *layout) && HasHeadCodes(window, *layout) ? 1 : 0;
}

int CopyLessonLinesWithLimit(CFileLineReader& reader, TextFileWriter& output, int preferenceLimit, int formatType,
                             SaturdayKeep* saturdays) {
    const LessonLayout* layout = ReadLayout(formatType);
    if (!layout) return 0;
    // Rows are copied as they stand only when the file already has the layout being written.
    const bool sameLayout = layout->codeWidth == WrittenLayout().codeWidth;
    std::string line;
    char window[kDataLineWidth];
    while (reader.ReadLine(line)) {
        ToWindow(line, window);
        LessonRec record;
        if (IsContRow(window)) {
            if (sameLayout) {
                if (!output.WriteLine(line)) return 2;
                continue;
            }
            if (!IsWholeLessonLine(window, int(line.size()), *layout)) {
                if (!output.WriteLine(line)) return 2;
                continue;
            }
            ParseLessonContLine(record, window, formatType);
        } else if (IsLessonHeadLine(line, formatType)) {
            ParseLessonLine(record, window, formatType);
            if (saturdays) record.preference = saturdays->Take(record.code, record.preference, LessonNameForMessages(record));
            const int basic = record.preference >= SLOT_PREF_ABSOLUTE ? record.preference - SLOT_PREF_ABSOLUTE
                                                                       : record.preference;
            if (basic > preferenceLimit) record.preference = SLOT_PREF_NONE;
        } else {
            // A line that is not a lesson's is kept as it stands: the rewrite loses nothing.
            if (!IsBlankField(line.data(), int(line.size())) && !output.WriteLine(line)) return 2;
            continue;
        }
        if (!WriteLessonLine(output, record)) return 2;
    }
    return 0;
}

int RewritePeriodLessonFile(const fs::path& folder, const std::string& baseName, int timetableMode,
                            int alternateSaturday, SaturdayPreferenceChange* change) {
    // Without any Saturday the Saturday preferences (9, 10) cannot be met.
    const bool saturday = WeekHasSaturday(timetableMode, alternateSaturday);
    const int limit = saturday ? SLOT_PREF_NO_SATURDAY : SLOT_PREF_NOT_AFTER_LUNCH;
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath;
    if (!RestoreMissingFromBackup(dat, bak)) return 1;
    CFileLineReader reader;
    const int loaded = reader.Load(dat);
    if (loaded == 1) return 1;
    if (loaded != 0) return 2;
    std::string first;
    if (!reader.ReadLine(first)) return 3;
    char window[kDataLineWidth];
    ToWindow(first, window);
    // A file without a header holds no lessons that a load would take: rewriting it could only
    // lose its lines, so it is left alone.
    const int formatType = ReadDataFileHeader(window);
    if (!ReadLayout(formatType)) return 3;
    SaturdayKeep saturdays(folder, baseName, saturday);
    int unusedFlag = 0;
    const int result = SaveDataFileWith(folder, baseName, unusedFlag, [&](TextFileWriter& out) {
        // What the week without Saturday clears is kept before the file that no longer holds it.
        return CopyLessonLinesWithLimit(reader, out, limit, formatType, &saturdays) == 0 && saturdays.Keep();
    }, nullptr);
    if (result != 0) return result;
    if (!saturdays.Settle()) return 2;
    if (change) *change = saturdays.Change();
    return 0;
}

int ClearPeriodLessonAttributes(const fs::path& periodFolder, const PeriodRec& period, SaturdayPreferenceChange* change) {
    return RewritePeriodLessonFile(periodFolder, kLessonFileBase, period.timetableMode, period.alternateSaturday, change);
}
