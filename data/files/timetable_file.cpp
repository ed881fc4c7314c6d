#include "data/files/timetable_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/folder_lock.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/files/timetable_pair.h"
#include "data/host/clock.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/files/folder_file_changes.h"

TimetableFileState g_timetableFiles;

namespace {
// The first week's days of each two-week pair this run wrote or read, by its folder and its name
// with ASCII letters in upper case (names that differ only in case are one pair).
using PairKey = std::pair<fs::path, std::string>;
// With the week, the size and time of change of the pair's files as the run left them: a pair that
// another program rewrote since (another window's 期間 > 変更) is read for what its lines say.
struct PairWeek {
    int week1Days = 0;
    std::string stamp;
};
std::map<PairKey, PairWeek> g_pairWeek1Days;
// The first week's days of the shape a folder had before the change that reads its pairs again
// (ScopedShapeBeforeChange); 0 outside such a change.
int g_week1DaysBeforeChange = 0;
StateResetter resetter([] {
    g_timetableFiles = TimetableFileState{};
    g_pairWeek1Days.clear();
    g_week1DaysBeforeChange = 0;
});

PairKey KeyOfPair(const fs::path& folder, const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return {folder.lexically_normal(), upper};
}

// Columns of a cell line.
constexpr int kPieceColumn = 5;
constexpr int kDayColumn = 16;
constexpr int kPeriodColumn = 20;
constexpr int kStateColumn = 24;
constexpr int kClassColumn = 30;
constexpr int kSeparatorColumns[] = {4, 15, 19, 23, 27};
// The fields of a cell line as its readers read them, each after its comma: the piece code, the day,
// the period and the state, then the two blanks and the class code, which is there for the reader's
// eye (10 bytes, 5 under format type 4, or none).
constexpr LineField kCellLineFields[] = {
    {0, 4, ReadsAnything, '\0'},
    {kPieceColumn, 10, ReadsShortCode, CODE_KIND_PIECE},
    {kDayColumn, 3, ReadsNumber, '\0'},
    {kPeriodColumn, 3, ReadsNumber, '\0'},
    {kStateColumn, 3, ReadsNumber, '\0'},
    {28, kTimetableLineLength - 28, ReadsAscii, '\0'},
};
constexpr int kLineBlanks = 80;
// The days of the first week of a two-week cycle: five, or six with alternate Saturdays.
constexpr int kShortestFirstWeek = 5;
constexpr int kLongestFirstWeek = kLongestCycleDays - kSecondWeekDays;

// The first line of a period timetable file: blanks, the date and time of writing between commas.
constexpr int kStampLineLength = 28;

int FilesOfMode() { return g_settings.g_timetableMode == TT_MODE_WEEKLY ? 1 : 2; }

// Last day of the whole cycle as the files count it: the weekly mode's days, else two weeks.
int CycleLastDay() {
    const auto& s = g_settings;
    if (s.g_timetableMode == TT_MODE_WEEKLY) return s.g_cycleDays;
    return std::min(s.g_alternateSaturday != 0 ? 11 : 10, s.g_cycleDays);
}

// The days file fileIndex of a pair holds. In the fixed mode the second file repeats the first
// week's weekdays: the second week follows them through the linked cells.
void FileDayRange(int fileIndex, int& first, int& last) {
    const auto& s = g_settings;
    first = 1;
    if (s.g_timetableMode == TT_MODE_WEEKLY) {
        last = s.g_cycleDays;
    } else if (fileIndex == 0) {
        last = s.g_week1Days;
    } else if (s.g_timetableMode == TT_MODE_FIXED) {
        last = 5;
    } else {
        first = s.g_week1Days + 1;
        last = CycleLastDay();
    }
    last = std::min(last, s.g_cycleDays);
}

int CellLineLength() {
    return g_settings.g_fileFormatType == 4 ? kTimetableLineLengthType4 : kTimetableLineLength;
}

// The cell line of a class cell with the day number the file shows.
int FormatCellLine(int classRow, int day, int writtenDay, int period, char* buffer) {
    const int piece = GetClassCellPiece(classRow, day, period);
    if (piece < 1 || piece > g_store.g_pieceCount) return -1;
    std::memset(buffer, ' ', kLineBlanks);
    std::memcpy(buffer + kPieceColumn, g_store.g_pieces[std::size_t(piece - 1)].code, 10);
    IntToField(writtenDay, 3, buffer + kDayColumn);
    IntToField(period, 3, buffer + kPeriodColumn);
    IntToField(GetClassCellState(classRow, day, period), 3, buffer + kStateColumn);
    std::memcpy(buffer + kClassColumn, g_store.g_classes[std::size_t(classRow - 1)].code, 10);
    for (int column : kSeparatorColumns) buffer[column] = ',';
    TerminateLine(buffer, CellLineLength());
    return 0;
}

// Gives line the cell lines of every class over days first..last; shift applies the cycle mode's
// second-week numbering. Each visited cell moves the progress window. False once line returns false.
template <class LineSink>
bool ForEachCellLine(int first, int last, bool shift, FileProgress* progress, int& cells, LineSink&& line) {
    const auto& s = g_settings;
    char buffer[kTimetableLineBufferSize];
    const int length = CellLineLength();
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = first; d <= last; ++d)
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                const int written = (shift && s.g_timetableMode == TT_MODE_CYCLE && d > s.g_week1Days) ? d - s.g_week1Days : d;
                if (FormatCellLine(c, d, written, p, buffer) == 0 && !line(std::string_view(buffer, std::size_t(length))))
                    return false;
                if (progress) progress->Step(++cells);
            }
    return true;
}

// Writes the cell lines of every class over days first..last (ForEachCellLine).
bool WriteCellLines(TextFileWriter& out, int first, int last, bool shift, FileProgress* progress, int& cells) {
    return ForEachCellLine(first, last, shift, progress, cells, [&out](std::string_view line) { return out.WriteLine(line); });
}

int ProgressSteps() { return g_settings.g_cycleDays * g_settings.g_periodsPerDay * g_store.g_classCount; }

bool IsWorkTimetableName(const std::string& name) {
    return name.compare(0, 8, "TEMP9999") == 0 || name.compare(0, 8, "temp9999") == 0;
}

std::string TwoDigits(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
    return text;
}

// "        ,YYMMDD,HHMMSS,   , ".
std::string StampLine() {
    const LocalDateTime now = GetClock().Now();
    std::string line(kStampLineLength, ' ');
    line.replace(9, 6, TwoDigits(now.year) + TwoDigits(now.month) + TwoDigits(now.day));
    line.replace(16, 6, TwoDigits(now.hour) + TwoDigits(now.minute) + TwoDigits(now.second));
    line[8] = line[15] = line[22] = line[26] = ',';
    return line;
}

// Start and end MMDD of the current period; the whole year when there is no period list.
std::string PeriodDatesLine() {
    const auto& list = g_periods.g_periodList;
    const int n = g_periods.g_curPeriod;
    if (n < 0 || n >= int(list.size())) return "04010331";
    return std::string(list[std::size_t(n)].start, 4) + std::string(list[std::size_t(n)].end, 4);
}

