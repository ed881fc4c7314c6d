#pragma once
// Timetable files. A timetable is saved as a pair of text files sharing a name: NAME.KLM holds
// the single week or the first week, NAME.KL2 the second week of the two-week modes; both are
// written through NAME.$$$ and keep the old file as its own backup, NAME.BAK and NAME.BK2 (so that
// no other kind of file of the name, a layout set or an exam timetable, replaces it). The working
// timetable is the pair TEMP9999 in the timetable folder. The period timetable file (ST_TEMP.$$$)
// is the whole cycle written for the hour counts and for putting the current timetable back after
// a comparison.
//
// Every line after the header describes one class cell that holds a piece, in class, day and
// period order:
//   columns 0-3 blanks, 4 ',', 5-14 piece code, 15 ',', 16-18 day, 19 ',', 20-22 period, 23 ',',
//   24-26 state (the score, -1 for a fixed piece), 27 ',', 28-29 blanks, 30-39 class code
//   (30-34 under format type 4).
// The class code is there for the reader's eye; loading finds the classes through the piece.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/files/read_files.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/host/file_progress.h"

namespace fs = std::filesystem;

class CodeIndex;
struct PieceRec;

// The working timetable.
inline constexpr char kWorkTimetableName[] = "TEMP9999";
// The period timetable file the screens write before an hour count or a comparison.
inline constexpr char kPeriodTimetableFileName[] = "ST_TEMP.$$$";
// A cell line: 40 characters, 35 under format type 4.
inline constexpr int kTimetableLineLength = 40;
inline constexpr int kTimetableLineLengthType4 = 35;
// Size of a line buffer of FormatTimetableLine: 80 blanks, the line feed and the terminator.
inline constexpr int kTimetableLineBufferSize = 82;
// The longest timetable name on disk: with its extension it must still be a file name of the system.
inline constexpr int kTimetableNameMaxBytes = kUserFileNameMaxDiskBytes;

// A line of a load passed over because its cell lies outside the week the school has now: its piece,
// the class it shows (its piece's class when it shows none), its week (0 the first or only week, 1
// the second) and the day of that week and the period it names.
struct OutsideWeekLine {
    int piece = 0, classRow = 0, week = 0, weekday = 0, period = 0;
};
// The lines of that kind a load keeps to name them; the others are counted.
inline constexpr int kOutsideWeekLinesKept = 5;

struct TimetableFileState {
    // The timetable file last opened (the print-layout tool names its layout sets after it).
    std::string g_openedTimetableName;
    // The switch to the print-layout tool (刷匠) emptied the store, and no timetable has been read
    // into it since: what it holds is no timetable of the school's. The screens that read the
    // timetable say so instead of showing it, and a save of it says that it holds no lesson.
    bool g_storeEmptiedForPrintTool = false;
    // Lines of the last load that could not be read: a line that is not a cell line, a day or
    // period outside the grid, a class code of the school that is not the piece's class (a line of
    // another school's file), or a last line cut before its line end.
    int g_skippedTimetableLines = 0;
    // The first of them: its line in its file (from 1, the header being line 1) and the file's
    // name; 0 and "" when none.
    int g_firstSkippedTimetableLine = 0;
    std::string g_firstSkippedTimetableFile;
    // Lines of the last load passed over: they name a piece, or show a class, that the tables no
    // longer hold (deleted since the file was written). The rest of the file is read whole.
    int g_passedOverTimetableLines = 0;
    // Lines of the last load passed over because their cell lies outside the week the school has
    // now (fewer days or periods than when the file was written); counted apart, read like the rest.
    int g_outsideWeekTimetableLines = 0;
    // The first kOutsideWeekLinesKept of them, and how many of them all are second-week lines.
    std::vector<OutsideWeekLine> g_outsideWeekLines;
    int g_outsideSecondWeekLines = 0;
    // Lines of the last load passed over in the fixed mode: second-week lines that are not the first
    // week's own lesson of their weekday (a pair saved by a mode with a second week of its own). The
    // fixed mode's second week repeats the first, so they have no cell in it; counted apart.
    int g_unrepeatedSecondWeekLines = 0;
    // The first kOutsideWeekLinesKept of them, to name them as the lines outside the week are named.
    std::vector<OutsideWeekLine> g_unrepeatedSecondWeekLinesKept;
    // In the weekly mode, the cell lines of the pair's second-week file, which the week does not
    // have and no load places, and that file's name on disk.
    int g_unreadSecondWeekLines = 0;
    std::string g_unreadSecondWeekFileName;
    // The first kOutsideWeekLinesKept of them, each as a day of the second week, to name them.
    std::vector<OutsideWeekLine> g_unreadSecondWeekLinesKept;
    // True when the last load read a second week counted from the cycle's first day whose lines do not
    // tell the first week's days it was saved with, nor did this run write or read the pair: its
    // days were taken after the first week the school has now.
    bool g_secondWeekShapeUntold = false;
    // In the two-week modes, the file of the last load's pair that gave nothing (missing, or empty)
    // while the other was read: 0 the .KLM (the first week), 1 the .KL2 (the second); -1 none. Its
    // name on disk, and whether it is there (empty) at all.
    int g_unreadTimetableFile = -1;
    std::string g_unreadTimetableFileName;
    bool g_unreadTimetableFileEmpty = false;
    // The name on disk of the pair's NAME.BK2 standing beside a missing .KL2 ("" none): the second
    // week a save of the weekly mode set aside.
    std::string g_unreadTimetableFileBackup;
    // The number n of the further backups TEMP9999.B1n and .B2n that the last write of a working copy
    // made (its backups kept what an earlier load left out); 0 when it made none.
    int g_workFurtherBackup = 0;
    // With it, the backups of TEMP9999 that keep what an earlier load left out and stand (names on
    // disk, those of TEMP9999.BAK and TEMP9999.BK2 its mark names).
    std::vector<std::string> g_workEarlierBackups;
};

