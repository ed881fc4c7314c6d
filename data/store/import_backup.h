#pragma once
// The backup folders of the shared-entry import (分担作成 読込) in the data folder, and what the
// start of the program and the next import do with an import that was cut short (a crash, a kill, a
// lost power supply) so that the data folder is whole again: the folder as it was before the
// import, or as the import left it when it got through.
//
// An import keeps its backups in folders of the data folder whose names say how far it got:
//   import_backup.tmp  the copy of the data folder being made; the data folder is not touched while
//                      it stands, so a copy cut short is only removed;
//   import_backup.new  the whole copy of the data folder before the running import: from its
//                      completion on the import may change the data folder, and a cut-short import
//                      puts the data folder back from it (it is never removed before that);
//   import_backup      the data folder as it was before the last completed import;
//   import_backup.old  the backup of the import before, moved aside while the two renames that end
//                      an import run: with import_backup.new beside it and no import_backup, the
//                      import had read its merged data back whole and is finished;
//   import_backup.del  a folder whose work is over, on its way out.
// Every change from one state to the next is one rename.
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

inline constexpr char kImportBackupFolderName[] = "import_backup";

// The backup folders of an import in dataFolder.
struct ImportBackupFolders {
    explicit ImportBackupFolders(const fs::path& dataFolder);
    fs::path backup;   // import_backup
    fs::path copying;  // import_backup.tmp
    fs::path fresh;    // import_backup.new
    fs::path old;      // import_backup.old
    fs::path spent;    // import_backup.del
};

// True when an import into dataFolder was cut short after it could change the data folder
// (import_backup.new stands there): the data files may be anything between the old and the new.
bool ImportCutShort(const fs::path& dataFolder);

enum class ImportRecovery {
    kNothing,   // no import was cut short (leftover folders of a finished one may have been removed)
    kUndone,    // the data folder was put back as it was before the import
    kFinished,  // the import had got through its check: its end was done
    kFailed,    // a step failed: the data folder and import_backup.new are kept for the next try
    kWritingOff,  // an import was cut short, but writing is off ([UPDATE] -99): nothing was done
    kBusy,      // another program holds the data folder's lock: its import may be running, and
                // nothing was done
};
// Finishes or undoes an import into dataFolder that was cut short, and removes the folders of
// earlier imports that only a clean-up left behind. Every step can be cut short again: the next
// call takes it up. Done only under the data folder's lock (data/files/folder_lock.h).
[[nodiscard]] ImportRecovery RecoverCutShortImport(const fs::path& dataFolder);

// The regular files of folder in the order a copy of them takes (the data folder's lock file
// KLMLOCK0.LCK left out, which is no file of the school): each file before the one named as
// its temporary file (NAME.$$$ beside NAME, a save's leftover), which the copy of NAME writes
// through and would otherwise replace.
std::vector<fs::path> FilesInCopyOrder(const fs::path& folder);
// Puts the regular files of dataFolder back as backup holds them (the lock file left as it is): a
// file the backup does not hold is removed (a file the import made, a temporary file), a file that differs is written again. Every
// file is tried even after one failed. True when the folder is as the backup. A backup that is not
// there (no folder under its name) puts nothing back and removes nothing: false.
[[nodiscard]] bool RestoreFolderFiles(const fs::path& dataFolder, const fs::path& backup);
// Removes a backup folder whose work is over: first renamed to import_backup.del (one step, so that
// no half-removed folder is ever taken for a backup), then removed. False when it is still there
// under its name.
[[nodiscard]] bool DiscardImportFolder(const ImportBackupFolders& folders, const fs::path& folder);