// A file read line by line and closed on every path.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool IsBlankLine(const char* line) {
    return std::all_of(line, line + kDataLineWidth, [](char c) { return c == ' '; });
}

// Every field of a cell line reads; a line cut before its state ends is no cell line.
bool ReadsAsCellLine(const char* line) {
    return IsLineOfFields(line, kTimetableLineLength, kCellLineFields, kTimetableLineLength, 0);
}

bool ShowsClass(const char* shown, int width, int classIndex) {
    if (classIndex < 1 || classIndex > g_store.g_classCount) return false;
    const char* code = g_store.g_classes[std::size_t(classIndex - 1)].code;
    for (int i = 0; i < width; ++i) {
        const char own = i < 10 && code[i] != '\0' ? code[i] : ' ';
        if (shown[i] != own) return false;
    }
    return true;
}

// What the class code a line shows says of its piece: TIMETABLE_LINE_CELL when it is a class of the
// piece (its head's or a continuation row's) or blank (a line written without it);
// TIMETABLE_LINE_GONE when it names no class of the school (one deleted since: the piece has lost
// it); TIMETABLE_LINE_DAMAGED when it is another class of the school (a line of another school's
// file names pieces of the same codes in other classes).
int ReadShownClass(const char* line, int piece, std::span<const PieceRec> pieces) {
    const int width = CellLineLength() - kClassColumn;
    const char* shown = line + kClassColumn;
    if (std::all_of(shown, shown + width, [](char c) { return c == ' '; })) return TIMETABLE_LINE_CELL;
    for (int row = piece - 1; row < int(pieces.size()); ++row) {
        if (row > piece - 1 && !IsPieceContRow(pieces[std::size_t(row)])) break;
        if (ShowsClass(shown, width, pieces[std::size_t(row)].classIndex)) return TIMETABLE_LINE_CELL;
    }
    for (int c = 1; c <= g_store.g_classCount; ++c)
        if (ShowsClass(shown, width, c)) return TIMETABLE_LINE_DAMAGED;
    return TIMETABLE_LINE_GONE;
}

// A cell line read against the rows of a piece table; find gives the 1-based row of a piece code
// (0 or below when there is none).
template <class Find>
int ReadCellLineOf(const char* line, const TimetableFileDays& days, int periodsPerDay, std::span<const PieceRec> pieces,
                   const Find& find, TimetableCellLine& cell) {
    if (!ReadsAsCellLine(line)) return TIMETABLE_LINE_DAMAGED;
    const int piece = find(line + kPieceColumn);
    // The user deleted the piece (with its lesson, teacher or class) since the file was written.
    if (piece < 1 || piece > int(pieces.size())) return TIMETABLE_LINE_GONE;
    if (IsPieceContRow(pieces[std::size_t(piece - 1)])) return TIMETABLE_LINE_DAMAGED;
    if (const int shown = ReadShownClass(line, piece, pieces); shown != TIMETABLE_LINE_CELL) return shown;
    const int shownDay = FieldToInt(line + kDayColumn, 3);
    const int period = FieldToInt(line + kPeriodColumn, 3);
    // No week of any shape holds such a cell: the line is not what a timetable file holds.
    if (shownDay < 1 || shownDay > kLongestCycleDays || period < 1 || period > g_maxPeriodsPerDay)
        return TIMETABLE_LINE_DAMAGED;
    // The week had more days or periods when the file was written: the cell is gone with them, and
    // never taken for a day of the other week.
    const int day = days.DayInWeek(shownDay);
    if (day < 1 || day > days.weekDays || period > periodsPerDay) {
        cell = {piece, day, period, 0};
        return TIMETABLE_LINE_OUTSIDE;
    }
    cell = {piece, days.weekStart + day, period, FieldToInt(line + kStateColumn, 3)};
    return TIMETABLE_LINE_CELL;
}

// True when the block of the piece, starting at period, runs past the last period of the day: a
// block placed before the day was made shorter.
bool BlockRunsPastTheDay(int piece, int period) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return block > 1 && period + block - 1 > g_settings.g_periodsPerDay;
}

// The class a cell line of the piece shows: the row of the piece's class it names, the piece's own
// class when it names none.
int ShownClassRow(const char* line, int piece) {
    const auto& d = g_store;
    const int width = CellLineLength() - kClassColumn;
    for (int row = piece - 1; row < d.g_pieceCount && row < int(d.g_pieces.size()); ++row) {
        const PieceRec& rec = d.g_pieces[std::size_t(row)];
        if (row > piece - 1 && !IsPieceContRow(rec)) break;
        if (ShowsClass(line + kClassColumn, width, rec.classIndex)) return rec.classIndex;
    }
    return d.g_pieces[std::size_t(piece - 1)].classIndex;
}

// Places the piece of a cell line of a file of the mapping days. 0 placed; 1 passed over (its piece
// or class deleted since); 2 passed over (its cell, or the rest of its block, lies outside the week
// the school has now: outside, when given, then says which); -1 a line that cannot name a cell of
// the grid, skipped so that a damaged file never writes outside it.
int PlaceCellLine(const char* line, const TimetableFileDays& days, TimetableCellWriter write,
                  OutsideWeekLine* outside = nullptr) {
    const auto passOver = [&](int piece, int weekday, int period) {
        if (outside) *outside = {piece, ShownClassRow(line, piece), days.weekStart > 0 ? 1 : 0, weekday, period};
        return 2;
    };
    TimetableCellLine cell;
    if (const int read = ReadTimetableCellLine(line, days, g_settings.g_periodsPerDay, cell);
        read != TIMETABLE_LINE_CELL) {
        if (read == TIMETABLE_LINE_GONE) return 1;
        return read == TIMETABLE_LINE_OUTSIDE ? passOver(cell.piece, cell.day, cell.period) : -1;
    }
    const int piece = cell.piece, period = cell.period, day = cell.day;
    const int headClass = g_store.g_pieces[std::size_t(piece - 1)].classIndex;
    // The fixed mode's second week is the first week repeated by the linked cells: its line finds
    // the first week's lesson of its weekday in place, or names a cell of a second week of its own,
    // which this week does not have. Either way it places nothing.
    if (days.repeatsFirstWeek) {
        if (GetClassCellPiece(headClass, day - days.weekStart, period) == piece) return 0;
        if (outside) *outside = {piece, ShownClassRow(line, piece), 1, day - days.weekStart, period};
        return 3;
    }
    // The later periods of a block find the piece already in place.
    if (GetClassCellPiece(headClass, day, period) == piece) return 0;
    if (BlockRunsPastTheDay(piece, period)) return passOver(piece, day - days.weekStart, period);
    if (write(piece, day, period, cell.state) < 0) return -1;
    g_flags.g_dataChangeLevel = 1;
    return 0;
}

