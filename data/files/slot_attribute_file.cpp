#include "data/files/slot_attribute_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/read_files.h"
#include "data/files/line_fields.h"
#include "data/files/replace_file.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/week_shape.h"
#include "data/files/folder_file_changes.h"

namespace {
constexpr char kSchoolCode[] = "B0000";
// Letters in the order in which a value is matched when written; the last match wins.
constexpr char kLetterOrder[] = {'X', 'H', 'D', 'C', 'G', 'S', 'T', 'F', 'A'};

// Family of an entity line's first letter; 0 for any other letter.
int FamilyOfLetter(char c) {
    switch (c) {
    case CODE_KIND_TEACHER: return GRID_TEACHER;
    case CODE_KIND_CLASS: return GRID_CLASS;
    case CODE_KIND_ROOM: return GRID_ROOM;
    case CODE_KIND_GRADE: return GRID_GRADE;
    case CODE_KIND_DUTY: return GRID_DUTY;
    case CODE_KIND_MEETING: return GRID_MEETING;
    default: return 0;
    }
}

bool IsSchoolLine(const char* line) { return std::memcmp(line, kSchoolCode, 5) == 0; }

// The family value of a special-slot letter, or 0 for X, A and other letters.
int FamilyCode(char letter) {
    switch (letter) {
    case 'H': return SLOT_HR;
    case 'D': return SLOT_MORAL;
    case 'C': return SLOT_CLUB;
    case 'G': return SLOT_ASSEMBLY;
    case 'S': return SLOT_INTEGRATED;
    case 'T': return SLOT_ELECTIVE;
    case 'F': return SLOT_DISCRETIONARY;
    default: return 0;
    }
}

// The entity row whose day lines are being read.
struct CurrentRow {
    GridFamily family = GRID_SCHOOL;
    int row = 0;          // 0: no row; its day lines go with it
    bool known = false;   // false until an entity line has been read
    int daysTaken = 0;
    LineOutcome withoutRow = LineOutcome::Dropped;  // what the day lines of no row are
};

// An entity line: the school's "B0000" or a code of an entity's kind, then nothing but blanks.
bool IsEntityLine(const char* line, int length, int width) {
    if (IsSchoolLine(line)) return IsWholeRecordLine(line, length, 5);
    return FamilyOfLetter(line[0]) && IsCodeField(line, width, line[0]) && IsWholeRecordLine(line, length, width);
}

// A day line: a blank, then a byte for each period: a slot letter, or any other character (".",
// a blank), which leaves the slot free. A file of another day length is read as far as the day
// goes; a line of blanks alone is a day of free slots.
bool IsDayLine(const char* line, int length) {
    if (line[0] != ' ') return false;
    return IsAsciiField(line, length);
}

int LoadPart(const fs::path& folder, const std::string& baseName, int week, bool& oldLayout) {
    int dayOffset = 0, days = 0;
    SlotAttributePartDays(week, dayOffset, days);
    const int periods = g_settings.g_periodsPerDay;
    CurrentRow current;
    // An entity with fewer days than one before it has lost lines.
    int shortEntities = 0, mostDays = 0;
    auto endEntity = [&] {
        if (current.row > 0 && current.daysTaken < mostDays) ++shortEntities;
        mostDays = std::max(mostDays, current.daysTaken);
    };
    auto parse = [&](const char* window, int formatType, int length) {
        const int width = CodeWidthOfType(formatType);
        if (window[0] == ' ') {
            if (!current.known) return LineOutcome::Damaged;
            // A damaged day still takes its place, so that the days after it stay where they are.
            if (!IsDayLine(window, length)) {
                ++current.daysTaken;
                return LineOutcome::Damaged;
            }
            if (current.row == 0) return current.withoutRow;
            // Days beyond the week's shape hold nothing the week can use.
            if (current.daysTaken >= days) return LineOutcome::Skipped;
            int day = dayOffset + ++current.daysTaken;
            for (int p = 1; p <= periods && p < kDataLineWidth; ++p)
                SetFamilySlotState(current.family, current.row, day, p, SlotAttributeValue(current.family, window[p]));
            return LineOutcome::Taken;
        }
        endEntity();
        if (!IsEntityLine(window, length, width)) {
            // The days after a damaged entity line belong to no row that can be named.
            current = CurrentRow{GRID_SCHOOL, 0, true, 0, LineOutcome::Damaged};
            return LineOutcome::Damaged;
        }
        char line[kDataLineWidth];
        std::memcpy(line, window, sizeof line);
        if (width == 5 && !IsSchoolLine(line)) std::memcpy(line + 5, "00000", 5);  // the 5-byte code widened
        if (IsSchoolLine(line)) {
            current = CurrentRow{GRID_SCHOOL, 1, true, 0};
            return LineOutcome::Taken;
        }
        const GridFamily family = GridFamily(FamilyOfLetter(line[0]));
        current = CurrentRow{family, FindGridRow(family, line), true, 0};
        if (current.row > 0) return LineOutcome::Taken;
        // The slots of an entity the tables do not hold are dropped with it; a none code holds none.
        current.withoutRow = std::memcmp(line + 1, "999999999", 9) == 0 ? LineOutcome::Skipped : LineOutcome::Dropped;
        return current.withoutRow;
    };
    int formatType = 0;
    auto damaged = [&](std::string_view line) {
        if (!line.empty() && line[0] == ' ') {
            ++current.daysTaken;
        } else {
            endEntity();
            current = CurrentRow{GRID_SCHOOL, 0, true, 0, LineOutcome::Damaged};
        }
    };
    // A blank line in a block is a day of free slots; elsewhere it holds nothing.
    auto parseLine = [&](const char* window, int formatType, int length) {
        if (IsBlankField(window, length) && (!current.known || current.row == 0 || current.daysTaken >= days))
            return LineOutcome::Skipped;
        return parse(window, formatType, length);
    };
    int result = LoadDataFileWith(folder, SlotAttributePartName(baseName, week), "学校時間割属性", parseLine,
                                  &formatType, damaged, true);
    endEntity();
    if (result == kLoadRead || result == kLoadReadPartly)
        for (int i = 0; i < shortEntities; ++i) NoteDamagedRecord(result);
    if (result == kLoadRead && formatType == 1) oldLayout = true;
    if (result == kLoadMissing && !FileExists(g_fileBuffers.g_dataFilePath)) g_store.g_slotAttributesDirty = 1;
    return result;
}

int CodeWidthWritten() { return CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType)); }

