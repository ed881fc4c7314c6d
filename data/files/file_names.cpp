#include "data/files/file_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/record_text.h"
#include "data/sjis_text.h"
#include "data/files/folder_file_changes.h"

namespace {
// Set once at the program's start, before any file is named; not part of the resettable state.
FileNameCodec g_codec;

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Four Shift-JIS characters have two Unicode forms: the program's (its conversion's), and the one
// a Linux input method types, which a name copied in by hand may hold.
constexpr std::string_view kOwnForms[] = {"\uFF5E", "\uFF0D", "\u2225", "\uFFE2"};     // ～ － ∥ ￢
constexpr std::string_view kOtherForms[] = {"\u301C", "\u2212", "\u2016", "\u00AC"};  // 〜 − ‖ ¬
// Beyond so many such characters in one name, only the name with every one in the other form.
constexpr int kMostFormsCombined = 6;

// The names that diskName (UTF-8, in the program's forms) may stand under on disk: each with some
// or all of those characters in their other form. None when it holds none.
std::vector<std::string> OtherUnicodeForms(const std::string& diskName) {
    struct Found {
        std::size_t at;
        std::size_t form;
    };
    std::vector<Found> found;
    for (std::size_t at = 0; at < diskName.size(); ++at)
        for (std::size_t form = 0; form < std::size(kOwnForms); ++form)
            if (diskName.compare(at, kOwnForms[form].size(), kOwnForms[form]) == 0) found.push_back({at, form});
    if (found.empty()) return {};
    const auto combined = [&](unsigned mask) {
        std::string name;
        std::size_t from = 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            name.append(diskName, from, found[k].at - from);
            const bool other = (mask >> k & 1u) != 0;
            name += other ? kOtherForms[found[k].form] : kOwnForms[found[k].form];
            from = found[k].at + kOwnForms[found[k].form].size();
        }
        return name + diskName.substr(from);
    };
    const int n = int(found.size());
    if (n > kMostFormsCombined) return {combined(~0u)};
    std::vector<std::string> names;
    for (unsigned mask = 1; mask < (1u << n); ++mask) names.push_back(combined(mask));
    return names;
}

}  // namespace

std::string ProgramsUnicodeForms(std::string_view diskName) {
    std::string name;
    std::size_t from = 0;
    for (std::size_t at = 0; at < diskName.size(); ++at) {
        // Every other form begins with a byte past ASCII, and only three such bytes begin one: most
        // bytes of a name, kanji and kana too, are passed at once.
        if ((static_cast<unsigned char>(diskName[at]) & 0x80) == 0) continue;
        for (std::size_t form = 0; form < std::size(kOtherForms); ++form)
            if (diskName[at] == kOtherForms[form][0] && diskName.substr(at, kOtherForms[form].size()) == kOtherForms[form]) {
                name.append(diskName, from, at - from);
                name += kOwnForms[form];
                from = at + kOtherForms[form].size();
                at = from - 1;
                break;
            }
    }
    if (from == 0) return std::string(diskName);
    return name.append(diskName, from);
}

bool HoldsOtherUnicodeForms(std::string_view diskName) {
    for (std::size_t at = 0; at < diskName.size(); ++at) {
        // Each other form begins with C2, E2 or E3.
        const unsigned char c = static_cast<unsigned char>(diskName[at]);
        if (c != 0xC2 && c != 0xE2 && c != 0xE3) continue;
        for (const std::string_view form : kOtherForms)
            if (diskName[at] == form[0] && diskName.substr(at, form.size()) == form) return true;
    }
    return false;
}