// The bytes of a file as reading it through to its end gives them, in one pass (a read error
// ends them as the end of the file would); false when it cannot be opened.
bool ReadFileThrough(const fs::path& path, std::string& bytes) {
    bytes.clear();
    BeforeFileRead(path);
    FileHandle in(std::fopen(path.c_str(), "rb"));
    if (!in) return false;
    char block[16 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in.get())) > 0;) bytes.append(block, got);
    return true;
}

// The lines of a file's bytes, each as ReadPaddedLine reads a line of the file: blank-padded to
// width bytes of which at most width - 2 are kept (control bytes as blanks), ended by CR LF, LF or a
// lone CR.
class BufferLines {
public:
    explicit BufferLines(std::string_view bytes) : bytes_(bytes) {}
    // The next line into line; false at the end of the bytes.
    bool Next(char* line, int width) {
        std::memset(line, ' ', std::size_t(width));
        if (at_ >= bytes_.size()) return false;
        int kept = 0;
        for (; at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r'; ++at_) {
            const auto c = static_cast<unsigned char>(bytes_[at_]);
            if (kept < width - 2) line[kept++] = c < 32 ? ' ' : char(c);
        }
        // A reader of the file has met its end once the line's end, or the byte after a CR, was
        // looked for past it.
        if (at_ == bytes_.size()) ended_ = true;
        else if (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') at_ += 2;
        else ended_ = bytes_[at_++] == '\r' && at_ == bytes_.size();
        return true;
    }
    // True once the reading has met the end of the bytes (a file's end of file).
    bool Ended() const { return ended_; }
    // Where the next line begins.
    std::size_t Position() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ended_ = false;
};

// True when the bytes end inside a line cut short: their last line has no line end and is shorter
// than a cell line (a whole line without its line end is read), and begins at here or after.
bool EndsInACutLine(std::string_view bytes, std::size_t here) {
    const std::size_t size = bytes.size(), cellLine = std::size_t(CellLineLength());
    std::size_t length = 0;
    while (length < size && length < cellLine && bytes[size - length - 1] != '\n' && bytes[size - length - 1] != '\r')
        ++length;
    return length > 0 && length < cellLine && size - length >= here;
}

// The file of a pair that gave nothing, in words; the backup that holds its week before said after
// it, on a line of its own in a box.
std::string GaveNothingText(int file, const std::string& fileName, bool empty, const std::string& backupName,
                            bool box) {
    std::string text = std::string(file == 0 ? "１週目" : "２週目") + "のファイル「" + fileName +
                       (empty ? "」は空です" : "」がありません");
    if (!backupName.empty())
        text += box ? "。\n前の２週目は「" + backupName + "」にあります" : "（前の２週目は「" + backupName + "」にあります）";
    return text;
}

// The name on disk of the pair's NAME.BK2 when it stands beside a missing NAME.KL2; "" otherwise.
std::string SecondWeekSetAside(const fs::path& folder, const std::string& name, int file, const fs::path& path) {
    if (file != 1 || FileExists(path)) return {};
    const FileBufferState kept = g_fileBuffers;
    BuildTimetableFilePaths(folder, name, 1);
    const fs::path backup = std::exchange(g_fileBuffers, kept).g_backupFilePath;
    return FileExists(backup) ? backup.filename().string() : std::string();
}

// Counts a line passed over because its cell lies outside the week, keeping the first few to name.
void NoteOutsideWeekLine(const OutsideWeekLine& line) {
    auto& t = g_timetableFiles;
    if (t.g_outsideWeekTimetableLines++ < kOutsideWeekLinesKept) t.g_outsideWeekLines.push_back(line);
    if (line.week > 0) ++t.g_outsideSecondWeekLines;
}

// Counts a fixed-mode second-week line that is not the first week's lesson, keeping the first few.
void NoteUnrepeatedLine(const OutsideWeekLine& line) {
    auto& t = g_timetableFiles;
    if (t.g_unrepeatedSecondWeekLines++ < kOutsideWeekLinesKept) t.g_unrepeatedSecondWeekLinesKept.push_back(line);
}

void NoteSkippedLine(int lineNumber, const std::string& fileName) {
    auto& t = g_timetableFiles;
    if (t.g_skippedTimetableLines++ == 0) {
        t.g_firstSkippedTimetableLine = lineNumber;
        t.g_firstSkippedTimetableFile = fileName;
    }
}

// Notes in written what the cell lines of a file of the pair (fileIndex), those still to come
// of lines, say of the first week it was saved with; lines is left where it was.
void NoteWrittenDays(BufferLines lines, int fileIndex, WrittenFirstWeek& written) {
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    while (lines.Next(line, kDataLineWidth)) written.NoteLine(fileIndex, line);
}

// Reads the cell lines still to come of a file's bytes, after its header (firstLine the number of
// the first of them), in its week of the mapping days, counting the lines that placed nothing. A
// last line cut short (no line end, shorter than a cell line) places nothing.
void PlaceFileLines(std::string_view bytes, BufferLines& lines, const TimetableFileDays& days,
                    std::optional<FileProgress>& progress, int& linesRead, TimetableCellWriter write, int firstLine,
                    const std::string& fileName) {
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    const bool endsCut = EndsInACutLine(bytes, lines.Position());
    const ScopedCodeIndex pieceCodes = IndexPieceCodes();
    int lineNumber = firstLine;
    while (lines.Next(line, kDataLineWidth)) {
        const bool cut = endsCut && lines.Ended();
        OutsideWeekLine outside;
        const int placed = cut ? -1 : PlaceCellLine(line, days, write, &outside);
        if (placed == 1) ++g_timetableFiles.g_passedOverTimetableLines;
        else if (placed == 2) NoteOutsideWeekLine(outside);
        else if (placed == 3) NoteUnrepeatedLine(outside);
        else if (placed < 0 && (cut || !IsBlankLine(line))) NoteSkippedLine(lineNumber, fileName);
        ++lineNumber;
        ++linesRead;
        if (progress) progress->Step(linesRead / 10);
    }
}

void ResetSkippedLines() {
    g_timetableFiles.g_skippedTimetableLines = 0;
    g_timetableFiles.g_firstSkippedTimetableLine = 0;
    g_timetableFiles.g_firstSkippedTimetableFile.clear();
    g_timetableFiles.g_passedOverTimetableLines = 0;
    g_timetableFiles.g_outsideWeekTimetableLines = 0;
    g_timetableFiles.g_outsideWeekLines.clear();
    g_timetableFiles.g_outsideSecondWeekLines = 0;
    g_timetableFiles.g_unrepeatedSecondWeekLines = 0;
    g_timetableFiles.g_unrepeatedSecondWeekLinesKept.clear();
    g_timetableFiles.g_unreadSecondWeekLines = 0;
    g_timetableFiles.g_unreadSecondWeekFileName.clear();
    g_timetableFiles.g_unreadSecondWeekLinesKept.clear();
    g_timetableFiles.g_secondWeekShapeUntold = false;
    g_timetableFiles.g_unreadTimetableFile = -1;
    g_timetableFiles.g_unreadTimetableFileName.clear();
    g_timetableFiles.g_unreadTimetableFileBackup.clear();
    g_timetableFiles.g_unreadTimetableFileEmpty = false;
    g_timetableFiles.g_workFurtherBackup = 0;
    g_timetableFiles.g_workEarlierBackups.clear();
}

}  // namespace

