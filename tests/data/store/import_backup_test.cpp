// What the start of the program does with the backup folders that an import leaves in the data
// folder, in each state the folder can be found in: a cut-short import is undone or finished, and
// leftovers of earlier imports (a removal that failed) never decide which.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/store/import_backup.h"
#include "tests/support/test_support.h"

namespace {

using Entries = std::map<std::string, std::string>;

// The data folder as the import left it: a file it merged into and one it made.
const Entries kImported = {{"KLMCLAB0.DAT", "merged"}, {"KLMNEW00.DAT", "made"}};

Entries With(Entries entries, const Entries& more) {
    entries.insert(more.begin(), more.end());
    return entries;
}

// A backup folder holding the class file with the given bytes, as FolderEntries lists it.
Entries Backup(const std::string& bytes) {
    return {{kImportBackupFolderName, "<folder>"}, {std::string(kImportBackupFolderName) + "/KLMCLAB0.DAT", bytes}};
}

}  // namespace

TEST(ImportBackup, TheStartUndoesOrFinishesACutShortImportWhateverLeftoversStandBesideIt) {
    struct Case {
        const char* name;
        bool fresh;   // import_backup.new: the folder before the import that was cut short
        bool backup;  // import_backup: the folder before the import before
        bool old;     // import_backup.old: the backup before that, moved aside
        ImportRecovery want;
        Entries after;
    } cases[] = {
        {"cut short while it changed the files", true, false, false, ImportRecovery::kUndone,
         {{"KLMCLAB0.DAT", "before"}}},
        {"cut short beside the backup of the import before", true, true, false, ImportRecovery::kUndone,
         With({{"KLMCLAB0.DAT", "before"}}, Backup("older"))},
        {"cut short beside the backup and a leftover of the one before it", true, true, true,
         ImportRecovery::kUndone, With({{"KLMCLAB0.DAT", "before"}}, Backup("older"))},
        {"cut short between the two renames that end it", true, false, true, ImportRecovery::kFinished,
         With(kImported, Backup("before"))},
        {"a finished import's leftover beside its backup", false, true, true, ImportRecovery::kNothing,
         With(kImported, Backup("older"))},
        {"a finished import's backup left aside", false, false, true, ImportRecovery::kNothing,
         With(kImported, Backup("oldest"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir.path();
        for (const auto& [name, bytes] : kImported) WriteBytes(folder / name, bytes);
        const ImportBackupFolders f(folder);
        if (c.fresh) WriteBytes(f.fresh / "KLMCLAB0.DAT", "before");
        if (c.backup) WriteBytes(f.backup / "KLMCLAB0.DAT", "older");
        if (c.old) WriteBytes(f.old / "KLMCLAB0.DAT", "oldest");
        EXPECT_EQ(RecoverCutShortImport(folder), c.want);
        EXPECT_EQ(EntryDifferences(c.after, FolderEntries(folder)), "");
        EXPECT_FALSE(ImportCutShort(folder));
    }
}