// Said (caption "刷匠") in place of a screen that reads the timetable while the store is the one the
// print tool emptied.
inline constexpr char kNoTimetableInPrintToolText[] =
    "時間割が読み込まれていません。\n"
    "刷匠に切り替えたときに、時間割を空にしました。\n"
    "「時間割読込」で時間割を読み込むか、\n"
    "「翠環」のタブに戻ると、この画面を開けます。";
// The lines a save's question adds for a store that holds no lesson (UTF-8, each ending in a line
// break): that it holds none (emptied by the print tool, when it was), and that the save takes the
// place of the lessonsOnDisk lessons of the pair fileName (the name on disk) when it holds any.
std::string EmptyTimetableSaveWords(bool emptiedForPrintTool, const std::string& fileName, int lessonsOnDisk);

// The result of ReadTimetableFiles for a pair read with lines that could not be read.
inline constexpr int kTimetableReadPartly = 3;
// The count and the first of those lines, in words: "読めない行 3（JIKAN.KLM の 5行目から）".
std::string SkippedTimetableLinesText();
// The file of the pair that gave nothing, in words: "２週目のファイル「本番.KL2」がありません" (or
// "…は空です" for an empty file); "" when none.
// A .KL2 missing beside the pair's backup NAME.BK2 says on a line of its own where the second week a
// save of the weekly mode set aside is: "…がありません。\n前の２週目は「本番.BK2」にあります".
std::string UnreadTimetableFileText();
// The same on one line for file (0 .KLM, 1 .KL2) of the pair name of folder, read as path:
// "２週目のファイル「本番.KL2」がありません（前の２週目は「本番.BK2」にあります）".
std::string PairFileGaveNothingText(const fs::path& folder, const std::string& name, int file, const fs::path& path);
extern TimetableFileState g_timetableFiles;

// True for a name that can only name a file directly inside its folder: not empty, at most
// kTimetableNameMaxBytes bytes in its Shift-JIS and its on-disk form, no separator, drive colon or
// control byte, no cut double-byte character, not "." or ".." (CheckUserFileName finds nothing).
bool IsValidTimetableName(const std::string& name);

