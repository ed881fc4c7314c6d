#include "data/files/timetable_pair.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/replace_file.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

namespace {

const char* const kExtensions[kTimetablePairFiles] = {".KLM", ".KL2"};
constexpr char kTempTail[] = ".$$$";
constexpr char kNewTail[] = ".new.$$$";
constexpr char kKeptTail[] = ".bak.$$$";
constexpr char kPinnedTail[] = ".pin.$$$";
constexpr char kDeletedTail[] = ".del.$$$";
// The longest name a file system holds (bytes), and the most a save adds to a pair's name: an
// extension, a tail, and where no hard links are made the tail of the copy that sets the backup
// aside (NAME.KLM.bak.$$$.cp~).
constexpr std::size_t kFileSystemNameMaxBytes = 255;
constexpr std::size_t kLongestSaveSuffix = sizeof(".KLM") - 1 + sizeof(kNewTail) - 1 + sizeof(kCopyAsideTail) - 1;
static_assert(sizeof(kNewTail) >= sizeof(kTempTail) && sizeof(kNewTail) == sizeof(kKeptTail) &&
              sizeof(kNewTail) == sizeof(kPinnedTail) && sizeof(kNewTail) == sizeof(kDeletedTail));

// The names one file of a set (a timetable pair, an exam timetable, a layout set) takes through a
// save.
struct SetFile {
    fs::path file;    // NAME.KLM
    fs::path backup;  // NAME.BAK
    fs::path temp;    // NAME.KLM.$$$: written, not yet part of the pair
    fs::path fresh;   // NAME.KLM.new.$$$: the last file of a committed save, before its rename
    fs::path kept;    // NAME.KLM.bak.$$$: the backup kept aside while the save runs
    fs::path pinned;  // NAME.KLM.pin.$$$: the old file, set aside by a save that leaves the backups alone
};
// The files of a set, in the order of its save.
using SetFiles = std::vector<SetFile>;

UserFileGroup GroupOf(const fs::path& folder, const std::string& name) {
    return UserFileGroup(folder, name, TimetablePairEndings());
}

SetFile FilesOf(const UserFileGroup& group, const std::string& ext) {
    return {group.File(ext),           group.File(BackupExtensionOf(ext)), group.File(ext + kTempTail),
            group.File(ext + kNewTail), group.File(ext + kKeptTail),         group.File(ext + kPinnedTail)};
}

SetFile FilesOf(const UserFileGroup& group, int file) { return FilesOf(group, std::string(kExtensions[file])); }

SetFiles PairOf(const UserFileGroup& group) {
    return {FilesOf(group, 0), FilesOf(group, 1)};
}

// The files of the sets saved in the pair's steps (FileSetKind), in the order of their commit: an exam
// timetable's slot names, then its cells; a layout set's main file, then its kinds.
const std::vector<std::string>& FileSetExtensions(FileSetKind kind) {
    static const std::vector<std::string> exam{".SKD", ".SKN"};
    static const std::vector<std::string> layout{".PLD", ".PL1", ".PL2", ".PL3", ".PL4",
                                                 ".PL5", ".PL6", ".PL7", ".PL8", ".PL9"};
    return kind == FileSetKind::kExam ? exam : layout;
}

// The group of a set's name: the files that make a spelling of the name the set's (UserFileGroup).
UserFileGroup GroupOf(const fs::path& folder, FileSetKind kind, const std::string& name) {
    return UserFileGroup(folder, name, UserFileEndingsOf(FileSetExtensions(kind).front()));
}

SetFiles SetOf(const UserFileGroup& group, FileSetKind kind) {
    SetFiles set;
    for (const std::string& ext : FileSetExtensions(kind)) set.push_back(FilesOf(group, ext));
    return set;
}

// The set of the tables of folder: each data file's names as the folder spells them (found whatever
// their case), its temporary file NAME.$$$ that the safe writer makes (data/files/data_file.h).
SetFiles TableSetOf(const fs::path& folder) {
    SetFiles set;
    for (const std::string& file : TableSetFileNames()) {
        const std::string base = file.substr(0, file.size() - 4);
        set.push_back({ResolveExistingPath(folder, file), ResolveExistingPath(folder, base + ".BAK"),
                       ResolveExistingPath(folder, base + kTempTail), ResolveExistingPath(folder, file + kNewTail),
                       ResolveExistingPath(folder, file + kKeptTail), ResolveExistingPath(folder, file + kPinnedTail)});
    }
    return set;
}

// The files of the set of kind and name (the name not used for the tables).
SetFiles SetOf(const fs::path& folder, FileSetKind kind, const std::string& name) {
    return kind == FileSetKind::kTables ? TableSetOf(folder) : SetOf(GroupOf(folder, kind, name), kind);
}

// The mark of a deletion of a set (DeleteExamPair, DeleteLayoutSet of data/files/timetable_folder.h):
// the main file's extension (.SKN, .PLD) with the tail of a deletion.
fs::path SetDeletionMarkOf(const UserFileGroup& group, FileSetKind kind) {
    return group.File(std::string(kind == FileSetKind::kExam ? ".SKN" : ".PLD") + kDeletedTail);
}

SetFiles PairOf(const fs::path& folder, const std::string& name) {
    return PairOf(GroupOf(folder, name));
}

// The further backup n of file (0 .KLM, 1 .KL2): ".B1n", ".B2n".
std::string FurtherBackupExtension(int file, int n) {
    return std::string(".B") + char('1' + file) + char('0' + n);
}

// The file whose save got past its commit: the last file it changes; -1 when no save did.
int CommittedFile(const SetFiles& pair) {
    for (int file = int(pair.size()) - 1; file >= 0; --file)
        if (FileExists(pair[std::size_t(file)].fresh)) return file;
    return -1;
}

// Where the new bytes of file lie while the save whose last file is last runs.
const fs::path& NewBytesOf(const SetFiles& pair, int file, int last) {
    return file == last ? pair[std::size_t(file)].fresh : pair[std::size_t(file)].temp;
}

// Removes the files that stand; false when one is left.
bool RemoveStanding(std::initializer_list<const fs::path*> paths) {
    bool removed = true;
    for (const fs::path* path : paths)
        if (EntryExists(*path) && !RemoveFolderFile(*path)) removed = false;
    return removed;
}

// The save's own files removed, its commit first: with the last file's new bytes gone no later
// step is taken for a commit, whatever else is left.
bool RemoveTemps(const SetFiles& pair) {
    bool removed = true;
    for (const SetFile& f : pair)
        if (!RemoveStanding({&f.fresh})) removed = false;
    if (!removed) return false;
    for (const SetFile& f : pair) {
        // Copies set aside cut short (where the folder has no hard links) with them.
        const fs::path keptCopy = CopyAsideTempOf(f.kept), pinnedCopy = CopyAsideTempOf(f.pinned);
        if (!RemoveStanding({&f.temp, &f.kept, &f.pinned, &keptCopy, &pinnedCopy})) removed = false;
    }
    return removed;
}

// True when the save cut short kept its backups: it set the old files aside (as its marker).
bool KeptBackups(const SetFiles& pair) {
    for (const SetFile& f : pair)
        if (FileExists(f.pinned)) return true;
    return false;
}

// Puts the new bytes of the files up to last in place: the old file becomes its backup (or, for a
// save that keeps the backups, goes), the new one takes its name. A file already in place (its new
// bytes no longer beside it) is passed over, so that a save cut short anywhere in these steps is
// finished by running them again.
bool FinishCommitted(const SetFiles& pair, int last) {
    const bool keepBackups = KeptBackups(pair);
    for (int file = 0; file <= last; ++file) {
        const SetFile& f = pair[std::size_t(file)];
        const fs::path& bytes = NewBytesOf(pair, file, last);
        if (!FileExists(bytes)) continue;
        if (!keepBackups && FileExists(f.file) && !RenameFolderFile(f.file, f.backup)) return false;
        if (!RenameFolderFile(bytes, f.file)) return false;
    }
    return true;
}

// The mark of a save of the .KLM alone (the weekly mode's) that retires the pair's .KL2: made
// before the save's commit, removed once the .KL2 is gone.
fs::path RetirementMarkOf(const UserFileGroup& group) { return group.File(std::string(kExtensions[1]) + kDeletedTail); }

// The .KL2 of a save of the .KLM alone retired: it becomes the pair's backup .BK2, or, for a save
// that keeps the backups, goes. Only that file: a .KL2 already gone leaves nothing to do.
bool RetireSecondWeek(const SetFile& second, bool keepBackups) {
    if (!FileExists(second.file)) return true;
    return keepBackups ? RemoveFolderFile(second.file) : RenameFolderFile(second.file, second.backup);
}

// True when the save whose retirement mark stands has got past its commit: its new .KLM no longer
// waits in its temporary file (committed as NAME.KLM.new.$$$, already in place, or unchanged).
bool RetirementCommitted(const SetFiles& pair) {
    return CommittedFile(pair) >= 0 || !EntryExists(pair[0].temp);
}

// A save that retires the .KL2 undone before its commit: the mark goes first, so that the files
// left (the temporary file, those kept aside) are those of a save that had not got past its commit.
bool UndoRetiringSave(const SetFiles& pair, const fs::path& mark) {
    return RemoveStanding({&mark}) && RemoveTemps(pair);
}

// What the commit did to one file, to take it back.
struct Committed {
    int file;
    bool hadFile;   // the old file became the backup (or, keeping the backups, was set aside)
    bool replaced;  // the new file took its name
};

// Takes back the commit of a save that failed: each file and backup as before, in the reverse
// order, the new bytes back beside them; then the save is undone (its files removed). Every state
// on the way is a committed save that the next start finishes, so that a crash here, or a step
// that fails too, never leaves one week of each save: the taking back stops there.
// A save that retires the .KL2 (its mark standing) is first taken back to before its commit (its new
// bytes back in the temporary file) and its mark removed.
void TakeBack(const SetFiles& pair, int last, const std::vector<Committed>& done,
              bool keepBackups, const fs::path& mark) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const SetFile& f = pair[std::size_t(it->file)];
        if (it->replaced && !RenameFolderFile(f.file, NewBytesOf(pair, it->file, last))) return;
        if (it->hadFile && !RenameFolderFile(keepBackups ? f.pinned : f.backup, f.file)) return;
        if (FileExists(f.kept) && !RenameFolderFile(f.kept, f.backup)) return;
    }
    if (EntryExists(mark)) {
        if (last >= 0 && !RenameFolderFile(pair[std::size_t(last)].fresh, pair[std::size_t(last)].temp)) return;
        static_cast<void>(UndoRetiringSave(pair, mark));
    } else {
        static_cast<void>(RemoveTemps(pair));
    }
    SyncFolder(pair[0].file.parent_path());
}

}  // namespace

