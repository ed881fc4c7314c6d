#include "data/files/timetable_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

LayoutSetState g_layoutSets;

namespace {
StateResetter resetter([] { g_layoutSets = LayoutSetState{}; });

constexpr int kLayoutKinds = 9;

// Only ASCII letters have a case in a name: the bytes of a double-byte character (and of UTF-8)
// are compared as they are, whatever the program's locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::tm LocalTimeOf(fs::file_time_type time) {
    const auto sys = std::chrono::file_clock::to_sys(time);
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The last two digits of value, a single digit after fill ('0' or a blank); put together digit by
// digit: the list of a folder of thousands of timetables shows six on each row.
std::string TwoColumns(int value, char fill) {
    value %= 100;
    if (value < 0) {
        // No time of a file's: printed as printf prints it.
        char text[8];
        std::snprintf(text, sizeof text, fill == '0' ? "%02d" : "%2d", value);
        return text;
    }
    return {value < 10 ? fill : char('0' + value / 10), char('0' + value % 10)};
}

// The kinds of files whose deletion is one operation beside a timetable's: each by its main file's
// extension, the files a deletion removes in their order (its backups, its parts, the main file
// last) and the tail of the mark it makes first.
struct DeletedKind {
    const char* main;
    std::vector<std::string> removed;
    FileSetKind saved;  // the set its save writes (CommitFileSet)
};
constexpr char kDeletionMarkTail[] = ".del.$$$";

const DeletedKind& ExamKind() {
    static const DeletedKind kind{".SKN", {".BKN", ".BKD", ".SKD", ".SKN"}, FileSetKind::kExam};
    return kind;
}

const DeletedKind& LayoutKind() {
    static const DeletedKind kind = [] {
        DeletedKind layout{".PLD", {BackupExtensionOf(".PLD")}, FileSetKind::kLayout};
        for (int k = 1; k <= kLayoutKinds; ++k) layout.removed.push_back(BackupExtensionOf(PldFileExtension(k)));
        for (int k = 1; k <= kLayoutKinds; ++k) layout.removed.push_back(PldFileExtension(k));
        layout.removed.push_back(".PLD");
        return layout;
    }();
    return kind;
}

// The files of the name's group (UserFileGroup: one spelling) removed under the mark of the
// deletion, which goes last: a deletion cut short (a crash, a kill) with its mark standing is
// finished by the next start (RecoverSavedFileDeletions), so that no part of the set is left to
// join a later save of the name. True when none of them is left.
bool RemoveMarkedGroup(const fs::path& folder, const UserFileGroup& group, const DeletedKind& kind, const fs::path& mark) {
    const bool clean = RemoveUserFiles(group, kind.removed);
    // A deletion that left a file goes no further: a later save of the name is not to be taken for it.
    static_cast<void>(RemoveFolderFile(mark));
    SyncFolder(folder);
    return clean;
}

// Removes every file of the group and its backups, whole at every step; true when none is left.
bool DeleteGroup(const fs::path& folder, const std::string& baseName, const DeletedKind& kind) {
    if (folder.empty() || !IsValidTimetableName(baseName)) return false;
    // Another program's settling would take the mark for one of a deletion cut short.
    const FolderLock lock(folder);
    if (!lock.Held()) {
        TellFolderBusy(lock.Holder(), "時間割作成システム");
        return false;
    }
    // A save of the name cut short is settled first: nothing of it is left to bring the set back.
    if (!RecoverFileSetSave(folder, kind.saved, baseName)) return false;
    const UserFileGroup group(folder, baseName, UserFileEndingsOf(kind.main));
    const fs::path mark = group.File(std::string(kind.main) + kDeletionMarkTail);
    TextFileWriter out;
    if (!out.Open(mark) || !out.Close()) {
        out.Discard();
        return false;
    }
    SyncFolder(folder);
    const bool removed = RemoveMarkedGroup(folder, group, kind, mark);
    // What this program knew of the set is gone by its own hand (the removals noted it as missing):
    // a later save of the name writes over nothing of another's.
    return removed;
}

// A deletion of name cut short (its mark standing) finished; true when none is left to finish.
bool FinishGroupDeletion(const fs::path& folder, const std::string& name, const DeletedKind& kind) {
    const UserFileGroup group(folder, name, UserFileEndingsOf(kind.main));
    const fs::path mark = group.File(std::string(kind.main) + kDeletionMarkTail);
    if (!FileExists(mark)) return true;
    if (WritingSwitchedOff()) return false;
    return RemoveMarkedGroup(folder, group, kind, mark) && !FileExists(mark);
}

// The same under the folder's lock, taken only where a mark stands.
bool FinishGroupDeletionLocked(const fs::path& folder, const std::string& name, const DeletedKind& kind) {
    if (folder.empty() || !IsValidTimetableName(name)) return true;
    const UserFileGroup group(folder, name, UserFileEndingsOf(kind.main));
    if (!FileExists(group.File(std::string(kind.main) + kDeletionMarkTail))) return true;
    const FolderLock lock(folder);
    return lock.Held() && FinishGroupDeletion(folder, name, kind);
}

// Lines of a text file without their line ends (CR LF or LF).
bool ReadLines(const fs::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.emplace_back(bytes, start, stop - start);
        start = next;
    }
    return true;
}