bool IsValidTimetableName(const std::string& name) { return CheckUserFileName(name) == FILE_NAME_OK; }

TimetableWeekShape CurrentTimetableWeekShape() {
    return {g_settings.g_timetableMode, g_settings.g_week1Days, CycleLastDay()};
}

int TimetableFileDays::DayInWeek(int shownDay) const {
    if (writtenWeekStart < 1 || shownDay <= kSecondWeekDays) return shownDay;
    // A day 6 follows a first week of five days, a day 11 one of six, whatever the rest says.
    return shownDay - std::clamp(writtenWeekStart, shownDay - kSecondWeekDays, shownDay - 1);
}

TimetableFileDays TimetableFileDaysOf(int fileIndex, const TimetableWeekShape& shape, int writtenWeek1Days) {
    TimetableFileDays days;
    if (shape.mode == TT_MODE_WEEKLY) {
        days.weekDays = shape.cycleDays;
    } else if (fileIndex == 0) {
        days.weekDays = std::min(shape.week1Days, shape.cycleDays);
    } else {
        days.weekStart = shape.week1Days;
        days.weekDays = std::clamp(shape.cycleDays - shape.week1Days, 0, kSecondWeekDays);
        days.writtenWeekStart = writtenWeek1Days > 0 ? writtenWeek1Days : shape.week1Days;
        days.repeatsFirstWeek = shape.mode == TT_MODE_FIXED;
    }
    return days;
}

TimetableFileDays WholeCycleFileDays() {
    TimetableFileDays days;
    days.weekDays = CycleLastDay();
    return days;
}

void WrittenFirstWeek::NoteLine(int fileIndex, const char* line) {
    if (!ReadsAsCellLine(line)) return;
    const int day = FieldToInt(line + kDayColumn, 3);
    if (fileIndex == 0 && day == kLongestFirstWeek) firstWeekSays_ = kLongestFirstWeek;
    // A second week counted from the cycle's first day: its Monday follows a first week of five
    // days, its Friday of the longest cycle one of six.
    if (fileIndex == 1 && secondWeekSays_ == 0) {
        if (day == kShortestFirstWeek + 1) secondWeekSays_ = kShortestFirstWeek;
        else if (day == kLongestCycleDays) secondWeekSays_ = kLongestFirstWeek;
    }
    if (fileIndex == 1 && day > kShortestFirstWeek + 1 && day < kLongestCycleDays) dependsOnIt_ = true;
}

int WrittenFirstWeek::Days(int current) const {
    if (secondWeekSays_ > 0) return secondWeekSays_;
    return firstWeekSays_ > 0 ? firstWeekSays_ : current;
}

bool WrittenFirstWeek::Untold() const { return dependsOnIt_ && secondWeekSays_ == 0 && firstWeekSays_ == 0; }

namespace {
// The size and time of change of the pair's second-week file, whose days the first week's length
// numbers: a first-week file written since (a line added by hand) does not change how they read.
std::string PairStamp(const fs::path& folder, const std::string& name) {
    std::error_code error;
    const fs::path path = TimetablePairFileToRead(folder, name, 1);
    const std::uintmax_t size = fs::file_size(path, error);
    const auto time = error ? fs::file_time_type{} : fs::last_write_time(path, error);
    return error ? std::string("-") : std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}
}  // namespace

int KnownTimetablePairWeek1Days(const fs::path& folder, const std::string& name) {
    const auto found = g_pairWeek1Days.find(KeyOfPair(folder, name));
    if (found == g_pairWeek1Days.end() || found->second.stamp != PairStamp(folder, name)) return 0;
    return found->second.week1Days;
}

void NoteTimetablePairWeek1Days(const fs::path& folder, const std::string& name, int week1Days) {
    g_pairWeek1Days[KeyOfPair(folder, name)] = {week1Days, PairStamp(folder, name)};
}

void MoveTimetablePairRecords(const fs::path& from, const fs::path& to) {
    const fs::path oldFolder = from.lexically_normal();
    std::vector<std::pair<std::string, PairWeek>> moved;
    for (auto entry = g_pairWeek1Days.begin(); entry != g_pairWeek1Days.end();) {
        if (entry->first.first != oldFolder) {
            ++entry;
            continue;
        }
        moved.emplace_back(entry->first.second, entry->second);
        entry = g_pairWeek1Days.erase(entry);
    }
    for (const auto& [name, days] : moved) g_pairWeek1Days[{to.lexically_normal(), name}] = days;
}

ScopedShapeBeforeChange::ScopedShapeBeforeChange(int week1Days) : saved_(g_week1DaysBeforeChange) {
    g_week1DaysBeforeChange = week1Days;
}
ScopedShapeBeforeChange::~ScopedShapeBeforeChange() { g_week1DaysBeforeChange = saved_; }

void FirstWeekLessons::Note(const TimetableCellLine& cell) { cells_.insert({cell.piece, cell.day, cell.period}); }

bool FirstWeekLessons::Repeats(const TimetableCellLine& cell, const TimetableFileDays& days) const {
    return cells_.count({cell.piece, cell.day - days.weekStart, cell.period}) > 0;
}

int ReadTimetableCellLine(const char* line, const TimetableFileDays& days, int periodsPerDay, TimetableCellLine& cell) {
    const auto& d = g_store;
    const std::span<const PieceRec> pieces(d.g_pieces.data(),
                                           std::size_t(std::clamp(d.g_pieceCount, 0, int(d.g_pieces.size()))));
    return ReadCellLineOf(line, days, periodsPerDay, pieces, FindPieceByCode, cell);
}

int ReadTimetableCellLine(const char* line, const TimetableFileDays& days, int periodsPerDay,
                          const std::vector<PieceRec>& pieces, const CodeIndex& codes, TimetableCellLine& cell) {
    return ReadCellLineOf(line, days, periodsPerDay, pieces, [&](const char* code) { return codes.Find(code); }, cell);
}

bool IsBlankTimetableLine(const char* line) { return IsBlankLine(line); }

int CutBlockLines::Read(int piece, int day, int period, int block, int periodsPerDay) {
    if (block <= 1) return TIMETABLE_LINE_CELL;
    // A later line of a block met already reads as the block does.
    if (const auto met = cells_.find({piece, day, period}); met != cells_.end())
        return met->second ? TIMETABLE_LINE_CELL : TIMETABLE_LINE_OUTSIDE;
    const bool fits = period + block - 1 <= periodsPerDay;
    for (int p = period; p < period + block; ++p) cells_[{piece, day, p}] = fits;
    return fits ? TIMETABLE_LINE_CELL : TIMETABLE_LINE_OUTSIDE;
}