const std::vector<std::string>& TimetablePairEndings() { return UserFileEndingsOf(kExtensions[0]); }

std::string TimetablePairName(std::string name) {
    if (name.size() > 4 && name[name.size() - 4] == '.') {
        std::string extension = name.substr(name.size() - 3);
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "klm") name.resize(name.size() - 4);
    }
    return name;
}

bool TimetablePairNameFitsFileSystem(const std::string& name) {
    return DiskFileName(name).size() + kLongestSaveSuffix <= kFileSystemNameMaxBytes;
}

// Each names only the one file asked for (FilesOf names the six of a file, each looked up).
fs::path TimetablePairFile(const fs::path& folder, const std::string& name, int file) {
    return GroupOf(folder, name).File(kExtensions[file]);
}

fs::path TimetablePairTempPath(const fs::path& folder, const std::string& name, int file) {
    return GroupOf(folder, name).File(std::string(kExtensions[file]) + kTempTail);
}

void DiscardTimetablePairTemps(const fs::path& folder, const std::string& name) {
    static_cast<void>(RemoveTemps(PairOf(folder, name)));
}

namespace {

// True when a file of a save of the set cut short stands (a temporary file, a commit, a file kept
// aside, a copy cut short, the retirement mark).
bool SaveStanding(const SetFiles& pair, const fs::path& retirement) {
    bool standing = EntryExists(retirement);
    for (const SetFile& f : pair)
        standing = standing || EntryExists(f.temp) || EntryExists(f.fresh) || EntryExists(f.kept) || EntryExists(f.pinned) ||
                   EntryExists(CopyAsideTempOf(f.kept)) || EntryExists(CopyAsideTempOf(f.pinned));
    return standing;
}

// A save of the set cut short: finished when it had got past its commit, else undone (its files
// removed), a save that keeps the backups still keeping them; retirement the mark of a pair's save
// of the .KLM alone (empty for another set). Under the folder's lock. True when nothing is left.
bool RecoverSetSave(const fs::path& folder, const SetFiles& pair, const fs::path& retirement);

// The commit of a save of set whose files 0 to files - 1 were written to their temporary files
// (a file without one is not part of the save), as CommitTimetablePair says; mark is the retirement
// mark of a save of a pair's .KLM alone that retires its .KL2 (retire), else empty.
int CommitSet(const fs::path& folder, const SetFiles& pair, int files, bool keepBackups, const fs::path& mark,
              bool retire) {
    // A holder whose lock another program removed commits nothing: a temporary file of its own gone
    // (removed by the other's save) is no file saved with the bytes it holds.
    if (!FolderLockStillOwn(pair[0].file)) return 2;
    const auto fail = [&] {
        static_cast<void>(UndoRetiringSave(pair, mark));
        return 2;
    };
    // A file saved with the bytes it holds is not written: its backup keeps the earlier state.
    std::vector<int> changed;
    for (int file = 0; file < files; ++file) {
        const SetFile& f = pair[std::size_t(file)];
        if (!EntryExists(f.temp)) continue;
        if (!FileHoldsSameBytes(f.temp, f.file)) changed.push_back(file);
        else if (!RemoveFolderFile(f.temp)) return fail();
    }
    if (changed.empty() && !retire) return 0;
    // What the renames below replace, kept aside to put back when a later step fails: the backups,
    // or, for a save that leaves the backups alone, the old files themselves.
    std::vector<int> aside = changed;
    if (retire) aside.push_back(1);
    for (int file : aside) {
        const SetFile& f = pair[std::size_t(file)];
        if (!FileExists(f.file)) continue;
        if (keepBackups ? !CopyFileAside(f.file, f.pinned) : FileExists(f.backup) && !CopyFileAside(f.backup, f.kept))
            return fail();
    }
    // The retirement is part of the save from its commit on: its mark stands before.
    if (retire) {
        TextFileWriter out;
        if (!out.Open(mark) || !out.Close()) {
            out.Discard();
            return fail();
        }
    }
    const int last = changed.empty() ? -1 : changed.back();
    if (last >= 0 && !RenameFolderFile(pair[std::size_t(last)].temp, pair[std::size_t(last)].fresh)) return fail();
    SyncFolder(folder);
    std::vector<Committed> done;
    for (int file : changed) {
        const SetFile& f = pair[std::size_t(file)];
        Committed step{file, FileExists(f.file), false};
        if (!keepBackups && step.hadFile && !RenameFolderFile(f.file, f.backup)) step.hadFile = false;
        else step.replaced = RenameFolderFile(NewBytesOf(pair, file, last), f.file);
        done.push_back(step);
        if (!step.replaced) {
            TakeBack(pair, last, done, keepBackups, mark);
            return 2;
        }
    }
    if (retire) {
        if (!RetireSecondWeek(pair[1], keepBackups)) {
            TakeBack(pair, last, done, keepBackups, mark);
            return 2;
        }
        SyncFolder(folder);
        // A mark that cannot be removed finds the .KL2 gone at the next save or start.
        static_cast<void>(RemoveStanding({&mark}));
    }
    SyncFolder(folder);
    // A file kept aside that cannot be removed goes at the next save or start.
    static_cast<void>(RemoveTemps(pair));
    return 0;
}

}  // namespace