enum class CopyResult { kCopied, kSkipped, kFailed };

// Copies one file of a layout set line by line through the target's .$$$ file.
CopyResult CopyLayoutFile(const fs::path& sourceFolder, const std::string& sourceName, const fs::path& targetFolder,
                          const std::string& targetName, int kind) {
    BuildPldFilePaths(sourceFolder, sourceName, kind);
    const fs::path source = g_fileBuffers.g_dataFilePath;
    std::vector<std::string> lines;
    if (!FileExists(source) || !ReadLines(source, lines)) return CopyResult::kSkipped;
    const std::string ext = PldFileExtension(kind), backupExt = BackupExtensionOf(ext);
    RenameLegacyUserFiles(targetFolder, targetName, UserFileEndingsOf(ext), {ext.c_str(), backupExt.c_str()});
    // Written whole to its temporary file: the set's commit (CommitFileSet) puts every file in place.
    TextFileWriter out;
    if (!out.Open(FileSetTempPath(targetFolder, FileSetKind::kLayout, targetName, kind))) return CopyResult::kFailed;
    for (const std::string& line : lines) {
        if (!out.WriteLine(line)) {
            out.Discard();
            return CopyResult::kFailed;
        }
    }
    if (!out.Close()) {
        out.Discard();
        return CopyResult::kFailed;
    }
    return CopyResult::kCopied;
}

// The entry of a file found in a folder: its size and time of last change, name as given.
SavedFileEntry EntryOf(const fs::path& path, std::string name, std::string diskName) {
    SavedFileEntry file;
    file.name = std::move(name);
    file.diskName = std::move(diskName);
    std::error_code error;
    file.size = fs::file_size(path, error);
    if (error) file.size = 0;
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (!error) file.modified = LocalTimeOf(written);
    return file;
}