// The results of SaveTimetableFiles.
inline constexpr int TIMETABLE_SAVED = 0;
inline constexpr int TIMETABLE_NOT_WRITTEN = 1;   // an invalid name, a file that cannot be created
inline constexpr int TIMETABLE_WRITE_ERROR = 2;   // the temporary file is deleted, the old one kept
inline constexpr int TIMETABLE_WRITING_OFF = 3;   // writing switched off: nothing written
// The folder's week shape (its klmbas00.dat) is no longer the one in memory: another window changed
// the period (期間 > 変更) since this one read it. Nothing written; the user was told.
inline constexpr int TIMETABLE_SHAPE_CHANGED = 4;
// A file of the pair, or a table of the school, changed since this program read or wrote it:
// another program's work stands there. Nothing written; the files are in
// TimetableFilesChangedElsewhere, for the caller to name once it holds no lock
// (TellTimetableChangedElsewhere).
inline constexpr int TIMETABLE_CHANGED_ELSEWHERE = 5;

// Writes the pair of the current timetable store (the .KL2 only in the two-week modes); keepBackups
// leaves the pair's backups as they are (CommitTimetablePair). 0 (TIMETABLE_SAVED) written;
// anything else is not written, and says why. A folder whose klmbas00.dat says another week shape
// than the one in memory (another window changed the period since) gets nothing: the pair would be
// laid out in a shape that no reader of the folder reads it in (TIMETABLE_SHAPE_CHANGED, said).
// beforeCommit, when given, runs once every file is written whole and before the commit (a file that
// is to follow the save, marked then); false gives the save up, nothing of it written.
[[nodiscard]] int SaveTimetableFiles(const fs::path& folder, const std::string& name, bool keepBackups = false,
                                     const std::function<bool()>& beforeCommit = {});
// The files whose change stopped the last SaveTimetableFiles (TIMETABLE_CHANGED_ELSEWHERE): the
// pair's files first, then the tables of the school; empty after a save that went on.
const std::vector<fs::path>& TimetableFilesChangedElsewhere();
// Names those files in the box of a save stopped because they changed since they were read
// (TellFilesChangedSinceRead, caption "時間割保存"), once: the list is empty after. Shown with no
// lock held, so that the other program can go on while the box waits. way kSaveAsCopy offers to
// save the work as a copy under a new name: true when the user chose it (TimetableCopyBesideChanges).
bool TellTimetableChangedElsewhere(KeepWorkWay way = KeepWorkWay::kNone);
// While one lives, the user's word stands to save the timetable as a copy under a new name beside
// another program's change: a save under a name whose pair files are not there at all is not stopped
// by a change of the school's tables (the copy writes none of them); a save over a pair that stands
// is stopped as before.
class TimetableCopyBesideChanges {
public:
    TimetableCopyBesideChanges();
    ~TimetableCopyBesideChanges();
    TimetableCopyBesideChanges(const TimetableCopyBesideChanges&) = delete;
    TimetableCopyBesideChanges& operator=(const TimetableCopyBesideChanges&) = delete;
};
// What the refusal of that save says after the timetable's name: what the user can do.
inline constexpr const char* kShapeChangedElsewhereText =
    "この期間の時間割作成モードは、\nほかのウィンドウで変更されています。\n"
    "ファイル ＞ 期間 で期間を選び直すと、\n変更されたモードで読み直します。\n"
    "そのとき、いまの作業を新しいモードで\n読める形にして新しい名前で保存するか、\n書き込まずに捨てるかを選べます。";
// True when folder's klmbas00.dat says another week shape than the one in memory: another window
// changed the period since this one read it (a folder without readable settings says none).
[[nodiscard]] bool WeekShapeChangedElsewhere(const fs::path& folder);
// What puts the piece of a cell line into the class cells, the block starting at (day, period),
// with the state the line holds: the engine's PutPieceCells (engine/placement.h), which the loaders
// of engine/timetable_load.h hand to the readers below. 0 placed, below 0 refused.
using TimetableCellWriter = int (*)(int piece, int day, int period, int state);

