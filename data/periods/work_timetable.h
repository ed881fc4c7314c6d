#pragma once
// Where each period's working timetable lives and which file it is loaded from.
//
// Every period keeps a working timetable of its own, so that the work of one period never replaces
// another's: the whole year's is the pair TEMP9999 of the timetable folder (the data folder), a
// period's the pair TEMP9999 of the period's own folder. A period's working timetable is the file it
// was last loaded from or written to in this run (a timetable opened in the period, loaded again
// from its own file until the user changes it; then TEMP9999). A period of the list that this run
// has not worked in takes the TEMP9999 its folder holds from an earlier run; the whole year's is
// the timetable chosen at start (or opened since), none when nothing was chosen.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// A timetable pair: the folder and the base name of its .KLM (and .KL2).
struct WorkTimetableFile {
    fs::path folder;
    std::string name;
    bool Empty() const { return name.empty(); }
};

// The folder of period n's working copy TEMP9999: the timetable folder for the whole year (or a
// school without a period list), the period's own folder otherwise; empty when n names no period.
fs::path WorkTimetableFolder(int n);
// The file period n's working timetable is loaded from; Empty() when the period has none.
WorkTimetableFile WorkTimetableOf(int n);
// True when period n has a working timetable.
bool HasWorkTimetable(int n);
// Period n's working timetable is now the pair name of folder.
void RecordWorkTimetable(int n, const fs::path& folder, const std::string& name);
// This program found period n without a working copy TEMP9999 in the folder where the period's work
// is written (the whole year's work may be another timetable chosen at start): a TEMP9999 that another
// program makes there since is that program's, which a write of the work finds changed and does not
// write over. A file of the pair that this program read or wrote is known already, and stays so.
void NoteWorkCopyAbsent(int n);
// A working copy TEMP9999 that another program made in period n's folder since this program found
// none there (NoteWorkCopyAbsent) is the period's working timetable from now on: a read of the period
// again loads it, so that the window shows it. False when there is none such.
bool TakeUpWorkCopyMadeElsewhere(int n);
// A period's folder moved from one name to another (its dates changed): the working timetable
// recorded for it, and a pair of the folder it was loaded from, are now found in the new folder, and
// so is what the run knows of the work its TEMP9999 holds and of the week shape of the folder's
// pairs (MoveTimetablePairRecords).
void MoveWorkTimetableRecord(const fs::path& from, const fs::path& to);

// The work a folder's TEMP9999 holds stays whole on disk for the whole run. This run has brought it
// in once it read the pair whole into the store or wrote it. The first write over work it has not
// brought in (an earlier run's TEMP9999 not opened since, or one not read whole) keeps that work as
// the pair's backup (TEMP9999.BAK, with TEMP9999.BK2), and every later write of the run, a
// deletion's included, leaves that backup as it is.

// The pair TEMP9999 of folder was read whole into the store.
void NoteWorkTimetableRead(const fs::path& folder);
// The load of folder's TEMP9999 left out lines its week has no cell for: the store no longer holds
// all the pair holds. The next write of the pair keeps the pair before it as its backup
// (TEMP9999.BAK, with TEMP9999.BK2), and the writes after it, of this run and of every later run,
// leave that backup as it is until the user saves the timetable (ReleaseLeftOutWork): the mark
// TEMP9999.KPT beside the pair (kKeptBackupsMarkExtension of data/files/timetable_pair.h), written
// before that write, says so to every reader of the folder. It lives and goes with the folder's
// files: a rename of the folder (a period's new dates) takes it along, the import's backup of the
// folder holds it, a deletion of TEMP9999 takes it with the backups. A later load that leaves lines
// out again while the mark stands has the next write keep the pair of then in further backups of its
// own (TEMP9999.B1n, TEMP9999.B2n, KeepPairAsFurtherBackup of data/files/timetable_pair.h), the
// backups of the earlier one left as they are.
void NoteWorkTimetableLeftOut(const fs::path& folder);
// The user saved the timetable: the backup of folder's TEMP9999 kept for what a load left out
// (NoteWorkTimetableLeftOut) is written over again as every backup; its mark and its further backups
// are removed.
void ReleaseLeftOutWork(const fs::path& folder);
// True when the mark stands beside folder's TEMP9999: its backups keep what a load left out.
bool LeftOutWorkKept(const fs::path& folder);
// Writes the store as the pair TEMP9999 of folder (SaveTimetableFiles), keeping earlier work as said
// above. The saver's result (TIMETABLE_NOT_WRITTEN when the mark that keeps its backups could not be
// written: the pair is then as it was).
[[nodiscard]] int SaveWorkTimetableFiles(const fs::path& folder);
// True when the backups of folder's TEMP9999 hold work of an earlier run that this run keeps, or
// what a load left out (NoteWorkTimetableLeftOut).
bool KeepsEarlierWork(const fs::path& folder);

// After a save that changed the pieces of folder's period (the tables in memory are that period's,
// read whole and linked): the lines of its working copy TEMP9999 that name a piece the piece table no longer
// holds, or a class that is not the piece's, are taken out, so that the copy stays the timetable the
// tables can hold and loads whole. The other lines keep their bytes; the pair is written as its save
// writes it (CommitTimetablePair of data/files/timetable_pair.h: whole or not at all, cut short
// finished or undone at the next start), a file only when a line of it went, its old self kept as
// its backup unless the backups hold earlier work the run keeps. The number of lines taken out, or
// -1 when the pair could not be written (it is then as it was).
[[nodiscard]] int PruneWorkTimetable(const fs::path& folder);