int CommitTimetablePair(const fs::path& folder, const std::string& name, int files, bool keepBackups) {
    const UserFileGroup group = GroupOf(folder, name);
    // A save of the .KLM alone leaves no .KL2 of the pair beside it: the old second week becomes
    // the pair's backup with the old first week.
    const auto pair = PairOf(group);
    const bool retire = files == 1 && FileExists(pair[1].file);
    return CommitSet(folder, pair, files, keepBackups, RetirementMarkOf(group), retire);
}

const std::vector<std::string>& TableSetFileNames() {
    // The slot attributes of the second week (KLMATRB2) beside the first's.
    static const std::vector<std::string> names{
        "KLMCODB0.DAT", "KLMLCOB0.DAT", "KLMTEAB0.DAT", "KLMCLAB0.DAT", "KLMROMB0.DAT", "KLMLESB0.DAT",
        "KLMSPEB0.DAT", "KLMPIEB0.DAT", "KLMGRAB0.DAT", "KLMAFFB0.DAT", "KLMMEEB0.DAT", "KLMATRB0.DAT",
        "KLMATRB2.DAT", "KLMRULB0.DAT", "KLMEVTB0.DAT", "KLMSBJB0.DAT", "KLMCRSB0.DAT", "KLMSTDB0.DAT",
        "KLMSLCB0.DAT", "KLMSLLB0.DAT"};
    return names;
}

fs::path FileSetTempPath(const fs::path& folder, FileSetKind kind, const std::string& name, int file) {
    return SetOf(folder, kind, name)[std::size_t(file)].temp;
}

std::vector<fs::path> FileSetFiles(const fs::path& folder, FileSetKind kind, const std::string& name) {
    std::vector<fs::path> files;
    for (const SetFile& f : SetOf(GroupOf(folder, kind, name), kind)) files.push_back(f.file);
    return files;
}

std::vector<fs::path> FileSetChangedElsewhere(const fs::path& folder, FileSetKind kind, const std::string& name,
                                              const fs::path& tablesFolder) {
    std::vector<fs::path> changed = FilesChangedSinceRead(FileSetFiles(folder, kind, name));
    if (!tablesFolder.empty())
        for (fs::path& table : KnownFilesChangedIn(tablesFolder))
            if (std::find(changed.begin(), changed.end(), table) == changed.end()) changed.push_back(std::move(table));
    return changed;
}

void NoteFileSetHeld(const fs::path& folder, FileSetKind kind, const std::string& name) {
    for (const fs::path& file : FileSetFiles(folder, kind, name))
        if (!IsKnownFile(file)) NoteFileHeld(file);
}

int CommitFileSet(const fs::path& folder, FileSetKind kind, const std::string& name) {
    const SetFiles set = SetOf(folder, kind, name);
    return CommitSet(folder, set, int(set.size()), false, {}, false);
}

void DiscardFileSetTemps(const fs::path& folder, FileSetKind kind, const std::string& name) {
    static_cast<void>(RemoveTemps(SetOf(folder, kind, name)));
}

namespace {

// The mark of a deletion of the pair.
fs::path DeletionMarkOf(const UserFileGroup& group) { return group.File(std::string(kExtensions[0]) + kDeletedTail); }

// The files of the pair and its backups, removed in the deletion's order.
bool RemovePairFiles(const fs::path& folder, const std::string& name, const UserFileGroup& group) {
    std::vector<std::string> extensions{BackupExtensionOf(kExtensions[1]), kExtensions[0], kExtensions[1]};
    // A NAME.BAK that a data or settings file keeps stays.
    if (FileKeepingTimetableBackup(folder, name).empty()) extensions.insert(extensions.begin(), BackupExtensionOf(kExtensions[0]));
    // The backups go: nothing is left for the mark to keep.
    extensions.insert(extensions.begin(), kKeptBackupsMarkExtension);
    for (int n = 1; n <= kFurtherBackupsMax; ++n)
        for (int file = 0; file < kTimetablePairFiles; ++file) extensions.push_back(FurtherBackupExtension(file, n));
    return RemoveUserFiles(group, extensions);
}

}  // namespace

