#pragma once
// File-system helpers shared by every reader and writer: names found whatever their case, writing
// through a temporary file that is flushed and synced, and the hooks through which tests make a
// step fail.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// folder/name as it exists on disk: an existing entry whose name differs only in the case of its
// ASCII letters is found; when none exists, folder/name as given. An empty folder gives the name.
fs::path ResolveExistingPath(const fs::path& folder, const std::string& name);
// The same for a full path (its parent is searched).
fs::path ResolveExistingPath(const fs::path& path);
// While one lives (they nest), a folder that ResolveExistingPath, RegularFilesIn or FolderEntryNames
// reads is listed once and its entries kept, with an index of their names in any case, so that a
// command that looks for many files, most of them missing, reads the folder once and finds each
// name at the same cost however many files it holds. Every change that this program makes to the
// disk through the functions below (a file written, renamed or removed, a folder made) is entered
// in what was kept at once, so that the next look-up finds it; a folder removed or renamed drops
// everything kept. Another program (a second kelmor-cli, a colleague sharing the folder) may change
// the folder meanwhile: every look-up lists a folder again whose change times differ from those of
// its listing, or of whose entries the system has given notice of a change since (the times of a
// coarse clock, or set back by a program, may stay as they were). Where no notices come (a folder
// other computers share), a name the listing lacks, or holds but the disk no longer does, is looked
// for in the folder itself before it is said missing. Open one around a command of kelmor-cli or
// the start of the window, never for the program's life. A wait for the user inside one pauses it
// (FolderListingPause).
class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;
};
// While one lives, the program waits for the user, who may copy files into a folder by hand or
// rename them meanwhile: what the scopes kept is dropped, and nothing is kept until it goes but by
// a scope opened meanwhile (a step the user started from a dialog, for its own life). Every modal
// dialog and message box of the window opens one.
class FolderListingPause {
public:
    FolderListingPause();
    ~FolderListingPause();
    FolderListingPause(const FolderListingPause&) = delete;
    FolderListingPause& operator=(const FolderListingPause&) = delete;

private:
    int suspended_;
};
// Drops what the scopes kept, after a change to the disk made without the functions below (putting
// files back by plain renames when an operation is undone).
void ForgetFolderListings();
// A number that stays the same while the listing kept of folder (listed now when none is) and every
// other listing kept stay as they are, and whose folders the system's notices watch: what was
// found in them is still true while it stays. 0 when nothing found can be kept so (no scope keeps
// listings, or the folder's changes come without notices).
std::uint64_t FolderListingVersion(const fs::path& folder);
// Before and after a change of what stands at path that the program makes by its own system calls
// (the data folder's lock file, data/files/folder_lock.h): what the scopes keep of its folder
// follows the change, as after the functions below, and is not listed again for it.
void BeforeOwnChange(const fs::path& path);
void AfterOwnChange(const fs::path& path);
// The names of a folder's entries (files, folders, links) in the order in which it lists them; none
// when the folder cannot be listed.
std::vector<std::string> FolderEntryNames(const fs::path& folder);
// Calls visit with the name of each entry of a folder, in the order FolderEntryNames gives them,
// until visit answers true; true when it did. The names are those of the listing a scope keeps (or
// of one read now), not copied: a folder of thousands of names costs a call for each.
bool AnyFolderEntry(const fs::path& folder, const std::function<bool(std::string_view name)>& visit);
// AnyFolderEntry over the entries the listing does not tell to be regular files (folders, links,
// entries of a kind the file system did not say): a folder of thousands of files costs a test of
// each entry's kind, not a call.
bool AnyFolderEntryButFiles(const fs::path& folder, const std::function<bool(std::string_view name)>& visit);
// Calls visit with the name of each entry of a folder that differs from name at most in the case
// of its ASCII letters, until visit answers true; true when it did. A listing a scope keeps finds
// them by its index, at the same cost however many entries the folder holds; without one the
// folder is read.
bool AnyFolderEntryIgnoringCase(const fs::path& folder, std::string_view name,
                                const std::function<bool(std::string_view name)>& visit);
