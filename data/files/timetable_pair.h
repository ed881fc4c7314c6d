#pragma once
// A timetable's save, whole or not at all: NAME.KLM (with NAME.KL2 in the two-week modes) goes from
// the old pair to the new one so that a save cut short at any step (a crash, a kill, a lost power
// supply) leaves on disk the old pair or the new one, never one week of each, and never a file that
// only its backup holds with nothing to say so.
//
// The steps of a save, each one step on disk:
//   1. each file of the pair written whole to its temporary file NAME.KLM.$$$ (NAME.KL2.$$$) and
//      synced; a file whose new bytes are those it holds is left as it is (no write, its backup
//      kept);
//   2. each backup that the renames below replace (NAME.BAK, NAME.BK2) kept aside as
//      NAME.KLM.bak.$$$ (NAME.KL2.bak.$$$), to put back when a later step fails;
//   3. the last changed file's temporary renamed NAME.KLM.new.$$$ (NAME.KL2.new.$$$): from here on
//      the new pair is whole on disk, and a save cut short is finished, not undone;
//   4. for each changed file in turn, the old file becomes its backup (.BAK for .KLM, .BK2 for
//      .KL2) and the new one takes its name; the rename of NAME.K??.new.$$$ is the last;
//   5. the backups kept aside removed.
// A save that keeps the backups (they hold work that is to stay whole on disk, see
// data/periods/work_timetable.h) never writes them: in step 2 it sets a copy of each old file aside
// as NAME.KLM.pin.$$$ (NAME.KL2.pin.$$$), to put back when a later step fails, and in step 4 the new
// file takes the old one's name in one rename. Those copies also tell the next start that the save
// it finishes keeps the backups.
// A save of the .KLM alone (the weekly mode's) leaves no NAME.KL2 of the pair beside it: before its
// commit it sets NAME.BK2 aside as NAME.KL2.bak.$$$ (keeping the backups, the .KL2 itself as
// NAME.KL2.pin.$$$) and makes the mark NAME.KL2.del.$$$; after its .KLM is in place the .KL2 becomes
// NAME.BK2 (keeping the backups, goes), and the mark goes. A save cut short with its mark standing
// is undone while its new .KLM still waits as NAME.KLM.$$$, else finished, its .KL2 retired.
// Every name ends in ".$$$", so that nothing but a save in progress (and the next start) treats
// them as its own; the shared-entry import deletes them with the other temporary files.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/file_names.h"

namespace fs = std::filesystem;

// The pair a timetable name names: the name without a ".klm" (in any case) that ends it, so that
// "P2.KLM" and "P2" name the same pair.
std::string TimetablePairName(std::string name);

// The files of a pair: 0 NAME.KLM, 1 NAME.KL2.
inline constexpr int kTimetablePairFiles = 2;
// The ending of the mark NAME.KPT beside a pair whose backups keep lines a load of it left out, until
// the user saves the timetable (the working copy's, data/periods/work_timetable.h): a write of the
// pair leaves its backups as they are while it stands. A deletion of the pair takes it first.
inline constexpr char kKeptBackupsMarkExtension[] = ".KPT";

// Kept backups. A change of the week shape (期間 > 変更) that writes a pair without rows it passes
// over keeps the pair before as its backups (NAME.BAK, NAME.BK2) and the mark NAME.KPT beside them;
// while the mark stands, no write of the pair replaces those backups, until the user saves the name
// (ReleaseKeptTimetableBackups) or deletes it. A later change that passes over rows again keeps the
// pair before it as a further backup of its own: NAME.B1n (the .KLM) and NAME.B2n (the .KL2), n = 1
// to kFurtherBackupsMax, the first n for which neither stands. The mark names, a line each, every
// backup it keeps: the further ones are added to it as they are made. No reader takes them for a
// timetable, and the deletion of the name takes them with the others.
inline constexpr int kFurtherBackupsMax = 9;
// The mark of the pair name (Shift-JIS) of folder, found whatever the case of its name.
fs::path KeptBackupsMarkOf(const fs::path& folder, const std::string& name);
// True when the mark stands: the backups of the pair keep rows a change passed over.
bool TimetableBackupsKept(const fs::path& folder, const std::string& name);
// Writes the mark, under the folder's lock, before the write that makes the pair its backups: it names
// the backups of the files (0 .KLM as NAME.BAK, 1 .KL2 as NAME.BK2) that write replaces, files, and
// no other. True when the mark stands (made set when this call wrote it) or there is nothing to mark;
// false when it could not be written.
[[nodiscard]] bool MarkTimetableBackupsKept(const fs::path& folder, const std::string& name, bool& made,
                                            std::array<bool, kTimetablePairFiles> files = {true, true});