// An entity line in the given width: the school's "B0000" blank-padded, or the code narrowed.
std::string EntityLine(const char* code10, int width) {
    std::string line(std::size_t(width), ' ');
    if (IsSchoolLine(code10)) {
        std::memcpy(line.data(), kSchoolCode, 5);
    } else if (width == 5) {
        NarrowCode(code10, line.data());
    } else {
        std::memcpy(line.data(), code10, CODE_LEN);
    }
    return line;
}

template <typename Rec>
bool WriteBlocks(TextFileWriter& out, GridFamily family, const ZeroedVector<Rec>& table, int count, int week,
                 int width) {
    for (int i = 1; i <= count && std::size_t(i) <= table.size(); ++i) {
        if (!out.WriteLine(EntityLine(table[std::size_t(i - 1)].code, width))) return false;
        if (FormatSlotAttributeRows(family, i, out, week) != 0) return false;
    }
    return true;
}

// The code of an entity line of a file read in the layout of fromType, as 10 bytes.
void EntityCode(const std::string& line, int fromType, char* code10) {
    char field[CODE_LEN];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, line.data(), std::min<std::size_t>(line.size(), sizeof field));
    if (CodeWidthOfType(fromType) == 5 && !IsSchoolLine(field)) WidenCode(field, code10);
    else std::memcpy(code10, field, CODE_LEN);
}

// The day lines of each entity of a slot-attribute file by its 10-byte code, and the most days an
// entity of it holds (0 when the file is missing or not a data file).
struct SlotAttributeDays {
    std::map<std::string, std::vector<std::string>> byEntity;
    int most = 0;
};

SlotAttributeDays ReadSlotAttributeDays(const fs::path& path) {
    SlotAttributeDays days;
    CFileLineReader reader;
    std::string line;
    if (!FileExists(path) || reader.Load(path) != 0 || !reader.ReadLine(line)) return days;
    line.resize(std::max<std::size_t>(line.size(), kDataFileHeaderPrefixLen + 1), ' ');
    const int fromType = ReadDataFileHeader(line.c_str());
    if (fromType == -1) return days;
    std::vector<std::string>* entity = nullptr;
    while (reader.ReadLine(line)) {
        switch (ClassifySlotAttributeLine(line)) {
        case 1: {
            char code[CODE_LEN];
            EntityCode(line, fromType, code);
            // An entity named twice keeps the days of its first block.
            const auto [at, added] = days.byEntity.try_emplace(std::string(code, CODE_LEN));
            entity = added ? &at->second : nullptr;
            break;
        }
        case 2:
            if (entity) {
                entity->push_back(line);
                days.most = std::max(days.most, int(entity->size()));
            }
            break;
        default: break;
        }
    }
    return days;
}

