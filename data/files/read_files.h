#pragma once
// What this program last read or wrote of each data file whose table it loaded, and of each
// timetable's pair it read into the store or saved: a file another program changed since is never
// written over. A file is known once a table or a timetable was loaded from it (or found missing
// when it was to be loaded), or a timetable's save wrote it; every commit over a known file takes
// its new bytes. A file never loaded nor saved so is not known, and its writes are not held back
// here.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// What is known of a file's bytes: whether it stood, their count and a digest; no file is kept whole.
struct KnownContent {
    bool present = false;
    std::size_t size = 0;
    unsigned long long digest = 0;
    bool operator==(const KnownContent&) const = default;
};

// A table was loaded from the bytes of file (read whole); the file is known from now on.
void NoteFileLoaded(const fs::path& file, std::string_view bytes);
// A table was to be loaded from file and found it missing: a file made there by another program
// counts as changed.
void NoteFileLoadedMissing(const fs::path& file);
// True when the file is known (a table was loaded from it, or found it missing).
[[nodiscard]] bool IsKnownFile(const fs::path& file);
// True when the file is known to be missing: this program last found it missing, or removed it.
[[nodiscard]] bool IsKnownMissing(const fs::path& file);
// After a commit over file of bytes: a known file takes the bytes this program wrote, not what stands
// there when it looks again (a program outside the lock that writes right after the rename has
// changed the file, as far as this program knows).
void NoteFileWritten(const fs::path& file, std::string_view bytes);
// After this program removed file: a known file is known to be missing.
void NoteFileRemoved(const fs::path& file);
// After this program renamed from to to: a known to takes what from was known to hold (or is no
// longer known, when from was not), and a known from is known to be missing.
void NoteFileMoved(const fs::path& from, const fs::path& to);
// After this program changed file settling an operation cut short (FolderSettlingScope of
// folder_file_changes.h): what it knew of the file stays, and what a check read of it goes.
void NoteFileSettled(const fs::path& file);
// After this program's commit of file under the folder's lock: the file is known from now on with
// what stands on disk (its bytes, or its absence), known before or not.
void NoteFileHeld(const fs::path& file);
// The bytes of file that FileChangedSinceRead read under this very hold of the folder's lock, which
// the file still holds (no other program changes it while the hold lasts): regular when a regular
// file stood there, else nothing did. nullopt when no check read it under this hold.
struct CheckedBytes {
    bool regular = false;
    std::string_view bytes;
};
[[nodiscard]] std::optional<CheckedBytes> BytesOfCheck(const fs::path& file);
// True when file is known and what stands on disk (its bytes, or its absence) is not what this
// program last read or wrote of it. Only the content decides, never the file's time. Read under a
// hold of the folder's lock, the file is read once for the hold (BytesOfCheck).
[[nodiscard]] bool FileChangedSinceRead(const fs::path& file);
// FileChangedSinceRead for what stands at that very path, no other case of its name looked for:
// what a rename or a removal of the path would change.
[[nodiscard]] bool FileAtPathChangedSinceRead(const fs::path& file);
// Those of files that FileChangedSinceRead finds changed, in their order.
[[nodiscard]] std::vector<fs::path> FilesChangedSinceRead(const std::vector<fs::path>& files);
// The known tables (NAME.DAT) of folder that FileChangedSinceRead finds changed, by name, but those
// whose file holds what this program holds of the table (SetHeldTablesLook). The tables of a folder
// name each other's codes: a save of several of them stops when any of the folder's tables changed
// from what this program holds. A timetable's files known beside them are not tables: their change stops only a
// save of that timetable.
[[nodiscard]] std::vector<fs::path> KnownFilesChangedIn(const fs::path& folder);
// What this program holds of a table of its data folder: the file a save of the table writes, and
// the bytes it would write there now; or, for a table this program holds none of (a senior-high
// table at the junior-high level, which it neither reads nor writes), no bytes and held false.
struct HeldTable {
    fs::path file;
    std::string bytes;
    bool held = true;
};
// The tables this program holds now, as their saves would write them, without writing anything;
// a table whose bytes cannot be told (not read whole, its save of another form) is left out.
// KnownFilesChangedIn counts a known table that another program changed since as unchanged where
// the file holds what this program holds of it (it is known from then on as it stands): such a
// change costs nothing that a save writes, nor stands against what the window holds.
void SetHeldTablesLook(std::vector<HeldTable> (*look)());
// This program takes the known files of folder as they stand now (an operation that reads them under
// the folder's lock and replaces them, as an import does, and reads its tables again after).
void NoteFilesAsTheyStand(const fs::path& folder);
// After this program renamed the folder from to to (a period's folder taking its new dates): what it
// knew of each file directly in from it knows of the same name in to, and nothing of from any more.
void NoteFolderMoved(const fs::path& from, const fs::path& to);
// What this program knows of some files, kept while an operation of its own changes them: where the
// operation is undone as a whole (each file put back as it was), the record is put back with them;
// where a file had been changed by another program before the operation began, its record may be
// put back alone, so that what the operation made of the other's change is not taken as known.
class KnownFilesKept {
public:
    KnownFilesKept() = default;
    explicit KnownFilesKept(const std::vector<fs::path>& files);
    // Each file kept is known again as it was when kept (with what it held then, or not known).
    void PutBack() const;
    // The same for those of the files kept that files names.
    void PutBack(const std::vector<fs::path>& files) const;

private:
    std::vector<std::pair<std::string, std::optional<KnownContent>>> entries_;
};
// Every file is unknown again (a new data folder, a new test).
void ForgetReadFiles();
// The files that the commits refused, as changed by another program, since the list was last
// cleared.
std::vector<fs::path>& RefusedChangedFiles();
// The message of a save stopped before its first write because files changed since they were read
// (UTF-8): "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。", the file names one a
// line, and "保存を中止しました。".
std::string ChangedFilesMessage(const std::vector<fs::path>& files);
// What the box of a save stopped by another program's change offers beside reading the folder again.
enum class KeepWorkWay {
    kNone,        // nothing more: the work waits, unsaved, for the next save
    kSaveOver,    // to save over the change, naming the records that undoes
    kSaveAsCopy,  // to save the work as a copy under a new name, beside the change
};
// Tells the user that a save was stopped because files changed since they were read, in a box with
// caption: the box of ChangedFilesMessage, or what the program installed (the window offers to read
// the folder again, and the way it names to keep the work). True when the user chose that way: to
// save over the change (records naming what that undoes, ChangedRecordsText of
// data/files/changed_records.h), the caller then taking up the word it kept at the refusal
// (ChangesSeen, SaveOverUnderThisHold) and saving again, looking at the files again under the
// folder's lock; or to save a copy under a new name.
bool TellFilesChangedSinceRead(const std::vector<fs::path>& files, const std::string& caption,
                               KeepWorkWay way = KeepWorkWay::kNone, const std::string& records = {});