// Removes the mark and the further backups (NAME.B1n, NAME.B2n) under the folder's lock: the user
// saved the name, and its backups are ordinary backups again. Nothing when writing is switched off.
void ReleaseKeptTimetableBackups(const fs::path& folder, const std::string& name);
// Copies the pair's files as a reader reads them now (those of files: the ones the write that follows
// replaces) into the first free further backups, under the folder's lock, each through the safe
// writer (never over a file that stands), and names them in the pair's mark where one stands. Their
// names on disk in written (the .KLM's copy first), their number n in number; 0 written, 1 no free
// number, 2 a write failed (nothing left).
[[nodiscard]] int KeepPairAsFurtherBackup(const fs::path& folder, const std::string& name,
                                          std::vector<std::string>& written, int* number = nullptr,
                                          std::array<bool, kTimetablePairFiles> files = {true, true});
// Removes the further backups files (names on disk) of the pair name that a write which did not happen
// made (KeepPairAsFurtherBackup), and their names from its mark, under the folder's lock.
void DiscardFurtherBackups(const fs::path& folder, const std::string& name, const std::vector<std::string>& files);
// The names on disk of the backups of the pair that stand: NAME.BAK (unless another file of the
// name keeps it as its own), NAME.BK2, then the further backups in their order.
std::vector<std::string> StandingTimetableBackups(const fs::path& folder, const std::string& name);
// Writes bytes (the .KLM's, then the .KL2's when there are two) as backups of the pair name that keep
// work no write of the pair holds (a window's work in the week shape its period had before another
// window changed it): NAME.BAK and NAME.BK2 when neither stands, else the first free further backups,
// with the mark NAME.KPT naming every backup it keeps; under the folder's lock, each file through
// the safe writer, never over a file that stands. Their names on disk in written; 0 written, 1 no free
// name, 2 a write failed or the folder could not be had (nothing left).
[[nodiscard]] int KeepBytesAsTimetableBackups(const fs::path& folder, const std::string& name,
                                              const std::vector<std::string>& bytes, std::vector<std::string>& written);
// The backups that keep rows a change passed over, while the mark stands: those of NAME.BAK and
// NAME.BK2 that the mark names and that stand, then the further backups that stand. Empty without the
// mark.
std::vector<std::string> KeptTimetableBackups(const fs::path& folder, const std::string& name);

// True when a save of the pair name (Shift-JIS) can write every file it needs: the longest of
// them (NAME.KLM.new.$$$) in its UTF-8 name on disk within the file system's 255 bytes. A longer
// name would pass every other check and fail at the save's last steps.
bool TimetablePairNameFitsFileSystem(const std::string& name);

// The file (0 .KLM, 1 .KL2) of the pair name that a save of it commits, as the spelling of the
// name on disk gives it now.
fs::path TimetablePairFile(const fs::path& folder, const std::string& name, int file);
// The temporary file that file (0 .KLM, 1 .KL2) of a save of name is written to before
// CommitTimetablePair.
fs::path TimetablePairTempPath(const fs::path& folder, const std::string& name, int file);
// Makes the temporary files of files 0 to files - 1, each written whole and synced, the pair of
// name; keepBackups leaves the backups as they are (the old files are not kept). A commit of the
// .KLM alone (files 1) retires the pair's NAME.KL2 where one stands: it becomes NAME.BK2 (keeping
// the backups, it goes), the .KLM saved unchanged or not. 0 done (also when
// every file already held its new bytes: nothing written then); 2 a step failed: the pair and its
// backups are as they were and the temporary files are removed.
[[nodiscard]] int CommitTimetablePair(const fs::path& folder, const std::string& name, int files,
                                      bool keepBackups = false);
