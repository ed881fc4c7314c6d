#pragma once
// The name the user gives a timetable to save it under: one check for 時間割保存 of the window and
// for create --save of kelmor-cli, so that both take the same names, tidy them alike and refuse
// the rest with the same message. The name goes into the period list (klmkik00.dat) and into the
// name of the timetable compared with, both of which end a name at its first blank: a name with a
// blank inside would be saved under one name and looked for under another. Nor does a timetable
// take the name of files of the program's own (KLMCODB0, klmkik00 ...): its backup NAME.BAK would
// replace theirs, and theirs its.
#include <cstddef>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

enum class TimetableNameFault : int {
    kNone,
    // Longer than a name field holds, or than the folder's path leaves room for.
    kTooLong,
    // Nothing given.
    kNoName,
    // A name that starts with a blank, which a file name cannot.
    kStartsWithBlank,
    // An extension other than the kind's (".klm" for a timetable).
    kWrongExtension,
    // No plain file name of its folder (a folder separator, "..", a control character; for a name to
    // be saved also a character a Windows file share cannot hold): CheckNewFileName says what.
    kBadFileName,
    // A half-width blank inside the name.
    kBlankInName,
    // The name of files of the program's own (IsProgramFileBaseName): the timetable's backup or
    // temporary file would replace one of theirs.
    kProgramFileName,
    // A name that ends in ".klm" once the pair's extension is taken off (x.klm.klm): every reader
    // takes that ".klm" off too and looks for another pair.
    kExtensionInName,
    // The name of the working files (IsWorkingFileName), which the program writes over as it works:
    // a file saved under it would be the working timetable or the print tool's working set.
    kWorkingFileName,
};

// The longest name a file dialog's name field takes (bytes).
inline constexpr std::size_t kTypedNameMaxBytes = 256;

// The first checks of any name typed for a file (Shift-JIS), before anything is asked: at most
// kTypedNameMaxBytes bytes, neither empty (kNoName) nor starting with a blank (kStartsWithBlank). The blanks after it are cut,
// back to its first '.' at the most.
TimetableNameFault CheckTypedName(std::string& name);
// True when name ends in the extension ext (three letters without the dot, any case) whose dot is
// at the byte dot.
bool EndsInExtensionAt(const std::string& name, std::size_t dot, const char* ext);
// A '.' within the last four characters of name must start the extension ext (without its dot,
// any case); base is then name without it (name itself when there is no '.' there). False for
// another extension.
bool TakeTailExtension(const std::string& name, const char* ext, std::string& base);
// True when name (with its extension) leaves room for a path of folder: 252 bytes in all.
bool NameFitsFolder(const std::string& name, const fs::path& folder);
// The checks of a typed name that passed CheckTypedName, for a timetable saved into folder: no
// folder separator nor "..", the extension, the room in the path, a plain file name that a file
// share holds too (CheckNewFileName), no blank inside. base is the timetable's name.
TimetableNameFault CheckTimetableSaveName(const std::string& name, const fs::path& folder, std::string& base);
// CheckTypedName then CheckTimetableSaveName: name given as typed (tidied in place), base the name
// the timetable is saved under.
TimetableNameFault CheckTimetableName(std::string& name, const fs::path& folder, std::string& base);
// The checks of a typed name that passed CheckTypedName, for a saved timetable to be read from
// folder (時間割読込, kelmor-cli --timetable and --compare): no folder separator nor "..", the
// extension, the room in the path, a plain file name (CheckUserFileName: a file already on disk
// under a name a file share could not hold is still read), a name the period list can name
// (CheckNamedTimetable). base is the timetable's name.
TimetableNameFault CheckTimetableReadName(const std::string& name, const fs::path& folder, std::string& base);
// CheckTypedName then CheckTimetableReadName: name given as typed (tidied in place).
TimetableNameFault CheckGivenTimetableName(std::string& name, const fs::path& folder, std::string& base);
// The message of a fault (UTF-8; "" for kNone); base as CheckTimetableSaveName gave it.
std::string TimetableNameFaultText(TimetableNameFault fault, const std::string& base);

// A timetable that the period list is to name (saved, opened, assigned to a period, picked at the
// start) or that is to be compared with: kBlankInName when its name base holds a half-width
// blank, at which the period list and the compared timetable's name end it; kProgramFileName when
// it is the name of files of the program's own; kExtensionInName when it ends in ".klm", which
// every reader takes off (TimetablePairName); kNone otherwise. Such a file (copied in by hand, or
// left by an older version) is read only under another name.
TimetableNameFault CheckNamedTimetable(const std::string& base);
// CheckNamedTimetable, a refusal said in a message box: true when the timetable may be named.
bool AcceptNamedTimetable(const std::string& base);
// Says the fault of a name (TimetableNameFaultText) in a message box; nothing for kNone.
void ShowTimetableNameFault(TimetableNameFault fault, const std::string& base);

// True when name starts with the working files' name TEMP9999 in any case (the working timetable
// and the print tool's working layout set): neither deleted nor saved over by the user.
bool IsWorkingFileName(const std::string& name);
// The name base of a file the user saves (a timetable, an exam timetable, a layout set), beyond
// the checks of its kind: kProgramFileName for the name of files of the program's own, whose
// backups and temporary files (NAME.BAK, NAME.$$$) the save would take; kWorkingFileName for the
// working files' name; kNone otherwise.
TimetableNameFault CheckSavedFileName(const std::string& base);
