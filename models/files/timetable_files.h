#pragma once
// The timetable files of a period's folder as the timetable file dialog (時間割変更) works on
// them: its modes, the checks of a name the user gives, the question asked before a mode runs, the
// operations on a name that passed, and the period's timetable name. Each check and operation
// gives a named result; the dialog asks, shows the result's message and lists the files.
//
// Names are Shift-JIS bytes, as they are on disk and in the period list; every name taken from the
// edit or from a file must be a plain file name, so that no operation reaches outside its folder.
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"

namespace fs = std::filesystem;

enum TimetableFileMode : int {
    TFM_DELETE = 0,
    TFM_SAVE = 1,
    TFM_OPEN = 2,
    TFM_PLD_DELETE = 3,
    TFM_PLD_SAVE = 4,
    TFM_PLD_OPEN = 5,
    TFM_EXAM_DELETE = 6,
    TFM_EXAM_SAVE = 7,
    TFM_EXAM_OPEN = 8,
    TFM_ASSIGN_WHOLE_YEAR = 9,
    TFM_ASSIGN_PERIOD = 10,
};

// The modes of the print-layout sets (3-5), the exam timetables (6-8), the period's assignment (9, 10).
bool IsLayoutFileMode(int mode);
bool IsExamFileMode(int mode);
bool IsAssignFileMode(int mode);

// The caption of a mode (UTF-8), and its file extension without the dot.
const char* TimetableFileModeCaption(int mode);
const char* TimetableFileModeExtension(int mode);
// The folder a mode lists and works in: the current period's folder, the timetable folder for the
// exam timetables.
fs::path TimetableFileModeFolder(int mode);

// The timetable name of period n up to its first blank (Shift-JIS); "" for none.
std::string PeriodTimetableName(int n);
// Sets the timetable name of period n (zero-padded, cut to the field).
void SetPeriodTimetableName(int n, const std::string& name);

// The period list follows a 時間割保存 whole: before the pair's commit a mark in the data folder says
// which period is to name which timetable of which folder; the save writes the list, then removes
// the mark. A save cut short between the pair's commit and the list is followed by the next start
// (FollowTimetableSaveInPeriodList): the list names the new pair, or still the old one beside a
// save undone.
inline constexpr char kPeriodListFollowMark[] = "klmkik00.pair.$$$";
// Writes the mark: period n is to name the pair name (Shift-JIS) of folder. True when written.
[[nodiscard]] bool MarkPeriodListToFollow(const fs::path& dataFolder, const fs::path& folder, int n,
                                          const std::string& name);
// What the next start did with a mark that a save cut short left.
enum class PeriodListFollow { kNothing, kNamed, kFailed };
// Under the data folder's lock (held by the caller), twice: before the saves of dataFolder are
// settled (RecoverTimetableSaves, savesSettled false), a mark whose save had not got past its commit
// goes, the list left as it is; after them and the rewrites (RecoverCutShortRewrites, savesSettled
// true), the period list names the pair of a mark still standing (kNamed, named its name in
// Shift-JIS, when the list was rewritten for it) and the mark goes. Nothing is written while
// writing is switched off.
PeriodListFollow FollowTimetableSaveInPeriodList(const fs::path& dataFolder, bool savesSettled, std::string& named);
// The timetable the period list will name for period n once the start settles a 時間割保存 cut
// short past its commit (its follow mark whole); "" when none waits. Only reads.
std::string TimetableAPeriodListFollowNames(const fs::path& dataFolder, int n);
// What the start says when the list was made to name the pair (after it, the name).
inline constexpr char kPeriodListFollowedText[] =
    "前回の「時間割保存」は終了処理の途中で中断されていたため、\nその処理を完了しました。\n実施期間の時間割 : ";

