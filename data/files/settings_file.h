#pragma once
// The two files of the installation beside the program: the settings file klmdefs8.env (bracketed
// keys: data folder, fonts, print options, the save switch, the layout version of the data files,
// wizard state) and the profile file Kelmor.ini (school name, file-group mode). Both live in the
// current directory; every function also takes the folder explicitly. A UTF-8 byte-order mark that
// an editor saved at the start of either is passed over by every reader, and kept by a rewrite.
//
// Font names (g_dispFontName, g_changedFontName) are 30-byte Shift-JIS fields padded with NUL
// bytes: a name of 30 bytes fills the field with no terminator, a longer one is cut so that no
// double-byte character is split (a character that the cut would halve becomes one blank). Read
// them with FontNameText, set them with SetFontName.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

inline constexpr char kSettingsFileName[] = "klmdefs8.env";
inline constexpr char kSettingsBaseName[] = "klmdefs8";
inline constexpr char kIniFileName[] = "Kelmor.ini";
inline constexpr char kIniSection[] = "Kelmor";
// The key of Kelmor.ini that names the school level of the installation: 2 senior high, 3 junior high.
inline constexpr char kIniEditionKey[] = "Edition";
inline constexpr int kFontNameSize = 30;

// A first start writes the installation's files in the folder where they are missing (written
// through the .$$$ step, lines ending CR LF): the settings file with every key at the
// installation's value (the data folder "." (the installation folder itself), the display and
// print fonts, writing on, the newest layout of the data files, the wizard at start, no step
// reached), and Kelmor.ini with no school name, the file group shown and the school level
// edition. False when the file cannot be written (writing switched off included); an existing
// file (or its .BAK) is never replaced.
[[nodiscard]] bool WriteDefaultSettingsFile(const fs::path& folder);
[[nodiscard]] bool WriteDefaultIniFile(const fs::path& folder, int edition);

// Reads the settings file (found whatever the case of its name) and sets the globals of the keys
// that it holds; every other global keeps its value. 1 read, 0 when the file cannot be opened (a
// file lost by a write cut between its two renames is first brought back from its .BAK).
[[nodiscard]] int ReadSettingsFile(const fs::path& path);

// The data folder that "[PATH]=" of the settings file names, as ReadSettingsFile would set it (the
// last such line counts), without touching any global or the disk: a file that only its .BAK
// holds is read from the .BAK. False (folder empty) when neither can be read or no line names a
// folder.
[[nodiscard]] bool ReadSettingsDataFolder(const fs::path& path, fs::path& folder);
// The save switch that "[UPDATE]=" of the settings file names (kUpdateOnClose, kUpdateOnSave or
// kUpdateOff, as ReadSettingsFile would set it; the last such line counts) into update, read as
// ReadSettingsDataFolder reads. False (update as it was) when the file cannot be read or names none.
[[nodiscard]] bool ReadSettingsWritingSwitch(const fs::path& path, int& update);

// Rewrites base + ".ENV" in the folder (the current directory when none is given) with the current
// values of the keys the screens change: every other line is kept byte for byte, a key that the
// file lacks is not added, lines end with CR LF. Written through base + ".$$$", committed with the
// .BAK step, and the .BAK is then deleted; a file that holds these values already is left as it is.
// The file is read and replaced under one hold of the folder's lock (data/files/folder_lock.h). Of a
// file this program read (ReadSettingsFile) or wrote, only the keys whose values this program changed
// since are written: another program's change of any other key stays. Where another program changed
// a key to another value that this program changed too, nothing is written and a box says so once the
// lock is let go (the file named as ChangedFilesMessage names it, with the keys): the values stay in
// memory for this run. SETTINGS_WRITTEN (0, also when left as it is); SETTINGS_WRITING_OFF when writing
// is switched off; SETTINGS_NOT_WRITTEN when the file is missing, there is no current directory, the
// folder is held by another program, or a write or rename failed (the file is then as it was);
// SETTINGS_CHANGED_ELSEWHERE after that box.
inline constexpr int SETTINGS_WRITTEN = 0;
inline constexpr int SETTINGS_NOT_WRITTEN = 1;
inline constexpr int SETTINGS_WRITING_OFF = 2;
inline constexpr int SETTINGS_CHANGED_ELSEWHERE = 3;
[[nodiscard]] int WriteSettingsFile(const std::string& baseName);
[[nodiscard]] int WriteSettingsFile(const std::string& baseName, const fs::path& folder);

// A value of section "Kelmor" of Kelmor.ini. 0 read; 1 empty key; 2 no current directory; 3 file,
// section or key missing, or the value empty. out is "" unless the result is 0.
int ReadIniSetting(const std::string& key, std::string& out);
int ReadIniSetting(const std::string& key, std::string& out, const fs::path& folder);

// Sets key=value in section "Kelmor" of Kelmor.ini (creating the file, the section or the line as
// needed; other sections and lines are kept). 0 written; 1 empty key or empty value, or a key or
// value that cannot stand on one line of the file (a line break, or "=" in the key); 2 no current
// directory; 3 not written (writing refused by -99, or a write or rename failed; the file is then
// as it was).
[[nodiscard]] int WriteIniSetting(const std::string& key, const std::string& value);
[[nodiscard]] int WriteIniSetting(const std::string& key, const std::string& value, const fs::path& folder);

// The start-up keys of Kelmor.ini: "Company" into g_companyName ("" when absent; a line in UTF-8,
// as a Linux editor saves it, converted into Shift-JIS, a character without a Shift-JIS form
// becoming "?") and "Mode" into g_fileGroupMode (1 when it reads as 1, else 0).
void ReadIniSettings();
void ReadIniSettings(const fs::path& folder);

// The school level that "Edition" of Kelmor.ini names: EDITION_SENIOR_HIGH for "2",
// EDITION_JUNIOR_HIGH for "3"; fallback when the file or the key is missing or holds another value.
[[nodiscard]] int ReadIniEdition(int fallback);
[[nodiscard]] int ReadIniEdition(int fallback, const fs::path& folder);

// The bytes of a font-name field up to its first NUL, without trailing blanks (nor the first byte
// of a character whose second byte was such a blank).
std::string FontNameText(const char* field);
// Fills a font-name field from Shift-JIS bytes as the settings file does (NUL-padded, cut safely).
void SetFontName(char* field, const std::string& name);