void SetFilesChangedTeller(bool (*tell)(const std::vector<fs::path>& files, const std::string& caption, KeepWorkWay way,
                                        const std::string& records));
// The times the window read its data folder again at the user's word, since it started: a dialog
// whose save was refused shows the folder's values again when the count moved.
int DataFolderReadsAgain();
void NoteDataFolderReadAgain();
// The user's word to save over the changes a box named, as they stood when the save found them: for
// the save that asked and for no later one.
struct SaveOverWord {
    bool given = false;
    std::vector<std::pair<std::string, KnownContent>> seen;
};
// What those of files that KnownFilesChangedIn, or a commit's refusal (RefusedChangedFiles), last
// found changed held then: the word a save over them takes, once the user gives it.
[[nodiscard]] SaveOverWord ChangesSeen(const std::vector<fs::path>& files);
// A commit refused file as changed by another program: what it holds now is what a save over it
// may write over (ChangesSeen).
void NoteChangeSeen(const fs::path& file);
// The save that asked takes up the word given, under its hold of the folder's lock (held now): for as
// long as that hold lasts, a file the word names counts as unchanged while it holds what it held when
// the box named it (a change made after it is found again). The hold gone, the word is spent: a file
// the save did not write is changed again for every later save, which asks again.
void SaveOverUnderThisHold(const SaveOverWord& word, const fs::path& folder);
