#include "models/plan/hour_counts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "data/code_lookup.h"
#include "data/files/basic_settings.h"
#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/lesson_file.h"
#include "data/files/piece_file.h"
#include "data/files/plan_base_files.h"
#include "data/files/special_subject_file.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/subject_names.h"
#include "data/master_table.h"
#include "data/periods/periods.h"
#include "data/periods/school_calendar.h"
#include "data/periods/school_year.h"
#include "data/periods/work_timetable.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "models/plan/plan_tables.h"

using plan_tables::MarkPieceSubject;
using plan_tables::PieceHasTeacher;
using plan_tables::Rows;
using plan_tables::ToCode;

namespace {

// Columns of a timetable cell line.
constexpr int kPieceColumn = 5;
constexpr int kClassColumn = 30;

bool IsBlankCode(const char* code) {
    for (int i = 0; i < CODE_LEN; ++i)
        if (code[i] != ' ' && code[i] != '\0') return false;
    return true;
}

bool SameCode(const Code10& a, const char* b) { return std::memcmp(a.data(), b, CODE_LEN) == 0; }

// ReadTimetableCellLine against a period's pieces: TIMETABLE_LINE_CELL, _GONE, _OUTSIDE or _DAMAGED.
using CellLineReader =
    std::function<int(const char* line, const TimetableFileDays& days, int periodsPerDay, TimetableCellLine& cell)>;

// The rows of a period's tables that say what its pieces teach, and the reader of its timetable's
// cell lines against its pieces.
struct TeachingTables {
    std::span<const LessonRec> lessons;
    std::span<const SpecialSubjectRec> specialSubjects;
    std::span<const PieceRec> pieces;
    CellLineReader readCell;
};

TeachingTables TablesInMemory() {
    const auto& d = g_store;
    return {{d.g_lessons.data(), std::size_t(Rows(d.g_lessons, d.g_lessonCount))},
            {d.g_specialSubjects.data(), std::size_t(Rows(d.g_specialSubjects, d.g_specialSubjectCount))},
            {d.g_pieces.data(), std::size_t(Rows(d.g_pieces, d.g_pieceCount))},
            [](const char* line, const TimetableFileDays& days, int periodsPerDay, TimetableCellLine& cell) {
                return ReadTimetableCellLine(line, days, periodsPerDay, cell);
            }};
}

// The lessons, special subjects and pieces of a period other than the current one, read from its
// folder as the loaders read them into rows of their own: only what the period's files hold, and
// the tables in memory stay as they are.
struct PeriodTables {
    std::vector<LessonRec> lessons;
    std::vector<SpecialSubjectRec> specialSubjects;
    std::vector<PieceRec> pieces;
    std::optional<CodeIndex> pieceCodes;  // of pieces, once they are read
    TeachingTables View() const {
        return {lessons, specialSubjects, pieces,
                [this](const char* line, const TimetableFileDays& days, int periodsPerDay, TimetableCellLine& cell) {
                    return ReadTimetableCellLine(line, days, periodsPerDay, pieces, *pieceCodes, cell);
                }};
    }
};

// Counting writes nothing: while it lives, a missing .DAT is not brought back from its .BAK.
class ScopedNoRestoreFromBackup {
public:
    ScopedNoRestoreFromBackup() { g_fileBuffers.g_restoreFromBackup = false; }
    ~ScopedNoRestoreFromBackup() { g_fileBuffers.g_restoreFromBackup = saved_; }
    ScopedNoRestoreFromBackup(const ScopedNoRestoreFromBackup&) = delete;
    ScopedNoRestoreFromBackup& operator=(const ScopedNoRestoreFromBackup&) = delete;

private:
    bool saved_ = g_fileBuffers.g_restoreFromBackup;
};

// Reads the period's tables; a file that is not read whole gives the problem that leaves the period
// uncounted (part of a table would give counts that look right). A missing file holds nothing.
std::string ReadPeriodTables(const fs::path& folder, PeriodTables& tables) {
    const ScopedNoRestoreFromBackup noRestore;
    std::string problem;
    const auto note = [&](int result, const char* baseName) {
        if (!problem.empty() || !IsPartialLoadResult(result)) return;
        const LoadTally& tally = LastLoadTally();
        const std::string file = std::string(baseName) + ".DAT";
        const int lines = tally.damagedLines + tally.droppedRecords;
        problem = lines > 0 && tally.firstDamagedLine > 0
                      ? "読めない行 " + std::to_string(lines) + "（" + file + " の " +
                            std::to_string(tally.firstDamagedLine) + "行目から）"
                      : file + " was not read whole";
    };
    note(ReadLessonRows(folder, kLessonFileBase, tables.lessons), kLessonFileBase);
    note(ReadSpecialSubjectRows(folder, kSpecialSubjectFileBase, tables.specialSubjects), kSpecialSubjectFileBase);
    note(ReadPieceRows(folder, kPieceFileBase, tables.pieces), kPieceFileBase);
    tables.pieceCodes.emplace(tables.pieces, int(tables.pieces.size()));
    return problem;
}

// What every piece of a period's tables teaches, by piece code.
void CollectTeachings(const TeachingTables& tables, PeriodTimetable& period, std::map<std::string, int>& byPieceCode) {
    std::map<std::string, PieceTeaching> lessons, specials;
    PieceTeaching* open = nullptr;
    for (const LessonRec& r : tables.lessons) {
        if (IsLessonContRow(r.code)) {
            if (open) open->teachers.push_back(ToCode(r.teacherCode));
            continue;
        }
        PieceTeaching t;
        t.code = ToCode(r.code);
        t.subject = ToCode(r.subjectCode);
        t.blockLength = r.blockLength;
        t.headTeacher = ToCode(r.teacherCode);
        t.teachers.push_back(t.headTeacher);
        open = &(lessons[std::string(r.code, CODE_LEN)] = t);
    }
    open = nullptr;
    for (const SpecialSubjectRec& r : tables.specialSubjects) {
        if (IsSpecialSubjectContRow(r.code)) {
            if (!open) continue;
            auto member = lessons.find(std::string(r.lessonCode, CODE_LEN));
            if (member == lessons.end()) continue;
            open->memberSubjects.push_back(member->second.subject);
            open->memberHeadTeachers.push_back(member->second.headTeacher);
            continue;
        }
        PieceTeaching t;
        t.special = true;
        t.code = ToCode(r.code);
        t.blockLength = r.blockLength;
        open = &(specials[std::string(r.code, CODE_LEN)] = t);
    }
    for (const PieceRec& r : tables.pieces) {
        if (IsPieceContRow(r.code)) continue;
        const std::string lessonCode(r.lessonCode, CODE_LEN);
        const auto& source = r.lessonCode[0] == CODE_KIND_SPECIAL_SUBJECT ? specials : lessons;
        auto found = source.find(lessonCode);
        if (found == source.end()) continue;
        byPieceCode.emplace(std::string(r.code, CODE_LEN), int(period.teachings.size()));
        period.teachings.push_back(found->second);
    }
}

// The class code of a cell line: ten bytes, or a five-byte code of the old layout widened.
Code10 LineClassCode(const char* line) {
    const char* p = line + kClassColumn;
    bool shortCode = true;
    for (int i = 5; i < CODE_LEN; ++i)
        if (p[i] != ' ') shortCode = false;
    Code10 code{};
    if (shortCode && p[0] != ' ') WidenCode(p, code.data());
    else std::memcpy(code.data(), p, CODE_LEN);
    return code;
}

// The week shape of a period's timetable grid: the weekly mode's days, or both weeks of a two-week
// cycle.
TimetableWeekShape WeekShapeOf(const PeriodTimetable& period) {
    return {period.mode, period.week1Days,
            period.mode == TT_MODE_WEEKLY ? period.weeklyDays : period.week1Days + kSecondWeekDays};
}

// The lines of one period that could not be read: how many and the first of them.
struct UnreadLines {
    int count = 0;
    int firstLine = 0;
    std::string firstFile;
    void Note(int line, const fs::path& path) {
        if (count++ == 0) {
            firstLine = line;
            firstFile = path.filename().string();
        }
    }
    // As the loaders of timetables say it: "読めない行 3（JIKAN.KLM の 5行目から）".
    std::string Text() const {
        return "読めない行 " + std::to_string(count) + "（" + firstFile + " の " + std::to_string(firstLine) + "行目から）";
    }
};

// Reads the cell lines of one timetable file (text, read from path) after its header line into the
// period's cells, in its week of the mapping days. False when the file has no data-file header; a
// line that names no cell of the period's timetable is noted in unread (line numbers count from 1,
// the header included), one that names a piece or class deleted since is passed over and counted in
// the period's passedOverLines, one of a cell the week no longer has (a block the day has cut
// included, through blocks, which reads every file of the timetable) in its outsideWeekLines. In the
// fixed mode the first week's weekdays count in the second week too, as the linked cells repeat
// them; the first week's cells are noted in firstWeek, and a second-week line counts nothing, being
// the repeat of one of them or, as the loaders pass it over, in the period's unrepeatedLines.
bool ReadCellLines(const std::string& text, const fs::path& path, const TimetableFileDays& days, bool savedFixedPair,
                   const CellLineReader& readCell, const std::map<std::string, int>& byPieceCode,
                   CutBlockLines& blocks, FirstWeekLessons& firstWeek, PeriodTimetable& period,
                   UnreadLines& unread) {
    const auto& links = period.saturdayLinks;
    const bool endsInLineEnd = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    const int periodsPerDay = g_settings.g_periodsPerDay > 0 ? std::min(g_settings.g_periodsPerDay, kMaxClassPeriods)
                                                             : kMaxClassPeriods;
    int position = 0;
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    for (int n = 0; NextBufferLine(line, kDataLineWidth, text.data(), position, int(text.size())); ++n) {
        if (n == 0) {
            if (ReadDataFileHeader(line) <= 0) return false;
            continue;
        }
        if (IsBlankTimetableLine(line)) continue;
        // A last line without its line end, shorter than a cell line, was cut.
        const bool last = position > int(text.size());
        const int length = int(std::string_view(line, kDataLineWidth).find_last_not_of(' ')) + 1;
        TimetableCellLine cell;
        const int read = (last && !endsInLineEnd && length < TimetableCellLineLength())
                             ? TIMETABLE_LINE_DAMAGED
                             : readCell(line, days, periodsPerDay, cell);
        // A piece or class deleted since the file was written has no hours, nor has a cell of the
        // days or periods the week has lost since: the rest counts.
        if (read == TIMETABLE_LINE_GONE) {
            ++period.passedOverLines;
            continue;
        }
        if (read == TIMETABLE_LINE_OUTSIDE) {
            ++period.outsideWeekLines;
            continue;
        }
        if (read != TIMETABLE_LINE_CELL) {
            unread.Note(n + 1, path);
            continue;
        }
        // The fixed mode's second week is the first week's weekdays repeated, counted with them; a
        // line of it that repeats none of them names no cell the week has.
        if (days.repeatsFirstWeek) {
            if (!firstWeek.Repeats(cell, days)) ++period.unrepeatedLines;
            continue;
        }
        auto piece = byPieceCode.find(std::string(line + kPieceColumn, CODE_LEN));
        const bool teaches = piece != byPieceCode.end();
        const int block = teaches ? period.teachings[std::size_t(piece->second)].blockLength : 1;
        if (blocks.Read(cell.piece, cell.day, cell.period, block, periodsPerDay) == TIMETABLE_LINE_OUTSIDE) {
            ++period.outsideWeekLines;
            continue;
        }
        if (savedFixedPair && !days.repeatsFirstWeek) firstWeek.Note(cell);
        // A piece whose lesson is not in the period's tables teaches nothing that is counted.
        if (!teaches) continue;
        const int pattern = PatternDayOfTimetableDay(cell.day, period.mode, period.alternateSaturday);
        if (pattern < 0) {
            unread.Note(n + 1, path);
            continue;
        }
        const Code10 classCode = LineClassCode(line);
        period.cells.push_back({pattern, cell.period, classCode, piece->second});
        if (savedFixedPair && cell.day <= kSecondWeekDays) {
            const int repeated = PatternDayOfTimetableDay(period.week1Days + cell.day, period.mode, period.alternateSaturday);
            if (repeated >= 0) period.cells.push_back({repeated, cell.period, classCode, piece->second});
        }
        // The fixed mode keeps a week-A Saturday period that week B gives on a weekday as a link.
        if (savedFixedPair && pattern == 6) {
            const int link = links[std::size_t(cell.period)];
            if (link != 0) {
                const int linkDay = link / 10, linkPeriod = link % 10;
                const int linkPattern = linkDay > period.week1Days ? linkDay + 1 : linkDay;
                if (linkPattern >= 0 && linkPattern < kPatternDays && linkPeriod >= 1 && linkPeriod <= kMaxClassPeriods)
                    period.cells.push_back({linkPattern, linkPeriod, classCode, piece->second});
            }
        }
    }
    return true;
}

std::string PathText(const fs::path& path) { return path.string(); }

// Notes in written what the cell lines of a file of a pair (fileIndex; its text, the header line
// first) say of the first week the pair was saved with.
void NoteWrittenDays(const std::string& text, int fileIndex, WrittenFirstWeek& written) {
    int position = 0;
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    for (int n = 0; NextBufferLine(line, kDataLineWidth, text.data(), position, int(text.size())); ++n)
        if (n > 0) written.NoteLine(fileIndex, line);
}

// The Saturday links of a fixed two-week period from line 20 of the basic settings in its folder
// (the mode, then a four-digit link per period); none when the file or the line is missing.
std::array<int, kMaxClassPeriods + 1> SaturdayLinksOf(const fs::path& folder) {
    std::array<int, kMaxClassPeriods + 1> links{};
    CFileLineReader reader;
    if (reader.Load(ResolveExistingPath(folder, std::string(kBasicSettingsBaseName) + ".DAT")) != 0) return links;
    std::string line;
    for (int n = 1; n <= 20; ++n)
        if (reader.ReadLine(line) != 1) return links;
    if (line.size() < 4 || ParseIntN(line.c_str(), 4) != TT_MODE_FIXED) return links;
    line.resize(4 * (kMaxClassPeriods + 1), ' ');
    for (int p = 1; p <= kMaxClassPeriods; ++p) links[std::size_t(p)] = ParseIntN(line.c_str() + 4 * p, 4);
    return links;
}

// Reads the timetable pair name of folder for a period whose pieces the tables say.
void ReadPeriodTimetable(const std::string& name, const fs::path& folder, const TeachingTables& tables,
                         PeriodTimetable& period) {
    std::map<std::string, int> byPieceCode;
    CollectTeachings(tables, period, byPieceCode);
    UnreadLines unread;
    // A timetable that is not read whole counts nothing: part of it would give counts that look right.
    const auto readWhole = [&] {
        if (unread.count == 0) return true;
        period.problem = unread.Text();
        period.cells.clear();
        return false;
    };
    if (name.empty()) return;
    if (!IsValidTimetableName(name)) {
        period.problem = "the period list names no valid timetable file";
        return;
    }
    const int files = period.mode == TT_MODE_WEEKLY ? 1 : 2;
    std::array<fs::path, 2> paths;
    std::array<std::string, 2> texts;
    // The file of a two-week pair that gives nothing (missing or empty) while the other is read: its
    // week is empty, as the loaders open the pair (the other week is the user's work); -1 none.
    int emptyWeek = -1;
    // Both weeks of one spelling, chosen before the first is read (UserFileSpellingScope), from one
    // listing of the folder.
    const FolderListingScope listing;
    const UserFileSpellingScope spelling(folder, name, TimetablePairEndings());
    for (int file = 0; file < files; ++file) {
        const std::size_t f = std::size_t(file);
        paths[f] = TimetablePairFileToRead(folder, name, file);
        BeforeFileRead(paths[f]);
        if (!ReadWholeFile(paths[f], texts[f]) || texts[f].empty()) {
            if (files > 1 && emptyWeek < 0) {
                emptyWeek = file;
                // As the loaders name it: "２週目のファイル「本番.KL2」がありません".
                period.unreadFileText = PairFileGaveNothingText(folder, name, file, paths[f]);
                continue;
            }
            period.problem = "cannot read " + PathText(paths[emptyWeek >= 0 ? std::size_t(emptyWeek) : f]);
            period.unreadFileText.clear();
            period.cells.clear();
            return;
        }
        if (std::string stoodIn = TimetableFileReadFromBackup(paths[f], file); !stoodIn.empty())
            period.filesReadFromBackup.push_back(std::move(stoodIn));
    }
    // Both files say what they can of the first week the pair was saved with before its second
    // week's lines are read.
    const TimetableWeekShape shape = WeekShapeOf(period);
    WrittenFirstWeek written;
    if (files > 1)
        for (int file = 0; file < files; ++file)
            if (file != emptyWeek) NoteWrittenDays(texts[std::size_t(file)], file, written);
    // As the loaders read it: in the first week this run wrote or read the pair with, when it did,
    // whatever its lines seem to say; else as its lines tell, or after the first week now.
    const int known = files > 1 ? KnownTimetablePairWeek1Days(folder, name) : 0;
    const int week1Days = known > 0 ? known : written.Days(shape.week1Days);
    period.secondWeekShapeUntold = files > 1 && emptyWeek != 1 && known == 0 && written.Untold();
    CutBlockLines blocks;
    FirstWeekLessons firstWeek;
    for (int file = 0; file < files; ++file) {
        if (file == emptyWeek) continue;
        TimetableFileDays days = TimetableFileDaysOf(file, shape, week1Days);
        // The fixed mode's second week without the first week's file stands in for it: the same
        // weekdays, repeated.
        if (days.repeatsFirstWeek && emptyWeek == 0) {
            days.weekStart = 0;
            days.repeatsFirstWeek = false;
        }
        if (!ReadCellLines(texts[std::size_t(file)], paths[std::size_t(file)], days, period.mode == TT_MODE_FIXED,
                           tables.readCell, byPieceCode, blocks, firstWeek, period, unread)) {
            period.problem = "cannot read " + PathText(paths[std::size_t(file)]);
            period.cells.clear();
            return;
        }
    }
    period.read = readWhole();
}

// The cells of the timetable store for the current period (the tables in memory): every occupied
// class cell of the whole cycle, as the period timetable file lists them.
void ReadStoreTimetable(const TeachingTables& tables, PeriodTimetable& period) {
    std::map<std::string, int> byPieceCode;
    CollectTeachings(tables, period, byPieceCode);
    const auto& s = g_settings;
    const auto& d = g_store;
    const int lastDay = s.g_timetableMode == TT_MODE_WEEKLY ? s.g_cycleDays
                                                             : std::min(s.g_alternateSaturday != 0 ? 11 : 10, s.g_cycleDays);
    const int periods = std::min(s.g_periodsPerDay, kMaxClassPeriods);
    const int classes = Rows(d.g_classes, d.g_classCount);
    const int pieces = Rows(d.g_pieces, d.g_pieceCount);
    for (int c = 1; c <= classes; ++c)
        for (int day = 1; day <= lastDay; ++day)
            for (int p = 1; p <= periods; ++p) {
                const int piece = GetClassCellPiece(c, day, p);
                if (piece < 1 || piece > pieces) continue;
                const auto teaching = byPieceCode.find(std::string(d.g_pieces[std::size_t(piece - 1)].code, CODE_LEN));
                if (teaching == byPieceCode.end()) continue;
                const int pattern = PatternDayOfTimetableDay(day, period.mode, period.alternateSaturday);
                if (pattern < 0) continue;
                period.cells.push_back({pattern, p, ToCode(d.g_classes[std::size_t(c - 1)].code), teaching->second});
            }
    period.read = true;
}

}  // namespace