int TimetableCellLineLength() { return CellLineLength(); }

int FormatTimetableLine(int classRow, int day, int period, char* buffer) {
    const auto& s = g_settings;
    const int written = (s.g_timetableMode == TT_MODE_CYCLE && day > s.g_week1Days) ? day - s.g_week1Days : day;
    return FormatCellLine(classRow, day, written, period, buffer);
}

namespace {
// True when the folder's klmbas00.dat, read now (a save reads it under its lock), says the week shape
// in memory (or says nothing readable: a folder without settings of its own has no shape to differ).
bool FolderHasShapeInMemory(const fs::path& folder) {
    if (!FileExists(ResolveExistingPath(folder, "klmbas00.dat"))) return true;
    const FileBufferState paths = g_fileBuffers;
    PeriodRec node{};
    const int read = ReadPeriodWeekShape(folder, node);
    g_fileBuffers = paths;
    if (read != 0) return true;
    const auto& s = g_settings;
    if (node.timetableMode != s.g_timetableMode) return false;
    if (s.g_timetableMode == TT_MODE_WEEKLY) return node.daysPerWeek == s.g_cycleDays;
    return (node.alternateSaturday != 0) == (s.g_alternateSaturday != 0);
}

// Said once the folder is free: the box may wait long for the user, while another window's save
// of this folder goes on.
void TellShapeChangedElsewhere(const std::string& name) {
    const std::string text = "時間割「" + DiskFileName(name) + "」は保存しませんでした。\n" + kShapeChangedElsewhereText;
    WhenFolderLockGoes([text] { ShowMessage(text, "時間割", MB_OK | MB_ICONWARNING | MB_TASKMODAL); });
}
}  // namespace

bool WeekShapeChangedElsewhere(const fs::path& folder) { return !folder.empty() && !FolderHasShapeInMemory(folder); }

TimetablePairText StoreTimetablePairText(const std::string& name) {
    TimetablePairText pair;
    pair.name = name;
    pair.files = FilesOfMode();
    int cells = 0;
    for (int file = 0; file < pair.files; ++file) {
        std::string& bytes = pair.bytes[std::size_t(file)];
        bytes = DataFileHeaderLine(g_settings.g_fileFormatType) + "\r\n";
        int first = 1, last = 0;
        FileDayRange(file, first, last);
        static_cast<void>(ForEachCellLine(first, last, true, nullptr, cells, [&bytes](std::string_view line) {
            bytes.append(line).append("\r\n");
            return true;
        }));
        pair.opened[std::size_t(file)] = true;
    }
    return pair;
}

std::array<bool, 2> PairFilesASaveReplaces(const fs::path& folder, const std::string& name) {
    std::array<bool, 2> replaced{};
    const TimetablePairText saved = StoreTimetablePairText(name);
    for (int file = 0; file < kTimetablePairFiles; ++file) {
        const fs::path path = TimetablePairFile(folder, name, file);
        std::string bytes;
        if (!FileExists(path)) continue;
        replaced[std::size_t(file)] =
            file >= saved.files || !ReadWholeFile(path, bytes) || bytes != saved.bytes[std::size_t(file)];
    }
    return replaced;
}

namespace {
std::vector<fs::path> g_changedElsewhere;
int g_copyBesideChanges = 0;

// The files of the pair name of folder, and the school's tables, that another program changed since
// this one read or wrote them, the pair's first; under the folder's lock.
std::vector<fs::path> PairChangedElsewhere(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> changed;
    for (int file = 0; file < kTimetablePairFiles; ++file)
        if (const fs::path path = TimetablePairFile(folder, name, file); FileChangedSinceRead(path))
            changed.push_back(path);
    // A copy under a new name, on the user's word, writes nothing of the other program's work.
    const bool copy = g_copyBesideChanges > 0 && changed.empty() &&
                      !EntryExists(TimetablePairFile(folder, name, 0)) && !EntryExists(TimetablePairFile(folder, name, 1));
    if (!g_settings.g_fileFolder.empty() && !copy)
        for (fs::path& table : KnownFilesChangedIn(g_settings.g_fileFolder))
            if (std::find(changed.begin(), changed.end(), table) == changed.end()) changed.push_back(std::move(table));
    return changed;
}
}  // namespace

const std::vector<fs::path>& TimetableFilesChangedElsewhere() { return g_changedElsewhere; }

bool TellTimetableChangedElsewhere(KeepWorkWay way) {
    if (g_changedElsewhere.empty()) return false;
    const std::vector<fs::path> changed = std::exchange(g_changedElsewhere, {});
    return TellFilesChangedSinceRead(changed, "時間割保存", way);
}

TimetableCopyBesideChanges::TimetableCopyBesideChanges() { ++g_copyBesideChanges; }
TimetableCopyBesideChanges::~TimetableCopyBesideChanges() { --g_copyBesideChanges; }

void NoteTimetablePairRead(const TimetablePairText& pair) {
    if (pair.folder.empty()) return;
    const UserFileSpellingScope spelling(pair.folder, pair.name, TimetablePairEndings());
    for (int file = 0; file < pair.files; ++file) {
        const fs::path own = TimetablePairFile(pair.folder, pair.name, file);
        const fs::path& read = pair.paths[std::size_t(file)];
        // A file read from its backup (or a save's new file) was not there itself: one made there
        // since is another program's.
        if (pair.opened[std::size_t(file)] && read == own) NoteFileLoaded(own, pair.bytes[std::size_t(file)]);
        else if (!FileExists(own)) NoteFileLoadedMissing(own);
    }
}

