#pragma once
// The periods (実施期間) of the school year: the period list with the whole year (通年) first, its
// file klmkik00.dat, the folder of each period, the switch of the current period, the title of
// the main window and the date functions of periods. The switch itself, which reloads the
// period's data files, is data/periods/period_switch.h.
//
// Each period other than the whole year has a folder of its own directly inside the data folder,
// named by its start and end MMDD ("04010731"), with its own klmbas00.dat and copies of the data
// files. The whole year's folder is the data folder itself.
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

// The period list file in the data folder.
inline constexpr char kPeriodListFileName[] = "klmkik00.dat";
// The whole year and 35 periods.
inline constexpr int kMaxPeriodNodes = 36;
// The longest timetable file name a line of the period list carries.
inline constexpr int kPeriodFileNameMaxBytes = 243;

// Why a line of the period list was not taken as it stood.
enum class PeriodLineFault {
    kBadDates,        // start or end is not a four-digit MMDD of a real date; line skipped
    kEndBeforeStart,  // the period would end before it starts; line skipped
    kDuplicate,       // the same start and end as a line before it; line skipped
    kNoWholeYear,     // the first line is not the whole year: a whole-year node was put first
    kTooMany,         // more than kMaxPeriodNodes nodes; line skipped
    kBadFileName,     // the timetable file name is too long or would leave the timetable folder;
                      // the period is kept without a timetable file
};

struct PeriodListProblem {
    int line;  // 1-based line of the file
    PeriodLineFault fault;
};

// The name of the timetable chosen for comparison is kept blank-padded in a field as long as a
// timetable name may be.
inline constexpr std::size_t kCompareFileNameSize = 256;
constexpr std::array<char, kCompareFileNameSize> BlankCompareFileName() {
    std::array<char, kCompareFileNameSize> name{};
    name.fill(' ');
    return name;
}

struct PeriodState {
    // Position 0 is the whole year; the periods follow in order of their start in the school year.
    std::vector<PeriodRec> g_periodList;
    int g_curPeriod = 0;  // position of the current node, 0 for the whole year
    // Plan-and-actual lists, read at start from the data folder.
    std::vector<TeachingUnitRec> g_teachingUnits;
    std::vector<ActualHoursRec> g_actualHoursList;
    // The comparison timetable shown beside the working one; forgotten on every switch.
    int g_compareLoaded = 0;
    std::array<char, kCompareFileNameSize> g_compareFileName = BlankCompareFileName();
    // Lines of klmkik00.dat that the last start-up read did not take as they stood.
    std::vector<PeriodListProblem> g_periodListProblems;
    // The file the list was last read from or written to, and its lines as the list then gave
    // them: a write that would give the same lines to the same file is not made. The path is kept
    // absolute, so that every spelling of it is the same file.
    fs::path g_periodListFile;
    std::vector<std::string> g_periodListLines;
};
extern PeriodState g_periods;

// The window installs these; without them the core only computes. The title is UTF-8.
void SetMainTitleHook(std::function<void(const std::string&)> hook);
void SetPeriodBarRedrawHook(std::function<void()> hook);

// ---------------------------------------------------------------------------------------------
// Nodes and folders

// A node as the program makes it: number "NN" (position + 1), the dates, reserved "000" and "00",
// the week shape, no timetable file.
PeriodRec MakePeriodNode(int position, const char* start, const char* end, int mode, int alternateSaturday,
                         int daysPerWeek);
// Rewrites the number of every node from its position ("01", "02", ...).
void RenumberPeriods();
// Month and day of a four-digit MMDD of a real date (February 29 counts); false otherwise.
bool ParseMmdd(const char* mmdd, int& month, int& day);
// The folder of a period with these dates, directly inside the data folder; empty when a date is
// not a valid MMDD, so that a damaged node can never name the data folder or a folder outside it.
fs::path PeriodFolderForDates(const char* start, const char* end);
// The folder of node n: the data folder for the whole year (n = 0), else PeriodFolderForDates;
// empty when n names no node.
fs::path GetPeriodFolder(int n);
// The folder of the current period.
fs::path CurrentPeriodFolder();
// True only for a folder that belongs to one period alone: directly inside the data folder and
// named by two valid MMDD. The data folder itself and anything outside it are never such a folder,
// so an operation that removes a period's folder checks this first.
bool IsPeriodOwnFolder(const fs::path& folder);

// Points g_fileFolder (and g_dataFolder too when asked) at a folder for the life of the object.
class ScopedPeriodFolders {
public:
    ScopedPeriodFolders(const fs::path& folder, bool dataFolderToo);
    ~ScopedPeriodFolders();
    ScopedPeriodFolders(const ScopedPeriodFolders&) = delete;
    ScopedPeriodFolders& operator=(const ScopedPeriodFolders&) = delete;

private:
    fs::path savedData_, savedFile_;
    bool dataFolderToo_;
};

// ---------------------------------------------------------------------------------------------
// The period list file

