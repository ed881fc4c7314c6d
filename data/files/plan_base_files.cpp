/*
 * Fills the term dates, the teaching units and the lesson records in memory from fixed-column
 * text, at start-up and again on request. Both lists go through ReadPlanList, which turns each
 * line into a record and gives an empty list its placeholder; the lesson records are then
 * reordered so that their sentinel leads. Subject names are turned into codes last, once both
 * lists are filled, and this looks them up in g_store's special subjects, which must be loaded by
 * then. Files that were read or found missing are noted, so that a later save can tell another
 * program's change.
 */
#include "data/files/plan_base_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

constexpr char kPeriodCaption[] = "実施期間情報";

void ShowNoMemory(const char* caption) { ShowMessage("メモリ不足です", caption, MB_OK | MB_ICONERROR | MB_TASKMODAL); }

// The placeholder's codes are the first ten bytes of this text, its unit name the whole text.
constexpr char kPlaceholderText[] = "$$$$%%%%__temp";

// The array's own size is the column width, so changing a field's size in the record changes what
// is read from the file. No terminator is added, and the line must hold column + N bytes.
template <std::size_t N>
void CopyField(char (&field)[N], const char* line, int column) {
    std::memcpy(field, line + column, N);
}

bool IsBlankLine(const char* line, int width) {
    for (int i = 0; i < width; ++i)
        if (line[i] != ' ') return false;
    return true;
}

// Every non-empty line of a text file, each in a kDataLineWidth window (blank-padded, control
// bytes as blanks, an over-long line cut), handed to parse. 0 read, 1 missing, -1 no memory.
template <typename Parse>
int ReadColumnLines(const fs::path& path, Parse parse) {
    std::string text;
    try {
        if (!ReadWholeFile(path, text)) {
            // Something that is there but cannot be read is not noted as missing. The result is 1
            // either way, so the caller falls back to its placeholder.
            if (!FileExists(path) && !PathHoldsNoFile(path)) NoteFileLoadedMissing(path);
            return 1;
        }
        // What the list holds is what a save of it will write over: another program's change since
        // is not written over.
        NoteFileLoaded(path, text);
        // One window serves every line, so parse must copy whatever it keeps.
        char line[kDataLineWidth];
        int position = 0;
        while (NextBufferLine(line, kDataLineWidth, text.data(), position, int(text.size()))) {
            if (!IsBlankLine(line, kDataLineWidth)) parse(line);
        }
    } catch (const std::bad_alloc&) {
        // This also catches a failure while parse adds a record; the records added before it stay
        // in the list.
        return -1;
    }
    return 0;
}

// Numbers are three digits wide with one byte passed over between them: the planned hours stand at
// 61 to 63, red at 65 to 67. A line that ends early gives blank fields, because its window is
// padded with blanks.
TeachingUnitRec ParseTeachingUnitLine(const char* line) {
    TeachingUnitRec r{};
    CopyField(r.teacherCode, line, 0);
    CopyField(r.subjectCode, line, 11);
    CopyField(r.unitNo, line, 22);
    CopyField(r.unitName, line, 27);
    CopyField(r.unitAbbrev, line, 58);
    r.plannedHours = ParseIntN(line + 61, 3);
    r.colorRed = ParseIntN(line + 65, 3);
    r.colorGreen = ParseIntN(line + 69, 3);
    r.colorBlue = ParseIntN(line + 73, 3);
    return r;
}

// Uses the same padded window as the teaching units, with the week at columns 38 to 40 and the
// hours at 42 to 44.
ActualHoursRec ParseActualHoursLine(const char* line) {
    ActualHoursRec r{};
    CopyField(r.teacherCode, line, 0);
    CopyField(r.subjectCode, line, 11);
    CopyField(r.className, line, 22);
    CopyField(r.unitNumber, line, 33);
    r.weekNumber = ParseIntN(line + 38, 3);
    r.hours = ParseIntN(line + 42, 3);
    return r;
}

