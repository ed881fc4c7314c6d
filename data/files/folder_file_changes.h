#pragma once
// The one place where a file of the data folder is replaced, renamed or removed. It knows what this
// program expects to stand on disk (what it last read or wrote of each known file, read_files.h)
// and refuses to rename over, rename away or remove a known file that another program changed
// since: nothing of another's work is lost without a word. What it changes it enters in that
// record from the bytes it moved, never from a read after the change, so that a program outside
// the lock that writes right after this program's rename is seen as a change by the next save.
// And it alone decides whether a file holds given bytes already (a save that would put them there
// has nothing to write).
//
// The safe writer (TextFileWriter) writes a temporary file; its commit (ReplaceWithTempFile,
// ReplaceDataFile, a timetable's set) gives it the target's name through RenameFolderFile. Nothing
// else of the program renames or removes a file: the suite's check (FolderFileChanges) finds a
// call of the file system's own functions anywhere else, and a call of the folder-wide helpers of
// file_util.h (RemoveFolderTree, DiscardFolder, CopyFileAside: the program's own work folders and
// copies kept aside) outside the few files that it lists with their reason.
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

// True when the file target is a regular file (not a link) that holds bytes, byte for byte. A file
// that a check (FileChangedSinceRead) read under this very hold of the folder's lock is not read
// again: its bytes from the check decide.
[[nodiscard]] bool FileHoldsBytes(const fs::path& target, std::string_view bytes);
// FileHoldsBytes with the bytes of the file written (this program's own temporary file). When target
// holds them and is known, it is known to hold them (what this program would have written).
[[nodiscard]] bool FileHoldsSameBytes(const fs::path& written, const fs::path& target);
// Takes away a written file that holds the bytes of target (FileHoldsSameBytes): removed, or when it
// cannot be removed, renamed over target (the same bytes: no backup is turned, nothing is left
// beside). False when neither could be done (written then stays).
[[nodiscard]] bool DropSameBytes(const fs::path& written, const fs::path& target);

// True, the file named in RefusedChangedFiles, when file is known and what stands at that very path
// is not what this program read or wrote there (FileAtPathChangedSinceRead): the change at hand is
// not made.
[[nodiscard]] bool RefusedAsChangedElsewhere(const fs::path& file);

// Renames from to to, replacing to (RenameFile of file_util.h), unless from or to is a known file
// that another program changed since (RefusedAsChangedElsewhere). A known to is known afterwards
// to hold what from held (this program's own temporary file is read for it before the rename, when
// from is not known itself); a known from is known to be missing. False when nothing was renamed.
[[nodiscard]] bool RenameFolderFile(const fs::path& from, const fs::path& to);
// Removes one file (RemoveFile of file_util.h) unless it is a known file that another program
// changed since (RefusedAsChangedElsewhere); a known file is known to be missing afterwards. False
// when nothing was removed (a missing file included).
bool RemoveFolderFile(const fs::path& path);
// While one lives (they nest), the changes made through the functions above settle an operation cut
// short (this program's or another's: a save killed between its renames), finishing or undoing it
// as its marks say. They are neither refused nor entered in the record: what this program last read
// of a file stays what it knows, so that its next save finds what the settled operation changed
// since. Open one around each settling.
class FolderSettlingScope {
public:
    FolderSettlingScope();
    ~FolderSettlingScope();
    FolderSettlingScope(const FolderSettlingScope&) = delete;
    FolderSettlingScope& operator=(const FolderSettlingScope&) = delete;
};
// While one lives (they nest), the changes made through the functions above are this program's own
// journaled edit (a period's 新規, 変更 and 削除, undone as a whole where cut short): none is refused
// as changed elsewhere, and each is entered in the record as any change of this program is.
class FolderEditScope {
public:
    FolderEditScope();
    ~FolderEditScope();
    FolderEditScope(const FolderEditScope&) = delete;
    FolderEditScope& operator=(const FolderEditScope&) = delete;
};
// Renames from to a name where nothing stands (an older file taking the name the program spells it
// by now): nothing there is lost, so that what this program knew of that name is no reason to
// refuse; what stands there now is, as for RenameFolderFile. The record follows as RenameFolderFile's.
[[nodiscard]] bool RenameFolderFileToFreeName(const fs::path& from, const fs::path& to);
// Puts a file set aside back under its name when a change is undone (a failed commit's old file):
// one rename that no test's fault stops, the record following it as RenameFolderFile's does.
[[nodiscard]] bool PutFolderFileBack(const fs::path& from, const fs::path& to);
// Removes what an undone change left beside the files (a copy set aside), with no test's fault
// stopping it.
void RemoveFolderLeftover(const fs::path& path);