// Reads klmkik00.dat into list (replacing it): the whole year first, then every sound period line.
// Malformed, duplicate and surplus lines are skipped and listed in problems (see PeriodLineFault).
// 0 read; 1 file missing or without any line (list left empty); -1 no memory.
[[nodiscard]] int ReadPeriodListFile(const fs::path& path, std::vector<PeriodRec>& list, std::vector<PeriodListProblem>& problems);
// The timetable a node of the period list names: its file name up to its first blank or zero
// byte (Shift-JIS), without the extension ".KLM" (in any case) that a list may write after it, so
// that "P2.KLM" and "P2" both name the pair P2.KLM; "" when it names none.
std::string PeriodTimetableFileName(const PeriodRec& node);
// The backup of the period list file list (klmkik00.BAK beside it), found whatever the case of its name.
fs::path PeriodListBackupOf(const fs::path& list);
// The period list file that a reader of folder reads: klmkik00.dat, or its backup when the list is
// missing beside it (a rewrite cut between its two renames). Writes nothing.
fs::path PeriodListFileToRead(const fs::path& folder);
// Writes g_periodList to path, one line per node: number, start, end and the timetable file name
// up to its first blank (the node keeps only that first word), separated by ","; the file before
// becomes its backup (PeriodListBackupOf), as every rewritten file's does. Nothing is written
// when the file holds the lines the list gave when it was last read from it or written to it: a
// dialog closed without a change leaves the file as it is. True when written or left as it is,
// when the list is empty, or when writing is switched off ([UPDATE]=-99); false with the message
// "実施期間情報ファイルは 作成できませんでした。" when the file could not be written (the old file stays).
// Written under the data folder's lock, from the list on disk: where another program changed the
// file since this one read it or wrote it, its lines are kept, this program's changes of timetable
// names made over them, and the list in memory becomes the result (the period bar redrawn). A
// change that meets the other's (its period gone or named otherwise there, the current period
// gone) is refused with a message that names what changed: false, nothing written, the list in
// memory the disk's where it still holds the current period. False after a message naming the
// other program when it holds the lock.
[[nodiscard]] bool WritePeriodListFile(const fs::path& path);
// True when the period list file of dataFolder no longer holds the lines this program last read
// from it or wrote to it: another program changed it since. Writes nothing.
bool PeriodListChangedElsewhere(const fs::path& dataFolder);
// Before a save that names its timetable for period n (a period read again after another program
// changed it): the timetable the list on disk names for n now is taken as the one this program read
// there, so that the save's name replaces it (said by the caller) rather than meeting it. Returns
// that name (the name in memory where the list on disk cannot be read, or lacks the period).
std::string TakePeriodTimetableNameOnDisk(const fs::path& dataFolder, int n);
// The bytes WritePeriodListFile writes for list (its timetable names cut at their first blank, as
// that write cuts them).
std::string PeriodListFileBytes(std::vector<PeriodRec>& list);
// Notes that the period list file at path holds the lines of list now, written by another writer
// (a period edit's own step): WritePeriodListFile asked for the same lines writes nothing.
void NotePeriodListWritten(const fs::path& path, const std::vector<PeriodRec>& list);
// The week shape of a period from klmbas00.dat in its folder (lines 8, 20 and 27). A missing file,
// or one whose days, mode or flag is out of range, gives mode 0, alternate Saturday 1, 5 days.
// 0 read; 1 missing; 2 out of range or too short.
[[nodiscard]] int ReadPeriodWeekShape(const fs::path& folder, PeriodRec& node);
// The problems a message names one by one; the rest are counted.
inline constexpr std::size_t kShownPeriodListProblems = 20;
// The text of the period-list problems for a message box (UTF-8): one line for each of the first
// kShownPeriodListProblems, then how many more there are and the count of them all.
std::string PeriodListProblemText(const std::vector<PeriodListProblem>& problems);

// The start-up's read of the period list of folder (LoadPeriodAndPlanData of
// data/files/plan_base_files.h): klmkik00.dat, created with the whole year alone when it is
// missing (a list that only its backup holds is brought back from it first, or read from it where
// nothing may be written), and the week shape of each period, the whole year current. Lines of the list that were not taken as they stood are kept in
// g_periodListProblems (the file itself is left as it is); the folder name of each period whose
// klmbas00.dat is damaged (it gets the default week shape) is added to damagedShapes after a line
// feed. 1 done, 0 after a memory failure (with its message).
[[nodiscard]] int LoadPeriodList(const fs::path& folder, std::string& damagedShapes);

// ---------------------------------------------------------------------------------------------
// The current period (switched by data/periods/period_switch.h)

// The week shape of a node into the settings (mode, alternate Saturday, days, cycle days, slots).
void ApplyPeriodWeekShape(const PeriodRec& node);

// The dates of a period as the window shows them: "MM/DD-MM/DD".
std::string PeriodDatesText(const PeriodRec& node);
// Title of the main window for the current period (UTF-8).
std::string MainTitleText();
// Hands MainTitleText to the window.
void UpdateMainTitle();
// Asks the window to repaint the period bar.
void RedrawPeriodBar();

// ---------------------------------------------------------------------------------------------
// Dates

// The day of an MMDD in the school year (April to December in schoolYear, January to March in the
// next year); false when it is not a real date.
bool MmddToTime(const char* mmdd, int schoolYear, std::chrono::sys_days& date);
// Days of node n from start to end, both included, by the calendar; 0 when a date is invalid, the
// end lies before the start or n names no node.
int PeriodDayCount(int n, int schoolYear);
// Days from start to end of two MMDD, both included; 0 as above.
int PeriodDayCountOfDates(const char* start, const char* end, int schoolYear);
// Year (from g_schoolYear), month and day of an MMDD; false (and zeros) when it is not a date.
bool SplitPeriodDate(const char* mmdd, int& year, int& month, int& day);