// A list read from its file; a file without a line gives the placeholder alone.
template <typename Rec, typename ParseLine>
int ReadPlanList(const fs::path& folder, const char* fileName, std::vector<Rec>& list, ParseLine parseLine,
                 Rec (*placeholder)()) {
    // Cleared before the read, so records from an earlier load never mix with the new ones, even
    // when the file is missing.
    list.clear();
    int result = ReadColumnLines(ResolveExistingPath(folder, fileName),
                                 [&](const char* line) { list.push_back(parseLine(line)); });
    if (result < 0) return -1;
    // The list decides, not the result: a missing file and one with only blank lines both leave it
    // empty, and both end in 1 with the placeholder.
    if (!list.empty()) return 0;
    try {
        list.push_back(placeholder());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 1;
}

// Only the verdict is wanted; the parsed month and day are thrown away.
bool IsMmddText(const char* p) {
    int month = 0, day = 0;
    return ParseMmdd(p, month, day);
}

}  // namespace

TeachingUnitRec PlaceholderTeachingUnit() {
    TeachingUnitRec r{};
    std::memcpy(r.teacherCode, kPlaceholderText, sizeof r.teacherCode);
    std::memcpy(r.subjectCode, kPlaceholderText, sizeof r.subjectCode);
    SetField(r.unitNo, "1");
    SetField(r.unitName, kPlaceholderText);
    std::memcpy(r.unitAbbrev, "$#", 2);
    r.plannedHours = 1;
    return r;
}

// The three code fields are what ReadActualHoursFile compares to recognise the sentinel. The unit
// number, week and hours play no part in that, so changing a code here means sentinels already in
// files are no longer recognised.
ActualHoursRec PlaceholderActualHours() {
    ActualHoursRec r{};
    std::memcpy(r.teacherCode, kPlaceholderText, sizeof r.teacherCode);
    std::memcpy(r.subjectCode, kPlaceholderText, sizeof r.subjectCode);
    std::memcpy(r.className, kPlaceholderText, sizeof r.className);
    SetField(r.unitNumber, "1");
    r.weekNumber = -1;
    r.hours = 1;
    return r;
}