// Removes the temporary files of a save given up before its commit.
void DiscardTimetablePairTemps(const fs::path& folder, const std::string& name);
// Removes the file of each of extensions, in their order, that the group resolves the extension to
// (UserFileGroup::File), with a copy left under the old Shift-JIS name, that very name
// (UserFileGroup::OlderFile): no file of another spelling that reads as the name. True when none
// of them is left.
[[nodiscard]] bool RemoveUserFiles(const UserFileGroup& group, const std::vector<std::string>& extensions);
// The endings of the files that make a spelling of a pair's name the name's own (UserFileGroup):
// NAME.KLM, NAME.KL2, their backups and the mark of a deletion.
const std::vector<std::string>& TimetablePairEndings();
// A timetable's deletion (時間割削除) whole at every step: the mark NAME.KLM.del.$$$ is made first;
// then go the mark that its backups are kept (NAME.KPT), the backups (NAME.BAK, unless another file of the name keeps it as its own,
// FileKeepingTimetableBackup; NAME.BK2), so that no reader finds the timetable in a backup, then
// NAME.KLM and NAME.KL2; the mark last. Every reader finds the whole timetable or none until the
// mark goes, and a deletion cut short (the mark standing) is finished by RecoverTimetablePair: no
// .KL2 is left without its .KLM. True when no file of the pair is left.
[[nodiscard]] bool DeleteTimetablePairFiles(const fs::path& folder, const std::string& name);
// A save of name cut short: finished when it had got past its commit (step 3), else undone (its
// temporary files removed), a save that keeps the backups still keeping them; a deletion of name
// cut short is finished. Nothing is written while writing is switched off. True when nothing of
// a save or a deletion is left to do.
[[nodiscard]] bool RecoverTimetablePair(const fs::path& folder, const std::string& name);
// The other files of one name that go together: an exam timetable (NAME.SKD, the names of its
// slots, then NAME.SKN, its cells) and a layout set of the print-layout tool (NAME.PLD, then its
// kinds NAME.PL1 to NAME.PL9). Their saves are whole in the steps of a pair's save above, the files
// in that order (the last changed one's commit NAME.SKN.new.$$$, NAME.PL9.new.$$$ ...; the backups
// .BKD, .BKN, .BPD, .BP1 ... kept aside as NAME.SKD.bak.$$$ ...), each changed file's old bytes
// becoming its backup: a save cut short at any step leaves the set before (with its backups) or the
// set after, once the next start or the next save of the name has settled it
// (RecoverFileSetSave). They have no save of one file alone and none that keeps the backups.
// The tables of a folder that one save writes (基礎データ保存, the save at a screen's close or at the
// end, kelmor-cli resave) are one set too, of the data files KLMCODB0.DAT to KLMSLLB0.DAT in a fixed
// order (TableSetFileNames), the name not used: a table's .$$$ file waits whole until the set's
// commit (KLMSLLB0.DAT.new.$$$ ...), its old file then becoming its .BAK.
enum class FileSetKind { kExam, kLayout, kTables };
// The data files of the set of tables, in the order of its commit.
const std::vector<std::string>& TableSetFileNames();
// The temporary file that file (exam: 0 .SKD, 1 .SKN; layout: 0 .PLD, k .PLk) of a save of name is
// written to, whole and synced, before CommitFileSet.
fs::path FileSetTempPath(const fs::path& folder, FileSetKind kind, const std::string& name, int file);
// The files of the set of name that a save of it commits (exam: .SKD, .SKN; layout: .PLD, .PL1 to
// .PL9), as the spelling of the name on disk gives them now.
std::vector<fs::path> FileSetFiles(const fs::path& folder, FileSetKind kind, const std::string& name);
// Those of them, and of the school's tables of tablesFolder (KnownFilesChangedIn), that another
// program changed since this one read or wrote them, the set's first: a save of the set stops
// before its first write where any stands. Under the folder's lock.
std::vector<fs::path> FileSetChangedElsewhere(const fs::path& folder, FileSetKind kind, const std::string& name,
                                              const fs::path& tablesFolder);