bool RemoveUserFiles(const UserFileGroup& group, const std::vector<std::string>& extensions) {
    bool clean = true;
    for (const std::string& ext : extensions) {
        // The file the name resolves to, then a copy left under the old Shift-JIS name, that very
        // name: never a file of another spelling that reads as the name.
        for (const fs::path& path : {group.File(ext), group.OlderFile(ext)})
            if (!path.empty() && FileExists(path) && !RemoveFolderFile(path)) clean = false;
    }
    return clean;
}

bool DeleteTimetablePairFiles(const fs::path& folder, const std::string& name) {
    // Another program's settling would take the mark for one of a deletion cut short.
    FolderLock lock(folder);
    if (!TellFolderBusy(lock, "時間割作成システム")) return false;
    // The files of the name as they stand now: the mark is made under their spelling.
    const UserFileGroup group = GroupOf(folder, name);
    const fs::path mark = DeletionMarkOf(group);
    TextFileWriter out;
    if (!out.Open(mark) || !out.Close()) {
        out.Discard();
        return false;
    }
    SyncFolder(folder);
    const bool clean = RemovePairFiles(folder, name, group);
    // A deletion that left a file goes no further: a later save of the name is not to be taken for it.
    static_cast<void>(RemoveFolderFile(mark));
    SyncFolder(folder);
    return clean;
}

bool RecoverTimetablePair(const fs::path& folder, const std::string& name) {
    // What another program's save or deletion has in hand is no leftover.
    const FolderLock lock(folder);
    if (!lock.Held()) return false;
    const FolderSettlingScope settling;
    // The files of the spelling the marks and temporary files stand under, and no other.
    const UserFileGroup group = GroupOf(folder, name);
    const fs::path mark = DeletionMarkOf(group);
    if (FileExists(mark)) {
        if (WritingSwitchedOff()) return false;
        // The deletion was asked for: it is finished, whatever a save cut short before it left.
        const fs::path retirement = RetirementMarkOf(group);
        if (!RemoveStanding({&retirement}) || !RemoveTemps(PairOf(group)) || !RemovePairFiles(folder, name, group) ||
            !RemoveFolderFile(mark))
            return false;
        SyncFolder(folder);
        return true;
    }
    return RecoverSetSave(folder, PairOf(group), RetirementMarkOf(group));
}

bool RecoverFileSetSave(const fs::path& folder, FileSetKind kind, const std::string& name) {
    if (kind == FileSetKind::kTables) return RecoverTableSetSave(folder) != TableSetRecovery::kFailed;
    // What another program's save has in hand is no leftover.
    const FolderLock lock(folder);
    if (!lock.Held()) return false;
    const FolderSettlingScope settling;
    const UserFileGroup group = GroupOf(folder, kind, name);
    const SetFiles set = SetOf(group, kind);
    // A deletion of the set cut short came after the save: the save's files go, and the deletion
    // is finished (FinishExamPairDeletion, RecoverSavedFileDeletions) with nothing of the save left
    // to bring the set back.
    if (FileExists(SetDeletionMarkOf(group, kind)))
        return !SaveStanding(set, {}) || (!WritingSwitchedOff() && RemoveTemps(set));
    return RecoverSetSave(folder, set, {});
}

bool TimetablePairSaveGotPastCommit(const fs::path& folder, const std::string& name) {
    const UserFileGroup group = GroupOf(folder, name);
    const SetFiles pair = PairOf(group);
    const fs::path retirement = RetirementMarkOf(group);
    if (!SaveStanding(pair, retirement)) return true;
    return EntryExists(retirement) ? RetirementCommitted(pair) : CommittedFile(pair) >= 0;
}

namespace {
// The files of a save of the tables that stand, as a save leaves them (kept copies cut short too):
// files, and links at their names (none of a save's), each counted apart; a link is noted when note.
// What RecoverSetSave removes is only ever files: with a link standing, nothing is settled.
void TableSaveFilesStanding(const SetFiles& set, bool note, int& files, int& links) {
    files = links = 0;
    for (const SetFile& f : set)
        for (const fs::path& path : {f.temp, f.fresh, f.kept, f.pinned, CopyAsideTempOf(f.kept), CopyAsideTempOf(f.pinned)}) {
            if (!EntryExists(path)) continue;
            std::error_code error;
            if (note ? LeftAsLink(path) : IsLinkAt(path)) ++links;
            // A folder under such a name is none of a save's either: its write fails, and says so.
            else if (fs::is_regular_file(fs::symlink_status(path, error))) ++files;
        }
}
}  // namespace

namespace {
// The names of the files a save of the tables makes beside them (TableSaveFilesStanding), in the
// case the save spells them: the temporary, new, kept and pinned file of each table, and the kept
// and pinned copies cut short.
const EntryNames& TableSaveFileNames() {
    static const EntryNames names = [] {
        EntryNames all;
        for (const std::string& file : TableSetFileNames()) {
            const std::string_view name = file, base = name.substr(0, name.size() - 4);
            all.Add({base, kTempTail});
            for (const std::string_view tail : {kNewTail, kKeptTail, kPinnedTail}) all.Add({name, tail});
            for (const std::string_view tail : {kKeptTail, kPinnedTail}) all.Add({name, tail, kCopyAsideTail});
        }
        return all;
    }();
    return names;
}

// True when a file of a save of the tables may stand in folder: an entry of one of their names, in
// any case. A folder with none has no save of its tables to settle, and their paths need not be
// made nor asked one by one; the folder's other names, thousands of timetables and backups, are
// not looked at. Called inside a FolderListingScope: the look-ups read the listing the command keeps.
bool MayHoldTableSaveFiles(const fs::path& folder) { return AnyEntryNamed(folder, TableSaveFileNames()); }
}  // namespace

bool TableSetSaveStanding(const fs::path& folder) {
    // The names looked for, most of them missing, are found in one listing of the folder.
    const FolderListingScope listing;
    if (!MayHoldTableSaveFiles(folder)) return false;
    int files = 0, links = 0;
    TableSaveFilesStanding(TableSetOf(folder), false, files, links);
    return files > 0;
}

TableSetRecovery RecoverTableSetSave(const fs::path& folder) {
    {
        const FolderListingScope listing;
        if (!MayHoldTableSaveFiles(folder)) return TableSetRecovery::kNothing;
        int files = 0, links = 0;
        TableSaveFilesStanding(TableSetOf(folder), false, files, links);
        if (files == 0 && links == 0) return TableSetRecovery::kNothing;
    }
    // What another program's save has in hand is no leftover.
    const FolderLock lock(folder);
    if (!lock.Held()) return TableSetRecovery::kFailed;
    const FolderSettlingScope settling;
    // Looked at again under the lock: another program may have settled it meanwhile. A link at the
    // name of a save's file is none of this program's: left as it is (and named), and so is the
    // save beside it.
    const SetFiles set = TableSetOf(folder);
    int files = 0, links = 0;
    TableSaveFilesStanding(set, true, files, links);
    if (links > 0) return files > 0 ? TableSetRecovery::kFailed : TableSetRecovery::kNothing;
    if (files == 0) return TableSetRecovery::kNothing;
    const bool committed = CommittedFile(set) >= 0;
    if (!RecoverSetSave(folder, set, {})) return TableSetRecovery::kFailed;
    return committed ? TableSetRecovery::kFinished : TableSetRecovery::kUndone;
}

