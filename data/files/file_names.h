#pragma once
// The names that the user gives to files (timetables, layout sets, exam timetables) on the file
// system. The system holds such a name as Shift-JIS bytes like every other text; on the file system
// it is UTF-8, so that every other program shows it. The conversion belongs to the edge: the program
// installs it at its start (StartProgram of platform/), and without it a name is its bytes.
// A file whose name is still in Shift-JIS bytes (copied from an older folder) is found under the
// same name, and takes its UTF-8 name when it is written again.
//
// The checks of a name typed by the user live here too, each refusal with the message that says
// what is wrong with it.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// Converts in into out; false when in is not wholly convertible (out is then unspecified).
using FileNameConverter = bool (*)(std::string_view in, std::string& out);
struct FileNameCodec {
    FileNameConverter toDisk = nullptr;    // Shift-JIS bytes to the file system's UTF-8
    FileNameConverter fromDisk = nullptr;  // a UTF-8 name of the file system to Shift-JIS bytes
};
// Installs the conversion (a codec without both converters removes it).
void SetFileNameCodec(const FileNameCodec& codec);

// The name as the file system holds it: the UTF-8 form of a Shift-JIS name; the bytes themselves
// without a codec or when they are not Shift-JIS.
std::string DiskFileName(const std::string& name);
// The Shift-JIS name of a name found on disk: a UTF-8 name converted; anything else (an older
// Shift-JIS name, or a name without a Shift-JIS form) as it is.
std::string NameOfDiskFile(std::string_view diskName);

// diskName with each of 〜 − ‖ ¬ written as the program writes the same Shift-JIS character
// (～ － ∥ ￢): the name a listing files it under, so that a name copied in by hand is found as the
// program's own.
std::string ProgramsUnicodeForms(std::string_view diskName);
// True when diskName holds one of those other forms: ProgramsUnicodeForms would change it.
bool HoldsOtherUnicodeForms(std::string_view diskName);

// The path of the user-named file name (Shift-JIS, with its extension) in folder: the file of its
// UTF-8 name, else the file of its old Shift-JIS name, found whatever the case of their letters;
// else a file whose UTF-8 name holds 〜 − ‖ ¬ where the program writes ～ － ∥ ￢ (the other
// Unicode forms of the same Shift-JIS characters, as a Linux input method types them); when none
// exists, the path of the UTF-8 name.
fs::path FindUserFile(const fs::path& folder, const std::string& name);
// The files of one name the user gave, of one kind (a timetable pair, a layout set, an exam pair):
// each file is the name followed by one of the kind's endings (its extensions, their backups, the
// temporary files and marks of its saves and deletions). A folder may hold files that read as the
// same name under several spellings: the program's own (the UTF-8 name, with the older file of the
// exact Shift-JIS name), and spellings that differ from it only in the case of their letters or in
// the Unicode forms 〜 − ‖ ¬ (a file copied in by hand). The group is of one spelling, chosen once
// when it is made, for all of its endings: the program's own where a file of the group stands under
// it (endings lists those that make it the name's: its files, their backups, the mark of a
// deletion; not the temporary files of a save); else, of the spellings under which such a file
// stands, the one the lists show (one that holds the kind's main file, the first ending; then the
// program's way of spelling a name; then the first by its bytes), whatever the order in which the
// folder lists them; else the program's own (a new name).
// Under that spelling each ending takes the file of that very ending, else the first by its bytes
// of those that differ from it only in case. A file of any other spelling, or of the ending in
// another case beside the group's, is no file of it: no operation on the group reads, writes or
// removes it (UserFileTwins names it).
class UserFileGroup {
public:
    UserFileGroup(const fs::path& folder, const std::string& baseName, const std::vector<std::string>& endings);
    // The file of the group with the ending (in any case) under the group's spelling; of the
    // program's own spelling, the older file of the exact Shift-JIS name when no file of the UTF-8
    // name stands. When none stands, the path a new file takes under the group's spelling.
    fs::path File(std::string_view ending) const;
    // The older file of the exact Shift-JIS name with the ending (a copy left under the old name)
    // of a group of the program's own spelling; empty when none stands, or for another group.
    fs::path OlderFile(std::string_view ending) const;
    // True when the group is of the program's own spelling.
    bool Own() const { return own_; }
    // The spelling on disk its files are taken under (a new file's too).
    const std::string& Spelling() const { return spelling_; }

private:
    // Chooses the spelling of the name among the files of folder.
    void Choose(const fs::path& folder, const std::vector<std::string>& endings);

    fs::path folder_;
    std::string name_;
    std::string disk_;
    std::string spelling_;
    bool own_ = false;
};