namespace {
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A regular file (not a link to one) stands at the path.
bool IsRegularFileAt(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The length of the start of a name on disk that reads as own (UTF-8 in the program's forms)
// whatever the case of its ASCII letters, npos when none does: compared as it is walked, without a
// converted copy, so that most names part at their first character.
std::size_t StartReadingAs(std::string_view name, std::string_view own) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::size_t at = 0, o = 0;
    while (o < own.size()) {
        if (at >= name.size()) return std::string_view::npos;
        bool other = false;
        // The other forms begin with a byte past ASCII.
        for (std::size_t form = 0; form < std::size(kOtherForms) && !other && (name[at] & 0x80) != 0; ++form)
            if (name.substr(at, kOtherForms[form].size()) == kOtherForms[form]) {
                if (own.substr(o, kOwnForms[form].size()) != kOwnForms[form]) return std::string_view::npos;
                at += kOtherForms[form].size();
                o += kOwnForms[form].size();
                other = true;
            }
        if (other) continue;
        if (lower(name[at]) != lower(own[o])) return std::string_view::npos;
        ++at;
        ++o;
    }
    return at;
}

// True when a name on disk reads as own (UTF-8 in the program's forms) whatever the case of its
// ASCII letters: ProgramsUnicodeForms(name) equal to own ignoring that case.
bool ReadsAsIgnoringAsciiCase(std::string_view name, std::string_view own) {
    return StartReadingAs(name, own) == name.size();
}

// True when disk (UTF-8, in the program's forms) holds one of ～ － ∥ ￢: a name on disk may read
// as it with the other form in their place, which no look-up by the name's letters finds.
bool HoldsOwnForms(std::string_view disk) {
    return std::any_of(std::begin(kOwnForms), std::end(kOwnForms),
                       [&](std::string_view form) { return disk.find(form) != std::string_view::npos; });
}

// Whether a name on disk may read as a name (its UTF-8 name disk, its Shift-JIS bytes baseName)
// followed by an ending: it begins with what reads as disk (StartReadingAs), or with baseName in any
// case of its letters. Most of the thousands of other names of a folder part at their first
// character, before any of their endings is looked at; a kana name beside a name that begins with
// 〜 parts at its second byte, not at the end of the walk.
class NameStart {
public:
    NameStart(std::string_view disk, std::string_view baseName) : disk_(disk), baseName_(baseName) {}
    bool May(std::string_view name) const {
        if (disk_.empty() || baseName_.empty()) return true;
        if (StartReadingAs(name, disk_) != std::string_view::npos) return true;
        return baseName_ != disk_ && name.size() >= baseName_.size() &&
               SameIgnoringAsciiCase(name.substr(0, baseName_.size()), baseName_);
    }

private:
    std::string_view disk_, baseName_;
};
}  // namespace

void SetFileNameCodec(const FileNameCodec& codec) {
    g_codec = codec.toDisk && codec.fromDisk ? codec : FileNameCodec{};
}

std::string DiskFileName(const std::string& name) {
    std::string disk;
    if (g_codec.toDisk && g_codec.toDisk(name, disk)) return disk;
    return name;
}

std::string NameOfDiskFile(std::string_view diskName) {
    std::string name;
    if (g_codec.fromDisk && g_codec.fromDisk(diskName, name)) return name;
    return std::string(diskName);
}

fs::path FindUserFile(const fs::path& folder, const std::string& name) {
    const std::string disk = DiskFileName(name);
    const fs::path current = ResolveExistingPath(folder, disk);
    if (disk == name || Exists(current)) return current;
    const fs::path legacy = ResolveExistingPath(folder, name);
    if (Exists(legacy)) return legacy;
    for (const std::string& other : OtherUnicodeForms(current.filename().string()))
        if (const fs::path found = ResolveExistingPath(folder, other); Exists(found)) return found;
    return current;
}

namespace {
bool EndsIgnoringCase(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() && SameIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending);
}

// The entry of folder named spelling followed by ending, the spelling as it is and the ending in any
// case: the ending as given (the program writes it so), else the first by its bytes of those that
// stand, whatever the order in which the folder lists them; an empty path when none stands. The
// others are twins of the group's file (UserFileTwins).
fs::path SpelledFile(const fs::path& folder, const std::string& spelling, std::string_view ending) {
    const std::string wanted = spelling + std::string(ending);
    const fs::path found = ResolveExistingPath(folder, wanted);
    if (!Exists(found)) return {};
    if (found.filename().string() == wanted) return found;
    // The look-up met a file of another spelling, or of the ending in another case: the folder is
    // asked for this spelling's.
    // Such a name differs from the one wanted only in case: the listing's index finds those.
    std::string first;
    static_cast<void>(AnyFolderEntryIgnoringCase(folder, wanted, [&](std::string_view entry) {
        if (entry.compare(0, spelling.size(), spelling) == 0 && EndsIgnoringCase(entry, ending) &&
            (first.empty() || entry < first) && Exists(folder / entry))
            first = entry;
        return false;
    }));
    return first.empty() ? fs::path() : folder / first;
}

// True when base, a name on disk, is spelled as the program spells the name it reads as: a UTF-8
// name in the program's Unicode forms (not an older Shift-JIS name, nor 〜 − ‖ ¬).
bool ProgramsSpelling(const std::string& base) { return DiskFileName(NameOfDiskFile(base)) == base; }

// The spellings chosen by the operations running (UserFileSpellingScope), the latest last.
struct ChosenSpelling {
    fs::path folder;
    std::string name;
    const std::vector<std::string>* endings;
    bool own;
    std::string spelling;
};
std::vector<ChosenSpelling> g_chosenSpellings;

// The spellings the groups made since chose, each with the version of the listings it was chosen
// in (FolderListingVersion): a command asks for the group of one name several times, and a group
// of a name with ～ walks every name of the folder.
struct RememberedSpelling {
    ChosenSpelling chosen;
    std::vector<std::string> endings;
    std::uint64_t version;
};
std::vector<RememberedSpelling> g_rememberedSpellings;
constexpr std::size_t kMostRemembered = 8;
}  // namespace