int SaveTimetableFiles(const fs::path& folder, const std::string& name, bool keepBackups,
                       const std::function<bool()>& beforeCommit) {
    g_changedElsewhere.clear();
    if (WritingSwitchedOff()) return TIMETABLE_WRITING_OFF;
    if (folder.empty() || !IsValidTimetableName(name)) return TIMETABLE_NOT_WRITTEN;
    // The save's temporary files are its own until its commit: no other program settles them.
    FolderLock lock(folder);
    if (!TellFolderBusy(lock, "時間割作成システム")) return TIMETABLE_WRITE_ERROR;
    // Another window may have changed the period's week shape since this one read it: a pair laid out
    // in the old shape would be read in the new one by every reader of the folder.
    if (!FolderHasShapeInMemory(folder)) {
        TellShapeChangedElsewhere(name);
        return TIMETABLE_SHAPE_CHANGED;
    }
    FileProgress progress(IsWorkTimetableName(name) ? FILE_PROGRESS_WORK_TIMETABLE : FILE_PROGRESS_TIMETABLE_WRITE,
                          ProgressSteps());
    // A save of this pair cut short before is finished or undone first, so that the backups this
    // save keeps are those of the pair as the user last had it.
    if (!RecoverTimetablePair(folder, name)) return TIMETABLE_WRITE_ERROR;
    // Every step takes the files of the one spelling of the name chosen now.
    const UserFileSpellingScope spelling(folder, name, TimetablePairEndings());
    // Another program's work in the pair, or in the tables its pieces name, is never written over:
    // the save stops before its first write.
    if (g_changedElsewhere = PairChangedElsewhere(folder, name); !g_changedElsewhere.empty())
        return TIMETABLE_CHANGED_ELSEWHERE;
    int cells = 0;
    // Both files are written whole before either replaces its old file (timetable_pair.h).
    for (int file = 0; file < FilesOfMode(); ++file) {
        const char* ext = file == 0 ? ".KLM" : ".KL2";
        const std::string backupExt = BackupExtensionOf(ext);
        RenameLegacyUserFiles(folder, name, TimetablePairEndings(), {ext, backupExt.c_str()});
        TextFileWriter out;
        if (!out.Open(TimetablePairTempPath(folder, name, file))) {
            DiscardTimetablePairTemps(folder, name);
            return TIMETABLE_NOT_WRITTEN;
        }
        int first = 1, last = 0;
        FileDayRange(file, first, last);
        if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType)) ||
            !WriteCellLines(out, first, last, true, &progress, cells) || !out.Close()) {
            out.Discard();
            DiscardTimetablePairTemps(folder, name);
            return TIMETABLE_WRITE_ERROR;
        }
    }
    if (beforeCommit && !beforeCommit()) {
        DiscardTimetablePairTemps(folder, name);
        return TIMETABLE_WRITE_ERROR;
    }
    // A file of the pair that this program neither read nor wrote is taken as it stands under the
    // lock, as what the commit replaces; the commit's renames then enter the bytes they moved. Nothing
    // is read back after them: a line another program adds right after a rename is its change, which
    // the next save finds.
    for (int file = 0; file < kTimetablePairFiles; ++file)
        if (const fs::path path = TimetablePairFile(folder, name, file); !IsKnownFile(path)) NoteFileHeld(path);
    if (CommitTimetablePair(folder, name, FilesOfMode(), keepBackups) != 0) return TIMETABLE_WRITE_ERROR;
    // The pair holds the shape it was written in: read again in this run, it is read so.
    if (FilesOfMode() > 1) NoteTimetablePairWeek1Days(folder, name, g_settings.g_week1Days);
    return TIMETABLE_SAVED;
}

bool WriteTimetableBody(TextFileWriter& out, FileProgress* progress) {
    if (WritingSwitchedOff()) return true;
    int cells = 0;
    return WriteCellLines(out, 1, CycleLastDay(), false, progress, cells);
}

int WriteTimetableFile(const fs::path& path, int progress) {
    if (WritingSwitchedOff()) return -2;
    const fs::path target = ResolveExistingPath(path);
    fs::path tmp = target;
    tmp += ".$$$";
    RemoveFolderFile(tmp);
    TextFileWriter out;
    if (!out.Open(tmp)) return -2;
    std::optional<FileProgress> window;
    if (progress == 1) window.emplace(FILE_PROGRESS_TIMETABLE_WRITE, ProgressSteps());
    if (!out.WriteLine(StampLine()) || !out.WriteLine(PeriodDatesLine()) ||
        !WriteTimetableBody(out, window ? &*window : nullptr)) {
        out.Discard();
        return -2;
    }
    if (!out.Close() || !RenameFolderFile(tmp, target)) {
        RemoveFolderFile(tmp);
        return -2;
    }
    SyncFolder(target.parent_path());
    return 0;
}

int ReadTimetableLine(const char* line, int fileIndex, TimetableCellWriter write) {
    return PlaceCellLine(line, TimetableFileDaysOf(fileIndex, CurrentTimetableWeekShape(), 0), write);
}

namespace {
// Reads the header of a file of a pair read (a file of the old pair or the new one of a save cut
// short; a file missing beside its backup, the backup) from lines, which are then at its first cell
// line. 0 a valid header; 1 the file missing or empty; 2 no valid header.
int ReadPartHeader(bool opened, BufferLines& lines) {
    if (!opened) return 1;
    char header[kDataLineWidth + 1];
    header[kDataLineWidth] = '\0';
    if (!lines.Next(header, kDataLineWidth)) return 1;
    return ReadDataFileHeader(header) <= 0 ? 2 : 0;
}

// The cell lines of a second-week file's bytes, read after its header: counted and the first kept.
void NoteUnreadSecondWeekLines(BufferLines& lines, std::string_view bytes, int firstWeekDays) {
    auto& t = g_timetableFiles;
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    // The lines say the first week's days they were written after where they count from the cycle's
    // first day; the week's days they name are those of the second week.
    WrittenFirstWeek written;
    for (BufferLines rest = lines; rest.Next(line, kDataLineWidth);) written.NoteLine(1, line);
    TimetableFileDays secondWeek;
    secondWeek.weekDays = kSecondWeekDays;
    secondWeek.writtenWeekStart = written.Days(firstWeekDays > 0 ? firstWeekDays : kSecondWeekDays);
    const ScopedCodeIndex pieceCodes = IndexPieceCodes();
    const bool endsCut = EndsInACutLine(bytes, lines.Position());
    TimetableCellLine cell;
    while (lines.Next(line, kDataLineWidth)) {
        if ((endsCut && lines.Ended()) || ReadTimetableCellLine(line, secondWeek, g_maxPeriodsPerDay, cell) != TIMETABLE_LINE_CELL)
            continue;
        if (t.g_unreadSecondWeekLines++ < kOutsideWeekLinesKept)
            t.g_unreadSecondWeekLinesKept.push_back({cell.piece, ShownClassRow(line, cell.piece), 1, cell.day, cell.period});
    }
}

// In the weekly mode: counts the cell lines of the pair's second-week file, a week the timetable no
// longer has, which no load places (g_unreadSecondWeekLines), keeping the first to name.
void CountUnreadSecondWeek(const fs::path& folder, const std::string& name) {
    const fs::path path = TimetablePairFileToRead(folder, name, 1);
    std::string bytes;
    const bool opened = ReadFileThrough(path, bytes);
    BufferLines lines(bytes);
    if (ReadPartHeader(opened, lines) != 0) return;
    NoteUnreadSecondWeekLines(lines, bytes, 0);
    if (g_timetableFiles.g_unreadSecondWeekLines > 0) g_timetableFiles.g_unreadSecondWeekFileName = path.filename().string();
}
}  // namespace

void CountUnreadSecondWeekLines(std::string_view bytes, int firstWeekDays) {
    auto& t = g_timetableFiles;
    t.g_unreadSecondWeekLines = 0;
    t.g_unreadSecondWeekLinesKept.clear();
    BufferLines lines(bytes);
    if (ReadPartHeader(true, lines) != 0) return;
    NoteUnreadSecondWeekLines(lines, bytes, firstWeekDays);
}