TimetableInHand CurrentTimetableInHand() {
    TimetableInHand inHand;
    const WorkTimetableFile work = WorkTimetableOf(g_periods.g_curPeriod);
    // Tables changed since the store was laid (records added or deleted) lay it again from its file
    // as the next screen opens: until then the file is the timetable in hand.
    const bool storeInStep = g_flags.g_linkState != 0 && g_flags.g_dataChangeLevel < 3;
    if (g_placement.g_timetableModified == 1 && g_gridWork.g_printToolMode != 1 && storeInStep) inHand.store = true;
    else if (!work.Empty()) inHand = {false, work.folder, work.name};
    return inHand;
}

int ReadYearTimetables(YearTimetables& year, const TimetableInHand& inHand) {
    year = YearTimetables{};
    const auto& starts = g_schoolYearState.g_monthStartDay;
    for (std::size_t i = 0; i < starts.size(); ++i) year.monthFirstDay[i] = starts[i] + 1;
    year.yearDays = year.calendar.YearDays();
    year.aprilFirstWeekday = year.calendar.AprilFirstWeekday();
    const auto& list = g_periods.g_periodList;
    if (list.empty()) return -1;
    // The current period counts its timetable in hand, named by the list or not.
    const int counted = inHand.Empty() ? -1 : g_periods.g_curPeriod;
    year.dayPeriod.assign(std::size_t(kHourCountDaySlots), -1);
    for (int d = 1; d <= year.yearDays && d < kHourCountDaySlots; ++d)
        year.dayPeriod[std::size_t(d)] = PeriodOfSchoolDay(list, d, counted);
    for (int n = 0; n < int(list.size()); ++n) {
        const PeriodRec& node = list[std::size_t(n)];
        PeriodTimetable period;
        period.position = n;
        period.firstDay = n == 0 ? 1 : SchoolYearDayNumber(node.start);
        period.lastDay = n == 0 ? year.yearDays : SchoolYearDayNumber(node.end);
        period.mode = node.timetableMode;
        period.alternateSaturday = node.alternateSaturday == 1 ? 1 : 0;
        period.week1Days = period.mode == TT_MODE_WEEKLY ? 5 : WeekADays(period.alternateSaturday);
        // A week shape not read (0) takes every day of the week.
        period.weeklyDays = node.daysPerWeek >= 1 && node.daysPerWeek <= 7 ? node.daysPerWeek : 7;
        const bool current = n == g_periods.g_curPeriod;
        if (period.mode == TT_MODE_FIXED)
            period.saturdayLinks = current ? g_settings.g_saturdayLinks : SaturdayLinksOf(GetPeriodFolder(n));
        // A timetable in hand is set for its period, whether the list names it or not.
        period.named = !PeriodTimetableFileName(node).empty() || n == counted;
        if (period.named) {
            if (current) {
                // The pieces in memory do not change while their timetable is read.
                const ScopedCodeIndex pieceCodes = IndexPieceCodes();
                if (inHand.store) ReadStoreTimetable(TablesInMemory(), period);
                else if (!inHand.Empty()) ReadPeriodTimetable(inHand.name, inHand.folder, TablesInMemory(), period);
                else ReadPeriodTimetable(PeriodTimetableFileName(node), CurrentPeriodFolder(), TablesInMemory(), period);
            } else {
                const fs::path folder = GetPeriodFolder(n);
                PeriodTables tables;
                period.problem = folder.empty() ? "the period has no folder" : ReadPeriodTables(folder, tables);
                if (period.problem.empty())
                    ReadPeriodTimetable(PeriodTimetableFileName(node), folder, tables.View(), period);
            }
            // A period that was asked for owns its days, read or not.
            if (!period.problem.empty()) year.unread.emplace_back(n, period.problem);
        } else if (n != 0) {
            // Not read: the days stay with the periods before it.
            period.firstDay = 1;
            period.lastDay = 0;
        }
        year.periods.push_back(std::move(period));
    }
    return 0;
}

