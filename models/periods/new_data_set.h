#pragma once
// A new data set (新規データ): the folder it is made in, the standard classes of a junior-high
// school named and coded, and the files the standard data give it: the shipped templates (the S0
// files) copied into the data folder, the class file and the code dictionary with the classes.
//
// The standard data (the templates, the events template KLMEVTS0 and the dialogs' texts in
// Rarirido.dat) are shipped in a folder of their own: "standard_data" beside the program, or
// share/kelmor/standard_data of an installed program (FindStandardDataFolder).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kStandardDataFolderName[] = "standard_data";
inline constexpr char kDialogTextFileName[] = "Rarirido.dat";
// The classes of a new data set: 100 in all, 99 a grade with digits, 26 with letters.
inline constexpr int kNewDataClassCapacity = 100;

enum ClassNaming {
    kNamingDigits = 0,   // 数字 1-1
    kNamingLetters = 1,  // 英字 1-A
};
using ClassCounts = std::array<int, 3>;

// The folder of the standard data for a program in programFolder: programFolder/standard_data,
// else programFolder/../share/kelmor/standard_data; the first of them that holds Rarirido.dat or
// KLMCODS0.DAT, else programFolder/standard_data.
fs::path FindStandardDataFolder(const fs::path& programFolder);
// The lines of Rarirido.dat in folder between the line that begins with startMarker and the line
// that begins with endMarker (case ignored), each ended by CR LF, Shift-JIS as in the file; empty
// when the file or the section is missing.
std::string DialogTextSection(const fs::path& folder, const std::string& startMarker, const std::string& endMarker);

// The folder a new data set is made in: target/folderName, or target itself when folderName is
// empty. Why it is refused (UTF-8), empty when it may be used: a folder name that is not one plain
// name, a path that is there but no folder, a folder that already holds data files of a data set
// ("翠環のデータが存在します。").
std::string NewDataFolderRefusal(const fs::path& target, const std::string& folderName, fs::path& folder);
// Creates the folder when it is missing; false when it cannot be made.
bool CreateNewDataFolder(const fs::path& folder);

// Why the class counts are refused (UTF-8), empty when they are accepted: a negative count, a grade
// above its limit (99 with digits, 26 with letters), more than 100 in all.
std::string StandardClassRefusal(const ClassCounts& counts, int naming);
// The classes in order, grade 1 first: dictionary entry (code "C%09d" numbered over all grades,
// name and abbreviation in Shift-JIS) and grade code "G00000000n".
struct StandardClass {
    CodeDictRec entry;
    char gradeCode[10];
};
std::vector<StandardClass> StandardClasses(const ClassCounts& counts, int naming);

// The standard data of a junior-high data set written into dataFolder from the templates in
// templateFolder: the subject names, slot attributes, rooms, grades, subject areas, meetings and the
// annual unit table copied from their S0 templates, the class file with the classes and the code
// dictionary from KLMCODS0 with the class entries in their sorted place (the template's C lines
// dropped). All or nothing: on a failure every file this call made is removed again (a file that was
// there before is put back) and failure holds the message of the step that failed. Nothing is
// written while writing is switched off ([UPDATE]=-99).
[[nodiscard]] bool WriteStandardData(const fs::path& templateFolder, const fs::path& dataFolder,
                                     const ClassCounts& counts, int naming, std::string& failure);
