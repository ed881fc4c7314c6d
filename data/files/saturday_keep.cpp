/*
 * Carries Saturday preferences across a change of week shape by moving them between the heads of a
 * data file and a small text file beside it. The constructor loads that file, Take decides the
 * preference of one head at a time and notes the result, and Keep or Settle then rewrites or
 * removes the file. Every head has to pass through Take before Keep runs, because Keep drops the
 * entry of a code it has not seen. PruneKeptSaturdays works without such an object and compares
 * the file with the heads it is given.
 */
#include "data/files/saturday_keep.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/records.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

SaturdayKeepState g_saturdayKeep;

namespace {
StateResetter resetSaturdayKeep([] { g_saturdayKeep = SaturdayKeepState{}; });

constexpr std::size_t kCodeBytes = 10;

struct ReadKeep {
    SaturdayPreferences preferences;
    bool present = false;
    bool unreadable = false;
};

// One line: the code, a comma, the preference in three places.
bool ParseKeepLine(std::string_view line, std::string& code, int& preference) {
    // Ten code bytes, the comma and three places make 14 characters, as in "L0001     , 10".
    if (line.size() != kCodeBytes + 4 || line[kCodeBytes] != ',') return false;
    int value = 0;
    bool digit = false;
    for (char c : line.substr(kCodeBytes + 1)) {
        // Blanks may only pad the left side: " 10" reads as 10, while "1 0" is refused.
        if (c == ' ' && !digit) continue;
        if (c < '0' || c > '9') return false;
        digit = true;
        value = value * 10 + (c - '0');
    }
    if (!digit || !IsSaturdayPreference(value) || line[0] == ' ') return false;
    code.assign(line.substr(0, kCodeBytes));
    preference = value;
    return true;
}

// A missing file gives an empty result that is not marked unreadable. One bad line sets the mark
// but the good lines are still taken; of two lines with the same code the later holds.
ReadKeep ReadKeepFile(const fs::path& path) {
    ReadKeep read;
    if (!EntryExists(path)) return read;
    read.present = true;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        read.unreadable = true;
        return read;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Without a final line feed this steps past the size, which ends the loop.
        at = end + 1;
        if (line.empty()) continue;
        std::string code;
        int preference = 0;
        if (ParseKeepLine(line, code, preference))
            read.preferences[code] = preference;
        else
            read.unreadable = true;
    }
    return read;
}

std::string KeepBytes(const SaturdayPreferences& kept) {
    std::string bytes;
    for (const auto& [code, preference] : kept) {
        char number[8];
        // The width of three gives ParseKeepLine the fixed line length it insists on.
        std::snprintf(number, sizeof number, ",%3d\r\n", preference);
        bytes += code;
        bytes += number;
    }
    return bytes;
}

// Writes the kept preferences, or removes the file when none is left.
bool WriteKeepFile(const fs::path& path, const SaturdayPreferences& kept) {
    if (kept.empty()) return !EntryExists(path) || RemoveFolderFile(path);
    fs::path tmp = path;
    tmp += ".$$$";
    return WriteWholeFile(path, tmp, KeepBytes(kept));
}
}  // namespace

bool WeekHasSaturday(int timetableMode, int alternateSaturday) {
    return timetableMode == TT_MODE_WEEKLY || alternateSaturday != 0;
}

bool IsSaturdayPreference(int preference) {
    // An absolute form is its basic preference plus SLOT_PREF_ABSOLUTE, so taking that off lets
    // one test serve both.
    const int basic = preference >= SLOT_PREF_ABSOLUTE ? preference - SLOT_PREF_ABSOLUTE : preference;
    return basic == SLOT_PREF_ONE_ON_SATURDAY || basic == SLOT_PREF_NO_SATURDAY;
}

fs::path SaturdayKeepPath(const fs::path& folder, const std::string& baseName) {
    return ResolveExistingPath(folder, baseName + ".SAT");
}

SaturdayKeep::SaturdayKeep(const fs::path& folder, const std::string& baseName, bool saturday)
    : path_(SaturdayKeepPath(folder, baseName)), saturday_(saturday) {
    ReadKeep read = ReadKeepFile(path_);
    present_ = read.present;
    kept_ = std::move(read.preferences);
    change_.unreadable = read.unreadable;
}

// Exactly ten bytes are read from code, with no need of a closing NUL. A preference of the head's
// own is never replaced by a kept one.
int SaturdayKeep::Take(const char* code, int preference, const std::string& name) {
    std::string key(code, kCodeBytes);
    int written = preference;
    if (!saturday_ && IsSaturdayPreference(preference)) {
        kept_[key] = preference;
        ++change_.cleared;
        // The blank padding is cut from a code shown as a name: "L0001     " becomes "L0001".
        change_.clearedNames.push_back(name.empty() ? key.substr(0, key.find_last_not_of(' ') + 1) : name);
        written = SLOT_PREF_NONE;
    } else if (saturday_ && preference == SLOT_PREF_NONE) {
        const auto kept = kept_.find(key);
        if (kept != kept_.end()) {
            written = kept->second;
            ++change_.restored;
        }
    }
    taken_[key] = written;
    return written;
}

bool SaturdayKeep::Keep() {
    if (saturday_) return true;
    SaturdayPreferences keep;
    for (const auto& [code, preference] : kept_) {
        const auto head = taken_.find(code);
        // Heads cleared by Take were noted with SLOT_PREF_NONE, so they pass this test along with
        // older entries still waiting.
        if (head != taken_.end() && head->second == SLOT_PREF_NONE) keep.emplace(code, preference);
    }
    // Nothing was kept and nothing is to keep: no file is written.
    if (keep.empty() && !present_) return true;
    // A file that could not be read whole is rewritten only to keep what this rewrite cleared.
    if (change_.unreadable && change_.cleared == 0) return true;
    return WriteKeepFile(path_, keep);
}

bool SaturdayKeep::Settle() {
    // Entries that no head took back go with the file too.
    if (!saturday_ || !present_ || change_.unreadable) return true;
    return WriteKeepFile(path_, {});
}

bool PruneKeptSaturdays(const fs::path& folder, const std::string& baseName, const SaturdayPreferences& heads,
                        const std::vector<std::string>& made) {
    const fs::path path = SaturdayKeepPath(folder, baseName);
    const ReadKeep read = ReadKeepFile(path);
    // Rewriting from a partial read would lose the lines that were not understood, so the file
    // stays as it is.
    if (!read.present || read.unreadable) return true;
    SaturdayPreferences keep;
    for (const auto& [code, preference] : read.preferences) {
        const auto head = heads.find(code);
        const bool madeSince = std::find(made.begin(), made.end(), code) != made.end();
        if (head != heads.end() && head->second == SLOT_PREF_NONE && !madeSince) keep.emplace(code, preference);
    }
    // Entries are only ever left out of keep, so an equal count means equal contents.
    if (keep.size() == read.preferences.size()) return true;
    return WriteKeepFile(path, keep);
}