int ReadTermDatesFile(const fs::path& folder) {
    char* block = g_store.g_termDates.data() + kTermDatesOffset;
    // The defaults go in first, so every early return below leaves a full set of dates.
    std::memcpy(block, kDefaultTermDates, kTermDatesBytes);
    std::string bytes;
    try {
        const fs::path path = ResolveExistingPath(folder, kTermDatesFileName);
        // Only a missing file is missing: a folder in its place, or a file that cannot be read, is damage.
        if (!ReadWholeFile(path, bytes)) {
            if (FileExists(path) || PathHoldsNoFile(path)) return 2;
            NoteFileLoadedMissing(path);
            return 1;
        }
        NoteFileLoaded(path, bytes);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    // Bytes after the first 24, such as a line end, are ignored.
    if (bytes.size() < std::size_t(kTermDatesBytes)) return 2;
    // Steps through offsets 0, 4 and so on to 20, one date each. A single bad date rejects all
    // six, so file dates and defaults are never mixed.
    for (int i = 0; i < kTermDatesBytes; i += 4)
        if (!IsMmddText(bytes.data() + i)) return 2;
    std::memcpy(block, bytes.data(), kTermDatesBytes);
    return 0;
}

int ReadTeachingUnitFile(const fs::path& folder) {
    return ReadPlanList(folder, kTeachingUnitFileName, g_periods.g_teachingUnits, ParseTeachingUnitLine,
                        PlaceholderTeachingUnit);
}

int ReadActualHoursFile(const fs::path& folder) {
    auto& list = g_periods.g_actualHoursList;
    const int result = ReadPlanList(folder, kActualHoursFileName, list, ParseActualHoursLine, PlaceholderActualHours);
    // With 1 the list already holds the sentinel alone, and with -1 the load has failed, so
    // neither needs the reordering.
    if (result != 0) return result;
    // Every search keeps the record before its first match: the sentinel must come first, also in
    // a file that lacks it (an older or damaged one) or holds it further down.
    const ActualHoursRec sentinel = PlaceholderActualHours();
    const auto isSentinel = [&](const ActualHoursRec& r) {
        return std::memcmp(r.teacherCode, sentinel.teacherCode, sizeof r.teacherCode) == 0 &&
               std::memcmp(r.subjectCode, sentinel.subjectCode, sizeof r.subjectCode) == 0 &&
               std::memcmp(r.className, sentinel.className, sizeof r.className) == 0;
    };
    try {
        const auto found = std::find_if(list.begin(), list.end(), isSentinel);
        // Rotating keeps the other records in their order: A, B, S, C becomes S, A, B, C. When the
        // sentinel is already first, nothing moves.
        if (found == list.end())
            list.insert(list.begin(), sentinel);
        else
            std::rotate(list.begin(), found, found + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

bool ConvertSpecialSubjectName(char (&subjectCode)[10]) {
    // Only the first two bytes are looked at; whether such a code exists in a table is not
    // checked.
    bool isCode = (subjectCode[0] == CODE_KIND_SUBJECT || subjectCode[0] == CODE_KIND_SPECIAL_SUBJECT) &&
                  subjectCode[1] >= '0' && subjectCode[1] <= '9';
    if (isCode) return false;
    // A blank field names nothing; the member rows of a special subject have blank names.
    if (IsBlankLine(subjectCode, 8)) return false;
    const auto& table = g_store.g_specialSubjects;
    // The count is held to the table's size, so the loop cannot index past its end.
    int count = std::min<int>(g_store.g_specialSubjectCount, int(table.size()));
    for (int i = 0; i < count; ++i) {
        const SpecialSubjectRec& s = table[std::size_t(i)];
        // A continuation row carries the mark where its code would be, so copying from it would
        // replace the name with the mark.
        if (std::memcmp(s.code, CONT_MARK_SPECIAL_SUBJECT, 5) == 0) continue;
        if (std::memcmp(s.name, subjectCode, sizeof s.name) == 0) {
            std::memcpy(subjectCode, s.code, sizeof subjectCode);
            return true;
        }
    }
    return false;
}

// The returned flags are not needed: a name that matches no special subject simply stays as it was
// read.
void ConvertPlanSubjectCodes() {
    for (auto& unit : g_periods.g_teachingUnits) ConvertSpecialSubjectName(unit.subjectCode);
    for (auto& record : g_periods.g_actualHoursList) ConvertSpecialSubjectName(record.subjectCode);
}

int ReadPlanFilesAgain(const fs::path& folder) {
    static_cast<void>(ReadTermDatesFile(folder));
    // Only a negative result counts as failure, since 1 just means the placeholder was used. The
    // && stops at the first failure, so when the units run out of memory the lesson records are
    // not read again and keep what they held.
    const bool read = ReadTeachingUnitFile(folder) >= 0 && ReadActualHoursFile(folder) >= 0;
    ConvertPlanSubjectCodes();
    return read ? 1 : 0;
}

int LoadPeriodAndPlanData() {
    const fs::path folder = g_settings.g_dataFolder;
    // Damaged term dates give the defaults; the user is told below.
    const bool termDatesDamaged = ReadTermDatesFile(folder) == 2;
    std::string damagedShapes;
    if (LoadPeriodList(folder, damagedShapes) == 0) return 0;

    if (ReadTeachingUnitFile(folder) < 0) {
        ShowNoMemory("単元情報");
        return 0;
    }
    if (ReadActualHoursFile(folder) < 0) {
        ShowNoMemory("実績入力情報");
        return 0;
    }
    ConvertPlanSubjectCodes();

    auto& p = g_periods;
    // front() needs at least one period, so this must come after LoadPeriodList has succeeded. The
    // first period takes its mode, Saturday setting and days from g_settings, replacing what the
    // list held for it.
    PeriodRec& head = p.g_periodList.front();
    head.timetableMode = std::int8_t(g_settings.g_timetableMode);
    head.alternateSaturday = std::uint8_t(g_settings.g_alternateSaturday);
    head.daysPerWeek = std::uint8_t(g_settings.g_cycleDays);

    // The warnings wait until everything is loaded, so a load that ends early with 0 shows none of
    // them. They are independent of each other, and up to three boxes can follow in turn.
    if (!p.g_periodListProblems.empty())
        ShowMessage(PeriodListProblemText(p.g_periodListProblems), kPeriodCaption,
                    MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    if (termDatesDamaged)
        ShowMessage("学期の日付ファイル（gakibo.dat）が正しくありません。既定の日付を使います。", kPeriodCaption,
                    MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    if (!damagedShapes.empty())
        ShowMessage("次の期間の基礎設定ファイル（klmbas00.dat）が正しくありません。既定の週の形を使います。" +
                        damagedShapes,
                    kPeriodCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return 1;
}
