#include "data/files/rewrite_recovery.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (LowerAscii(name[name.size() - ending.size() + i]) != LowerAscii(ending[i])) return false;
    return true;
}

bool StartsWithIgnoringCase(const std::string& name, std::string_view start) {
    if (name.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (LowerAscii(name[i]) != LowerAscii(start[i])) return false;
    return true;
}

std::string ExtensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UpperAscii(std::string text) {
    for (char& c : text) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return text;
}

// The extensions of the files that are rewritten with a backup, and of their backups
// (BackupExtensionOf).
bool IsPldKind(char c) { return c == 'D' || c == 'C' || (c >= '1' && c <= '9'); }
bool IsRewrittenExtension(const std::string& extension) {
    const std::string ext = UpperAscii(extension);
    return ext == ".DAT" || ext == ".ENV" || ext == ".INI" || ext == ".SKN" || ext == ".SKD" ||
           (ext.size() == 4 && ext.compare(0, 3, ".PL") == 0 && IsPldKind(ext[3]));
}
bool IsBackupExtension(const std::string& extension) {
    const std::string ext = UpperAscii(extension);
    return ext == ".BAK" || ext == ".BK2" || ext == ".BKN" || ext == ".BKD" ||
           (ext.size() == 4 && ext.compare(0, 3, ".BP") == 0 && IsPldKind(ext[3]));
}

bool SameFileBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    return FileHoldsSameBytes(b, a);
}

// True when a regular file of folder other than except is named stem followed by an extension of
// a rewritten file or of a backup (any case).
bool HasSiblingOfStem(const std::vector<ListedEntry>& files, const std::string& stem, const std::string& except) {
    for (const ListedEntry& file : files) {
        const std::string& name = file.name;
        if (!file.regularFile || name == except || name.size() <= stem.size() || !StartsWithIgnoringCase(name, stem))
            continue;
        const std::string rest = name.substr(stem.size());
        if (rest.find('.', 1) == std::string::npos && (IsRewrittenExtension(rest) || IsBackupExtension(rest)))
            return true;
    }
    return false;
}

// The second name of a file (NAME.DAT.bak~) that ReplaceDataFile gives, not an older version's
// NAME.BAK~.
bool IsParkedBackupName(const std::string& name) {
    constexpr std::size_t kTail = sizeof kParkedBackupTail - 1;
    return name.size() > kTail && name.compare(name.size() - kTail, kTail, kParkedBackupTail) == 0 &&
           IsRewrittenExtension(ExtensionOf(name.substr(0, name.size() - kTail)));
}

// A copy of a file on its way to being its second name (NAME.DAT.bak~.cp~, CopyAsideTempOf), where
// the folder has no hard links: cut short, it is no whole file, and the file and its backup stand.
bool IsParkedBackupCopyName(const std::string& name) {
    constexpr std::size_t kTail = sizeof kCopyAsideTail - 1;
    return name.size() > kTail && name.compare(name.size() - kTail, kTail, kCopyAsideTail) == 0 &&
           IsParkedBackupName(name.substr(0, name.size() - kTail));
}

// A NAME.DAT.bak~ of ReplaceDataFile (whole: a copy takes the name only once it is): removed while
// it is the file itself (the new file had not yet taken its place), else made the file's backup.
bool SettleParkedBackup(const fs::path& folder, const fs::path& parked, const std::string& name) {
    const fs::path file = ResolveExistingPath(folder, name.substr(0, name.size() - (sizeof kParkedBackupTail - 1)));
    // The file a link stands for is not looked at: the second name stays as it is.
    if (LeftAsLink(file)) return true;
    if (FileExists(file) && SameFileBytes(file, parked)) return RemoveFolderFile(parked);
    return RenameFolderFile(parked, ResolveExistingPath(BackupPathOf(file)));
}