UserFileSpellingScope::UserFileSpellingScope(const fs::path& folder, const std::string& baseName,
                                             const std::vector<std::string>& endings) {
    const UserFileGroup group(folder, baseName, endings);
    g_chosenSpellings.push_back({folder, baseName, &endings, group.Own(), group.Spelling()});
}

UserFileSpellingScope::~UserFileSpellingScope() { g_chosenSpellings.pop_back(); }

UserFileGroup::UserFileGroup(const fs::path& folder, const std::string& baseName, const std::vector<std::string>& endings)
    : folder_(folder), name_(baseName), disk_(DiskFileName(baseName)) {
    for (auto chosen = g_chosenSpellings.rbegin(); chosen != g_chosenSpellings.rend(); ++chosen)
        if (chosen->endings == &endings && chosen->name == baseName && chosen->folder == folder) {
            own_ = chosen->own;
            spelling_ = chosen->spelling;
            return;
        }
    // The names looked for below, most of them missing, are found in one listing of the folder.
    const FolderListingScope listing;
    const std::uint64_t version = FolderListingVersion(folder);
    if (version != 0)
        for (const RememberedSpelling& remembered : g_rememberedSpellings)
            if (remembered.version == version && remembered.chosen.name == baseName &&
                remembered.chosen.folder == folder && remembered.endings == endings) {
                own_ = remembered.chosen.own;
                spelling_ = remembered.chosen.spelling;
                return;
            }
    Choose(folder, endings);
    // Kept only when nothing the choice looked at changed meanwhile.
    if (version == 0 || FolderListingVersion(folder) != version) return;
    if (g_rememberedSpellings.size() >= kMostRemembered) g_rememberedSpellings.erase(g_rememberedSpellings.begin());
    g_rememberedSpellings.push_back({{folder, name_, nullptr, own_, spelling_}, endings, version});
}

void UserFileGroup::Choose(const fs::path& folder, const std::vector<std::string>& endings) {
    const auto stands = [&](const std::string& spelling) {
        return std::any_of(endings.begin(), endings.end(),
                           [&](const std::string& ending) { return !SpelledFile(folder, spelling, ending).empty(); });
    };
    own_ = stands(disk_) || (name_ != disk_ && stands(name_));
    spelling_ = disk_;
    if (own_) return;
    // A name whose files stand under no spelling of it keeps the program's (a new name).
    const bool some = std::any_of(endings.begin(), endings.end(), [&](const std::string& ending) {
        return Exists(FindUserFile(folder, name_ + ending));
    });
    if (!some) return;
    // Of the other spellings that stand, one is the group's for every ending, chosen as the lists
    // choose the file they show: one that holds the kind's main file (the first ending) first,
    // then the program's way of spelling a name (a copy's other case before its 〜 − ‖ ¬), then
    // the first by its bytes. Not the first the folder lists: the order of a listing is the file
    // system's.
    struct Rank {
        bool main = false, programs = false;
        std::string base;
        bool operator<(const Rank& other) const {
            if (main != other.main) return main;
            if (programs != other.programs) return programs;
            return base < other.base;
        }
    };
    std::vector<Rank> found;
    const auto look = [&](std::string_view name) {
        for (std::size_t e = 0; e < endings.size(); ++e) {
            const std::string& ending = endings[e];
            if (!EndsIgnoringCase(name, ending)) continue;
            const std::string_view base = name.substr(0, name.size() - ending.size());
            const bool reads = ReadsAsIgnoringAsciiCase(base, disk_) ||
                               (name_ != disk_ && SameIgnoringAsciiCase(base, name_));
            if (reads && Exists(folder / std::string(name)))
                found.push_back({e == 0, ProgramsSpelling(std::string(base)), std::string(base)});
        }
        return false;
    };
    if (!HoldsOwnForms(disk_)) {
        // Every name that reads as this one differs from it only in case: the listing's index finds
        // them, for each ending, without a look at the folder's other names.
        for (const std::string& ending : endings) {
            static_cast<void>(AnyFolderEntryIgnoringCase(folder, disk_ + ending, look));
            if (name_ != disk_) static_cast<void>(AnyFolderEntryIgnoringCase(folder, name_ + ending, look));
        }
    } else {
        const NameStart starts(disk_, name_);
        static_cast<void>(AnyFolderEntry(folder, [&](std::string_view name) { return starts.May(name) && look(name); }));
    }
    if (!found.empty()) spelling_ = std::min_element(found.begin(), found.end())->base;
}