bool NoTimetableRead(const YearTimetables& year) {
    return std::none_of(year.periods.begin(), year.periods.end(), [](const PeriodTimetable& p) { return p.read; });
}

bool NoTimetableSet(const YearTimetables& year) {
    return std::none_of(year.periods.begin(), year.periods.end(), [](const PeriodTimetable& p) { return p.named; });
}

namespace {

enum class LessonRule { kSubject, kHeadTeacher, kAnyTeacher };

bool Counts(const PieceTeaching& t, LessonRule rule, const char* teacher, const char* subject) {
    const auto hasTeacher = [&](const std::vector<Code10>& list) {
        return std::any_of(list.begin(), list.end(), [&](const Code10& c) { return SameCode(c, teacher); });
    };
    if (!t.special) {
        if (!SameCode(t.subject, subject)) return false;
        if (rule == LessonRule::kSubject) return true;
        if (rule == LessonRule::kHeadTeacher) return SameCode(t.headTeacher, teacher);
        return hasTeacher(t.teachers);
    }
    if (rule == LessonRule::kSubject) return SameCode(t.code, subject);
    if (rule == LessonRule::kAnyTeacher) return SameCode(t.code, subject) && hasTeacher(t.memberHeadTeachers);
    for (std::size_t m = 0; m < t.memberHeadTeachers.size(); ++m)
        if (SameCode(t.memberHeadTeachers[m], teacher) && SameCode(t.memberSubjects[m], subject)) return true;
    return false;
}

using Pattern = std::array<std::array<int, kMaxClassPeriods + 1>, kPatternDays>;

// Class position (1-based) and grade position of a class code in the tables in memory.
void ClassPlace(const Code10& code, int& classNumber, int& grade) {
    classNumber = FindClass(code.data());
    grade = classNumber > 0 ? GetClassGrade(classNumber) : 0;
}

// 1 where an event that concerns the class covers (day, period).
std::vector<std::array<char, kMaxClassPeriods + 1>> BlockedSlots(const Code10& code) {
    std::vector<std::array<char, kMaxClassPeriods + 1>> blocked(std::size_t(kHourCountDaySlots), std::array<char, kMaxClassPeriods + 1>{});
    int classNumber = 0, grade = 0;
    ClassPlace(code, classNumber, grade);
    const auto& d = g_store;
    for (int i = 0; i < Rows(d.g_events, d.g_eventCount); ++i) {
        const EventRec& e = d.g_events[std::size_t(i)];
        bool concerned = (e.targets & EVENT_TARGET_WHOLE_SCHOOL) != 0;
        if (grade >= 1 && grade < 31 && (e.targets & (1 << grade))) concerned = true;
        if (EventHasClass(e, classNumber)) concerned = true;
        if (!concerned) continue;
        for (int p = 1; p <= kMaxClassPeriods; ++p) {
            if (!(e.periodMask & (1 << (p - 1)))) continue;
            for (int day = std::max(e.firstDay, 1); day <= std::min(e.lastDay, kHourCountDaySlots - 1); ++day)
                blocked[std::size_t(day)][std::size_t(p)] = 1;
        }
    }
    return blocked;
}

int Compute(const YearTimetables& year, LessonRule rule, const char* teacher, const char* subject,
            const std::vector<Code10>& classes, HourCounts& counts) {
    counts.days.clear();
    if (!subject || IsBlankCode(subject) || classes.empty()) return HOURS_NO_INPUT;
    if (rule != LessonRule::kSubject && (!teacher || IsBlankCode(teacher))) return HOURS_NO_INPUT;
    counts.days.assign(classes.size(), {});

    // Per period, per class entry: the lessons of the subject folded into the pattern.
    std::vector<std::vector<Pattern>> patterns(year.periods.size(), std::vector<Pattern>(classes.size(), Pattern{}));
    for (std::size_t p = 0; p < year.periods.size(); ++p) {
        const PeriodTimetable& period = year.periods[p];
        std::vector<char> counted(period.teachings.size());
        for (std::size_t t = 0; t < period.teachings.size(); ++t)
            counted[t] = Counts(period.teachings[t], rule, teacher, subject) ? 1 : 0;
        for (const TimetableCell& cell : period.cells) {
            if (!counted[std::size_t(cell.teaching)]) continue;
            for (std::size_t i = 0; i < classes.size(); ++i)
                if (classes[i] == cell.classCode) {
                    ++patterns[p][i][std::size_t(cell.patternDay)][std::size_t(cell.period)];
                    break;
                }
        }
    }

    for (std::size_t i = 0; i < classes.size(); ++i) {
        const auto blocked = BlockedSlots(classes[i]);
        for (int d = 1; d <= year.yearDays && d < int(year.dayPeriod.size()); ++d) {
            const int p = year.dayPeriod[std::size_t(d)];
            if (p < 0 || p >= int(year.periods.size()) || !year.periods[std::size_t(p)].read) continue;
            const PeriodTimetable& period = year.periods[std::size_t(p)];
            // The teacher count of the hour-count screen restarts week A at a month's start only in a
            // period with alternate Saturdays.
            const bool restart = rule != LessonRule::kAnyTeacher || period.alternateSaturday == 1;
            const int pattern = year.calendar.PatternDay(d, period.mode, restart);
            if (pattern < 0) continue;
            int sum = 0;
            for (int q = 1; q <= kMaxClassPeriods; ++q)
                if (!blocked[std::size_t(d)][std::size_t(q)]) sum += patterns[std::size_t(p)][i][std::size_t(pattern)][std::size_t(q)];
            counts.days[i][std::size_t(d)] = sum;
        }
    }
    return 0;
}

}  // namespace

