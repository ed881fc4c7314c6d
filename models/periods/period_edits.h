#pragma once
// The period list's edits (実施期間入力): adding, changing, deleting a period and the whole year's
// week shape. Each edit works on the folders and files at once and changes g_periodList with them;
// the folder's files, its name and klmkik00.dat are written as one operation
// (models/periods/period_edit_journal.h), so that the list dialog's close (WritePeriodListFile)
// finds nothing left to write.
//
// Every edit either completes or leaves every file and the list as they were: the files it touches
// are kept aside first and put back when a step fails, and the failure is told in a message box;
// an edit cut short by a crash or a kill is finished or undone at the next start.
// After every edit the period that was current is found again by its dates, so that g_curPeriod
// still names it whatever moved before it.
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

// The week shape a period is given: timetable mode 0-3, alternate Saturday 1 (隔週５日制) or 0
// (完全学校週５日制), days per week of the weekly mode (1-7). A change of the shape keeps what it drops
// in the backups of the files it adapts: the slot attributes of a second week the weekly mode does
// not have become KLMATRB2.BAK, and the Saturday slots a 5 + 5 week cuts stay in KLMATRB0.BAK
// (through later changes, saves and restarts) until a 6 + 5 week takes them back. The 土曜に１コマ and
// 土曜はだめ of lessons and special subjects that a week without Saturday clears wait in KLMLESB0.SAT
// and KLMSPEB0.SAT until a week with Saturday (SaturdayKeep).
struct PeriodWeekShape {
    int mode = 0;
    int alternateSaturday = 1;
    int daysPerWeek = 5;
};

enum class PeriodEditResult {
    kDone,
    kRefused,    // a rule refused it (with its message); nothing changed
    kFailed,     // a file step failed (with its message); nothing changed
    kUnchanged,  // the period already has these dates and this week shape: nothing done, nothing written
};

// True when the node has the week shape: the same mode and alternate-Saturday flag, and in the
// weekly mode the same days.
bool HasWeekShape(const PeriodRec& node, const PeriodWeekShape& shape);

// The data files of a folder that a new period copies from the current period, as their names are
// written.
const std::vector<std::string>& PeriodCopiedFileNames();

// True when the period start-end conflicts with a period of the list other than the whole year and
// the node at position except (-1 compares every period). Nested periods do not conflict;
// identical and partly overlapping ones do.
bool PeriodsOverlap(const char* start, const char* end, int except = -1);
// The position a period start-end takes in the list: before the first period that starts later, or
// on the same day and ends earlier; else at the end.
int SortedPeriodPosition(const char* start, const char* end);

// Rewrites folder/klmbas00.dat with the week shape: the mode bytes of line 20 (its Saturday links
// kept), line 27's alternate-Saturday flag and, in the weekly mode, line 8's days; every other byte
// is kept. Written through a temporary file, the old file kept as klmbas00.BAK (and on any
// failure as it was; nothing is written when nothing changes). 0 written; 1 the
// file is missing or unreadable; 2 the new file could not be written.
[[nodiscard]] int PatchPeriodSettingsLines(const fs::path& folder, const PeriodWeekShape& shape);

// What an edit or a switch of the periods that reads the tables again asks first where this window
// holds table edits that no save wrote (caption 実施期間入力; Yes goes on and gives them up, No
// changes nothing).
inline constexpr char kTablesReadAgainQuestion[] =
    "このウィンドウには、保存していない\n基礎データの変更があります。\n"
    "期間を変更したり切り替えたりすると、\n基礎データを読み直すため、\nその変更は失われます。\n\n"
    "変更を捨てて続けますか。\n"
    "「いいえ」を選ぶと、期間はそのままです\n"
    "（基礎データ保存 で保存してから、\nもう一度できます）。";
// True when an edit or a switch that reads the tables again may go on: this window holds no table
// edit that the last save of the tables left unsaved (refused, the edit kept at いいえ; failed; or
// waiting for 基礎データ保存, TableEditsLeftUnsaved), writing is switched off (no edit is ever
// written), or the user chose, at kTablesReadAgainQuestion, to give it up.
[[nodiscard]] bool TablesReadAgainOnTheUsersWord();

// 新規: adds the period start-end (MMDD each) with the shape. Its folder is created inside the
// data folder (an existing one is used) and gets a copy of each data file of the current period's
// folder, adapted to the shape. newPosition is the node's position when done.
[[nodiscard]] PeriodEditResult AddPeriod(const char* start, const char* end, const PeriodWeekShape& shape,
                                         int& newPosition);
// 変更 on a period row: new dates and shape for the node at position (1 or more); the dates and
// shape it already has change nothing (kUnchanged). The folder moves
// to the name of the new dates (an existing folder of that name is refused), its files are adapted
// and its klmbas00.dat takes the shape; the node moves to its sorted place (newPosition). Only when
// the node is the current period does the shape in memory change. A new week shape rewrites the
// period's timetables in it (its working timetable and every pair saved in its folder, with their
// backups and marks) inside the edit, before its commit: cut short, the next start finds the folder's
// settings and its timetables both as they were or both rewritten, and says the boxes of the
// timetables when it finishes the edit.
[[nodiscard]] PeriodEditResult ChangePeriod(int position, const char* start, const char* end,
                                            const PeriodWeekShape& shape, int& newPosition);
// 変更 on the whole-year row: the whole year takes the shape, the data folder's files are adapted
// and its klmbas00.dat patched; the shape in memory changes when the whole year is current. The
// shape it already has changes nothing (kUnchanged). The whole year's timetables are rewritten in the
// new shape inside the edit, as a period's are, where they lie in the data folder.
[[nodiscard]] PeriodEditResult ChangeWholeYearMode(const PeriodWeekShape& shape);
// 削除: asks "この期間を削除してよろしいですか。" and removes the node at position with its folder.
// The whole year and the current period are refused. Only the period's own folder is removed, and
// only after it was checked to be one; files that could not be removed are reported.
[[nodiscard]] PeriodEditResult DeletePeriod(int position);