// While one lives, every UserFileGroup of baseName in folder with the same endings (the same list,
// as UserFileEndingsOf gives it) takes the spelling this one's group chose when it was made: an
// operation of several steps (a save, the copy of a layout set, the read of an exam timetable)
// chooses once, so that a file of another spelling that another program copies in meanwhile, and
// that would come first, is never taken for the name's halfway through. They nest.
class UserFileSpellingScope {
public:
    UserFileSpellingScope(const fs::path& folder, const std::string& baseName, const std::vector<std::string>& endings);
    ~UserFileSpellingScope();
    UserFileSpellingScope(const UserFileSpellingScope&) = delete;
    UserFileSpellingScope& operator=(const UserFileSpellingScope&) = delete;
};

// The files of folder that read as baseName followed by one of named (each ending in any case,
// the name in any case of its letters and in either Unicode form of 〜 − ‖ ¬) but that the group
// UserFileGroup makes of baseName with endings does not take: another spelling's, left as they stand.
// Their names on disk, ordered by their bytes.
std::vector<std::string> UserFileTwins(const fs::path& folder, const std::string& baseName,
                                       const std::vector<std::string>& endings, const std::vector<std::string>& named);
// True when two names (Shift-JIS, or names on disk) read as one: equal on disk but for the case of
// their ASCII letters and the Unicode forms of 〜 − ‖ ¬ (each the other's twin, or the same name).
bool ReadAsOneName(const std::string& a, const std::string& b);
// A name on disk as the user reads it: an older Shift-JIS name in UTF-8.
std::string ShownDiskFileName(const std::string& diskName);

// Before the files of a name are written: each file of baseName with one of the extensions that
// exists only under its old Shift-JIS name, that very name (UserFileGroup::OlderFile of the name's
// own group, of the kind's endings), takes its UTF-8 name, so that the save replaces
// it (and keeps it as its kind's backup) and no second copy lingers under the old name. An old name
// in another case of its letters is another spelling's file and keeps its name.
void RenameLegacyUserFiles(const fs::path& folder, const std::string& baseName, const std::vector<std::string>& endings,
                           std::initializer_list<const char*> extensions);

// What is wrong with a name typed for a file.
enum FileNameProblem {
    FILE_NAME_OK = 0,
    FILE_NAME_EMPTY,          // nothing typed
    FILE_NAME_TOO_LONG,       // longer than the file system holds with the extension
    FILE_NAME_LEAVES_FOLDER,  // a path separator, a drive colon, "." or ".."
    FILE_NAME_BAD_CHARACTER,  // a control character, a cut double-byte character
    FILE_NAME_SHARE_CHARACTER,  // * ? " < > |, which a Windows file share cannot hold in a name
};
// The longest name on disk (UTF-8 bytes) that leaves room for a 4-byte extension.
inline constexpr int kUserFileNameMaxDiskBytes = 251;
// The problem of baseName (Shift-JIS, without extension) as the name of a file of its folder.
FileNameProblem CheckUserFileName(const std::string& baseName);
// The problem of baseName (Shift-JIS, without extension) as the name of a file to be written: that
// of CheckUserFileName, else FILE_NAME_SHARE_CHARACTER for a character that a data folder kept on
// a Windows file share cannot hold (* ? " < > |). A file already so named is still read: only a new
// name is refused.
FileNameProblem CheckNewFileName(const std::string& baseName);
// The problem of diskName (UTF-8, as on disk, without its folder) as the name of a file the program
// writes for the user (a name file, a PDF, an export): FILE_NAME_BAD_CHARACTER for a control
// character (below U+0020, DEL, U+0080 to U+009F) or bytes that are no UTF-8 (a raw 0x9B, a character
// cut short), which a timetable's name refuses too and which a terminal listing the folder would act
// on; FILE_NAME_OK otherwise. Any other character may be in it.
FileNameProblem CheckOutputFileName(const std::string& diskName);
// The message that tells the user the problem (UTF-8); "" for FILE_NAME_OK.
const char* FileNameProblemText(FileNameProblem problem);
// Checks baseName; a problem is shown in a box with the program's caption. True for a good name.
bool AcceptUserFileName(const std::string& baseName);
// The same with CheckNewFileName, for a name a file is to be written under.
bool AcceptNewFileName(const std::string& baseName);

// True when baseName (without extension, any case) is the name of files the program keeps in a
// data, period or installation folder, each with its backup NAME.BAK and its temporary file
// NAME.$$$: the data files (KLMCODB0 to KLMBAS00, KLMATRB2), the period list klmkik00, the annual
// units klmylnb0, the plan-and-actual files (gakibo, tangen, jiseki, print0, print1, prinr0,
// prinr1), the print templates and display settings (KLMPRN...), the settings klmdefs8 and the
// profile Kelmor, the new data set's texts Rarirido, the period timetable file ST_TEMP, the
// basic settings' patch temp_hgh and the data folder's lock KLMLOCK0 (data/files/folder_lock.h).
// A file the user names is never named so: its backup or its temporary file would be one of theirs.
bool IsProgramFileBaseName(const std::string& baseName);