// What the check of a name gives.
enum class TimetableNameCheck : int {
    kAccepted,
    // Longer than the edit holds, or than the folder's path leaves room for.
    kTooLong,
    // Nothing typed, or a name that starts with a blank.
    kNotAName,
    // A name that cannot be the name of a file of its folder: one that could leave it (a
    // separator, "..") or holds a bad character; in the save modes also a character that a Windows
    // file share cannot hold (CheckNewFileName says what is wrong).
    kBadFileName,
    // A timetable's name with a blank inside: the period list ends names at their first blank
    // (TimetableNameFaultText says so).
    kBlankInName,
    // A timetable's name that the program's own files take, or that ends in .klm once the pair's
    // .klm is taken off (CheckNamedTimetable); in the save modes also the working files' name
    // TEMP9999, and an exam timetable's or a layout set's name that the program's own files take
    // (CheckSavedFileName). TimetableNameFaultText says which.
    kReservedName,
    // The working timetable TEMP9999 (or the working layout set), which is never deleted, nor a
    // timetable named as files of the program's own, whose backups would go with it.
    kWorkingFile,
    // An extension other than the mode's (.klm, .pld, .skn).
    kWrongExtension,
};
// The number of the message that says why a name was refused in a mode (0 when it was accepted,
// and for kBadFileName and kBlankInName, whose messages are texts of their own).
int TimetableNameMessage(TimetableNameCheck check, int mode);
// The check of a name that CheckNamedTimetable refused with fault (kAccepted for kNone).
TimetableNameCheck NamedTimetableCheck(TimetableNameFault fault);

// The name typed into the dialog, before anything is asked: not over 256 bytes, neither empty nor
// starting with a blank; the blanks after the name are cut off; in the
// delete modes not the working file.
TimetableNameCheck CheckTypedTimetableName(int mode, std::string& name);
// The name checks of the file modes (0 to 8), in their order: the extension, the room, the working
// file, a plain name; a name to save a timetable under (the checks of kelmor-cli create --save,
// CheckTimetableSaveName) or to open one also has no blank inside, for the period list names it
// then. base is the name without its extension. The dialog runs them before it asks, and every
// operation again.
// A name to save an exam timetable or a layout set under passes the same checks of the program's
// own names and of the working files' name as a timetable's (CheckSavedFileName).
TimetableNameCheck CheckTimetableFileName(int mode, const std::string& name, std::string& base);
// The same, with the fault behind kBlankInName and kReservedName (what to say; kNone otherwise).
TimetableNameCheck CheckTimetableFileName(int mode, const std::string& name, std::string& base, TimetableNameFault& fault);

// The saved files the dialog lists in a mode (0 to 8), in the mode's folder: the timetables as
// every reader finds them (ListSavedTimetables), the exam timetables, the layout sets but the print
// tool's working set TEMP9999.
std::vector<SavedFileEntry> ListTimetableModeFiles(int mode);

// The question asked before a file mode (0 to 8) runs on a name, and the caption it is asked under.
const char* TimetableFileQuestion(int mode);
const char* TimetableFileQuestionCaption(int mode);
// The question asked before the timetable is saved under base in folder (TFM_SAVE): in the weekly
// mode, where the name has a second-week file NAME.KL2, it first says that the save sets that week
// aside as the pair's backup NAME.BK2 (the names as on disk).
std::string TimetableSaveQuestion(const fs::path& folder, const std::string& base);

// What an operation on a timetable file gives.
enum class TimetableFileResult : int {
    kDone,
    // The name did not pass its checks (TimetableNameMessage says why), or a save found the period's
    // week shape changed by another window (said), or files another program changed since they were
    // read (TimetableFilesChangedElsewhere, to be said once the lock is let go); nothing was touched.
    kRefused,
    // The file could not be written (message 2); what was on disk is as it was.
    kNotWritten,
};

// Deletes the timetable (.klm with its .kl2, and their backups, DeleteTimetablePair) of the name
// from the mode's folder; when it was the current period's timetable, the period names the first
// timetable left in the folder (ListSavedTimetables) whose name it can hold (none when none is left).
[[nodiscard]] TimetableFileResult DeleteTimetableFile(const std::string& name);
// Saves the timetable under the name into the mode's folder (.klm, and .kl2 in the two-week
// modes), over a file of the same name; once it is on disk the current period names it and the
// timetable counts as saved.
[[nodiscard]] TimetableFileResult SaveTimetableFile(const std::string& name);
// The list of 時間割保存 showed no timetable of base (Shift-JIS, without extension) in folder: the
// files of the pair that this program neither read nor wrote are known to be missing from now on (the
// .KL2 where it is missing now), so that a pair another program makes under the name before the save
// is found as its change, not written over.
void NoteTimetableNameUnlisted(const fs::path& folder, const std::string& base);
// Assigns the chosen timetable (a file name; "" for none) to period n; a name that cannot be a file
// name of its folder (kBadFileName) or that the period list cannot name (kBlankInName,
// kReservedName) is refused and the period keeps its name.
[[nodiscard]] TimetableNameCheck AssignPeriodTimetable(int n, const std::string& chosen);
