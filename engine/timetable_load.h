#pragma once
// Loading a saved timetable into the timetable store: the readers of data/files/timetable_file.h
// with the engine's writer of class cells (PutPieceCells), and the open of a timetable, which
// relinks the tables, loads the pair and rebuilds the grids around it.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class IDrawContext;
struct TimetablePairText;

// Reads the pair into the class cells (the caller rebuilds the teacher and room grids). 0 read
// (lines naming pieces or classes deleted since are passed over); 1 a file missing or empty, or an
// invalid name (the other file of a two-week pair read all the same, ReadTimetableFiles); 2 a file
// without a valid header; kTimetableReadPartly lines that could not be read.
// Lines of a file read before a later file failed stay placed. progress 1 shows the file progress
// window.
[[nodiscard]] int LoadTimetableFiles(const fs::path& folder, const std::string& name, int progress);
// The same from a pair read already (ReadTimetablePairText), which a load that checks the pair
// first reads once.
[[nodiscard]] int LoadTimetablePair(const TimetablePairText& pair, int progress);
// Places one cell line of file fileIndex (0 .KLM, 1 .KL2, its days those of the second week) in the
// current shape (ReadTimetableLine). line must hold at least 40 readable bytes. 0 placed, 1 passed
// over (its piece or class deleted since), 2 passed over (a cell the week no longer has), -1 not read.
int ParseTimetableLine(const char* line, int fileIndex);
// Reads a period timetable file into the class cells. 0 read; 1 the file cannot be opened.
[[nodiscard]] int LoadTimetableFromPath(const fs::path& path, int progress);

// Opens a saved timetable of folder as the current one: name without extension or ending in
// ".klm" (any case). Relinks the tables, clears the timetable, loads the pair and rebuilds the
// grids. 1 opened, 0 refused with a message (wrong extension, a name too long or not a file name,
// a file that is no timetable file: then nothing has changed, so that no save can write over it).
int OpenTimetableByName(const fs::path& folder, const std::string& name, IDrawContext* dc);
// The open of the timetable file dialog and of the start-up data dialog: opens the timetable of
// the current period's folder and makes it the period's timetable and (outside the print-layout
// mode) the working timetable, which the store is loaded again from until the user changes it;
// nothing is written. Each file is read as TimetablePairFileToRead finds it (a .KLM missing beside
// its backup is read from the backup). A pair read only in part (TimetableReadInPart: lines that
// cannot be read, or one file of a two-week pair missing or empty) is opened with what was read and
// said (ShowPartlyReadTimetable); so is a pair with lines that the week it is read in has no cell
// for, which a save would leave out (ShowNotPlacedTimetableLines). 1 opened; 0 refused with a
// message (a file that is no timetable file, or a name with a blank inside that the period list
// would cut, leaves everything as it was).
int OpenTimetable(const std::string& name, IDrawContext* dc);

// The working timetable. After a load the store holds what its file holds and counts as unchanged
// (g_timetableModified 0): only a change of the user's makes a close write the working copy
// TEMP9999 of the current period (data/periods/work_timetable.h: the whole year's in the timetable
// folder, a period's in its own folder), which from then on is that period's working timetable.
// The switches that empty the store (the print-layout mode and back, a period switch) keep the
// changes not yet written in TEMP9999 first, and load the period's own working timetable again
// when they come to it, so that no period's work replaces another's.