namespace {

bool RecoverSetSave(const fs::path& folder, const SetFiles& pair, const fs::path& retirement) {
    if (!SaveStanding(pair, retirement)) return true;
    if (WritingSwitchedOff()) return false;
    const int last = CommittedFile(pair);
    if (EntryExists(retirement)) {
        // A save of the .KLM alone: past its commit it is finished, its .KL2 retired; before, undone.
        if (!RetirementCommitted(pair)) return UndoRetiringSave(pair, retirement);
        const bool keepBackups = KeptBackups(pair);
        if ((last >= 0 && !FinishCommitted(pair, last)) || !RetireSecondWeek(pair[1], keepBackups)) return false;
        SyncFolder(folder);
        if (!RemoveStanding({&retirement})) return false;
        return RemoveTemps(pair);
    }
    // Until its commit a save changes neither file nor backup: undoing it is removing its files.
    if (last >= 0 && !FinishCommitted(pair, last)) return false;
    SyncFolder(folder);
    return RemoveTemps(pair);
}

}  // namespace

namespace {

// The length of the name's ending when it is ending (its ASCII letters in any case), else 0.
std::size_t EndingLength(std::string_view name, std::string_view ending) {
    if (name.size() <= ending.size()) return 0;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (lower(name[name.size() - ending.size() + i]) != lower(ending[i])) return 0;
    return ending.size();
}

// The ending (extension and tail) of the file a reader reads as file (0 .KLM, 1 .KL2) of the pair
// name, from what stands: standing(ending) is true when a file of name + ending stands
// (FindUserFile, FileExists). The new file of a save cut short after its commit; else the file, or
// its backup when the file is missing beside it and the backup is no other file's; else the file.
template <class Standing>
std::string EndingToRead(const std::string& name, int file, const Standing& standing) {
    const std::string ext = kExtensions[file];
    const int last = standing(std::string(kExtensions[1]) + kNewTail)   ? 1
                     : standing(std::string(kExtensions[0]) + kNewTail) ? 0
                                                                         : -1;
    if (file <= last) {
        const std::string bytes = ext + (file == last ? kNewTail : kTempTail);
        if (standing(bytes)) return bytes;
    }
    static const std::string kBackups[] = {BackupExtensionOf(kExtensions[0]), BackupExtensionOf(kExtensions[1])};
    const std::string& backup = kBackups[file];
    if (standing(ext) || !standing(backup)) return ext;
    // A .KLM saved by the weekly mode keeps no .KL2 beside it: the .BK2 holds the second week of the
    // pair before that save, not one of the pair now.
    if (file == 1 && standing(kExtensions[0])) return ext;
    // A NAME.BAK that a data or settings file keeps (FileKeepingTimetableBackup) is that file's.
    const bool otherFilesBackup =
        file == 0 && (IsProgramFileBaseName(name) || standing(".DAT") || standing(".ENV") || standing(".INI"));
    return otherFilesBackup ? ext : backup;
}

// The files of a folder as one listing gives them, each found by name as FindUserFile finds it and
// said to stand as FileExists says: what TimetablePairFileToRead looks for, for every name of a
// folder of many timetables, without a path made or a name converted for each look-up.
class ListedFolder {
public:
    explicit ListedFolder(const fs::path& folder) : folder_(folder) {
        std::vector<ListedEntry> listing = ListedEntriesOf(folder);
        entries_.reserve(listing.size());
        byName_.reserve(listing.size());
        for (ListedEntry& listed : listing) {
            Entry entry{std::move(listed.name), listed.regularFile, listed.regularFile, listed.regularFile};
            if (!entry.file) {
                // A folder, a link, a device: asked as the look-ups ask it.
                std::error_code ec;
                const fs::path path = folder / entry.name;
                entry.exists = fs::exists(path, ec);
                entry.file = FileExists(path);
            }
            byName_[FormsHash(entry.name)].push_back(entries_.size());
            if (!entry.name.empty() && entry.name.back() == '$') anyWorkFile_ = true;
            entries_.push_back(std::move(entry));
        }
    }
    std::size_t Size() const { return entries_.size(); }
    // The regular files (not links), in the order of the listing.
    template <class Visit>
    void VisitRegularFiles(Visit visit) const {
        for (const Entry& entry : entries_)
            if (entry.regular) visit(entry.name);
    }
    // A name on disk before its ending, with its hash so far: each of its endings is looked up
    // without the name converted or hashed again.
    struct Base {
        std::string name;
        std::uint64_t hash = 0;
    };
    static Base BaseOf(const std::string& name) { return {name, FormsHash(name)}; }
    // The name on disk of the file the group of spelling takes for ending (UserFileGroup::File):
    // spelling + ending, else the first by its bytes of the files of that spelling whose ending
    // differs only in case; else, of older (the older Shift-JIS name of the program's own spelling,
    // or empty), the same. nullptr when no file stands there.
    const std::string* FileOf(const Base& spelling, const Base& older, std::string_view ending) const {
        // The work files of a save (every one ends in "$$$") are looked for at each name: where
        // the folder holds none, as it mostly does, no name has one.
        if (!anyWorkFile_ && !ending.empty() && ending.back() == '$') return nullptr;
        const Entry* found = Spelled(spelling, ending);
        if (!found && !older.name.empty()) found = Spelled(older, ending);
        return found && found->file ? &found->name : nullptr;
    }
    fs::path PathOf(const std::string& diskName) const { return folder_ / diskName; }

private:
    struct Entry {
        std::string name;
        bool regular;     // a regular file, not a link
        bool exists;   // something stands (a link followed)
        bool file;     // a regular file stands (a link followed)
    };
    static char Small(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    // The name base + ending with small ASCII letters, hashed (FNV-1a).
    static std::uint64_t FoldedHash(std::string_view base, std::string_view ending) {
        return FoldOn(FoldOn(14695981039346656037ull, base), ending);
    }
    // The hash of a name on disk with the program's Unicode forms (ProgramsUnicodeForms), made
    // without a copy of the name where it holds none of the other forms, as most names do.
    static std::uint64_t FormsHash(std::string_view name) {
        return HoldsOtherUnicodeForms(name) ? FoldedHash(ProgramsUnicodeForms(name), {}) : FoldedHash(name, {});
    }
    // The hash so far continued by part.
    static std::uint64_t FoldOn(std::uint64_t hash, std::string_view part) {
        for (char c : part) hash = (hash ^ static_cast<unsigned char>(Small(c))) * 1099511628211ull;
        return hash;
    }
    // True when a and b differ at most in the case of their ASCII letters.
    static bool SameLetters(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Small(x) == Small(y); });
    }
    // The entry that stands named base + ending, else, of those whose name is base followed by the
    // ending in another case, the first by its bytes (not by the order of the listing).
    const Entry* Spelled(const Base& spelled, std::string_view ending) const {
        const std::string& base = spelled.name;
        const auto same = byName_.find(FoldOn(spelled.hash, ending));
        if (same == byName_.end()) return nullptr;
        const Entry* first = nullptr;
        for (std::size_t at : same->second) {
            const Entry& entry = entries_[at];
            // The base as it is (its bytes compared at once), then the ending: as given, else in
            // another case.
            if (!entry.exists || entry.name.size() != base.size() + ending.size() ||
                entry.name.compare(0, base.size(), base) != 0)
                continue;
            const std::string_view tail = std::string_view(entry.name).substr(base.size());
            if (tail == ending) return &entry;
            if (!SameLetters(tail, ending)) continue;
            if (!first || entry.name < first->name) first = &entry;
        }
        return first;
    }