std::string EmptyTimetableSaveWords(bool emptiedForPrintTool, const std::string& fileName, int lessonsOnDisk) {
    std::string text = emptiedForPrintTool ? "いまの時間割は、刷匠に切り替えたときに空にしたため、\nコマが１つもありません。\n"
                                           : "いまの時間割には、コマが１つもありません。\n";
    if (lessonsOnDisk > 0)
        text += "保存すると、「" + fileName + "」の " + std::to_string(lessonsOnDisk) + "コマは\n空の時間割に置き換わります。\n";
    return text;
}

std::string SkippedTimetableLinesText() {
    const auto& t = g_timetableFiles;
    std::string text = "読めない行 " + std::to_string(t.g_skippedTimetableLines);
    if (t.g_firstSkippedTimetableLine > 0)
        text += "（" + t.g_firstSkippedTimetableFile + " の " + std::to_string(t.g_firstSkippedTimetableLine) + "行目から）";
    return text;
}

TimetablePairText ReadTimetablePairText(const fs::path& folder, const std::string& name) {
    TimetablePairText pair;
    pair.folder = folder;
    pair.name = name;
    if (folder.empty() || !IsValidTimetableName(name)) return pair;
    pair.files = FilesOfMode();
    // Both weeks of one spelling: the files of another that another program puts in place after the
    // first week was read are not taken for the second. The choice and both look-ups read one
    // listing of the folder.
    const FolderListingScope listing;
    const UserFileSpellingScope spelling(folder, name, TimetablePairEndings());
    for (std::size_t file = 0; file < std::size_t(pair.files); ++file) {
        pair.paths[file] = TimetablePairFileToRead(folder, name, int(file));
        pair.opened[file] = ReadFileThrough(pair.paths[file], pair.bytes[file]);
    }
    return pair;
}

int CheckTimetablePairText(const TimetablePairText& pair) {
    if (pair.files == 0) return 1;
    for (std::size_t file = 0; file < std::size_t(pair.files); ++file) {
        BufferLines lines(pair.bytes[file]);
        if (const int read = ReadPartHeader(pair.opened[file], lines); read != 0) return read;
    }
    return 0;
}

int ReadTimetableFiles(const fs::path& folder, const std::string& name, int progress, TimetableCellWriter write) {
    return PlaceTimetablePairText(ReadTimetablePairText(folder, name), progress, write);
}

int PlaceTimetablePairText(const TimetablePairText& pair, int progress, TimetableCellWriter write) {
    ResetSkippedLines();
    const fs::path& folder = pair.folder;
    const std::string& name = pair.name;
    if (pair.files == 0) return 1;
    const int files = pair.files;
    std::optional<FileProgress> window;
    if (progress == 1) window.emplace(FILE_PROGRESS_TIMETABLE_READ, ProgressSteps() * files / 10);
    auto& t = g_timetableFiles;
    int linesRead = 0, unread = -1;
    std::string unreadName, unreadBackup;
    bool unreadEmpty = false;
    const TimetableWeekShape shape = CurrentTimetableWeekShape();
    // A pair this run wrote or read is read in the first week it had then, whatever the week now.
    // A shape the run recorded for the pair wins over what its lines seem to say.
    // A pair of the store (no folder) is no file: nothing is recorded of it.
    const bool onDisk = !folder.empty();
    const int known = files > 1 && onDisk ? KnownTimetablePairWeek1Days(folder, name) : 0;
    WrittenFirstWeek written;
    const int untold = g_week1DaysBeforeChange > 0 ? g_week1DaysBeforeChange : shape.week1Days;
    const auto week1Days = [&] { return known > 0 ? known : written.Days(untold); };
    for (int file = 0; file < files; ++file) {
        BuildTimetableFilePaths(folder, name, file);
        const fs::path& path = g_fileBuffers.g_dataFilePath = pair.paths[std::size_t(file)];
        const std::string_view bytes = pair.bytes[std::size_t(file)];
        BufferLines lines(bytes);
        const int opened = ReadPartHeader(pair.opened[std::size_t(file)], lines);
        if (opened == 2) return 2;
        if (opened != 0) {
            // The week of the other file is the user's work all the same: it is read, and the file
            // that gave nothing is named, so that no save writes that week empty unseen.
            if (unread >= 0 || files == 1) return 1;
            unread = file;
            unreadName = path.filename().string();
            unreadEmpty = FileExists(path);
            unreadBackup = SecondWeekSetAside(folder, name, file, path);
            continue;
        }
        // Both files say what they can of the first week saved before the second week's lines are placed.
        if (files > 1) NoteWrittenDays(lines, file, written);
        TimetableFileDays days = TimetableFileDaysOf(file, shape, week1Days());
        // The fixed mode's second week without the first week's file stands in for it: the same
        // weekdays, repeated.
        if (days.repeatsFirstWeek && unread == 0) {
            days.weekStart = 0;
            days.repeatsFirstWeek = false;
        }
        PlaceFileLines(bytes, lines, days, window, linesRead, write, 2, path.filename().string());
    }
    if (files > 1 && unread != 1) {
        t.g_secondWeekShapeUntold = known == 0 && g_week1DaysBeforeChange == 0 && written.Untold();
        if (onDisk) NoteTimetablePairWeek1Days(folder, name, week1Days());
    }
    if (files == 1 && onDisk) CountUnreadSecondWeek(folder, name);
    t.g_unreadTimetableFile = unread;
    t.g_unreadTimetableFileName = unreadName;
    t.g_unreadTimetableFileEmpty = unreadEmpty;
    t.g_unreadTimetableFileBackup = unreadBackup;
    if (unread >= 0) return 1;
    return t.g_skippedTimetableLines > 0 ? kTimetableReadPartly : 0;
}

bool TimetableReadInPart(int read) {
    return read == kTimetableReadPartly || (read == 1 && g_timetableFiles.g_unreadTimetableFile >= 0);
}

std::vector<std::string> TimetableFilesReadFromBackup(const fs::path& folder, const std::string& name) {
    std::vector<std::string> files;
    if (folder.empty() || !IsValidTimetableName(name)) return files;
    for (int file = 0; file < FilesOfMode(); ++file)
        if (std::string stoodIn = TimetableFileReadFromBackup(TimetablePairFileToRead(folder, name, file), file);
            !stoodIn.empty())
            files.push_back(std::move(stoodIn));
    return files;
}

int CheckTimetableFiles(const fs::path& folder, const std::string& name) {
    return CheckTimetablePairText(ReadTimetablePairText(folder, name));
}