// Reads the pair into the class cells through write (the caller rebuilds the teacher and room
// grids); each file as TimetablePairFileToRead finds it, read from disk once (ReadTimetablePairText). 0 read; 1 a file missing or empty, or an
// invalid name: in the two-week modes the other file is read all the same (its week is the user's
// work), and when it was, the file that gave nothing is named in g_timetableFiles
// (TimetableReadInPart); 2 a file without a valid header; kTimetableReadPartly (3) read, but lines
// could not be read (counted in g_timetableFiles): every good line is placed either way. Lines that
// name pieces or classes deleted since, and lines of cells the week no longer has, are passed over
// (each counted apart): a pair read so is read (0). Each file is read in its own week of the
// current shape (TimetableFileDaysOf), with what the run recorded of the first week the pair was
// saved with (KnownTimetablePairWeek1Days), or else what its lines say of it (WrittenFirstWeek), or else
// the first week now (g_secondWeekShapeUntold). In the fixed mode a second-week line places nothing:
// it is the first week's own lesson repeated, or a line of a second week of its own that the week no
// longer has (counted apart); a second-week file read while the first week's file gave nothing
// stands in for it. In the weekly mode the pair's second-week file is not read, its cell lines
// counted (g_unreadSecondWeekLines). Lines of a file read before a later file failed stay placed.
// progress 1 shows the file progress window.
[[nodiscard]] int ReadTimetableFiles(const fs::path& folder, const std::string& name, int progress,
                                     TimetableCellWriter write);
// A pair as one load reads it: each file of the mode, found as TimetablePairFileToRead finds it,
// read from disk once, whole. The check of its headers and the placing of its lines (with what they
// say of the first week it was saved with) read these bytes, so that a load that checks the pair
// before it places it reads each file once.
struct TimetablePairText {
    fs::path folder;
    std::string name;
    int files = 0;  // the files of the mode; 0 for a name that names no pair (nothing read)
    std::array<fs::path, 2> paths;
    std::array<std::string, 2> bytes;
    std::array<bool, 2> opened{};  // false: the file could not be opened (missing)
};
[[nodiscard]] TimetablePairText ReadTimetablePairText(const fs::path& folder, const std::string& name);
// The window read the pair into the store: its files are known from now on as they were read (a
// file read from its backup, or not there, as missing), so that a save finds what another program
// did to them since (FileChangedSinceRead).
void NoteTimetablePairRead(const TimetablePairText& pair);
// The timetable store as a save would write the pair name in the shape in memory, read from no
// folder (folder empty): placed in another shape (PlaceTimetablePairText), it is the work as that
// shape reads it. Nothing is recorded of the week of a pair without a folder.
[[nodiscard]] TimetablePairText StoreTimetablePairText(const std::string& name);
// The files of the pair name (Shift-JIS) of folder that a save of the store now would replace, each
// then kept as its backup (0 .KLM, 1 .KL2): one that stands holding other bytes than the save's, and a
// .KL2 that a weekly shape, which writes none, takes away.
std::array<bool, 2> PairFilesASaveReplaces(const fs::path& folder, const std::string& name);
// CheckTimetableFiles of a pair read.
[[nodiscard]] int CheckTimetablePairText(const TimetablePairText& pair);
// ReadTimetableFiles of a pair read.
[[nodiscard]] int PlaceTimetablePairText(const TimetablePairText& pair, int progress, TimetableCellWriter write);
// The files of the pair name of folder (those of the mode) that a reader reads from their backups,
// the files missing beside them (TimetableFileReadFromBackup): their names on disk ("本番.KLM" when
// 本番.BAK is read in its place).
std::vector<std::string> TimetableFilesReadFromBackup(const fs::path& folder, const std::string& name);
// True when read, a result of ReadTimetableFiles, is that of a pair read only in part: lines that
// could not be read (kTimetableReadPartly), or one file of a two-week pair that gave nothing while
// the other was read (1, the file named in g_timetableFiles). Such a pair is opened with what was
// read, and said (ShowPartlyReadTimetable).
bool TimetableReadInPart(int read);
// Checks the pair before a load: 0 every file of the mode is there with a valid header; 1 a file
// missing or empty, or an invalid name; 2 a file without a valid header.
[[nodiscard]] int CheckTimetableFiles(const fs::path& folder, const std::string& name);
// Tells the user that the timetable name could not be read (its files are no timetable files).
void ShowUnreadableTimetable(const std::string& name);
// Tells the user that the timetable name was read only in part, with UnreadTimetableFileText and
// SkippedTimetableLinesText.
void ShowPartlyReadTimetable(const std::string& name);
// True when the last load passed over lines of cells the week no longer has (in any of the ways
// g_timetableFiles counts apart), or read a second week whose first week it could not tell: what a
// save of the timetable would leave out, or what it read otherwise than it may have been saved.
// In the weekly mode: the cell lines of a pair's second-week file (its bytes, header first), a week
// the timetable no longer has, which no load places: counted as g_unreadSecondWeekLines, the first of
// them kept to name (g_unreadSecondWeekLinesKept), each on the day of the second week it names;
// firstWeekDays the first week's days the pair was made with where known (0: as its lines say).
void CountUnreadSecondWeekLines(std::string_view bytes, int firstWeekDays);
bool TimetableLinesNotPlaced();
// Tells the user what the load of the timetable name did not place: how many lines of each kind
// ("いまの週にない日・時限の行 14"), that a save leaves them out (for the working copy TEMP9999: that
// its next write leaves them out, or with workWritten that it was written without them just now,
// and the backups that keep them until the user saves, NoteWorkTimetableLeftOut of
// data/periods/work_timetable.h), and a second week read after the
// first week now because its lines could not tell the one it was saved with, with the number of
// lessons so read that the placing then dropped (droppedLessons, said when above 0).
// named names the lines outside the week kept (g_outsideWeekLines), the fixed mode's second-week
// lines kept (g_unrepeatedSecondWeekLinesKept) and the weekly mode's unread second-week lines kept
// (g_unreadSecondWeekLinesKept), one text each ("1-1 土1 国語", "1-1 ２週目 火2 数学").
// closing, when given, says what became of the lines of a pair saved under a name in place of what a
// save does (a change of the week shape that wrote the pair at once without them, its files before
// kept as its backups).
struct NotPlacedLinesNamed {
    std::vector<std::string> outside;     // of g_outsideWeekLines
    std::vector<std::string> unrepeated;  // of g_unrepeatedSecondWeekLinesKept
    std::vector<std::string> unread;      // of g_unreadSecondWeekLinesKept
};
void ShowNotPlacedTimetableLines(const std::string& name, int droppedLessons = 0, const NotPlacedLinesNamed& named = {},
                                 bool workWritten = false, const std::string& closing = {});
