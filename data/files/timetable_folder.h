#pragma once
// The saved files of a period's folder as the timetable file dialog shows and changes them: the
// timetables (NAME.KLM with NAME.KL2), the layout sets of the print-layout tool (NAME.PLD with the
// kind files NAME.PL1 to NAME.PL9) and the exam timetables (NAME.SKN with NAME.SKD). Listing them
// with size and time of last change, deleting a whole pair or set, copying a layout set under a new
// name, and the name of the current layout set.
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// The layout set of the print-layout tool that is being worked on.
struct LayoutSetState {
    // Name of the layout set last chosen or saved (without extension); empty for none.
    std::string g_pldSetName;
};
extern LayoutSetState g_layoutSets;

// One file found in a folder.
struct SavedFileEntry {
    std::string name;        // the name with its extension as the system holds it (Shift-JIS)
    std::string diskName;    // the name as found on disk (UTF-8, or the Shift-JIS of an older file)
    std::uintmax_t size = 0;
    std::tm modified{};      // local time of the last change
    // The files of the folder that read as the same name in another spelling (its letters in another
    // case, 〜 − ‖ ¬ for ～ － ∥ ￢): no operation on the name reads, writes or removes them (UserFileGroup).
    // Their names on disk.
    std::vector<std::string> twins;
};

// The files of folder whose extension is ext (without the dot, compared without case), ordered by
// name without case; a name found under its UTF-8 and its old Shift-JIS form is listed once (the
// UTF-8 file); of names equal without case, or in the Unicode forms of 〜 − ‖ ¬, the program's own
// spelling, else the first by its bytes, is listed, with the others as its twins. Sub-folders and other entries are left out; a missing folder lists nothing.
std::vector<SavedFileEntry> ListSavedFiles(const fs::path& folder, std::string_view ext);
// The timetables of folder, one entry for each pair a reader reads (TimetablePairsIn): name is the
// name of its .KLM as the system holds it (NAME.KLM when only its backup, or the new file of a save
// cut short, is there), diskName, size and time those of the file a reader reads; ordered as
// ListSavedFiles orders. Of the spellings of one name, that of named (the timetable the period list
// names, Shift-JIS without extension) is listed where its files stand, as every reader reads the
// name the list names. Nothing is written.
std::vector<SavedFileEntry> ListSavedTimetables(const fs::path& folder, const std::string& named = {});
// "YY/MM/DD" with the month and the day right-aligned in two characters ("24/ 4/ 1").
std::string SavedFileDateText(const std::tm& time);
// "HH:MM:SS".
std::string SavedFileTimeText(const std::tm& time);
// The name up to its last '.' (the whole name when it has none).
std::string NameWithoutExtension(const std::string& name);
// True when a and b are equal when ASCII letters are compared without case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The words that say a twin of a listed name stands (UTF-8): twinDiskName the twin's file as on
// disk, name the name listed (Shift-JIS, without extension).
std::string TwinFileText(const std::string& twinDiskName, const std::string& name);

// The .KLM, .BAK, .KL2 and .BK2 files of folder that read as the timetable name (Shift-JIS, without extension) in
// another spelling, which no operation on the name reads, writes or removes (UserFileTwins); their
// names on disk.
std::vector<std::string> TimetableTwins(const fs::path& folder, const std::string& name);
// Tells the user, after the timetable name was opened, of each of its TimetableTwins (nothing
// when there are none).
void ShowTimetableTwins(const fs::path& folder, const std::string& name);

