#pragma once
// Loading a whole data folder as the program's start-up does (the basic settings, the allocation
// of every table at the capacities, then every data file of the school level in number order), and
// writing every table of the folder back. The window program and the command-line tool share it.
//
// What follows the load at start-up (the piece kinds, the fixed names, the recoding of duties, the
// question about orphan codes) is left to the caller.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// What happened to one data file.
struct DataFileReport {
    int number = 0;        // the loader's number (1 to 20) or the saver's (2 to 20)
    std::string fileName;  // the file's name; both slot-attribute parts when the week has two
    int result = 0;        // the loader's or the saver's result
    int records = -1;      // rows of the table after the load; -1 for a file without a table of rows
    int capacity = -1;     // the table's capacity; -1 likewise
    int damagedLines = 0;  // lines the load left out as damaged
    int droppedRecords = 0;  // records the load left out because they named unknown codes
    int firstDamagedLine = 0;
    bool backupOnly = false;  // the file is missing and its .BAK is there
    int loneCrLines = 0;      // lines ended by a carriage return alone
    bool unchanged = false;   // a save's: the file held the bytes already and was not written
};
using DataFileReporter = std::function<void(const DataFileReport&)>;

// Last data file number that the start-up loads: 20 at the senior-high level, 16 at the
// junior-high level (no courses, students or elective groups).
int LastStartupDataFileNumber(int edition);

// With g_settings as the settings files left them: sets the edition and the three folders to the
// folder, reads its basic settings (number 1), fills the constant texts, derives the week shape
// and the calendar of the school year, allocates every table (with room for the longest cycle)
// and loads the data files 2 to LastStartupDataFileNumber in order with every modified flag
// cleared first. A file that overflows its table shows its limit message; loading goes on. Each
// file, number 1 included, is reported after it was read. 0, or -1 when the tables could not be
// allocated (after "メモリ不足です"; nothing is loaded then), or kLoadFolderImportCutShort.
[[nodiscard]] int LoadDataFolder(const fs::path& folder, int edition, const DataFileReporter& report);
// The folder holds an import that was cut short (ImportCutShort, data/store/import_backup.h): its
// data files may be anything between the old and the new, so nothing is loaded or reported. The
// program's start puts the folder back first (RecoverCutShortImport).
inline constexpr int kLoadFolderImportCutShort = -2;

// True when a file's load left its table as the program takes the file: read whole, or missing
// where a school may well lack the file, its table then empty as in a school that 新規 made (every
// data file but the basic settings) unless the other tables name records of it, which were then
// lost with the file (RecordsNamedElsewhere). A file missing beside its .BAK is not. Judged once
// the whole folder is loaded.
bool LoadedAsTheProgramTakesIt(const DataFileReport& report);
// The records of a data file's table that the other loaded tables name: the code dictionary's
// master codes (other than the none codes) for the teachers, classes, rooms, grades, duties,
// meetings and subject areas; the pieces for the lessons and the special subjects. 0 for another
// file.
int RecordsNamedElsewhere(int loadNumber);

// The file name of a loader's number in the current week shape (both slot-attribute parts when the
// week has two).
std::string DataFileNameOf(int loadNumber);
// One line for a file that was not read whole: its name and why (in Japanese).
std::string NotReadWholeLine(const DataFileReport& report);
// The message that names the files of a load that were not read whole (results 2, 3 and -1 of the
// loaders 1 to 20), with why, and says that their tables are not written back until edited; empty
// when every file was read whole (or was missing).
std::string NotReadWholeFilesText(const std::vector<DataFileReport>& reports);
// The report of the last load of a loader's number, from g_tableLoads.
DataFileReport LastLoadReport(int loadNumber);

// The saver's numbers of the tables of the edition, in the order in which the save of all modified
// tables writes them: 2 to 15 and 20, then 16 to 19 at the senior-high level.
std::vector<int> SavedDataFileNumbers(int edition);
// Sets the modified flag of every table of the edition.
void MarkAllTablesModified();
// Writes every table of the edition into g_fileFolder through SaveDataFile, in the order of
// SavedDataFileNumbers, reporting each file (unchanged when it held the bytes already, so that
// nothing was written). The elective special subjects are not rebuilt.
// 0 when every file was written or left as it was, else the first failing saver's result. Where
// another program changed a file of the folder since it was read (KnownFilesChangedIn), nothing is
// written: the files are named (ChangedFilesMessage) and the result is 2.
[[nodiscard]] int SaveAllDataFiles(const DataFileReporter& report);
