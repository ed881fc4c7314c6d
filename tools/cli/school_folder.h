#pragma once
// The folder a kelmor-cli command is given, read as the program reads it: the folder the program
// starts in (its klmdefs8.env names the data folder) or the data folder itself; the school level
// and the school's name of the Kelmor.ini the program reads for that data folder; and the timetable
// the period list names for the whole year, which the program has in hand when it starts.
#include <filesystem>
#include <string>

namespace cli {

// Takes the folder of the command line as the program takes it. A folder whose klmdefs8.env names
// another existing folder ([PATH], relative to it) is the program's folder: folder becomes the data
// folder named, with a line on standard error. Any other folder is the data folder. Returns the
// folder of the Kelmor.ini the program reads for the data folder (the program's folder followed,
// else IniFolderOfDataFolder); an edition of 0 becomes the school level it names (else senior high).
std::filesystem::path TakeSchoolFolder(std::filesystem::path& folder, int& edition);

// Says on standard error when the period list (klmkik00.dat) of the data folder is missing beside
// its backup (a rewrite cut between its two renames), which every command then reads, as the
// program's next start brings it back.
void NotePeriodListBackup(const std::filesystem::path& folder);
// The timetable the period list (klmkik00.dat) of the data folder names for the whole year (read
// from its backup when it is missing beside it, said on standard error); "" when the folder has no
// period list that can be read or the list names none.
std::string PeriodListTimetable(const std::filesystem::path& folder);

// True when the installation that reads the data folder lets the program write: the [UPDATE] of
// its klmdefs8.env (the settings of the folder given, when TakeSchoolFolder followed them to the
// data folder, else those of InstallationOfDataFolder) does not switch writing off (-99). False
// after a line on standard error that names the settings and says that nothing is written.
bool WritingAllowed(const std::filesystem::path& given, const std::filesystem::path& dataFolder);
// The same without a word: true when that [UPDATE] switches writing off.
bool WritingSwitchedOffFor(const std::filesystem::path& given, const std::filesystem::path& dataFolder);

// Before a command reads the data folder: a period edit (期間's 新規, 変更 or 削除) that a crash or a
// kill cut short is finished or undone, as the program's start does (RecoverCutShortPeriodEdit), so
// that the folder is read as before the edit or as the whole edit left it, with a line on standard
// error. given is the folder of the command line (WritingAllowed). False after a line on standard
// error when such an edit waits and cannot be made whole: a step failed, or writing is switched
// off; the folder is then not to be read. A folder holding an import cut short is left to the
// readers, which refuse it.
bool SettleCutShortPeriodEdit(const std::filesystem::path& given, const std::filesystem::path& dataFolder);
// The same for a command that writes nothing: it settles nothing either. A period edit's work folder
// that stands is another program's edit in hand (it holds the folder's lock: who is named) or one cut
// short, which the program's start or resave finishes or undoes; either way the folder is not read:
// false after a line on standard error. True when no such work folder stands.
bool RefuseCutShortPeriodEdit(const std::filesystem::path& given, const std::filesystem::path& dataFolder);

// The folder of the running program's file, where the style sheets of an XML export are shipped.
std::filesystem::path ProgramFolder();

// Why the output file of print or export may not be written (OutputFileRefusal with the data
// folder and the program's folder): true when it may; false after a message on standard error.
bool OutputAllowed(const std::filesystem::path& output, const std::filesystem::path& dataFolder);

}  // namespace cli
