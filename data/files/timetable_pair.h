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
// Every name ends in ".$$$", so that nothing but a save in progress (and the next start) treats
// them as its own; the shared-entry import deletes them with the other temporary files.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The files of a pair: 0 NAME.KLM, 1 NAME.KL2.
inline constexpr int kTimetablePairFiles = 2;

// The temporary file that file (0 .KLM, 1 .KL2) of a save of name is written to before
// CommitTimetablePair.
fs::path TimetablePairTempPath(const fs::path& folder, const std::string& name, int file);
// Makes the temporary files of files 0 to files - 1, each written whole and synced, the pair of
// name; keepBackups leaves the backups as they are (the old files are not kept). 0 done (also when
// every file already held its new bytes: nothing written then); 2 a step failed: the pair and its
// backups are as they were and the temporary files are removed.
[[nodiscard]] int CommitTimetablePair(const fs::path& folder, const std::string& name, int files,
                                      bool keepBackups = false);
// Removes the temporary files of a save given up before its commit.
void DiscardTimetablePairTemps(const fs::path& folder, const std::string& name);
// A save of name cut short: finished when it had got past its commit (step 3), else undone (its
// temporary files removed), a save that keeps the backups still keeping them. Nothing is written while writing is switched off. True when nothing of
// a save is left to do.
[[nodiscard]] bool RecoverTimetablePair(const fs::path& folder, const std::string& name);
// RecoverTimetablePair for every pair of folder whose save was cut short (a file of the steps above
// stands there). The number of pairs that could not be made whole.
int RecoverTimetableSaves(const fs::path& folder);
// The file a reader reads as file (0 .KLM, 1 .KL2) of the pair name now, without writing anything:
// the new file of a save cut short after its commit; else the file, or its backup when the file is
// missing beside it (a save of an older version cut between its two renames); else the file's path.
fs::path TimetablePairFileToRead(const fs::path& folder, const std::string& name, int file);