// What a cell line names: the piece (1-based), the day of the cycle, the first period of the block
// and the state the line holds.
struct TimetableCellLine {
    int piece = 0, day = 0, period = 0, state = 0;
};
// What ReadTimetableCellLine finds in a line.
inline constexpr int TIMETABLE_LINE_CELL = 0;      // a cell of the grid: placed, or counted
inline constexpr int TIMETABLE_LINE_GONE = 1;      // a piece or a class deleted since: passed over
inline constexpr int TIMETABLE_LINE_DAMAGED = -1;  // nothing a reader can read as a cell
inline constexpr int TIMETABLE_LINE_OUTSIDE = 2;   // a cell of a larger week than the school's now: passed over
// The largest week a timetable file can hold a cell of: two weeks of 6 + 5 days, of at most
// g_maxPeriodsPerDay periods each.
inline constexpr int kLongestCycleDays = 11;
// The days of the second week of a two-week cycle, whatever the first week has.
inline constexpr int kSecondWeekDays = 5;

// The week shape a timetable is read in: the timetable mode, the days of the first week (two-week
// modes) and the last day of the cycle as the files count it.
struct TimetableWeekShape {
    int mode = 0;
    int week1Days = 5;
    int cycleDays = 5;
};
// The shape of the current period (g_settings).
TimetableWeekShape CurrentTimetableWeekShape();

