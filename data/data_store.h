#pragma once
// Loading and saving the data files by number, and the save of every modified table into the
// folder of the current period.
#include <string>

// 1 to 20; the loader's result (0 loaded, 1 missing, 2 not a data file, -1 capacity or memory).
// Numbers 16 to 20 name different files here and in SaveDataFile.
int LoadDataFile(int number);
// 2 to 20; the saver's result (0 written, 1 not written, 2 write error).
int SaveDataFile(int number);
// Writes every table whose modified flag is set into the current period's folder; 1 when every
// write succeeded (or writing is off), 0 when one failed. Relinks the tables first when their
// structure changed; at the senior-high level, changed elective groups or elective classes have
// their special subjects and pieces generated anew before the elective files are written. Sets
// g_curScreen to -1.
int SaveAllModifiedData();
// The same data file in the other numbering: the loader counts the subject areas as 16 and the
// senior-high files (courses, students, elective classes, elective groups) as 17 to 20, the saver
// counts those as 16 to 19 and the subject areas as 20. 0 for a number outside 2 to 20.
int LoadNumberOfSaved(int saveNumber);
int SaveNumberOfLoaded(int loadNumber);
// The modified flag of the table of a data file number in the saver's numbering (2 to 20) or in
// the loader's (2 to 20); nullptr for any other number (the basic settings among them).
int* SavedTableFlag(int number);
int* LoadedTableFlag(int number);
// Base name of a data file number in the loader's numbering (1 to 20).
std::string LoadFileBaseName(int number);
// Base name of a data file number in the saver's numbering (2 to 20).
std::string SaveFileBaseName(int number);