int ComputeDailyHourCounts(const YearTimetables& year, const char* subjectCode, const std::vector<Code10>& classes,
                           HourCounts& counts) {
    return Compute(year, LessonRule::kSubject, nullptr, subjectCode, classes, counts);
}

int ComputeSubjectDayCounts(const YearTimetables& year, const char* teacherCode, const char* subjectCode,
                            const std::vector<Code10>& classes, int callerMode, HourCounts& counts) {
    if (callerMode != HOUR_COUNT_SCREEN)
        return ComputeSubjectDayCountsByHeadTeacher(year, teacherCode, subjectCode, classes, counts);
    return Compute(year, LessonRule::kAnyTeacher, teacherCode, subjectCode, classes, counts);
}

int ComputeSubjectDayCountsByHeadTeacher(const YearTimetables& year, const char* teacherCode, const char* subjectCode,
                                         const std::vector<Code10>& classes, HourCounts& counts) {
    return Compute(year, LessonRule::kHeadTeacher, teacherCode, subjectCode, classes, counts);
}

int SumDayRange(const HourCounts& counts, int entry, int firstDay, int lastDay) {
    if (entry < 0 || entry >= int(counts.days.size())) return 0;
    firstDay = std::max(firstDay, 1);
    lastDay = std::min(lastDay, kHourCountDaySlots - 1);
    int sum = 0;
    for (int d = firstDay; d <= lastDay; ++d) sum += counts.days[std::size_t(entry)][std::size_t(d)];
    return sum;
}