// Where the lines of one file put their cells in the week shape read. Each file of a pair holds its
// own week: the .KLM the single week or the first, the .KL2 the second. A line's day is counted
// from its week's first day, except in a second week saved by the variable mode, which counts its
// days from the cycle's first (6 to 10, or 7 to 11 after a first week of six days): the days above
// kSecondWeekDays say so. A line of a day its week no longer has (a first-week Saturday after 6 + 5
// became 5 + 5) is outside the week, never a day of the other week.
struct TimetableFileDays {
    int weekStart = 0;  // the days of the cycle before the file's week: the first week's, for the .KL2
    int weekDays = 0;   // the days the file's week has now
    // A second week counted from the cycle's first day: the days of the first week it was saved
    // with; 0 for a file whose days are counted from its week's first.
    int writtenWeekStart = 0;
    // The fixed mode's second week repeats the first week's weekdays, which the linked cells carry
    // into it: a line of it is the first week's lesson of its weekday repeated, or no cell the week
    // has (FirstWeekLessons).
    bool repeatsFirstWeek = false;
    // The day of the file's week (from 1) that a line showing shownDay names.
    int DayInWeek(int shownDay) const;
};
// The day mapping of file fileIndex (0 .KLM, 1 .KL2) of a pair read in shape; writtenWeek1Days is
// the first week's days the pair was saved with (WrittenFirstWeek), for a second week counted from
// the cycle's first day. Every reader of a pair's lines reads them through it.
TimetableFileDays TimetableFileDaysOf(int fileIndex, const TimetableWeekShape& shape, int writtenWeek1Days);
// The mapping of a period timetable file (ST_TEMP.$$$): the whole cycle of the current period,
// every day as the day of the cycle.
TimetableFileDays WholeCycleFileDays();

// What the lines of a pair say of the first week's days it was saved with; nothing on disk records
// it. A second-week line counted from the cycle's first day of day 6 comes only after a first week
// of five days, one of day 11 only after one of six; a first-week line of day 6 says six as well.
class WrittenFirstWeek {
public:
    // Notes a line of file fileIndex (0 .KLM, 1 .KL2; kDataLineWidth readable bytes); a line whose
    // fields do not read says nothing.
    void NoteLine(int fileIndex, const char* line);
    // The days the lines say; current when they say nothing either way.
    int Days(int current) const;
    // True when the lines say nothing of it while a second-week line's day depends on it (a day 7
    // to 10 counted from the cycle's first: Monday to Thursday after six days, Tuesday to Friday
    // after five).
    bool Untold() const;

private:
    int secondWeekSays_ = 0;
    int firstWeekSays_ = 0;
    bool dependsOnIt_ = false;
};

// The first week's days a two-week pair was last written or read with in this run, so that the
// run reads it again as it was written, whatever the week shape has become since (期間 > 変更): a
// save records the shape it writes, a load the first week it read the second week after. 0 when the
// run has neither written nor read the pair name of folder (names compared without case), or when
// its files changed since (another program rewrote them: their size or time of change differs).
int KnownTimetablePairWeek1Days(const fs::path& folder, const std::string& name);
void NoteTimetablePairWeek1Days(const fs::path& folder, const std::string& name, int week1Days);
// A folder moved to another name (a period's dates changed): what the run knows of its pairs moves
// with it.
void MoveTimetablePairRecords(const fs::path& from, const fs::path& to);
// While a change of a folder's week shape reads the folder's pairs again in the new shape: a pair
// whose first week neither this run nor its lines tell was saved in the shape the folder had before
// the change (the first week's days given), not in the new one; it is read so, and that is no guess.
class ScopedShapeBeforeChange {
public:
    explicit ScopedShapeBeforeChange(int week1Days);
    ~ScopedShapeBeforeChange();
    ScopedShapeBeforeChange(const ScopedShapeBeforeChange&) = delete;
    ScopedShapeBeforeChange& operator=(const ScopedShapeBeforeChange&) = delete;

private:
    int saved_;
};

// The first week's own lessons of a pair read in the fixed mode, by piece, day and period: its
// second week repeats them, so a second-week line stands for the repeat of one of them or for no
// cell at all. The readers that place no cells (the hour counts) note the first week's cells here.
class FirstWeekLessons {
public:
    // Notes a cell read from the first week's file.
    void Note(const TimetableCellLine& cell);
    // True when the cell read from the second week's file (its day counted in the cycle, the second
    // week starting after days.weekStart) repeats a first-week lesson of its weekday.
    bool Repeats(const TimetableCellLine& cell, const TimetableFileDays& days) const;

private:
    std::set<std::tuple<int, int, int>> cells_;
};

