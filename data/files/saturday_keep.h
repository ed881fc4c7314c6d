#pragma once
// The Saturday preferences (9 土曜に１コマ, 10 土曜はだめ and their absolute forms) that a week without
// Saturday took from the heads of a data file (the lessons, the special subjects) wait beside it in
// a file of their own, NAME.SAT (KLMLESB0.SAT beside KLMLESB0.DAT): one line per head, its code
// (10 bytes, blank-padded as in the record) and the preference it held ("L0001     , 10"). They
// come back with Saturday to the heads of those codes that still have no preference, and the file
// goes. The file does not depend on the data file's .BAK, which every save replaces.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// True when a week of the timetable mode has a Saturday the preferences 9 土曜に１コマ and 10 土曜はだめ
// can be met on: every weekly week, and a two-week cycle with alternate Saturdays.
bool WeekHasSaturday(int timetableMode, int alternateSaturday);

// True for 9 土曜に１コマ, 10 土曜はだめ and their absolute forms.
bool IsSaturdayPreference(int preference);

// The file that keeps a data file's Saturday preferences: its base name with .SAT.
fs::path SaturdayKeepPath(const fs::path& folder, const std::string& baseName);

// The codes of the lessons and special subjects the user made since their table was read (cleared
// by the load): a new one may take the code of one deleted in the same sitting, and must not take
// that one's Saturday preference kept for Saturday (PruneKeptSaturdays drops it at the save).
struct SaturdayKeepState {
    std::vector<std::string> g_lessonsMadeSinceLoad;
    std::vector<std::string> g_specialSubjectsMadeSinceLoad;
};
extern SaturdayKeepState g_saturdayKeep;

// The heads' preferences by their code (10 bytes).
using SaturdayPreferences = std::map<std::string, int>;

// What a rewrite for a new week shape did to the heads' Saturday preferences.
struct SaturdayPreferenceChange {
    int cleared = 0;          // heads whose 土曜に１コマ or 土曜はだめ the week without Saturday cleared
    int restored = 0;         // heads that took theirs back with Saturday
    bool unreadable = false;  // the keeping file had lines (or was a file) that could not be read
    // The heads cleared, each by the name its rewrite gave (Shift-JIS bytes), or by its code.
    std::vector<std::string> clearedNames;
};

// One rewrite of a data file for a week shape: each head's preference goes through Take, which
// clears a Saturday preference without Saturday and keeps it, or gives back what was kept with
// Saturday. Before the data file is written, Keep writes what is kept (so that a kill between
// the two loses nothing); after it, Settle removes the keeping file once all of it came back.
class SaturdayKeep {
public:
    SaturdayKeep(const fs::path& folder, const std::string& baseName, bool saturday);
    // The preference to write for the head of code (10 bytes) that holds preference; name (Shift-JIS,
    // empty for none) is what the head is called where its cleared preference is said.
    int Take(const char* code, int preference, const std::string& name = {});
    // Without Saturday: writes the keeping file (what it held of heads that still stand without a
    // preference of their own, and what this rewrite cleared). False when it cannot be written.
    [[nodiscard]] bool Keep();
    // With Saturday, after the data file is written: the keeping file goes, unless part of it
    // could not be read (it then stays, for the user to see). False when it cannot be removed.
    [[nodiscard]] bool Settle();
    const SaturdayPreferenceChange& Change() const { return change_; }

private:
    fs::path path_;
    bool saturday_;
    bool present_ = false;
    SaturdayPreferences kept_;
    SaturdayPreferences taken_;  // every head seen, with the preference written
    SaturdayPreferenceChange change_;
};

// After a save of a table: the kept preferences of codes no longer in heads, or made since the load
// (made), or whose head has a preference of its own now (the user's choice holds), are dropped; the
// file goes when none is left. Nothing is written when nothing changes. False when the file cannot
// be written.
[[nodiscard]] bool PruneKeptSaturdays(const fs::path& folder, const std::string& baseName,
                                      const SaturdayPreferences& heads, const std::vector<std::string>& made);