// Before this program's commit of the set under the folder's lock: each file of it that this program
// neither read nor wrote is known from now on as it stands, as what the commit replaces. The commit's
// renames then enter the bytes they moved: nothing is read back after them, so that what another
// program writes right after a rename is found as its change by the next save.
void NoteFileSetHeld(const fs::path& folder, FileSetKind kind, const std::string& name);
// Makes the files of the set of name whose temporary files stand the set's, as CommitTimetablePair
// does (a file not written, or written with the bytes it holds, stays as it is with its backup).
// 0 done; 2 a step failed: every file of the set and its backups as they were, the temporary files
// removed. Under the folder's lock, held by the caller through the writes of the temporary files.
[[nodiscard]] int CommitFileSet(const fs::path& folder, FileSetKind kind, const std::string& name);
// Removes the temporary files of a save of a set given up before its commit.
void DiscardFileSetTemps(const fs::path& folder, FileSetKind kind, const std::string& name);
// A save of the set of name cut short: finished when it had got past its commit, else undone; where
// the mark of a deletion of the set cut short stands, the save's files removed (the deletion, asked
// after the save, is finished by FinishExamPairDeletion, FinishLayoutSetDeletion or
// RecoverSavedFileDeletions of data/files/timetable_folder.h). Under the folder's lock; nothing is
// written while writing is switched off. True when nothing of a save is left to do.
[[nodiscard]] bool RecoverFileSetSave(const fs::path& folder, FileSetKind kind, const std::string& name);
// What the settling of a save of the tables cut short did (RecoverTableSetSave).
enum class TableSetRecovery { kNothing, kUndone, kFinished, kFailed };
// A save of the tables of folder cut short: finished when it had got past its commit (every table
// then as the save wrote it), else undone (every table as before it). Under the folder's lock;
// nothing is written while writing is switched off (kFailed then).
[[nodiscard]] TableSetRecovery RecoverTableSetSave(const fs::path& folder);
// True when a file of a save of the tables of folder cut short stands: until it is settled, a
// reader of the tables may find some of them new and the others old. Nothing is written.
bool TableSetSaveStanding(const fs::path& folder);
// True when a save of the pair name in folder is past its commit, or none stands (its files already
// in place, or none made): what RecoverTimetablePair does then leaves the new pair. False when a save
// stands that it undoes. Nothing is written.
bool TimetablePairSaveGotPastCommit(const fs::path& folder, const std::string& name);
// RecoverTimetablePair for every pair of folder whose save or deletion was cut short (a file of
// the steps above, or a deletion's mark, stands there), and RecoverFileSetSave for every exam
// timetable and layout set whose save was, and RecoverTableSetSave. The number of pairs and sets that
// could not be made whole.
int RecoverTimetableSaves(const fs::path& folder);
// The file a reader reads as file (0 .KLM, 1 .KL2) of the pair name now, without writing anything:
// the new file of a save cut short after its commit; else the file, or its backup when the file is
// missing beside it (a save of an older version cut between its two renames); else the file's path.
// A NAME.BK2 beside a NAME.KLM that stands is never read as the .KL2: a .KLM saved by the weekly mode
// keeps the pair's old second week there.
// A NAME.BAK that another file of the name keeps as its own backup (FileKeepingTimetableBackup), or
// that a file of the program's own keeps (IsProgramFileBaseName: its data files, the period list
// klmkik00.dat ...), the file missing beside it or not, is never read as the timetable.
fs::path TimetablePairFileToRead(const fs::path& folder, const std::string& name, int file);
// The file of the pair that path, given by TimetablePairFileToRead for file, stands in for when it
// is that file's backup read because the file is missing: NAME.KLM for NAME.BAK, NAME.KL2 for
// NAME.BK2, as on disk; "" when path is the file itself or the new file of a save.
std::string TimetableFileReadFromBackup(const fs::path& path, int file);
// True when the timetable names a and b (Shift-JIS, without extension) take the same files of
// folder: the same name, or names that read as one (ReadAsOneName) whose groups (UserFileGroup)
// take one spelling. A name and the name of its twin do not.
bool SameTimetablePair(const fs::path& folder, const std::string& a, const std::string& b);
// The data or settings file of folder that keeps its backup under the name the .KLM of the pair
// name keeps its own, NAME.BAK: NAME.DAT, NAME.ENV or NAME.INI (found whatever its case); empty when
// none stands. That NAME.BAK is then the other file's backup, not the timetable's.
fs::path FileKeepingTimetableBackup(const fs::path& folder, const std::string& name);
// A timetable found in a folder: its name (Shift-JIS, without extension) and the file a reader
// reads as its .KLM (TimetablePairFileToRead).
struct FoundTimetablePair {
    std::string name;
    fs::path firstFile;
    // The .KLM, .BAK, .KL2 and .BK2 files of the folder that read as the same name in another
    // spelling (its letters in another case, 〜 − ‖ ¬ for ～ － ∥ ￢, or only its extension in
    // another case), which the pair leaves as they stand (UserFileGroup); their names on disk,
    // ordered by their bytes.
    std::vector<std::string> twins;
};
// The timetables of folder as the readers find them: each name whose .KLM TimetablePairFileToRead
// finds, be it the .KLM itself, its backup beside which it is missing, or the new file of a save
// cut short. A name found under its UTF-8 and its old Shift-JIS form is one name; names that differ
// only in the case of their letters, or in the Unicode forms of 〜 − ‖ ¬, are one pair: the spelling
// of named (a name the period list names) where its files stand, else one that holds a .KLM, then
// the program's own spelling, then the first by its bytes (as UserFileGroup chooses), stands for
// it, the others its twins, with a file of its spelling whose extension differs in case from the
// file read. Nothing is written.
std::vector<FoundTimetablePair> TimetablePairsIn(const fs::path& folder, const std::string& named = {});