    fs::path folder_;
    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byName_;
    bool anyWorkFile_ = false;  // an entry's name ends in '$'
};

}  // namespace

int RecoverTimetableSaves(const fs::path& folder) {
    // Settled only under the folder's lock: the files of another program's save are in its hands.
    const FolderLock lock(folder);
    if (!lock.Held()) return 0;
    const FolderSettlingScope settling;
    std::vector<std::string> endings;
    for (const char* ext : kExtensions)
        for (const char* tail : {kTempTail, kNewTail, kKeptTail, kPinnedTail, kDeletedTail}) endings.push_back(std::string(ext) + tail);
    for (const char* ext : kExtensions)
        for (const char* tail : {kKeptTail, kPinnedTail}) endings.push_back(std::string(ext) + tail + kCopyAsideTail);
    // The saves of an exam timetable and of a layout set the same way (they have no retirement,
    // and their deletions are finished by RecoverSavedFileDeletions).
    struct SetEnding {
        std::string ending;
        FileSetKind kind;
    };
    std::vector<SetEnding> setEndings;
    for (const FileSetKind kind : {FileSetKind::kExam, FileSetKind::kLayout})
        for (const std::string& ext : FileSetExtensions(kind)) {
            for (const char* tail : {kTempTail, kNewTail, kKeptTail, kPinnedTail}) setEndings.push_back({ext + tail, kind});
            for (const char* tail : {kKeptTail, kPinnedTail}) setEndings.push_back({ext + tail + kCopyAsideTail, kind});
        }
    std::set<std::string> names;
    std::set<std::pair<FileSetKind, std::string>> sets;
    VisitListedEntries(folder, [&](std::string_view disk, bool regularFile) {
        // Every ending above ends in "$$$" or '~': the thousands of timetables beside them part here.
        if (disk.empty() || (disk.back() != '$' && disk.back() != '~')) return;
        const auto found = [&] {
            // A work file's or mark's name that a link holds is none of a save's: left as it is.
            if (!regularFile) static_cast<void>(LeftAsLink(folder / disk));
            return regularFile;
        };
        for (const std::string& ending : endings)
            if (const std::size_t n = EndingLength(disk, ending); n != 0 && found())
                names.insert(NameOfDiskFile(std::string(disk.substr(0, disk.size() - n))));
        for (const SetEnding& ending : setEndings)
            if (const std::size_t n = EndingLength(disk, ending.ending); n != 0 && found())
                sets.emplace(ending.kind, NameOfDiskFile(std::string(disk.substr(0, disk.size() - n))));
    });
    int failed = 0;
    for (const std::string& name : names)
        if (!RecoverTimetablePair(folder, name)) ++failed;
    for (const auto& [kind, name] : sets)
        if (!RecoverFileSetSave(folder, kind, name)) ++failed;
    if (RecoverTableSetSave(folder) == TableSetRecovery::kFailed) ++failed;
    return failed;
}

fs::path TimetablePairFileToRead(const fs::path& folder, const std::string& name, int file) {
    // The names looked for below, most of them missing, are found in one listing of the folder.
    const FolderListingScope listing;
    const UserFileGroup group = GroupOf(folder, name);
    const auto standing = [&](const std::string& ending) { return FileExists(group.File(ending)); };
    return group.File(EndingToRead(name, file, standing));
}

std::string TimetableFileReadFromBackup(const fs::path& path, int file) {
    const std::string disk = path.filename().string();
    const std::size_t n = EndingLength(disk, BackupExtensionOf(kExtensions[file]));
    return n == 0 ? std::string() : disk.substr(0, disk.size() - n) + kExtensions[file];
}

bool SameTimetablePair(const fs::path& folder, const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (!ReadAsOneName(a, b)) return false;
    const FolderListingScope listing;
    return GroupOf(folder, a).Spelling() == GroupOf(folder, b).Spelling();
}

fs::path FileKeepingTimetableBackup(const fs::path& folder, const std::string& name) {
    // The files whose backup is NAME.BAK (BackupExtensionOf) that the system keeps in its folders.
    for (const char* ext : {".DAT", ".ENV", ".INI"})
        if (const fs::path other = FindUserFile(folder, name + ext); FileExists(other)) return other;
    return {};
}