int SumHourCounts(const HourCounts& counts, int entry, const char* mmdd, std::array<int, 3>& termHours) {
    if (entry < 0 || entry >= int(counts.days.size())) return -1;
    const char* terms = g_store.g_termDates.data() + kTermDatesOffset;
    for (int k = 0; k < 3; ++k)
        termHours[std::size_t(k)] =
            SumDayRange(counts, entry, SchoolYearDayNumber(terms + 8 * k), SchoolYearDayNumber(terms + 8 * k + 4));
    return SumDayRange(counts, entry, 1, SchoolYearDayNumber(mmdd) - 1);
}

Code10 ClassCodeOfName(const char* name) {
    Code10 code;
    code.fill(' ');
    const auto& d = g_store;
    for (int c = 0; c < Rows(d.g_classes, d.g_classCount); ++c) {
        std::array<char, 24> dictName;
        std::memset(dictName.data(), ' ', sizeof dictName);
        if (LookupCodeName(d.g_classes[std::size_t(c)].code, dictName) < 0) continue;
        if (std::memcmp(dictName.data(), name, 10) == 0) return ToCode(d.g_classes[std::size_t(c)].code);
    }
    return code;
}

int MarkTeacherSubjects(int teacher, int& count) {
    auto& d = g_store;
    for (auto& s : d.g_subjectNames) s.teacherMark = ' ';
    for (auto& s : d.g_specialSubjects) s.teacherMark = ' ';
    for (int piece = 1; piece <= Rows(d.g_pieces, d.g_pieceCount); ++piece) {
        const PieceRec& r = d.g_pieces[std::size_t(piece - 1)];
        if (IsPieceContRow(r.code)) continue;
        if (PieceHasTeacher(piece, teacher)) MarkPieceSubject(piece);
    }
    count = 0;
    for (int s = 0; s < Rows(d.g_subjectNames, d.g_subjectNameCount); ++s)
        if (d.g_subjectNames[std::size_t(s)].teacherMark == '1') ++count;
    return 0;
}

int TeacherTeachesClass(int classNumber, int teacher) {
    const auto& d = g_store;
    int head = 0;
    for (int piece = 1; piece <= Rows(d.g_pieces, d.g_pieceCount); ++piece) {
        const PieceRec& r = d.g_pieces[std::size_t(piece - 1)];
        if (!IsPieceContRow(r.code)) head = piece;
        if (r.classIndex == classNumber && head > 0 && PieceHasTeacher(head, teacher)) return 1;
    }
    return 0;
}