fs::path UserFileGroup::File(std::string_view ending) const {
    if (fs::path found = SpelledFile(folder_, spelling_, ending); !found.empty()) return found;
    if (fs::path older = OlderFile(ending); !older.empty()) return older;
    return folder_.empty() ? fs::path(spelling_ + std::string(ending)) : folder_ / (spelling_ + std::string(ending));
}

fs::path UserFileGroup::OlderFile(std::string_view ending) const {
    if (!own_ || name_ == disk_) return {};
    return SpelledFile(folder_, name_, ending);
}

std::vector<std::string> UserFileTwins(const fs::path& folder, const std::string& baseName,
                                       const std::vector<std::string>& endings, const std::vector<std::string>& named) {
    const FolderListingScope listing;
    const UserFileGroup group(folder, baseName, endings);
    const std::string disk = DiskFileName(baseName);
    std::vector<std::string> twins;
    const NameStart starts(disk, baseName);
    // The names of the listing the command keeps, each looked at where it stands: only a name that
    // reads as the one asked for is taken further.
    static_cast<void>(AnyFolderEntry(folder, [&](std::string_view name) {
        if (!starts.May(name)) return false;
        for (const std::string& ending : named) {
            if (!EndsIgnoringCase(name, ending)) continue;
            const std::string_view base = name.substr(0, name.size() - ending.size());
            const bool reads = ReadsAsIgnoringAsciiCase(base, disk) ||
                               (baseName != disk && SameIgnoringAsciiCase(base, baseName));
            // The group's own files are looked up only for a name that reads as the one asked for,
            // not for each of the thousands of other timetables beside it.
            if (reads && group.File(ending).filename() != name && group.OlderFile(ending).filename() != name &&
                IsRegularFileAt(folder / name))
                twins.emplace_back(name);
            break;
        }
        return false;
    }));
    std::sort(twins.begin(), twins.end());
    return twins;
}

bool ReadAsOneName(const std::string& a, const std::string& b) {
    return SameIgnoringAsciiCase(ProgramsUnicodeForms(DiskFileName(a)), ProgramsUnicodeForms(DiskFileName(b)));
}

std::string ShownDiskFileName(const std::string& diskName) {
    // A name that is no UTF-8 is taken as it is from the disk: its Shift-JIS bytes.
    if (NameOfDiskFile(diskName) == diskName && DiskFileName(diskName) != diskName) return DiskFileName(diskName);
    return diskName;
}

void RenameLegacyUserFiles(const fs::path& folder, const std::string& baseName, const std::vector<std::string>& endings,
                           std::initializer_list<const char*> extensions) {
    if (DiskFileName(baseName) == baseName) return;
    for (const char* ext : extensions) {
        // Only the older file of the name's own group: an old name in another case of its letters is
        // another spelling's, which keeps its name (a save of the name writes it under that name, or
        // writes beside it); renamed, the save would write its new bytes under the old name and leave
        // the old ones under the name every reader reads.
        const UserFileGroup group(folder, baseName, endings);
        const fs::path legacy = group.OlderFile(ext);
        if (legacy.empty() || group.File(ext) != legacy) continue;
        // A file that cannot be renamed stays found under its old name; the save then writes over it.
        if (RenameFolderFileToFreeName(legacy, folder / (group.Spelling() + ext))) SyncFolder(folder);
    }
}

