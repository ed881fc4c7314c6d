#pragma once
// The tables one save writes, one set on disk (FileSetKind::kTables of data/files/timetable_pair.h):
// every table the save writes waits whole in its .$$$ file until the last one is written, then the
// set's commit makes them the folder's files, each old file becoming its .BAK. A save cut short at
// any step leaves every table as it was or every table as the save wrote it once the next start has
// settled it (RecoverTableSetSave), never one table of each: an edit that changed two tables (a new
// teacher: its dictionary entry and its record) is whole or not made.
#include <filesystem>

#include "data/files/data_file.h"

namespace fs = std::filesystem;

class TableSetSave {
public:
    // Opens the set of the tables of folder, a save of them cut short before settled first. The
    // caller holds the folder's lock from before this to after Commit. While the set is open, the
    // safe writer's commit of a table of folder (ReplaceDataFile) leaves it waiting.
    explicit TableSetSave(const fs::path& folder);
    // A set not committed is given up: the files waiting are removed, every table as before.
    ~TableSetSave();
    TableSetSave(const TableSetSave&) = delete;
    TableSetSave& operator=(const TableSetSave&) = delete;

    // Makes the tables waiting the folder's, all of them or none, and closes the set. 0 done (also
    // when none waited); 2 nothing of them written (a step failed, or a save cut short before could
    // not be settled): every table and its backup as before the save.
    [[nodiscard]] int Commit();

private:
    fs::path folder_;
    TableCommitHold hold_;
    TableCommitHold* outer_ = nullptr;
    bool settled_ = false;
    bool open_ = false;

    void Close();
    // Removes the tables waiting: the set's temporary files, but only this save's own where a save
    // cut short before could not be settled (what it left stays for the start that settles it).
    void Discard();
};