std::vector<FoundTimetablePair> TimetablePairsIn(const fs::path& folder, const std::string& named) {
    // One listing of the folder serves every name looked for below, each found in it as
    // TimetablePairFileToRead finds it.
    const FolderListingScope listing;
    const ListedFolder listed(folder);
    // The files a reader may read as a .KLM: the file, its backup, and the files of a save cut short
    // that hold its new bytes (the temporary file, when the .KL2 was the save's last file); then the
    // second week and its backup, of which another spelling's file is named as a twin.
    const std::string klm = kExtensions[0], kl2 = kExtensions[1];
    const std::string endings[] = {klm, BackupExtensionOf(klm), klm + kTempTail, klm + kNewTail, kl2, BackupExtensionOf(kl2)};
    // The names on disk are the listing's own (listed outlives the candidates): not copied.
    struct Candidate {
        std::string name;          // Shift-JIS
        std::string_view base;     // on disk, before its ending
        const std::string* disk;   // the file's name on disk
        std::size_t ending;        // its ending in endings
        bool named;                // the very spelling of the name named (its UTF-8 or its Shift-JIS form)
        bool own;                  // spelled as the program spells the name
        std::string key;           // that spelling without the case of its ASCII letters
    };
    // A name is found whatever the case of its letters (in its UTF-8 form, whose ASCII bytes are
    // letters only as letters): the first form met stands for the pair.
    const auto keyOf = [](std::string key) {
        for (char& c : key) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        return key;
    };
    const std::string namedDisk = named.empty() ? std::string() : DiskFileName(named);
    std::vector<Candidate> candidates;
    candidates.reserve(listed.Size());
    listed.VisitRegularFiles([&](const std::string& disk) {
        for (std::size_t e = 0; e < std::size(endings); ++e)
            if (const std::size_t n = EndingLength(disk, endings[e])) {
                const std::string_view base = std::string_view(disk).substr(0, disk.size() - n);
                // No reader is asked for a pair whose name ends in ".klm" (it names the pair before it).
                if (std::string name = NameOfDiskFile(base); TimetablePairName(name) == name) {
                    // The name as the program spells it on disk.
                    std::string spelled = DiskFileName(name);
                    const bool own = base == spelled;
                    const bool isNamed = !named.empty() && (base == namedDisk || base == named);
                    candidates.push_back({std::move(name), base, &disk, e, isNamed, own, keyOf(std::move(spelled))});
                }
                break;
            }
    });
    // Of the spellings of one name, the one named first, then one of a .KLM, then the program's
    // own, then by their bytes (the pair's group, UserFileGroup, chooses so). The candidates stay
    // where they are and their order is sorted: a long name's strings are not moved about.
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&candidates](std::size_t i, std::size_t j) {
        const Candidate& a = candidates[i];
        const Candidate& b = candidates[j];
        if (a.named != b.named) return a.named;
        if ((a.ending == 0) != (b.ending == 0)) return a.ending == 0;
        if (a.own != b.own) return a.own;
        return a.base < b.base;
    });
    // For each pair, the spelling its files are taken under, and the older Shift-JIS name of the
    // program's own spelling.
    struct Spelling {
        ListedFolder::Base base, older;
    };
    std::unordered_map<std::string, std::size_t> met;
    std::vector<FoundTimetablePair> pairs;
    std::vector<Spelling> spellings;
    for (const std::size_t at : order) {
        const Candidate& candidate = candidates[at];
        const std::string& name = candidate.name;
        if (met.count(candidate.key)) continue;
        // The program's own spelling is the base itself.
        const Spelling spelling{ListedFolder::BaseOf(std::string(candidate.base)),
                                candidate.own && name != candidate.base ? ListedFolder::BaseOf(name) : ListedFolder::Base{}};
        const auto standing = [&](const std::string& ending) {
            return listed.FileOf(spelling.base, spelling.older, ending) != nullptr;
        };
        const std::string ending = EndingToRead(name, 0, standing);
        if (const std::string* first = listed.FileOf(spelling.base, spelling.older, ending)) {
            met.emplace(candidate.key, pairs.size());
            pairs.push_back({name, listed.PathOf(*first), {}});
            spellings.push_back(spelling);
        }
    }
    // The files of another spelling of a name listed, or of its ending in another case: left as they
    // stand, and said.
    for (const std::size_t at : order) {
        const Candidate& candidate = candidates[at];
        const auto found = met.find(candidate.key);
        if (candidate.ending == 2 || candidate.ending == 3 || found == met.end()) continue;
        FoundTimetablePair& pair = pairs[found->second];
        const Spelling& spelling = spellings[found->second];
        const std::string* taken = listed.FileOf(spelling.base, spelling.older, endings[candidate.ending]);
        const bool olderCopy = !spelling.older.name.empty() && candidate.base == spelling.older.name;
        if ((!taken || *taken != *candidate.disk) && !olderCopy) pair.twins.push_back(*candidate.disk);
    }
    for (FoundTimetablePair& pair : pairs) std::sort(pair.twins.begin(), pair.twins.end());
    return pairs;
}

namespace {
bool SameNameIgnoringCaseOf(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The lines of a mark's bytes, each the name on disk of a backup it keeps.
std::vector<std::string> MarkLines(std::string_view listed) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < listed.size();) {
        std::size_t end = listed.find('\n', at);
        if (end == std::string_view::npos) end = listed.size();
        std::string_view line = listed.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
        at = end + 1;
    }
    return lines;
}

// Rewrites the standing mark of the pair name of folder, under the folder's lock (held by the
// caller), to name the backups of added it does not name yet and none of removed. True when the mark
// says so (or no mark stands); false when it could not be read or written, left as it was.
bool ChangeKeptBackupsMark(const fs::path& folder, const std::string& name, const std::vector<std::string>& added,
                           const std::vector<std::string>& removed) {
    const fs::path mark = KeptBackupsMarkOf(folder, name);
    if (!FileExists(mark)) return true;
    std::string listed;
    if (!ReadWholeFile(mark, listed)) return false;
    std::vector<std::string> lines = MarkLines(listed);
    const auto named = [&](const std::string& file) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return SameNameIgnoringCaseOf(line, file); });
    };
    for (const std::string& file : added)
        if (!named(file)) lines.push_back(file);
    std::erase_if(lines, [&](const std::string& line) {
        return std::any_of(removed.begin(), removed.end(), [&](const std::string& file) { return SameNameIgnoringCaseOf(line, file); });
    });
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text == listed || WriteWholeFile(mark, mark.string() + kTempTail, text);
}
}  // namespace

fs::path KeptBackupsMarkOf(const fs::path& folder, const std::string& name) {
    return GroupOf(folder, name).File(kKeptBackupsMarkExtension);
}

bool TimetableBackupsKept(const fs::path& folder, const std::string& name) {
    return !folder.empty() && FileExists(KeptBackupsMarkOf(folder, name));
}

bool MarkTimetableBackupsKept(const fs::path& folder, const std::string& name, bool& made,
                              std::array<bool, kTimetablePairFiles> files) {
    made = false;
    if (WritingSwitchedOff() || TimetableBackupsKept(folder, name)) return true;
    // A write that replaces no file makes no backup to keep.
    if (!files[0] && !files[1]) return true;
    const FolderLock lock(folder);
    if (!lock.Held()) return false;
    const fs::path mark = KeptBackupsMarkOf(folder, name);
    // The mark names the backups it keeps, for the reader of the folder: those the write makes.
    const std::string kept = DiskFileName(name);
    std::string text;
    if (files[0]) text += kept + ".BAK\r\n";
    if (files[1]) text += kept + ".BK2\r\n";
    made = WriteWholeFile(mark, mark.string() + kTempTail, text);
    return made;
}

