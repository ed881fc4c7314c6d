/*
 * Decides whether a name typed for a timetable may be used to save or to read it, and turns a
 * refusal into a message. A typed name is first tidied in place; then forms that leave the folder
 * are refused, the klm extension is split off, and length, characters and reserved names are
 * tested, the first fault ending the chain. Saving adds tests that reading skips, such as the
 * working files' name. Nothing is remembered between calls: the caller carries the fault and the
 * base on to the message functions.
 */
#include "data/files/timetable_name.h"

#include <cctype>
#include <string_view>

#include "data/files/file_names.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"

namespace {
// The longest path a name leaves room for, its folder's included.
constexpr int kPathRoom = 252;
}  // namespace

bool EndsInExtensionAt(const std::string& name, std::size_t dot, const char* ext) {
    // Exactly three characters must follow the dot, which also keeps the index below within the
    // name.
    if (name.size() != dot + 4) return false;
    // Only the name's side is lowered, so ext must be given in small letters. The cast is needed
    // because Shift-JIS bytes above 0x7F may be negative as char, which tolower does not take.
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) != ext[i]) return false;
    return true;
}

TimetableNameFault CheckTypedName(std::string& name) {
    // The length is taken before the blanks are cut, so trailing blanks count towards the limit.
    if (name.size() > kTypedNameMaxBytes) return TimetableNameFault::kTooLong;
    if (name.empty()) return TimetableNameFault::kNoName;
    if (name[0] == ' ') return TimetableNameFault::kStartsWithBlank;
    const std::size_t dot = name.find('.');
    // "abc.klm" followed by two blanks is 9 bytes and is cut to 7. The first byte is no blank by
    // now, so the cut never leaves an empty name.
    std::size_t keep = name.size();
    while (keep > 0 && name[keep - 1] == ' ' && (dot == std::string::npos || keep - 1 > dot)) --keep;
    name.resize(keep);
    return TimetableNameFault::kNone;
}

bool TakeTailExtension(const std::string& name, const char* ext, std::string& base) {
    // Names of four bytes or fewer are searched from the start, since the unsigned subtraction
    // would wrap below zero. "plan.klm" is searched from 4 and gives "plan"; "plan.kl" is searched
    // from 3, finds its dot at 4 and is refused; "plan.data" is searched from 5, past its dot, and
    // is kept whole as the base.
    const std::size_t from = name.size() > 4 ? name.size() - 4 : 0;
    const std::size_t dot = name.find('.', from);
    if (dot == std::string::npos) {
        base = name;
        return true;
    }
    if (!EndsInExtensionAt(name, dot, ext)) return false;
    base = name.substr(0, dot);
    return true;
}

bool NameFitsFolder(const std::string& name, const fs::path& folder) {
    // Compared as int because a folder path longer than the room makes the right side negative,
    // which then refuses the name; unsigned it would wrap to a huge allowance. A folder of 200
    // bytes leaves 52.
    return int(name.size()) <= kPathRoom - int(folder.string().size());
}

namespace {
// A name that would leave its folder ("..", "../x", "x/y") is said so before its extension: its
// last characters are no extension at all. base is then the name itself.
bool LeavesFolder(const std::string& name, std::string& base) {
    if (CheckUserFileName(name) != FILE_NAME_LEAVES_FOLDER) return false;
    base = name;
    return true;
}
}  // namespace

TimetableNameFault CheckTimetableSaveName(const std::string& name, const fs::path& folder, std::string& base) {
    if (LeavesFolder(name, base)) return TimetableNameFault::kBadFileName;
    if (!TakeTailExtension(name, "klm", base)) return TimetableNameFault::kWrongExtension;
    // Two separate limits: the whole path, and the single file name together with the longest
    // suffix a save adds to it.
    if (!NameFitsFolder(name, folder) || !TimetablePairNameFitsFileSystem(base)) return TimetableNameFault::kTooLong;
    if (CheckNewFileName(base) != FILE_NAME_OK) return TimetableNameFault::kBadFileName;
    if (const TimetableNameFault named = CheckNamedTimetable(base); named != TimetableNameFault::kNone) return named;
    // The program's own names were already refused by CheckNamedTimetable, so only the working
    // files' name can still fail here.
    return CheckSavedFileName(base);
}