FileNameProblem CheckUserFileName(const std::string& baseName) {
    if (baseName.empty()) return FILE_NAME_EMPTY;
    if (baseName == "." || baseName == "..") return FILE_NAME_LEAVES_FOLDER;
    FileNameProblem problem = FILE_NAME_OK;
    for (std::size_t i = 0; i < baseName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(baseName[i]);
        if (IsSjisLeadByte(c)) {
            // The second byte of a double-byte character may be any value, '\' included.
            if (i + 1 >= baseName.size()) problem = FILE_NAME_BAD_CHARACTER;
            ++i;
            continue;
        }
        // A separator says more about the name than any other fault.
        if (c == '/' || c == '\\' || c == ':') return FILE_NAME_LEAVES_FOLDER;
        if (c < 0x20 || c == 0x7F) problem = FILE_NAME_BAD_CHARACTER;
    }
    if (problem != FILE_NAME_OK) return problem;
    const int longest = int(std::max(baseName.size(), DiskFileName(baseName).size()));
    if (longest > kUserFileNameMaxDiskBytes) return FILE_NAME_TOO_LONG;
    return FILE_NAME_OK;
}

FileNameProblem CheckOutputFileName(const std::string& diskName) {
    // A byte that starts no UTF-8 character (a raw 0x9B, which an 8-bit terminal takes for a control
    // sequence; a character cut short) is no character a listing could show.
    const bool ascii = std::all_of(diskName.begin(), diskName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && !IsMultiByteUtf8(diskName)) return FILE_NAME_BAD_CHARACTER;
    for (std::size_t i = 0; i < diskName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(diskName[i]);
        if (c < 0x20 || c == 0x7F) return FILE_NAME_BAD_CHARACTER;
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < diskName.size() && static_cast<unsigned char>(diskName[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(diskName[i + 1]) >= 0x80)
            return FILE_NAME_BAD_CHARACTER;
    }
    return FILE_NAME_OK;
}

FileNameProblem CheckNewFileName(const std::string& baseName) {
    if (const FileNameProblem problem = CheckUserFileName(baseName); problem != FILE_NAME_OK) return problem;
    constexpr std::string_view kShareRefuses = "*?\"<>|";
    for (std::size_t i = 0; i < baseName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(baseName[i]);
        // The second byte of a double-byte character may be '|', and is no character of its own.
        if (IsSjisLeadByte(c)) ++i;
        else if (kShareRefuses.find(char(c)) != std::string_view::npos) return FILE_NAME_SHARE_CHARACTER;
    }
    return FILE_NAME_OK;
}

bool IsProgramFileBaseName(const std::string& baseName) {
    static constexpr std::string_view kNames[] = {
        "KLMCODB0", "KLMLCOB0", "KLMTEAB0", "KLMCLAB0", "KLMROMB0", "KLMLESB0", "KLMSPEB0", "KLMPIEB0",
        "KLMGRAB0", "KLMAFFB0", "KLMMEEB0", "KLMATRB0", "KLMATRB2", "KLMRULB0", "KLMEVTB0", "KLMSBJB0",
        "KLMCRSB0", "KLMSTDB0", "KLMSLCB0", "KLMSLLB0", "KLMBAS00", "klmkik00", "klmylnb0", "gakibo",
        "tangen",   "jiseki",   "print0",   "print1",   "prinr0",   "prinr1",   "klmdefs8", "Kelmor",
        "Rarirido", "ST_TEMP",  "temp_hgh", kFolderLockBaseName};
    // Templates and display settings are numbered and named by kind: the whole family is the program's.
    constexpr std::string_view kPrintLayoutFamily = "KLMPRN";
    const std::string_view name(baseName);
    if (SameIgnoringAsciiCase(name.substr(0, kPrintLayoutFamily.size()), kPrintLayoutFamily)) return true;
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](std::string_view own) { return SameIgnoringAsciiCase(name, own); });
}

namespace {
bool AcceptFileName(FileNameProblem problem) {
    if (problem == FILE_NAME_OK) return true;
    ShowMessage(FileNameProblemText(problem), LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}
}  // namespace

bool AcceptUserFileName(const std::string& baseName) { return AcceptFileName(CheckUserFileName(baseName)); }

bool AcceptNewFileName(const std::string& baseName) { return AcceptFileName(CheckNewFileName(baseName)); }

const char* FileNameProblemText(FileNameProblem problem) {
    switch (problem) {
    case FILE_NAME_OK: return "";
    case FILE_NAME_EMPTY: return AppMessageText(kMsgNoName);
    case FILE_NAME_TOO_LONG: return AppMessageText(kMsgNameTooLong);
    case FILE_NAME_LEAVES_FOLDER: return "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    case FILE_NAME_BAD_CHARACTER: return "ファイル名に使えない文字が入っています。";
    case FILE_NAME_SHARE_CHARACTER: return "ファイル名に次の文字は使えません。\n\\ / : * ? \" < > |";
    }
    return "";
}