void ReleaseKeptTimetableBackups(const fs::path& folder, const std::string& name) {
    if (folder.empty() || WritingSwitchedOff()) return;
    const UserFileGroup group = GroupOf(folder, name);
    std::vector<std::string> extensions{kKeptBackupsMarkExtension};
    for (int n = 1; n <= kFurtherBackupsMax; ++n)
        for (int file = 0; file < kTimetablePairFiles; ++file) extensions.push_back(FurtherBackupExtension(file, n));
    const bool any = std::any_of(extensions.begin(), extensions.end(),
                                 [&](const std::string& ext) { return FileExists(group.File(ext)); });
    if (!any) return;
    // A file that cannot go keeps what it holds: nothing of the user's is lost by it.
    const FolderLock lock(folder);
    if (!lock.Held()) return;
    for (const std::string& ext : extensions)
        if (const fs::path path = group.File(ext); FileExists(path)) static_cast<void>(RemoveFolderFile(path));
    SyncFolder(folder);
}

int KeepPairAsFurtherBackup(const fs::path& folder, const std::string& name, std::vector<std::string>& written,
                            int* number, std::array<bool, kTimetablePairFiles> files) {
    written.clear();
    const FolderLock lock(folder);
    if (!lock.Held()) return 2;
    const UserFileGroup group = GroupOf(folder, name);
    int free = 0;
    for (int n = 1; n <= kFurtherBackupsMax && free == 0; ++n)
        if (!EntryExists(group.File(FurtherBackupExtension(0, n))) && !EntryExists(group.File(FurtherBackupExtension(1, n))))
            free = n;
    if (free == 0) return 1;
    std::vector<fs::path> made;
    for (int file = 0; file < kTimetablePairFiles; ++file) {
        const fs::path from = TimetablePairFileToRead(folder, name, file);
        std::string bytes;
        if (!files[std::size_t(file)] || !FileExists(from)) continue;
        const fs::path to = group.File(FurtherBackupExtension(file, free));
        if (!ReadWholeFile(from, bytes) || !WriteWholeFile(to, to.string() + kTempTail, bytes)) {
            for (const fs::path& path : made) static_cast<void>(RemoveFolderFile(path));
            SyncFolder(folder);
            written.clear();
            return 2;
        }
        made.push_back(to);
        written.push_back(to.filename().string());
    }
    // The mark names every backup it keeps, these too.
    if (!ChangeKeptBackupsMark(folder, name, written, {})) {
        for (const fs::path& path : made) static_cast<void>(RemoveFolderFile(path));
        SyncFolder(folder);
        written.clear();
        return 2;
    }
    if (number) *number = free;
    return 0;
}

void DiscardFurtherBackups(const fs::path& folder, const std::string& name, const std::vector<std::string>& files) {
    if (files.empty()) return;
    const FolderLock lock(folder);
    if (!lock.Held()) return;
    // A name the mark keeps but that cannot go stays named: the file stands.
    std::vector<std::string> gone;
    for (const std::string& file : files)
        if (RemoveFolderFile(folder / file)) gone.push_back(file);
    static_cast<void>(ChangeKeptBackupsMark(folder, name, {}, gone));
    SyncFolder(folder);
}

std::vector<std::string> StandingTimetableBackups(const fs::path& folder, const std::string& name) {
    const UserFileGroup group = GroupOf(folder, name);
    std::vector<std::string> extensions;
    if (FileKeepingTimetableBackup(folder, name).empty()) extensions.push_back(BackupExtensionOf(kExtensions[0]));
    extensions.push_back(BackupExtensionOf(kExtensions[1]));
    for (int n = 1; n <= kFurtherBackupsMax; ++n)
        for (int file = 0; file < kTimetablePairFiles; ++file) extensions.push_back(FurtherBackupExtension(file, n));
    std::vector<std::string> standing;
    for (const std::string& ext : extensions)
        if (const fs::path path = group.File(ext); FileExists(path)) standing.push_back(path.filename().string());
    return standing;
}

std::vector<std::string> KeptTimetableBackups(const fs::path& folder, const std::string& name) {
    const fs::path mark = KeptBackupsMarkOf(folder, name);
    std::string listed;
    if (!FileExists(mark) || !ReadWholeFile(mark, listed)) return {};
    const std::vector<std::string> lines = MarkLines(listed);
    const auto named = [&](std::string_view file) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return SameNameIgnoringCaseOf(line, file); });
    };
    // The further backups are kept while the mark stands whether it names them or not: a mark an
    // earlier release wrote named only NAME.BAK and NAME.BK2.
    std::vector<std::string> kept;
    for (std::string& file : StandingTimetableBackups(folder, name)) {
        const std::string_view ext = std::string_view(file).substr(file.size() >= 4 ? file.size() - 4 : 0);
        const bool ordinary = SameNameIgnoringCaseOf(ext, ".BAK") || SameNameIgnoringCaseOf(ext, ".BK2");
        if (!ordinary || named(file)) kept.push_back(std::move(file));
    }
    return kept;
}

int KeepBytesAsTimetableBackups(const fs::path& folder, const std::string& name, const std::vector<std::string>& bytes,
                                std::vector<std::string>& written) {
    written.clear();
    if (bytes.empty() || bytes.size() > std::size_t(kTimetablePairFiles)) return 2;
    const FolderLock lock(folder);
    if (!lock.Held()) return 2;
    const UserFileGroup group = GroupOf(folder, name);
    const fs::path mark = KeptBackupsMarkOf(folder, name);
    const auto free = [&](int n) {
        for (int file = 0; file < kTimetablePairFiles; ++file)
            if (EntryExists(group.File(n == 0 ? BackupExtensionOf(kExtensions[file]) : FurtherBackupExtension(file, n))))
                return false;
        return true;
    };
    // The ordinary backups only where no mark says what they keep already.
    int slot = -1;
    for (int n = EntryExists(mark) ? 1 : 0; n <= kFurtherBackupsMax && slot < 0; ++n)
        if (free(n)) slot = n;
    if (slot < 0) return 1;
    std::vector<fs::path> made;
    const auto undo = [&] {
        for (const fs::path& path : made) static_cast<void>(RemoveFolderFile(path));
        SyncFolder(folder);
        written.clear();
        return 2;
    };
    std::string listed;
    for (std::size_t file = 0; file < bytes.size(); ++file) {
        const fs::path to = group.File(slot == 0 ? BackupExtensionOf(kExtensions[file]) : FurtherBackupExtension(int(file), slot));
        if (!WriteWholeFile(to, to.string() + kTempTail, bytes[file])) return undo();
        made.push_back(to);
        written.push_back(to.filename().string());
        listed += to.filename().string() + "\r\n";
    }
    // The mark names every backup it keeps: the ones written here too.
    if (!EntryExists(mark) ? !WriteWholeFile(mark, mark.string() + kTempTail, listed)
                           : !ChangeKeptBackupsMark(folder, name, written, {}))
        return undo();
    return 0;
}