TimetableNameFault CheckTimetableName(std::string& name, const fs::path& folder, std::string& base) {
    const TimetableNameFault typed = CheckTypedName(name);
    // When the typed check fails, base is left as the caller passed it.
    return typed != TimetableNameFault::kNone ? typed : CheckTimetableSaveName(name, folder, base);
}

TimetableNameFault CheckTimetableReadName(const std::string& name, const fs::path& folder, std::string& base) {
    if (LeavesFolder(name, base)) return TimetableNameFault::kBadFileName;
    if (!TakeTailExtension(name, "klm", base)) return TimetableNameFault::kWrongExtension;
    if (!NameFitsFolder(base, folder)) return TimetableNameFault::kTooLong;
    if (CheckUserFileName(base) != FILE_NAME_OK) return TimetableNameFault::kBadFileName;
    return CheckNamedTimetable(base);
}

TimetableNameFault CheckGivenTimetableName(std::string& name, const fs::path& folder, std::string& base) {
    const TimetableNameFault typed = CheckTypedName(name);
    return typed != TimetableNameFault::kNone ? typed : CheckTimetableReadName(name, folder, base);
}

// Only kBadFileName uses base: the exact problem is not stored in the fault but found again from
// the name, so base must be the one the failed check left.
std::string TimetableNameFaultText(TimetableNameFault fault, const std::string& base) {
    switch (fault) {
    case TimetableNameFault::kNone: return "";
    case TimetableNameFault::kTooLong: return AppMessageText(kMsgNameTooLong);
    case TimetableNameFault::kNoName: return AppMessageText(kMsgNoName);
    case TimetableNameFault::kWrongExtension: return AppMessageText(kMsgNeedKlmExtension);
    case TimetableNameFault::kStartsWithBlank: return "ファイル名の先頭に空白は使えません。";
    // A name that a reader refused is refused by CheckUserFileName, which CheckNewFileName repeats.
    case TimetableNameFault::kBadFileName: return FileNameProblemText(CheckNewFileName(base));
    case TimetableNameFault::kBlankInName: return "時間割のファイル名に半角の空白は使えません。";
    case TimetableNameFault::kProgramFileName:
    case TimetableNameFault::kWorkingFileName:
        return "この名前はシステムのファイルが使用しているため、\n時間割のファイル名には使えません。";
    case TimetableNameFault::kExtensionInName: return "時間割のファイル名の終わりに\".klm\"を\n重ねることはできません。";
    }
    // Reached only by a value outside the enumeration; with no default above, a compiler can warn
    // of a new fault that has no case.
    return "";
}

TimetableNameFault CheckNamedTimetable(const std::string& base) {
    if (base.find(' ') != std::string::npos) return TimetableNameFault::kBlankInName;
    if (IsProgramFileBaseName(base)) return TimetableNameFault::kProgramFileName;
    // Typed "x.klm.klm" arrives here as "x.klm", which TimetablePairName shortens to "x"; the
    // difference is the refusal.
    if (TimetablePairName(base) != base) return TimetableNameFault::kExtensionInName;
    return TimetableNameFault::kNone;
}

bool AcceptNamedTimetable(const std::string& base) {
    const TimetableNameFault fault = CheckNamedTimetable(base);
    ShowTimetableNameFault(fault, base);
    return fault == TimetableNameFault::kNone;
}

void ShowTimetableNameFault(TimetableNameFault fault, const std::string& base) {
    if (fault == TimetableNameFault::kNone) return;
    // The text is a temporary whose characters last only until this call returns.
    ShowMessage(TimetableNameFaultText(fault, base).c_str(), LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// A prefix test, so longer names that begin with the working name match too. Only name is raised
// to capitals, so the constant must be in capitals.
bool IsWorkingFileName(const std::string& name) {
    constexpr std::string_view kWorking = kWorkTimetableName;
    if (name.size() < kWorking.size()) return false;
    for (std::size_t i = 0; i < kWorking.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kWorking[i]) return false;
    return true;
}

TimetableNameFault CheckSavedFileName(const std::string& base) {
    if (IsProgramFileBaseName(base)) return TimetableNameFault::kProgramFileName;
    if (IsWorkingFileName(base)) return TimetableNameFault::kWorkingFileName;
    return TimetableNameFault::kNone;
}