// A NAME.BAK~ of an older version: the backup again where the backup is missing, dropped where the
// file beside it stands (its rewrite was done, or never began); where the file is missing as well,
// the read of the file brings both back (RestoreMissingFromBackup).
bool SettleOlderParkedBackup(const fs::path& folder, const std::vector<ListedEntry>& files, const fs::path& parked,
                             const std::string& name) {
    const std::string bakName = name.substr(0, name.size() - 1);
    const fs::path bak = ResolveExistingPath(folder, bakName);
    if (!FileExists(bak)) return RenameFolderFile(parked, bak);
    const std::string stem = bakName.substr(0, bakName.size() - 4);
    for (const ListedEntry& file : files) {
        const std::string& other = file.name;
        if (file.regularFile && other.size() == stem.size() + 4 && StartsWithIgnoringCase(other, stem) &&
            IsRewrittenExtension(ExtensionOf(other)))
            return RemoveFolderFile(parked);
    }
    return true;
}

// A temporary file that a rewrite of a file of the system cut short left: KLM....$$$, or NAME.$$$
// (NAME.DAT.$$$) beside a file or backup of NAME. The files of a timetable's, an exam timetable's
// or a layout set's save (NAME.KLM.$$$, NAME.SKN.$$$, NAME.PLD.$$$, NAME.KLM.new.$$$ ...), which
// their own settling (RecoverTimetableSaves) finishes or undoes, and the comparison timetable are no
// such file.
bool IsLeftRewriteTemp(const std::vector<ListedEntry>& files, const std::string& name) {
    constexpr std::string_view kTemp = ".$$$";
    if (!EndsWithIgnoringCase(name, kTemp) || name == kPeriodTimetableFileName) return false;
    std::string stem = name.substr(0, name.size() - kTemp.size());
    const std::string extension = ExtensionOf(stem);
    if (!extension.empty()) {
        if (!IsRewrittenExtension(extension) || !UserFileEndingsOf(extension).empty()) return false;
        stem.resize(stem.size() - extension.size());
    }
    return StartsWithIgnoringCase(stem, "KLM") || HasSiblingOfStem(files, stem, name);
}

}  // namespace

int RecoverCutShortRewrites(const fs::path& folder) {
    if (WritingSwitchedOff()) return 0;
    // Another program's rewrites in hand are no leftovers: they are left alone.
    const FolderLock lock(folder);
    if (!lock.Held()) return 0;
    const FolderSettlingScope settling;
    int failed = 0;
    // Only a name that ends in '~' or ".$$$" is a rewrite's: a folder of thousands of timetables
    // without one is not copied name by name below.
    bool any = false;
    VisitListedEntries(folder, [&](std::string_view name, bool) {
        if (!name.empty() && (name.back() == '~' || name.back() == '$')) any = true;
    });
    if (!any) {
        SyncFolder(folder);
        return 0;
    }
    // The names of the folder's one listing (kept for the start): a path is made only for a file
    // that is settled or removed, not for each of the thousands of timetables beside them.
    std::vector<ListedEntry> files = ListedEntriesOf(folder);
    bool settledAny = false;
    for (const ListedEntry& file : files) {
        const std::string& name = file.name;
        if (name.empty() || name.back() != '~') continue;
        const bool leftover = IsParkedBackupName(name) || IsParkedBackupCopyName(name) ||
                              IsBackupExtension(ExtensionOf(name.substr(0, name.size() - 1)));
        // A leftover's name that a link holds is none of a rewrite's: left as it is.
        if (!file.regularFile) {
            if (leftover) static_cast<void>(LeftAsLink(folder / name));
            continue;
        }
        bool settled = true;
        if (IsParkedBackupName(name)) {
            settled = SettleParkedBackup(folder, folder / name, name);
            settledAny = true;
        } else if (IsParkedBackupCopyName(name)) {
            settled = RemoveFolderFile(folder / name);
            settledAny = true;
        } else if (IsBackupExtension(ExtensionOf(name.substr(0, name.size() - 1)))) {
            settled = SettleOlderParkedBackup(folder, files, folder / name, name);
            settledAny = true;
        }
        if (!settled) ++failed;
    }
    // A backup settled stands under its own name now (and a copy cut short is gone), beside which a
    // temporary file is one of a rewrite's.
    if (settledAny) files = ListedEntriesOf(folder);
    for (const ListedEntry& file : files) {
        if (!IsLeftRewriteTemp(files, file.name)) continue;
        if (!file.regularFile) static_cast<void>(LeftAsLink(folder / file.name));
        else if (!RemoveFolderFile(folder / file.name)) ++failed;
    }
    SyncFolder(folder);
    return failed;
}