// Names that AnyEntryNamed looks for, each with the hash of its letters in any case, made once for
// every folder and every time they are looked for; their bytes held end to end in one block.
class EntryNames {
public:
    // Adds the name made of the parts.
    void Add(std::initializer_list<std::string_view> parts);
    std::size_t Size() const { return hashes_.size(); }
    std::string_view Name(std::size_t i) const {
        return std::string_view(bytes_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }
    std::uint64_t Hash(std::size_t i) const { return hashes_[i]; }

private:
    std::string bytes_;
    std::vector<std::size_t> starts_{0};
    std::vector<std::uint64_t> hashes_;
};
// True when an entry (a file, a folder, a link) stands in folder under one of names, its ASCII
// letters in any case. Each name is found by the index of the listing a scope keeps, at the same
// cost however many entries the folder holds; none of the folder's other names is looked at. A name
// the listing lacks is looked for on disk before it is said missing, as another program may have put
// it there since the listing: by its own spelling, and, where no notices of the folder's changes
// come (or no scope keeps a listing), in one reading of the folder for all the names.
bool AnyEntryNamed(const fs::path& folder, const EntryNames& names);
// The names of the entries of folder that begin with start (in the same case), in the order
// FolderEntryNames gives them; the other names are passed over where the listing holds them, not
// copied.
std::vector<std::string> FolderEntryNamesStartingWith(const fs::path& folder, std::string_view start);
// An entry of a folder: its name, and whether it is a regular file (not a link to one).
struct ListedEntry {
    std::string name;
    bool regularFile = false;
};
// The entries of a folder as FolderEntryNames lists them, each with what it is.
std::vector<ListedEntry> ListedEntriesOf(const fs::path& folder);
// Calls visit(name, regularFile) for each entry as ListedEntriesOf lists it, the names where the
// listing holds them (not copied): valid only during the call, while nothing in the folder changes.
void VisitListedEntries(const fs::path& folder, const std::function<void(std::string_view name, bool regularFile)>& visit);
bool FileExists(const fs::path& path);
// True when anything stands at the path: a file, a folder, or a link (not what it names).
bool EntryExists(const fs::path& path);
// True when a symbolic link stands at the path (not what it names). A work folder, mark or leftover
// that a settling step (the start's, check's, a take-over's) finds to be a link is none of this
// program's: the step leaves it as it is, follows nothing through it, and notes its path here, so
// that the user is told (LinksLeftAsIs).
bool IsLinkAt(const fs::path& path);
// IsLinkAt, noting the path of a link found for LinksLeftAsIs.
bool LeftAsLink(const fs::path& path);
// The links noted by LeftAsLink since the last call, each once, in the order found; the notes go.
std::vector<fs::path> LinksLeftAsIs();
// The path made whole (absolute, links followed as far as they exist, "." and ".." resolved),
// without a trailing separator.
fs::path WholePath(const fs::path& path);
// True when the whole path lies in the whole folder or below it (or is the folder).
bool IsWithinFolder(const fs::path& wholePath, const fs::path& wholeFolder);
// True when two paths name the same folder (links followed; a path that does not exist is
// compared by its whole name).
bool SameFolder(const fs::path& a, const fs::path& b);
// The regular files of a folder, not what a link names, nor the folders below it; none when the
// folder cannot be listed.
std::vector<fs::path> RegularFilesIn(const fs::path& folder);
// True when something that is no regular file (a folder, a device) stands at the path: not a missing
// file, and nothing a reader can read.
bool PathHoldsNoFile(const fs::path& path);
// Removes one file. False when nothing was removed (a missing file included, or an injected fault).
bool RemoveFile(const fs::path& path);
// Creates one folder (its parent must exist). True when it exists as a folder afterwards, made
// now or there before; false on failure (or an injected fault).
[[nodiscard]] bool MakeFolder(const fs::path& folder);
// A second name for a file's bytes (a hard link, or a copy where links are not possible), replacing
// whatever stood at to; one step below, and a copy's writing and rename more. A copy is written
// under CopyAsideTempOf(to) and synced before it takes the name to: whatever stands at to is whole.
// Not the way to write a file of the data: a copy kept aside while an edit or a save runs, to put
// back when it fails.
[[nodiscard]] bool CopyFileAside(const fs::path& from, const fs::path& to);
// The name a copy made by CopyFileAside holds while it is written: to followed by kCopyAsideTail.
// A file of that name is a copy cut short, never a whole one.
inline constexpr char kCopyAsideTail[] = ".cp~";
fs::path CopyAsideTempOf(const fs::path& to);
// Removes a folder with the files in it (a link is removed, never followed). True when nothing of
// it is left; a missing folder is true. Each file and the folder itself is one step below.
[[nodiscard]] bool RemoveFolderTree(const fs::path& folder);
// Removes a folder only when it is empty (one step below): a file put into it meanwhile keeps it.
// True when it is gone; a missing folder is true.
[[nodiscard]] bool RemoveEmptyFolder(const fs::path& folder);

// Removes a work folder whose work is over: first renamed to spent (one step, so that no
// half-removed folder is ever taken for the one it was), then removed; what a failed removal
// leaves under spent goes with the next clean-up. False when the folder still stands under its name.
[[nodiscard]] bool DiscardFolder(const fs::path& folder, const fs::path& spent);

// A new empty folder under the system's temporary folder (or in the folder under, when one is
// given), its name beginning with prefix; empty when none could be made. Nothing of the data
// folder is in it: checks that must change no file of the data folder work there.
fs::path MakeTemporaryFolder(const std::string& prefix, const fs::path& under = {});

// Steps of a save that a test can make fail. Counters count down; the step fails when its counter
// reaches zero. -1 never fails. In the program every counter stays -1: a step costs one compare.
struct FileFaults {
    int failCreate = -1;      // creating a temporary file
    int failWriteLine = -1;   // writing a line (counts lines over all writers)
    int failClose = -1;       // closing (flush and sync) a temporary file
    int failRename = -1;      // renaming (counts every rename)
    // Any step that changes the disk: creating or closing a written file, a rename, the removal of
    // a file or folder, the creation of a folder. steps counts them all as they are taken, so that
    // a test knows how many an operation takes and can make each one fail in turn.
    int failStep = -1;
    long steps = 0;
    // Called with the number of the step about to be taken (0 the first), before it is taken: a
    // test that ends the process there sees what a crash before that step leaves on disk.
    void (*beforeStep)(long step) = nullptr;
    // Called with a file about to be read by a reader that tells it (BeforeFileRead): a test holds
    // the program there, as a slow share does, while another program acts.
    void (*beforeRead)(const fs::path& path) = nullptr;
    // The file system as a test makes it. folderChangeTimeIsWriteTime: a folder's change time reads
    // as its write time, as on FAT (a USB stick), which keeps only the one, so that another program
    // that sets a folder's times back leaves them as they were when the folder was listed.
    // withoutFolderNotices: the system tells nothing of a folder's changes, as of a folder that
    // other computers share.
    // withoutHardLinks: a second name for a file cannot be made, as on a FAT or exFAT stick or a share
    // without unix extensions, so that every file set aside is a copy.
    bool folderChangeTimeIsWriteTime = false;
    bool withoutFolderNotices = false;
    bool withoutHardLinks = false;
    // Names with a byte outside ASCII are refused (EINVAL), as by a FAT stick or share whose character
    // set holds no Japanese.
    bool onlyAsciiNames = false;
    // Every folder is listed in the reverse of the order the file system gives: what a program
    // finds must not hang on the order of a listing, which differs from one file system to another.
    bool listedBackwards = false;
    void Reset() { *this = FileFaults{}; }
};
FileFaults& TestFileFaults();
// A file is about to be read that was written a moment before (the timetable kept aside while
// another is compared), or one of several files read as one (a timetable pair's weeks): the test's
// FileFaults::beforeRead is called.
void BeforeFileRead(const fs::path& path);
// True when the fault counter says that this step fails now.
bool TakeFault(int& counter);

// Renames from to to, replacing to. False on failure (or an injected fault).
[[nodiscard]] bool RenameFile(const fs::path& from, const fs::path& to);

// The hold of the data folder's lock through a write of path and its commit (the folder lock's
// module gives it): joined where this process holds the lock, else taken; nothing held for a file
// outside the data folder. False when another program holds the lock.
[[nodiscard]] bool HoldFolderLockForWrite(const fs::path& path, std::shared_ptr<void>& hold);
// Before each change of a file of a folder whose lock this process holds (the folder lock's module
// gives it): true while the lock standing under the lock's name is still the one this process made.
// False when it is no longer (another program removed it: taken over on a user's word, deleted by
// hand): the change is refused, nothing more is committed under that hold, and the user is told
// once the folder is free. True where this process holds no lock of path's folder.
[[nodiscard]] bool FolderLockStillOwn(const fs::path& path);

// The one writer of every file the system writes: a temporary file beside the target, created
// exclusively (whatever stood under its name before, a link included, is removed first and never
// followed), written line by line (each line ended by CR LF) or as raw bytes, flushed and synced
// by Close, and then given the target's name by one rename (ReplaceWithTempFile of
// data/files/replace_file.h, or ReplaceDataFile where the old file is kept as .BAK). A file of the
// data folder (WritesUnderFolderLock) is written and committed under the folder's lock: where its
// caller holds it, the writer joins that hold; else the writer takes it from Open until it is
// destroyed, and where another program holds it Open refuses (LastFolderLockRefusal says who).
class TextFileWriter {
public:
    TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    ~TextFileWriter();