// Ordered by name without case; of names equal without case the first is kept, the UTF-8 name
// before the old Shift-JIS one, so that a copy left under the old name is listed once; then the
// name spelled as the program spells it, then by the bytes on disk. A file of another spelling of
// the name kept is its twin.
void SortSavedFiles(std::vector<SavedFileEntry>& files) {
    // Each name's key is made once, not at every comparison, and whether a file is spelled as the
    // program spells its name (a conversion of the name) only where names are equal without case:
    // a folder of thousands of timetables is sorted with some ten comparisons a name.
    // The keys lie side by side in one buffer, not in a string of their own each.
    struct Keyed {
        std::string_view name;  // the name with small ASCII letters
        bool own;               // its file spelled as the program spells the name
        SavedFileEntry* file;
    };
    std::size_t bytes = 0;
    for (const SavedFileEntry& file : files) bytes += file.name.size();
    std::string lowered;
    lowered.reserve(bytes);
    for (const SavedFileEntry& file : files)
        for (const char c : file.name) lowered += Lower(c);
    std::vector<Keyed> keyed;
    keyed.reserve(files.size());
    std::size_t at = 0;
    for (SavedFileEntry& file : files) {
        keyed.push_back({std::string_view(lowered).substr(at, file.name.size()), false, &file});
        at += file.name.size();
    }
    // By their bytes without the case of ASCII letters (std::string compares bytes unsigned).
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int order = a.name.compare(b.name)) return order < 0;
        return a.file->diskName < b.file->diskName;
    });
    for (auto run = keyed.begin(); run != keyed.end();) {
        const auto end = std::find_if(run, keyed.end(), [&](const Keyed& k) { return k.name != run->name; });
        if (end - run > 1) {
            for (auto k = run; k != end; ++k) k->own = DiskFileName(k->file->name) == k->file->diskName;
            std::stable_sort(run, end, [](const Keyed& a, const Keyed& b) { return a.own && !b.own; });
        }
        run = end;
    }
    std::vector<SavedFileEntry> sorted;
    sorted.reserve(files.size());
    for (const Keyed& key : keyed) sorted.push_back(std::move(*key.file));
    files = std::move(sorted);
    std::vector<SavedFileEntry> kept;
    for (SavedFileEntry& file : files) {
        if (kept.empty() || !SameNameIgnoringCase(kept.back().name, file.name)) {
            kept.push_back(std::move(file));
            continue;
        }
        SavedFileEntry& listed = kept.back();
        const bool olderCopy = file.diskName == file.name && file.name == listed.name;
        if (!olderCopy) listed.twins.push_back(file.diskName);
    }
    files = std::move(kept);
}
}  // namespace

std::vector<SavedFileEntry> ListSavedFiles(const fs::path& folder, std::string_view ext) {
    std::vector<SavedFileEntry> files;
    for (const std::string& name : FolderEntryNames(folder)) {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || !SameNameIgnoringCase(std::string_view(name).substr(dot + 1), ext)) continue;
        const fs::path path = folder / name;
        std::error_code entryError;
        if (!fs::is_regular_file(path, entryError)) continue;
        files.push_back(EntryOf(path, NameOfDiskFile(name), name));
    }
    SortSavedFiles(files);
    return files;
}

std::vector<SavedFileEntry> ListSavedTimetables(const fs::path& folder, const std::string& named) {
    // One listing of the folder serves every name looked for.
    const FolderListingScope listing;
    std::vector<SavedFileEntry> files;
    for (const FoundTimetablePair& pair : TimetablePairsIn(folder, named)) {
        // The .KLM's own name while it stands, with the case of its letters.
        std::string disk = pair.firstFile.filename().string();
        const bool klm = disk.size() >= 4 && SameNameIgnoringCase(std::string_view(disk).substr(disk.size() - 4), ".KLM");
        std::string name = klm ? NameOfDiskFile(disk) : pair.name + ".KLM";
        files.push_back(EntryOf(pair.firstFile, std::move(name), std::move(disk)));
        files.back().twins = pair.twins;
    }
    SortSavedFiles(files);
    return files;
}

std::string TwinFileText(const std::string& twinDiskName, const std::string& name) {
    return "「" + ShownDiskFileName(twinDiskName) + "」は " + DiskFileName(name) +
           " と同じ名前に読めるため、使わずにそのまま残しています。";
}

std::vector<std::string> TimetableTwins(const fs::path& folder, const std::string& name) {
    return UserFileTwins(folder, name, TimetablePairEndings(), {".KLM", ".BAK", ".KL2", ".BK2"});
}