// The backup of a file that a rewrite to days day lines per entity keeps: one with more days than
// the file holds the days an earlier change of the week cut (the Saturday of a 6 + 5 year made
// 5 + 5), and stays while no day of the file is cut. Nothing when the backup is to be replaced as
// every rewrite replaces it.
SlotAttributeDays CutDaysKept(const fs::path& backup, const fs::path& file, int days) {
    // The backup first: without days of its own (most often none stands) the file is not read.
    SlotAttributeDays kept = ReadSlotAttributeDays(backup);
    if (kept.most == 0) return {};
    const int fileDays = ReadSlotAttributeDays(file).most;
    if (days < fileDays || kept.most <= fileDays) return {};
    return kept;
}

// The bytes of a file; "" when it is not there or cannot be read.
std::string ReadSlotAttributeBytes(const fs::path& path) {
    std::string bytes;
    if (!FileExists(path) || !ReadWholeFile(path, bytes)) return {};
    return bytes;
}
}  // namespace

std::string SlotAttributePartName(const std::string& baseName, int week) {
    std::string name = baseName;
    if (!name.empty()) name.back() = week == 1 ? '2' : '0';
    return name;
}

void SlotAttributePartDays(int week, int& dayOffset, int& days) {
    const auto& s = g_settings;
    if (s.g_timetableMode == TT_MODE_WEEKLY) {
        dayOffset = 0;
        days = s.g_cycleDays;
    } else if (week == 1) {
        dayOffset = s.g_week1Days;
        days = 5;
    } else {
        dayOffset = 0;
        days = s.g_week1Days;
    }
}

int SlotAttributeValue(GridFamily family, char letter) {
    const bool school = family == GRID_SCHOOL;
    const bool group = family == GRID_GRADE || family == GRID_DUTY;
    if (letter == 'A') return CELL_UNDESIRABLE;
    if (letter == 'X') {
        if (family == GRID_MEETING) return MEETING_HELD;
        return SlotCode(CELL_FORBIDDEN, school ? SLOT_LEVEL_SCHOOL : group ? SLOT_LEVEL_GROUP : SLOT_LEVEL_ENTITY);
    }
    int code = FamilyCode(letter);
    if (code == 0) return 0;
    switch (family) {
    case GRID_CLASS: return SlotCode(CellState(code), SLOT_LEVEL_ENTITY);
    case GRID_GRADE: return SlotCode(CellState(code), SLOT_LEVEL_GROUP);
    case GRID_SCHOOL: return SlotCode(CellState(code), SLOT_LEVEL_SCHOOL);
    default: return SLOT_FAMILY_NOT_APPLICABLE;
    }
}

char SlotAttributeLetter(GridFamily family, int value) {
    char letter = '.';
    for (char c : kLetterOrder)
        if (SlotAttributeValue(family, c) == value) letter = c;
    return letter;
}

int LoadSlotAttributes(const fs::path& folder, const std::string& baseName) {
    ClearSlotStateGrids();
    // Every entity line names its row by its code; the tables do not change while the file is read.
    const ScopedGridRowIndex rowIndex;
    const int parts = g_settings.g_timetableMode == TT_MODE_WEEKLY ? 1 : 2;
    bool oldLayout = false;
    int partly = kLoadRead;
    LoadTally tally;
    for (int week = 0; week < parts; ++week) {
        int result = LoadPart(folder, baseName, week, oldLayout);
        tally.damagedLines += LastLoadTally().damagedLines;
        tally.droppedRecords += LastLoadTally().droppedRecords;
        if (!tally.firstDamagedLine) tally.firstDamagedLine = LastLoadTally().firstDamagedLine;
        tally.backupOnly = tally.backupOnly || LastLoadTally().backupOnly;
        tally.loneCrLines += LastLoadTally().loneCrLines;
        if (result == kLoadReadPartly) {
            partly = result;
            continue;
        }
        if (result != kLoadRead) {
            LastLoadTally() = tally;
            return result;
        }
    }
    LastLoadTally() = tally;
    // Codes read from the 5-byte layout are written again in the current one.
    g_store.g_slotAttributesDirty = oldLayout ? 1 : 0;
    return partly;
}

