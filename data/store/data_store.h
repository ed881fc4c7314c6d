#pragma once
// Loading and saving the data files by number, and the marks of the tables that were not read
// whole. The save of every modified table into the folder of the current period is
// data/store/save_modified.h.
#include <array>
#include <string>

#include "data/files/data_file.h"

// How the tables came from their files at their last load, by the saver's number (2 to 20; 1 is
// the basic settings file). A table that was not read whole (kLoadNotDataFile, kLoadReadPartly,
// kLoadStopped) is never written over its file until the user edits it: its file keeps what the
// table could not hold.
struct TableLoadState {
    std::array<int, 21> g_loadResults{};
    std::array<LoadTally, 21> g_loadTallies{};
    std::array<int, 21> g_notReadWhole{};
};
extern TableLoadState g_tableLoads;

// True unless the table of the saver's number was read only partly (or not at all) and has not
// been edited since.
[[nodiscard]] bool IsTableReadWhole(int saveNumber);
// The user changed the table on a screen: from now on it is saved like any other, over whatever
// its file held. Every screen command that edits a table calls this for the table it edits.
void MarkTableEdited(int saveNumber);
// Forgets every mark (a new data folder is about to be loaded).
void ClearTableLoadMarks();

// 1 to 20; the loader's result (0 loaded, 1 missing, 2 not a data file, 3 read partly, -1 capacity
// or memory). Numbers 16 to 20 name different files here and in SaveDataFile. The result and the
// tally are kept in g_tableLoads.
[[nodiscard]] int LoadDataFile(int number);
// 2 to 20; the saver's result (0 written, 1 not written, 2 write error). A table that was not read
// whole is not written (1).
[[nodiscard]] int SaveDataFile(int number);
// The same data file in the other numbering: the loader counts the subject areas as 16 and the
// senior-high files (courses, students, elective classes, elective groups) as 17 to 20, the saver
// counts those as 16 to 19 and the subject areas as 20. 0 for a number outside 2 to 20.
[[nodiscard]] int LoadNumberOfSaved(int saveNumber);
[[nodiscard]] int SaveNumberOfLoaded(int loadNumber);
// The modified flag of the table of a data file number in the saver's numbering (2 to 20) or in
// the loader's (2 to 20); nullptr for any other number (the basic settings among them).
int* SavedTableFlag(int number);
int* LoadedTableFlag(int number);
// The modified flags of the tables (2 to 20) as they were when made: Restore puts them back, so that
// a save given up whole leaves every table to be saved again.
class TableFlagsKept {
public:
    TableFlagsKept();
    void Restore() const;

private:
    std::array<int, 21> flags_{};
};
// Base name of a data file number in the loader's numbering (1 to 20).
std::string LoadFileBaseName(int number);
// Base name of a data file number in the saver's numbering (2 to 20).
std::string SaveFileBaseName(int number);
// What a save over another program's change of the tables files undoes, in the words of the box that
// asks for it (ChangedRecordsText of data/files/changed_records.h): the records of those of the
// files that the save writes (the modified tables where onlyModified, else those of 基礎データ保存, 2 to 14)
// as this window would write them, against the files as they stand. Nothing is written.
std::string ChangedTablesText(const std::vector<fs::path>& files, bool onlyModified);