// Writes the store as the current period's TEMP9999 (WorkTimetableFolder) when it changed since it
// was loaded or written; then it counts as unchanged and TEMP9999 as the period's working timetable.
// TIMETABLE_SAVED when written or nothing to write (writing switched off included); otherwise the
// saver's result, the store still marked changed.
[[nodiscard]] int SaveWorkTimetable();
// SaveWorkTimetable, saying a failure ("TEMP9999が書き込めませんでした。", caption "終了"). True
// when nothing is left unwritten.
bool KeepWorkTimetable();
// True when the current period has a working timetable (HasWorkTimetable).
bool WorkTimetableBelongsHere();
// Loads the current period's working timetable (the timetable opened, or its TEMP9999 once
// written) into the emptied store when it has one, and rebuilds the grids; the store then counts as
// unchanged, whatever was read (a missing pair is an empty timetable, one that is no timetable file
// is said, and one read only in part, ShowPartlyReadTimetable, is said the first time the run reads
// it; what a load did not place, ShowNotPlacedTimetableLines, the first time the run reads it in a
// week shape, so that a change of the shape, 期間 > 変更, says what the new week leaves out).
void LoadWorkTimetable(IDrawContext* dc);
// When the current period has a working timetable: empties the store, loads it again and rebuilds
// the grids (true). Otherwise nothing happens (false).
bool RestoreWorkTimetable(IDrawContext* dc);
// RestoreWorkTimetable after the current period's week shape changed (期間 > 変更); week1DaysBefore
// is the first week's days of the shape before (0 for the weekly mode), in which a pair whose lines
// cannot tell the first week it was saved with is read. The lessons that the rebuild in the new shape
// does not put back where they stood (their hours used up, their cell blocked or taken by another
// piece) are said with their number and the first of them (ShowLessonsLeftOut); the store, which
// shows the work without them, is then written at once as the period's TEMP9999 (SaveWorkTimetable:
// the file before kept as its backup, a failure said), whatever was left out, so that 時数計算 and
// kelmor-cli count what the screens show and a later start reads the pair in the shape it was
// written in. With shapeChanged false (new dates alone) it is written only when a lesson was left out.
// With shapeChanged, each pair saved in the period's folder is first written again in the new
// shape's layout with what the new shape holds, its files before kept as its backups (NAME.BAK,
// NAME.BK2), so that a reader of the files alone reads it as the program does and nothing is lost on
// disk; what the new shape cannot hold of it is said (ShowLessonsLeftOut, ShowNotPlacedTimetableLines)
// with that it was written so (LeftOutWrittenAsSaved), or that it stands as it was (LeftOutNotWritten:
// the write refused or failed, writing switched off, or the pair read only in part). Backups that
// keep what the new shape could not hold stay, with the mark NAME.KPT, until the user saves or deletes
// the name: a later change that passes over rows again keeps the pair before it in further backups
// (NAME.B1n, NAME.B2n), and every box of a later change names where each set of rows is. Lessons of
// TEMP9999 that the rebuild left out keep its backups the same way. A pair saved in the weekly mode,
// which has no .KL2, is written whole when the change gives the period a two-week shape: its second
// week as the program fills it for the working timetable, in a new NAME.KL2, said in a box
// (ShowSecondWeekWritten) for the current period and for another.
bool RestoreWorkTimetableInNewShape(IDrawContext* dc, int week1DaysBefore = 0, bool shapeChanged = true);
// After the week shape of period n, which is not the current one, changed (期間 > 変更; its files
// and the list already say the new shape): each of its timetables is read in the new shape as the
// period would read it, and what it can no longer hold is said, one box for each timetable, with
// the period's dates: its working timetable (then written at once as its TEMP9999, as the current
// period's is) and every pair saved in its folder (written again in the new shape's layout with
// what it holds, or left as it is, and said so, as the current period's saved pairs are). The current period's changes
// not yet in its TEMP9999 are written first (a failure is said, and nothing is read); the current
// period and its work come back after. week1DaysBefore as above.
void ReadAnotherPeriodInNewShape(int n, int week1DaysBefore, IDrawContext* dc);
// After a period's folder took a new name with its timetables (期間 > 変更 of its dates and week
// shape, which rewrote them under the old name): what this run told of the pairs of from, read only in
// part or not placed whole, counts as told of the same pairs of to, so that it is not said again.
void MoveToldTimetables(const fs::path& from, const fs::path& to);
// Before the user deletes the timetable name of folder: when it is the file the working timetable
// is loaded again from, the store is written as TEMP9999 first and takes its place. False when
// that failed (said); the file is then to be kept.
bool KeepWorkTimetableBeforeDelete(const fs::path& folder, const std::string& name);
// The user's switch to period n: the changes not yet in the current period's TEMP9999 are written
// first (a failure is said and nothing switches), then SwitchPeriod(n), then period n's own working
// timetable comes back when it has one. 1 switched, 0 not.
int SwitchPeriodKeepingWork(int n, IDrawContext* dc);
// True when the current period's folder says another week shape than the one in memory: another
// window changed the period since this one read it, and no write of the work can be read as it was
// made (SaveTimetableFiles refuses it).
bool CurrentPeriodShapeChangedElsewhere();
// The current period picked again after another window changed its week shape: its shape is read
// from its folder, and its files and work again. Work not yet written (g_timetableModified) is asked
// about first (はい: read in the new shape, as the pair a save would have written reads there, and
// kept in the store, changed, for the caller to have it saved under a new name, what the shape cannot
// hold said; いいえ: let go, the folder's working timetable read; キャンセル: nothing happens). 0 nothing
// read again (cancelled, or the folder's shape unreadable, said); 1 read again with the folder's
// work; 2 read again keeping the store's work.
int ReadPeriodAgainInShapeOfFolder(IDrawContext* dc);