int FormatSlotAttributeRows(GridFamily family, int row, TextFileWriter& out, int week) {
    int dayOffset = 0, days = 0;
    SlotAttributePartDays(week, dayOffset, days);
    const int periods = g_settings.g_periodsPerDay;
    for (int d = 1; d <= days; ++d) {
        std::string line(std::size_t(periods) + 1, ' ');
        for (int p = 1; p <= periods; ++p)
            line[std::size_t(p)] = SlotAttributeLetter(family, GetFamilySlotState(family, row, dayOffset + d, p));
        if (!out.WriteLine(line)) return 2;
    }
    return 0;
}

int FormatSlotAttributeFile(TextFileWriter& out, int week) {
    const auto& d = g_store;
    const int width = CodeWidthWritten();
    bool ok = out.WriteLine(EntityLine(kSchoolCode, width)) && FormatSlotAttributeRows(GRID_SCHOOL, 1, out, week) == 0 &&
              WriteBlocks(out, GRID_GRADE, d.g_grades, d.g_gradeCount, week, width) &&
              WriteBlocks(out, GRID_DUTY, d.g_duties, d.g_dutyCount, week, width) &&
              WriteBlocks(out, GRID_MEETING, d.g_meetings, d.g_meetingCount, week, width) &&
              WriteBlocks(out, GRID_TEACHER, d.g_teachers, d.g_teacherCount, week, width) &&
              WriteBlocks(out, GRID_CLASS, d.g_classes, d.g_classCount, week, width) &&
              WriteBlocks(out, GRID_ROOM, d.g_rooms, d.g_roomCount, week, width);
    return ok ? 0 : 2;
}

namespace {
// One part written as every data file is, except that a backup holding the days an earlier change
// of the week cut stays as it is: the new file then replaces the old one in one rename.
int SaveSlotAttributePart(const fs::path& folder, const std::string& partName, int week) {
    int dayOffset = 0, days = 0;
    SlotAttributePartDays(week, dayOffset, days);
    const FileBufferState kept = g_fileBuffers;
    BuildDataFilePaths(folder, partName);
    const FileBufferState paths = std::exchange(g_fileBuffers, kept);
    const auto writeLines = [week](TextFileWriter& out) { return FormatSlotAttributeFile(out, week) == 0; };
    if (CutDaysKept(paths.g_backupFilePath, paths.g_dataFilePath, days).most == 0) {
        int partFlag = 1;
        return SaveDataFileWith(folder, partName, partFlag, writeLines);
    }
    // A look at what a save would write writes nothing here.
    if (DataFileLook::Active()) return 1;
    const fs::path& tmp = paths.g_tempFilePath;
    RemoveFolderFile(tmp);
    TextFileWriter out;
    if (!out.Open(tmp)) return 1;
    if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType)) || !writeLines(out)) {
        out.Discard();
        return 2;
    }
    const std::string before = ReadSlotAttributeBytes(paths.g_dataFilePath);
    if (!ReplaceWithTempFile(out, tmp, paths.g_dataFilePath)) return 2;
    if (ReadSlotAttributeBytes(paths.g_dataFilePath) == before) ++LastCommitTally().unchanged;
    else ++LastCommitTally().written;
    return 0;
}
}  // namespace