// Reads a cell line (kDataLineWidth readable bytes, blank-padded) as every reader of timetable
// files reads it, against the pieces and classes in memory, its day through the file's mapping.
// TIMETABLE_LINE_CELL for a line whose fields read (the separators in place, a piece code, three
// numbers, a class code or blanks) with a piece that is there, the class code shown blank or a
// class of the piece, and a day of the file's week now and a period within 1 to periodsPerDay: the
// cell's day is then the day of the cycle. TIMETABLE_LINE_GONE for such a line whose piece code
// names no piece, or whose class code names no class, of the tables: what the user deleted since
// the file was written. TIMETABLE_LINE_OUTSIDE for a line whose day lies past the days its week has
// now, or whose period lies past periodsPerDay, but within a week the school could have had when the
// file was written (days 1 to kLongestCycleDays, periods 1 to g_maxPeriodsPerDay): the user has
// since made the week shorter, and the cell is no longer there. TIMETABLE_LINE_DAMAGED for anything
// else: fields that do not read, a day or period below 1 or past any week, a class of the school
// that is not the piece's.
[[nodiscard]] int ReadTimetableCellLine(const char* line, const TimetableFileDays& days, int periodsPerDay,
                                        TimetableCellLine& cell);
// The same against a piece table of the caller's own (another period's, read with ReadPieceRows),
// its codes found through codes (an index of those rows); the classes are those in memory.
[[nodiscard]] int ReadTimetableCellLine(const char* line, const TimetableFileDays& days, int periodsPerDay,
                                        const std::vector<PieceRec>& pieces, const CodeIndex& codes,
                                        TimetableCellLine& cell);
// The blocks of a timetable that a shorter day has cut. A piece of two or more periods is saved as
// one line for each of its cells, in period order; a block whose first line starts it where it runs
// past the day's last period (the day made shorter since the file was written) is passed over whole,
// every line of it, as the loaders pass it over: the hour counts and the loaders count the same
// cells. One object reads the lines of one timetable, in their order.
class CutBlockLines {
public:
    // The line of a cell of piece (a block of block periods) at day and period: TIMETABLE_LINE_CELL
    // when it starts a block that fits the day or lies in one that does, TIMETABLE_LINE_OUTSIDE when
    // it starts or lies in one that runs past periodsPerDay. A piece of one period is a cell.
    [[nodiscard]] int Read(int piece, int day, int period, int block, int periodsPerDay);

private:
    // The cells of the blocks met, by piece, day and period: whether the block fits the day.
    std::map<std::tuple<int, int, int>, bool> cells_;
};
// A line of blanks only (kDataLineWidth bytes): no cell line, and no damage either.
bool IsBlankTimetableLine(const char* line);
// The length of a whole cell line under the format type in force.
int TimetableCellLineLength();
// Places one cell line of file fileIndex (0 .KLM, 1 .KL2, its days those of the second week) through
// write, in the current shape; a line alone says nothing of the shape its pair was saved with, which
// is taken as the current one. line must hold at least 40 readable bytes. 0 placed (or, in the fixed
// mode's second week, the first week's lesson repeated), 1 passed over (a piece or class deleted
// since), 2 passed over (a cell outside the week the school has now, a block that would run past the
// day's last period included), 3 passed over (a fixed mode's second-week line that is not the first
// week's lesson of its weekday), -1 not read.
[[nodiscard]] int ReadTimetableLine(const char* line, int fileIndex, TimetableCellWriter write);
// The cell line of a class cell into buffer (kTimetableLineBufferSize bytes), ended by "\n" and a
// terminator: -1 for a cell without a piece, else 0. In the cycle mode a second-week day is
// written as its day within the second week.
int FormatTimetableLine(int classRow, int day, int period, char* buffer);

// Writes the period timetable file of the current store to path: the time of writing, the current
// period's dates, then every occupied cell of the whole cycle with its own day number. 0 written;
// -2 not written (writing switched off, the file cannot be created, a write error), the old file
// then as it was. progress 1 shows the file progress window.
[[nodiscard]] int WriteTimetableFile(const fs::path& path, int progress);
// The cell lines of a period timetable file: every occupied class cell of days 1 to the cycle's
// last day, moving progress when given. False on a write error; writes nothing when writing is
// switched off.
[[nodiscard]] bool WriteTimetableBody(TextFileWriter& out, FileProgress* progress);
// Reads a period timetable file into the class cells through write. 0 read; 1 the file cannot be
// opened.
[[nodiscard]] int ReadTimetableFromPath(const fs::path& path, int progress, TimetableCellWriter write);