    // Creates the temporary file exclusively (an entry of that name, a link included, is removed
    // first); false when it cannot be created, or another program holds the data folder's lock.
    bool Open(const fs::path& path);
    // Called before Open: what is written is held in memory, and Close makes the temporary file only
    // when target does not hold those very bytes already (a regular file, not a link); when it does,
    // nothing is made, written or synced (Unchanged). A save of a folder where nothing changed then
    // costs no file and no sync.
    void SkipWhenHeldBy(const fs::path& target);
    // Called in place of Open: what is written is held in memory and never reaches a file, nor is
    // any lock taken (HeldBytes): a look at what a save would write, not a save.
    void OpenInMemory();
    // After a Close that succeeded: target held the bytes written, and no temporary file was made.
    bool Unchanged() const { return unchanged_; }
    // After a Close that found them on disk (Unchanged): the bytes target holds.
    std::string_view UnchangedBytes() const { return bytes_; }
    // The bytes written so far while they are held in memory (SkipWhenHeldBy, OpenInMemory); empty
    // otherwise.
    std::string_view HeldBytes() const { return held_ ? std::string_view(bytes_) : std::string_view(); }
    // Writes bytes and CR LF; false on a write error (the writer then stays failed).
    bool WriteLine(std::string_view bytes);
    // Writes bytes as they are.
    bool WriteRaw(std::string_view bytes);
    // Flushes, syncs and closes; false on any error so far.
    bool Close();
    // Closes without caring and deletes the file.
    void Discard();
    bool IsOpen() const { return file_ != nullptr || held_; }

private:
    // Creates the file at path_ exclusively (what stood under its name removed first).
    bool Create();

