#include "data/store/import_backup.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

namespace {

bool IsFolderAt(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool RenameFolder(const fs::path& from, const fs::path& to) {
    if (!RenameFolderFile(from, to)) return false;
    SyncFolder(to.parent_path());
    return true;
}

}  // namespace

ImportBackupFolders::ImportBackupFolders(const fs::path& dataFolder)
    : backup(dataFolder / kImportBackupFolderName),
      copying(dataFolder / (std::string(kImportBackupFolderName) + ".tmp")),
      fresh(dataFolder / (std::string(kImportBackupFolderName) + ".new")),
      old(dataFolder / (std::string(kImportBackupFolderName) + ".old")),
      spent(dataFolder / (std::string(kImportBackupFolderName) + ".del")) {}

bool ImportCutShort(const fs::path& dataFolder) { return IsFolderAt(ImportBackupFolders(dataFolder).fresh); }

namespace {
// The data folder's lock is the program's that holds it, no file of the school: never copied into
// a backup, nor put back or removed from one.
// The lock and what its taking and giving back make beside it (KLMLOCK0.LCK.new.*, .gone.*).
bool IsFolderLockFile(const fs::path& file) {
    const std::string name = file.filename().string(), lock = kFolderLockFileName;
    return name == lock || name.rfind(lock + ".", 0) == 0;
}
}  // namespace

std::vector<fs::path> FilesInCopyOrder(const fs::path& folder) {
    std::vector<fs::path> files = RegularFilesIn(folder);
    files.erase(std::remove_if(files.begin(), files.end(), IsFolderLockFile), files.end());
    // A name sorts before every longer name that begins with it.
    std::sort(files.begin(), files.end());
    return files;
}

bool RestoreFolderFiles(const fs::path& dataFolder, const fs::path& backup) {
    // Without the backup there is nothing to put back, and no file may go for want of its copy.
    if (!IsFolderAt(backup)) return false;
    bool restored = true;
    std::vector<std::string> kept;
    for (const fs::path& file : FilesInCopyOrder(backup)) kept.push_back(file.filename().string());
    for (const fs::path& file : RegularFilesIn(dataFolder))
        if (!IsFolderLockFile(file) && std::find(kept.begin(), kept.end(), file.filename().string()) == kept.end() &&
            !RemoveFolderFile(file))
            restored = false;
    for (const std::string& name : kept) {
        std::string want, have;
        if (!ReadWholeFile(backup / name, want)) {
            restored = false;
            continue;
        }
        if (ReadWholeFile(dataFolder / name, have) && have == want) continue;
        if (!WriteWholeFile(dataFolder / name, dataFolder / (name + ".$$$"), want)) restored = false;
    }
    return restored;
}

bool DiscardImportFolder(const ImportBackupFolders& folders, const fs::path& folder) {
    // What a failed removal leaves goes at the next start.
    return DiscardFolder(folder, folders.spent);
}

ImportRecovery RecoverCutShortImport(const fs::path& dataFolder) {
    const ImportBackupFolders f(dataFolder);
    const bool cutShort = IsFolderAt(f.fresh);
    // Putting the folder back is a write.
    if (WritingSwitchedOff()) return cutShort ? ImportRecovery::kWritingOff : ImportRecovery::kNothing;
    // The folders of an import another program has in hand are no leftovers.
    const FolderLock lock(dataFolder);
    if (!lock.Held()) return ImportRecovery::kBusy;
    // A link holding the name of one of the import's folders is none of them: left as it is.
    const bool spentLinked = LeftAsLink(f.spent), copyingLinked = LeftAsLink(f.copying);
    static_cast<void>(LeftAsLink(f.fresh) | LeftAsLink(f.old));
    // A folder on its way out and a copy that never became a backup: the data folder never depended
    // on them.
    const bool leftoversGone = (spentLinked || RemoveFolderTree(f.spent)) && (copyingLinked || RemoveFolderTree(f.copying));
    ImportRecovery result = ImportRecovery::kNothing;
    if (cutShort) {
        if (!leftoversGone) return ImportRecovery::kFailed;
        if (!EntryExists(f.backup) && IsFolderAt(f.old)) {
            // Cut between the two renames that end an import: its merged data had been read back
            // whole, and its backup was taking the place of the last one.
            if (!RenameFolder(f.fresh, f.backup)) return ImportRecovery::kFailed;
            static_cast<void>(DiscardImportFolder(f, f.old));
            return ImportRecovery::kFinished;
        }
        if (!RestoreFolderFiles(dataFolder, f.fresh) || !DiscardImportFolder(f, f.fresh))
            return ImportRecovery::kFailed;
        result = ImportRecovery::kUndone;
    }
    // The last backup moved aside: back in its place when it has none, else a leftover.
    if (IsFolderAt(f.old)) {
        if (!EntryExists(f.backup)) static_cast<void>(RenameFolder(f.old, f.backup));
        else static_cast<void>(DiscardImportFolder(f, f.old));
    }
    return result;
}