int SaveSlotAttributes(const fs::path& folder, const std::string& baseName, int week2Only) {
    if (WritingSwitchedOff()) return 1;
    const bool twoWeeks = g_settings.g_timetableMode != TT_MODE_WEEKLY;
    if (week2Only && !twoWeeks) return 0;
    for (int week = week2Only ? 1 : 0; week <= (twoWeeks ? 1 : 0); ++week) {
        // The table's flag is cleared only once every part is on disk.
        int result = SaveSlotAttributePart(folder, SlotAttributePartName(baseName, week), week);
        if (result != 0) return result;
    }
    g_store.g_slotAttributesDirty = 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Reshaping a period's files

int ClassifySlotAttributeLine(const std::string& line) {
    if (line.empty()) return 0;
    if (line[0] == ' ') return 2;
    if (FamilyOfLetter(line[0]) || (line.size() >= 5 && IsSchoolLine(line.data()))) return 1;
    return 0;
}

std::string CutSlotAttributeLine(const std::string& line) {
    const std::size_t width = std::size_t(g_settings.g_periodsPerDay) + 1;
    std::string cut = line.substr(0, width);
    if (cut.size() < width) cut.append(width - cut.size(), '.');
    return cut;
}

bool CopySlotAttributeLines(CFileLineReader& reader, TextFileWriter& out, int days, int fromType,
                            const std::map<std::string, std::vector<std::string>>& cutDays) {
    const int width = CodeWidthWritten();
    const std::string freeDay = CutSlotAttributeLine(" ");
    bool inEntity = false;
    int taken = 0;
    const std::vector<std::string>* cut = nullptr;
    auto fillDays = [&] {
        for (; inEntity && taken < days; ++taken) {
            const bool kept = cut && taken < int(cut->size());
            if (!out.WriteLine(kept ? CutSlotAttributeLine((*cut)[std::size_t(taken)]) : freeDay)) return false;
        }
        return true;
    };
    std::string line;
    while (reader.ReadLine(line)) {
        switch (ClassifySlotAttributeLine(line)) {
        case 1: {
            if (!fillDays()) return false;
            char code[CODE_LEN];
            EntityCode(line, fromType, code);
            if (!out.WriteLine(EntityLine(code, width))) return false;
            inEntity = true;
            taken = 0;
            const auto found = cutDays.find(std::string(code, CODE_LEN));
            cut = found == cutDays.end() ? nullptr : &found->second;
            break;
        }
        case 2:
            if (inEntity && taken < days) {
                if (!out.WriteLine(CutSlotAttributeLine(line))) return false;
                ++taken;
            }
            break;
        default: break;
        }
    }
    return fillDays();
}

int ReshapeSlotAttributeFile(const fs::path& folder, const std::string& baseName, int days) {
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath,
                   tmp = g_fileBuffers.g_tempFilePath;
    RestoreMissingFromBackup(dat, bak);
    CFileLineReader reader;
    if (!FileExists(dat)) return 1;
    int loaded = reader.Load(dat);
    if (loaded != 0) return 1;
    std::string header;
    if (!reader.ReadLine(header)) return 3;
    header.resize(std::max<std::size_t>(header.size(), kDataFileHeaderPrefixLen + 1), ' ');
    int fromType = ReadDataFileHeader(header.c_str());
    if (fromType == -1) return 3;
    // The days given back come from a backup that holds the days an earlier change cut; it stays.
    const SlotAttributeDays cut = CutDaysKept(bak, dat, days);

    RemoveFolderFile(tmp);
    TextFileWriter out;
    if (!out.Open(tmp)) return 1;
    if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType)) ||
        !CopySlotAttributeLines(reader, out, days, fromType, cut.byEntity)) {
        out.Discard();
        return 2;
    }
    const bool written = cut.most > 0 ? ReplaceWithTempFile(out, tmp, dat) : CommitTempFile(out, dat, bak, tmp) == 0;
    return written ? 0 : 2;
}

int RetireSlotAttributeFile(const fs::path& folder, const std::string& baseName) {
    if (WritingSwitchedOff()) return 2;
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath;
    if (!FileExists(dat)) return 0;
    if (!RenameFolderFile(dat, bak)) return 2;
    SyncFolder(folder);
    return 0;
}

int ReshapeSlotAttributeFiles(const fs::path& folder, int timetableMode, int alternateSaturday, int weeklyDays) {
    if (WritingSwitchedOff()) return 1;
    const bool weekly = timetableMode == TT_MODE_WEEKLY;
    int week1 = ReshapeSlotAttributeFile(folder, SlotAttributePartName(kSlotAttributeBaseName, 0),
                                         weekly ? weeklyDays : DaysPerWeek(alternateSaturday));
    int week2 = 0;
    const std::string week2Name = SlotAttributePartName(kSlotAttributeBaseName, 1);
    if (weekly) {
        week2 = RetireSlotAttributeFile(folder, week2Name);
    } else {
        week2 = ReshapeSlotAttributeFile(folder, week2Name, 5);
    }
    return week1 == 2 ? 2 : week2;
}

int ReshapePeriodSlotAttributes(const fs::path& periodFolder, const PeriodRec& period) {
    return ReshapeSlotAttributeFiles(periodFolder, period.timetableMode, period.alternateSaturday, period.daysPerWeek);
}