    std::FILE* file_ = nullptr;
    fs::path path_;
    bool failed_ = false;
    std::shared_ptr<void> lock_;
    fs::path target_;      // SkipWhenHeldBy's target; empty when the file is written as it goes
    bool held_ = false;    // open, the bytes held in memory until Close
    bool unchanged_ = false;
    std::string bytes_;
};

// The name of the last file on this thread whose creation the file system refused as a name it cannot
// hold: a name with a byte outside ASCII refused as invalid (EINVAL, EILSEQ), as by a FAT stick or a
// share whose character set holds no Japanese. Empty when none was since
// ClearNameRefusedByFileSystem.
const fs::path& NameRefusedByFileSystem();
void ClearNameRefusedByFileSystem();
// That the data folder's file system cannot hold the name of the file (a timetable's name, say),
// so that nothing was saved; for the user (UTF-8; name as the user gave it).
std::string NameRefusedByFileSystemText(const std::string& name);

// Reads a whole file into bytes; false when it cannot be opened or read.
[[nodiscard]] bool ReadWholeFile(const fs::path& path, std::string& bytes);
// How TextFileWriter::Close tells that target holds bytes already: FileHoldsBytes of
// data/files/folder_file_changes.h, the one place that decides it, which installs itself here.
void SetHeldBytesTest(bool (*test)(const fs::path& target, std::string_view bytes));
// Makes sure a renamed entry reaches the disk.
void SyncFolder(const fs::path& folder);