// Deletes the files of the name in folder (found whatever their case, of one spelling of the name,
// UserFileGroup): the timetable pair .KLM and .KL2 with their backups .BAK and .BK2 (so that no
// reader finds the timetable in a backup; not a NAME.BAK that a data or settings file keeps,
// FileKeepingTimetableBackup), the layout set .PLD and .PL1 to .PL9 with their backups .BPD and
// .BP1 to .BP9, or the exam pair .SKN and .SKD with their backups .BKN and .BKD. The name must be a
// plain file name (IsValidTimetableName); nothing is deleted otherwise. True when no file of the
// group is left. Each deletion is whole at every step: the timetable pair's as
// DeleteTimetablePairFiles says; the layout set's and the exam pair's under the mark
// NAME.PLD.del.$$$ (NAME.SKN.del.$$$), made first and removed last (the main file .PLD, .SKN goes
// just before it), which the next start finds to finish a deletion cut short
// (RecoverSavedFileDeletions). Each holds the folder's lock (a program that holds it is named, and
// nothing is deleted).
[[nodiscard]] bool DeleteTimetablePair(const fs::path& folder, const std::string& baseName);
[[nodiscard]] bool DeleteLayoutSet(const fs::path& folder, const std::string& baseName);
[[nodiscard]] bool DeleteExamPair(const fs::path& folder, const std::string& baseName);
// A deletion of the layout set (the exam pair) of the name cut short, its mark standing, finished;
// true when nothing of one is left (false while another program holds the folder's lock, or
// writing is switched off). A save of the name does it first, so that nothing of the set deleted
// joins the one saved.
[[nodiscard]] bool FinishLayoutSetDeletion(const fs::path& folder, const std::string& baseName);
[[nodiscard]] bool FinishExamPairDeletion(const fs::path& folder, const std::string& baseName);
// Finishes every deletion of a layout set or an exam pair of folder cut short (its mark standing),
// under the folder's lock; the number of deletions that could not be finished.
int RecoverSavedFileDeletions(const fs::path& folder);

// The timetable a layout set is based on, for the list of sets: the second line of its main file
// without its trailing blanks (and a ".KLM" it ends in) followed by ".KLM"; "--------" when that
// line is blank or missing.
std::string LayoutSetTimetableText(const fs::path& mainFile);

// True when workFolder holds the print-layout tool's working set (its main file TEMP9999.PLD): a
// print-layout sheet has left its work there, which a layout set's save copies.
bool HasLayoutWorkSet(const fs::path& workFolder);
// The kinds (1 to 9) whose cell file stands in the working set of workFolder: edits that a
// print-layout sheet left there and that no layout-set save has taken since (a save removes the cell
// files it copied from the working set). Entry 0 is never set.
std::array<int, 10> LayoutWorkSetKindsNotSaved(const fs::path& workFolder);
// Copies a layout set under a new name into targetFolder: the main file and each kind k (1 to 9)
// whose unsaved[k] is 1 from the working set TEMP9999 in workFolder, the other kinds from the set
// g_pldSetName in targetFolder. A kind without a source file (or without a set name) is skipped.
// Each file is written to its temporary file, and the set's commit puts them in place together,
// each old file kept as its kind's backup (.BPD, .BP1-.BP9): a save cut short at any step is
// finished or undone by the next start or the next save of the name (CommitFileSet,
// RecoverFileSetSave of data/files/timetable_pair.h). Under the folder's lock.
// Once the set is in place, the working set's cell files it copied go (a save cut short between
// leaves them, and they are taken up again as edits not yet saved: LayoutWorkSetKindsNotSaved).
// 0 copied (the copied kinds' entries cleared, then g_pldSetName = newName and entries 1 to 9
// cleared); 1 writing is switched off or the new name is not a plain file name (nothing copied);
// 2 a write error: every file of the new set and its backup as they were, unsaved as it was;
// 3 nothing to save: workFolder holds no working set (HasLayoutWorkSet), or its main file cannot
// be read; nothing is written and nothing changes; kLayoutSetChangedElsewhere: a file of the new
// set, or a table of the school, changed since this program read or wrote it (the files in
// LayoutSetChangedElsewhere): nothing is written and nothing changes.
inline constexpr int kLayoutSetChangedElsewhere = 4;
const std::vector<fs::path>& LayoutSetChangedElsewhere();
int CopyLayoutSet(const fs::path& workFolder, const fs::path& targetFolder, const std::string& newName,
                  std::array<int, 10>& unsaved);
