#pragma once
// The period split (期間分割) of a new data set: the school year divided into periods in one go,
// the units of every subject distributed over them. The model holds the subjects of the data
// folder's subject-name file, grouped by grade (the last character of the code), the annual row
// (row 0, from the annual unit table) and the period rows with their dates, weeks and units; the
// writing makes a folder per period with the base data files and a subject-name file that carries
// the period's units, then the period list.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/folder_lock.h"
#include "data/records.h"
#include "models/periods/annual_units.h"

namespace fs = std::filesystem;

struct SplitDate {
    int year = 0, month = 0, day = 0;
};

struct SplitPeriodRow {
    std::vector<int> units;            // per subject row; row 0: the annual units
    std::array<int, 3> groupSums{};    // the units summed over grade groups 1, 2, 3
    SplitDate start, end;
    int weeks = 1;                     // 1 to 99
};

struct SplitSubject {
    SubjectNameRec record{};
    int total = 0;  // units x weeks summed over the periods
    AnnualUnitRec annual;
};

struct SplitModel {
    std::vector<SplitSubject> subjects;
    std::array<std::vector<int>, 3> groups;  // subject rows of grades 1, 2, 3
    std::vector<SplitPeriodRow> rows;        // row 0 the annual row, then the periods in date order
};

inline constexpr int kMaxSplitRows = 36;
inline constexpr int kMaxPeriodUnits = 99;
inline constexpr int kMaxSplitWeeks = 99;

// The subjects of folder's subject-name file (the loaded table is left as it was), their grade
// groups and an annual row of zeros.
void LoadSplitSubjects(SplitModel& model, const fs::path& folder);
// The annual unit table of folder given to each subject; 1 read, 0 unreadable (no reference values).
int LoadSplitAnnualUnits(SplitModel& model, const fs::path& folder);
// The annual row takes each subject's annual units.
void FillAnnualRowFromTable(SplitModel& model);

// The subject row of the n-th subject (0-based) of group 1-3; -1 out of range.
int GetSubjectIndex(const SplitModel& model, int group, int n);
int GetSplitUnits(const SplitModel& model, int group, int n, int row);
// Refused for a negative value, one above the row's limit (99 in a period, 999 in the annual row)
// or an invalid position; recomputes the row's sums and the subject's total.
bool SetSplitUnits(SplitModel& model, int value, int group, int n, int row);
int GetGroupSum(const SplitModel& model, int group, int row);
int GetSubjectTotal(const SplitModel& model, int group, int n);
bool GetSubjectAnnualUnit(const SplitModel& model, int group, int n, AnnualUnitRec& entry);
bool SetWeeks(SplitModel& model, int weeks, int row);
// False when start-end conflicts with a period row other than skipped (-1 none) by the overlap
// rule of the period list (nested periods allowed, identical or partly overlapping ones not).
bool CheckSplitPeriod(const SplitModel& model, const SplitDate& start, const SplitDate& end, int skipped);
// Inserts a copy of row at its date order (before the first period that starts later, or on the
// same day and ends earlier); its position. Refused (-1) when the rows are full.
int InsertSplitPeriod(SplitModel& model, const SplitPeriodRow& row);
bool RemoveSplitPeriod(SplitModel& model, int row);
// A new period row of the model's width, weeks 1.
SplitPeriodRow NewSplitPeriodRow(const SplitModel& model, const SplitDate& start, const SplitDate& end);

// The folder name of a period row: start month, day, end month, day as "%02d%02d%02d%02d".
std::string SplitPeriodFolderName(const SplitPeriodRow& row);
// Writes each period row into its folder inside into: the folder, the base data files copied from
// dataFolder and the subject-name file with the period's units. A folder of the period that stands
// in dataFolder already gives its files first (the split's files replace those of the same name);
// a period whose name stands there as anything else, or as a folder holding more than files, fails.
// A period whose step fails leaves nothing in into and its row goes into failed; the other periods
// are still written. True when every period was written.
[[nodiscard]] bool WriteSplitPeriods(const SplitModel& model, const fs::path& dataFolder, const fs::path& into,
                                     std::vector<int>& written, std::vector<int>& failed);
// klmkik00.dat of folder: the whole year and the period rows given (those written), numbered in
// order; nothing when no period is given. False when the file could not be written.
[[nodiscard]] bool WriteSplitPeriodList(const SplitModel& model, const fs::path& folder, const std::vector<int>& rows);
struct SplitWriteResult {
    std::vector<int> written, failed;
    bool listWritten = true;
    // Another program held the data folder's lock: nothing was written (every period failed).
    bool busy = false;
    FolderLockHolder holder;  // busy: the program that holds the lock
};
// The split, whole or not at all at every step: the periods (WriteSplitPeriods) and the list of those
// written (WriteSplitPeriodList) into the work folder period_split.tmp of dataFolder, which becomes
// period_split.new in one rename when it is whole; then each period's folder takes its place in
// dataFolder (a folder that stood there set aside in period_split.new), the period list last (a
// list that stood there kept as its backup, klmkik00.BAK), and
// period_split.new goes. When the list cannot be written, or a folder cannot take its place, nothing
// is written (every period counted as failed, the data folder as it was). A split cut short before
// is finished or undone first (RecoverCutShortSplit). The data folder's lock is held for the whole
// split: where another program holds it, nothing is written (busy).
[[nodiscard]] SplitWriteResult WriteSplit(const SplitModel& model, const fs::path& dataFolder);
// "M/D-M/D" of a period row, for messages.
std::string SplitPeriodText(const SplitPeriodRow& row);

// The work folders of a split in the data folder: period_split.tmp while it is written (the data
// folder not yet touched), period_split.new once it is whole, period_split.del on its way out.
inline constexpr char kSplitWorkFolderName[] = "period_split";
enum class SplitRecovery {
    kNothing,     // no split was cut short (a leftover folder on its way out may have gone)
    kUndone,      // a split cut short before it was whole: its work folder was removed
    kFinished,    // a split cut short once whole: every period and the list were put in place
    kFailed,      // a step failed: what is left is kept for the next try
    kWritingOff,  // a whole split waits, but writing is off ([UPDATE] -99): nothing was done
    kBusy,        // another program holds the data folder's lock: its split may be running, and
                  // nothing was done
};
// Finishes or undoes a split into dataFolder that was cut short (a crash, a kill): the data folder
// is then as before the split or as the whole split leaves it, with no folder the period list does
// not name. Every step can be cut short again: the next call takes it up. Done only under the data
// folder's lock.
[[nodiscard]] SplitRecovery RecoverCutShortSplit(const fs::path& dataFolder);