void ShowUnreadableTimetable(const std::string& name) {
    ShowMessage("時間割ファイル「" + DiskFileName(name) + "」を読み込めませんでした。\n時間割ファイルではありません。", "時間割",
                MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

std::string UnreadTimetableFileText() {
    const auto& t = g_timetableFiles;
    if (t.g_unreadTimetableFile < 0) return {};
    return GaveNothingText(t.g_unreadTimetableFile, t.g_unreadTimetableFileName, t.g_unreadTimetableFileEmpty,
                           t.g_unreadTimetableFileBackup, true);
}

std::string PairFileGaveNothingText(const fs::path& folder, const std::string& name, int file, const fs::path& path) {
    return GaveNothingText(file, path.filename().string(), FileExists(path),
                           SecondWeekSetAside(folder, name, file, path), false);
}

void ShowPartlyReadTimetable(const std::string& name) {
    const auto& t = g_timetableFiles;
    const bool unreadFile = t.g_unreadTimetableFile >= 0, skipped = t.g_skippedTimetableLines > 0;
    std::string text = "時間割ファイル「" + DiskFileName(name) + "」は一部しか読み込めませんでした。\n";
    if (unreadFile) text += UnreadTimetableFileText() + "。\n";
    if (skipped || !unreadFile) text += SkippedTimetableLinesText() + "\n";
    text += unreadFile && skipped ? "そのファイルのコマと読めなかった行のコマは置かれていません。"
            : unreadFile          ? "そのファイルのコマは置かれていません。"
                                  : "読めなかった行のコマは置かれていません。";
    ShowMessage(text, "時間割", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

bool TimetableLinesNotPlaced() {
    const auto& t = g_timetableFiles;
    return t.g_outsideWeekTimetableLines > 0 || t.g_unrepeatedSecondWeekLines > 0 || t.g_unreadSecondWeekLines > 0 ||
           t.g_secondWeekShapeUntold;
}

namespace {
// What becomes of the lines a load of the working copy TEMP9999 did not place: written already
// without them (a change of the week shape writes it at once), or its next write leaves them out;
// either way its backups keep them (the first week's in TEMP9999.BAK, the second week's in
// TEMP9999.BK2) until the user saves.
std::string WorkCopyLeavesOutText(bool written) {
    const auto& t = g_timetableFiles;
    const int secondWeek = t.g_outsideSecondWeekLines + t.g_unrepeatedSecondWeekLines + t.g_unreadSecondWeekLines;
    const int firstWeek = t.g_outsideWeekTimetableLines - t.g_outsideSecondWeekLines;
    const std::string work = DiskFileName(kWorkTimetableName);
    // Written while the backups kept what an earlier load left out: these lines are in the further
    // backups the write made, the earlier ones stay where they were.
    const int further = written ? t.g_workFurtherBackup : 0;
    const std::string first = further > 0 ? ".B1" + std::to_string(further) : ".BAK";
    const std::string second = further > 0 ? ".B2" + std::to_string(further) : ".BK2";
    std::string backups;
    if (firstWeek > 0) backups = "「" + work + first + "」";
    if (secondWeek > 0) backups += (backups.empty() ? "「" : "と\n「") + work + second + "」";
    if (written && further > 0) {
        std::string text = "作業中の時間割「" + work + "」は、\nこれらの行を除いて書き込みました。\nこれらの行は、時間割を保存するまで\n控えの" +
                           backups + "に残ります。";
        const std::vector<std::string>& earlier = t.g_workEarlierBackups;
        if (earlier.empty()) return text;
        text += "\n前の週の形で置かれなかった行は、\n控えの";
        for (std::size_t i = 0; i < earlier.size(); ++i) text += (i > 0 ? "と「" : "「") + earlier[i] + "」";
        return text + "に残したままです。";
    }
    if (written)
        return "作業中の時間割「" + work + "」は、\nこれらの行を除いて書き込みました。\nこれらの行は、時間割を保存するまで\n控えの" +
               backups + "に残ります。";
    return "これらの行は、作業中の時間割「" + work + "」を\n次に書き込むときに書き込まれず、\n控えの" + backups +
           "に残ります。\n控えは、時間割を保存するまで書き替えません。";
}
}  // namespace

namespace {
// The lines named, one a line, and how many more there are.
std::string NamedLinesText(const std::vector<std::string>& named, int count) {
    std::string text;
    for (const std::string& line : named) text += "　" + line + "\n";
    if (const int more = count - int(named.size()); !named.empty() && more > 0)
        text += "　ほか " + std::to_string(more) + "行\n";
    return text;
}
}  // namespace

void ShowNotPlacedTimetableLines(const std::string& name, int droppedLessons, const NotPlacedLinesNamed& named,
                                 bool workWritten, const std::string& closing) {
    const auto& t = g_timetableFiles;
    const int lines = t.g_outsideWeekTimetableLines + t.g_unrepeatedSecondWeekLines + t.g_unreadSecondWeekLines;
    const std::string file = "時間割ファイル「" + DiskFileName(name) + "」";
    std::string text;
    if (lines > 0) {
        text = file + "の\n" + std::to_string(lines) + "行のコマは置かれていません。\n";
        if (t.g_outsideWeekTimetableLines > 0) {
            text += "いまの週にない日・時限の行 " + std::to_string(t.g_outsideWeekTimetableLines) + "\n";
            text += NamedLinesText(named.outside, t.g_outsideWeekTimetableLines);
        }
        if (t.g_unrepeatedSecondWeekLines > 0) {
            text += "１週目をくり返す固定の２週目で、１週目と違う行 " + std::to_string(t.g_unrepeatedSecondWeekLines) + "\n";
            text += NamedLinesText(named.unrepeated, t.g_unrepeatedSecondWeekLines);
        }
        if (t.g_unreadSecondWeekLines > 0) {
            text += "週時間割にない２週目のファイル「" + t.g_unreadSecondWeekFileName + "」の行 " +
                    std::to_string(t.g_unreadSecondWeekLines) + "\n";
            text += NamedLinesText(named.unread, t.g_unreadSecondWeekLines);
        }
        text += IsWorkTimetableName(name) ? WorkCopyLeavesOutText(workWritten)
                : !closing.empty()        ? closing
                                          : std::string("時間割を保存すると、これらの行は書き込まれません。");
    }
    if (t.g_secondWeekShapeUntold) {
        text += lines > 0 ? "\n" : file + "は、いまの週の形で読みました。\n";
        text += "２週目の行からは、保存したときの１週目の日数がわかりません。\n２週目は、いまの１週目（" +
                std::to_string(g_settings.g_week1Days) + "日）に続く日として読みました。";
        if (droppedLessons > 0)
            text += "\nそう読んで置けなかったコマ " + std::to_string(droppedLessons) + " は外れています。";
    }
    if (!text.empty()) ShowMessage(text, "時間割", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

int ReadTimetableFromPath(const fs::path& path, int progress, TimetableCellWriter write) {
    ResetSkippedLines();
    std::string bytes;
    if (!ReadFileThrough(ResolveExistingPath(path), bytes)) return 1;
    std::optional<FileProgress> window;
    if (progress == 1) window.emplace(FILE_PROGRESS_TIMETABLE_READ, ProgressSteps() / 10);
    BufferLines lines(bytes);
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    for (int skip = 0; skip < 2; ++skip)
        if (!lines.Next(line, kDataLineWidth)) break;
    int linesRead = 0;
    PlaceFileLines(bytes, lines, WholeCycleFileDays(), window, linesRead, write, 3, path.filename().string());
    g_flags.g_dataChangeLevel = 1;
    return 0;
}
