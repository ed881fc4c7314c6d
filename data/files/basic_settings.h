#pragma once
// KLMBAS00.DAT: the shape of the school week, the timetable mode with its Saturday links, the
// school year, the title of the data set, the alternate-Saturday flag, the school defaults of
// teachers' loads and the capacity of every master table; and the basic values' limits.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Base name of the basic settings file of the data folder and of every period folder.
inline constexpr char kBasicSettingsBaseName[] = "KLMBAS00";
// The title of a data set is kept to this many bytes (cut on a character boundary).
inline constexpr int kDataTitleMaxBytes = 80;

// Sets the basic value of a kind (2-24) within its limits. Values below 1 are raised to 1 for
// every kind but 10, 11, 12 and 24. Result: the value as stored, or the value unchanged when it
// was refused (the global then keeps its value). Every accepted value sets g_basicSettingsDirty.
// Kinds outside 2-24 do nothing.
int SetCapacityLimit(int kind, int value);

// Sets the defaults, then reads the week shape, timetable mode and Saturday links, school year,
// title and alternate-Saturday flag from folder/baseName.DAT (the capacity lines are not read
// back). 0 read (a short file keeps the defaults of its missing lines); 1 file missing or empty;
// 2 not a data file.
[[nodiscard]] int ReadBasicSettingsFile(const fs::path& folder, const std::string& baseName);

// Writes folder/baseName.DAT from the globals through .$$$ and .BAK. 0 written; 1 writing refused
// or .$$$ not creatable; 2 write error or failed commit (the old file stays).
[[nodiscard]] int WriteBasicSettingsFile(const fs::path& folder, const std::string& baseName);

// The title line (line 23) of another folder's file, without its line end. 1 when the file cannot
// be opened, else 0; the title stays as it was when the file has fewer lines.
[[nodiscard]] int ReadPeriodTitle(const fs::path& folder, const std::string& baseName, std::string& title);

// Rewrites another folder's file with line 23 replaced by the title (lines 1-22 and 24-27 copied,
// an empty line for each missing one). 1 when not written (writing refused, file or .$$$ not
// openable), 2 on a write error, else the result of ReplaceDataFile (0 committed; 2 when a rename
// failed, the files on disk then being as before).
int ReplacePeriodTitle(const fs::path& folder, const std::string& baseName, const std::string& title);