void ShowTimetableTwins(const fs::path& folder, const std::string& name) {
    std::string text;
    for (const std::string& twin : TimetableTwins(folder, name)) {
        if (!text.empty()) text += '\n';
        text += TwinFileText(twin, name);
    }
    if (!text.empty()) ShowMessage(text, "時間割", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

std::string SavedFileDateText(const std::tm& time) {
    return TwoColumns(time.tm_year + 1900, '0') + "/" + TwoColumns(time.tm_mon + 1, ' ') + "/" +
           TwoColumns(time.tm_mday, ' ');
}

std::string SavedFileTimeText(const std::tm& time) {
    return TwoColumns(time.tm_hour, '0') + ":" + TwoColumns(time.tm_min, '0') + ":" + TwoColumns(time.tm_sec, '0');
}

std::string NameWithoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool DeleteTimetablePair(const fs::path& folder, const std::string& baseName) {
    if (folder.empty() || !IsValidTimetableName(baseName)) return false;
    return DeleteTimetablePairFiles(folder, baseName);
}

bool DeleteLayoutSet(const fs::path& folder, const std::string& baseName) {
    return DeleteGroup(folder, baseName, LayoutKind());
}

bool DeleteExamPair(const fs::path& folder, const std::string& baseName) {
    return DeleteGroup(folder, baseName, ExamKind());
}

bool FinishLayoutSetDeletion(const fs::path& folder, const std::string& baseName) {
    return FinishGroupDeletionLocked(folder, baseName, LayoutKind());
}

bool FinishExamPairDeletion(const fs::path& folder, const std::string& baseName) {
    return FinishGroupDeletionLocked(folder, baseName, ExamKind());
}

int RecoverSavedFileDeletions(const fs::path& folder) {
    // Settled only under the folder's lock: a deletion another program has in hand is no leftover.
    const FolderLock lock(folder);
    if (!lock.Held()) return 0;
    struct Found {
        std::string name;
        const DeletedKind* kind;
    };
    std::vector<Found> found;
    const std::string tails[] = {std::string(ExamKind().main) + kDeletionMarkTail,
                                 std::string(LayoutKind().main) + kDeletionMarkTail};
    VisitListedEntries(folder, [&](std::string_view name, bool regularFile) {
        // Every mark ends in "$$$": the thousands of timetables beside them part here.
        if (name.empty() || name.back() != '$') return;
        for (const DeletedKind* kind : {&ExamKind(), &LayoutKind()}) {
            const std::string& tail = tails[kind == &ExamKind() ? 0 : 1];
            if (name.size() <= tail.size() || !SameNameIgnoringCase(name.substr(name.size() - tail.size()), tail))
                continue;
            // A mark's name that a link holds is no deletion's mark: left as it is.
            if (!regularFile) static_cast<void>(LeftAsLink(folder / name));
            else found.push_back({NameOfDiskFile(std::string(name.substr(0, name.size() - tail.size()))), kind});
        }
    });
    int failed = 0;
    for (const Found& deletion : found)
        if (!FinishGroupDeletion(folder, deletion.name, *deletion.kind)) ++failed;
    return failed;
}

std::string LayoutSetTimetableText(const fs::path& mainFile) {
    std::vector<std::string> lines;
    if (!ReadLines(ResolveExistingPath(mainFile), lines) || lines.size() < 2) return "--------";
    // The timetable's name may hold blanks and dots: only trailing blanks and a ".KLM" go.
    std::string name = lines[1];
    name.erase(name.find_last_not_of(" \r\n") + 1);
    if (name.size() > 4 && SameNameIgnoringCase(name.substr(name.size() - 4), ".KLM")) name.resize(name.size() - 4);
    return name.empty() ? "--------" : name + ".KLM";
}

bool HasLayoutWorkSet(const fs::path& workFolder) {
    BuildPldFilePaths(workFolder, kWorkTimetableName, 0);
    return FileExists(g_fileBuffers.g_dataFilePath);
}

namespace {
std::vector<fs::path> g_layoutSetChangedElsewhere;
}  // namespace

const std::vector<fs::path>& LayoutSetChangedElsewhere() { return g_layoutSetChangedElsewhere; }

std::array<int, 10> LayoutWorkSetKindsNotSaved(const fs::path& workFolder) {
    std::array<int, 10> kinds{};
    if (workFolder.empty() || !HasLayoutWorkSet(workFolder)) return kinds;
    for (int kind = 1; kind <= kLayoutKinds; ++kind) {
        BuildPldFilePaths(workFolder, kWorkTimetableName, kind);
        if (FileExists(g_fileBuffers.g_dataFilePath)) kinds[std::size_t(kind)] = 1;
    }
    return kinds;
}

int CopyLayoutSet(const fs::path& workFolder, const fs::path& targetFolder, const std::string& newName,
                  std::array<int, 10>& unsaved) {
    g_layoutSetChangedElsewhere.clear();
    if (WritingSwitchedOff()) return 1;
    if (targetFolder.empty() || !IsValidTimetableName(newName)) return 1;
    // Without a working set (no print-layout sheet has left one) there is nothing to save.
    if (!HasLayoutWorkSet(workFolder)) return 3;
    // The save's temporary files are its own until its commit: no other program settles them.
    const FolderLock lock(targetFolder);
    if (!lock.Held()) return 2;
    // A save of the name cut short is finished or undone first, so that the backups this save keeps
    // are those of the set as the user last had it; and a deletion of the name cut short is
    // finished: no part of the set deleted joins this one.
    if (!RecoverFileSetSave(targetFolder, FileSetKind::kLayout, newName) || !FinishLayoutSetDeletion(targetFolder, newName))
        return 2;
    // Every file of the set is written under the one spelling of the name chosen now.
    const UserFileSpellingScope spelling(targetFolder, newName, UserFileEndingsOf(".PLD"));
    // Another program's work in the set, or in the tables its cells name, is never written over:
    // the save stops before its first write.
    g_layoutSetChangedElsewhere = FileSetChangedElsewhere(targetFolder, FileSetKind::kLayout, newName, g_settings.g_fileFolder);
    if (!g_layoutSetChangedElsewhere.empty()) return kLayoutSetChangedElsewhere;
    auto& sets = g_layoutSets;
    // And every kind of the loaded set is read under the one spelling of its name chosen now.
    std::optional<UserFileSpellingScope> loaded;
    if (IsValidTimetableName(sets.g_pldSetName)) loaded.emplace(targetFolder, sets.g_pldSetName, UserFileEndingsOf(".PLD"));
    // The whole set or nothing: every file is written to its temporary file, and the set's commit
    // puts them in place together, each old file kept as its backup (data/files/timetable_pair.h).
    for (int kind = 0; kind <= kLayoutKinds; ++kind) {
        const bool fromWork = kind == 0 || unsaved[std::size_t(kind)] == 1;
        if (!fromWork && !IsValidTimetableName(sets.g_pldSetName)) continue;
        const CopyResult result = fromWork ? CopyLayoutFile(workFolder, kWorkTimetableName, targetFolder, newName, kind)
                                           : CopyLayoutFile(targetFolder, sets.g_pldSetName, targetFolder, newName, kind);
        // A main file that cannot be read is no set to save: nothing has been written yet.
        if (kind == 0 && result == CopyResult::kSkipped) return 3;
        if (result == CopyResult::kFailed) {
            DiscardFileSetTemps(targetFolder, FileSetKind::kLayout, newName);
            return 2;
        }
    }
    // What the commit moves is entered from its bytes.
    NoteFileSetHeld(targetFolder, FileSetKind::kLayout, newName);
    if (CommitFileSet(targetFolder, FileSetKind::kLayout, newName) != 0) return 2;
    // The edits the set now holds are no longer the working set's own: its cell files of them go, so
    // that a later start takes up only edits that no set holds.
    for (int kind = 1; kind <= kLayoutKinds; ++kind) {
        if (unsaved[std::size_t(kind)] != 1) continue;
        BuildPldFilePaths(workFolder, kWorkTimetableName, kind);
        if (const fs::path work = g_fileBuffers.g_dataFilePath; FileExists(work)) static_cast<void>(RemoveFolderFile(work));
    }
    SyncFolder(workFolder);
    sets.g_pldSetName = newName;
    for (int kind = 1; kind <= kLayoutKinds; ++kind) unsaved[std::size_t(kind)] = 0;
    return 0;
}
