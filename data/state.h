#pragma once
// The state of the data store, grouped by what it belongs to. Every member keeps the name by which
// the rest of the system knows it. Tests throw the whole state away with ResetAllState().
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// School levels of an installation.
inline constexpr int EDITION_SENIOR_HIGH = 2;
inline constexpr int EDITION_JUNIOR_HIGH = 3;

// The save switch ([UPDATE] in klmdefs8.env).
inline constexpr int kUpdateOnClose = 1;   // save when a screen closes
inline constexpr int kUpdateOnSave = 0;    // save only on an explicit save
inline constexpr int kUpdateOff = -99;     // never write any file

// Timetable modes.
inline constexpr int TT_MODE_WEEKLY = 0;
inline constexpr int TT_MODE_CYCLE = 1;
inline constexpr int TT_MODE_FIXED = 2;
inline constexpr int TT_MODE_VARIABLE = 3;

// Bounds of the week.
inline constexpr int g_maxDaysPerCycle = 7;
inline constexpr int g_maxPeriodsPerDay = 9;
inline constexpr int kMaxSlotsPerWeek = 63;

// Installation settings (klmdefs8.env, Kelmor.ini) and the basic values of the data folder
// (KLMBAS00.DAT): capacities and the week shape.
struct SettingsState {
    // The folder the program started in, where klmdefs8.env and Kelmor.ini are read (a relative
    // data folder is taken from it); empty: none known.
    fs::path g_installFolder;
    // klmdefs8.env
    fs::path g_dataFolder;
    fs::path g_fileFolder;
    fs::path g_timetableFolder;
    char g_dispFontName[30] = {};
    int g_dispFontSize = 0;
    int g_updateSetting = kUpdateOnClose;  // kUpdateOnClose, kUpdateOnSave or kUpdateOff
    int g_fileFormatType = 0;    // layout version every data file is written in
    int g_printFont = 0;
    int g_printSizeIndex = 3;
    int g_printColor = 0;
    int g_subjectNameLen = 8;
    int g_defaultSex = 0;
    int g_dispFontMode = 0;
    char g_changedFontName[30] = {};
    int g_changedFontSize = 0;
    int g_wizardResumeStep = -1;
    int g_wizardAtStart = 1;

    // Kelmor.ini
    std::string g_companyName;   // Shift-JIS bytes
    int g_fileGroupMode = 0;

    // School level of the installation.
    int g_edition = EDITION_SENIOR_HIGH;

    // KLMBAS00.DAT: capacities
    int g_teacherCapacity = 999;
    int g_gradeCapacity = 12;
    int g_classCapacity = 100;
    int g_lessonCapacity = 999;
    int g_roomCapacity = 999;
    int g_codeDictCapacity = 2000;
    int g_subjectNameCapacity = 999;
    int g_dutyCapacity = 999;
    int g_meetingCapacity = 999;
    int g_specialSubjectCapacity = 999;
    int g_interSubjectRuleCapacity = 999;
    int g_eventCapacity = 999;
    int g_courseCapacity = 999;
    int g_studentCapacity = 20000;
    int g_electiveClassCapacity = 999;
    int g_electiveGroupCapacity = 999;
    int g_subjectAreaCapacity = 999;
    int g_pieceCapacity = 0;
    int g_pieceCapacityOverride = 0;
    int g_pieceCapacityOverrideOn = 0;

    // KLMBAS00.DAT: week shape and school defaults
    int g_cycleDays = 5;
    int g_periodsPerDay = 6;
    int g_morningPeriods = 4;
    int g_teacherPeriodsPerDay = 5;
    int g_teacherConsecutiveLimit = 4;
    int g_teacherPeriodsPerWeek = 20;
    int g_schoolYear = 0;
    int g_timetableMode = TT_MODE_WEEKLY;
    int g_alternateSaturday = 0;
    std::array<int, g_maxPeriodsPerDay + 1> g_saturdayLinks{};  // per period 1..9: day x 10 + period
    std::string g_dataTitle;     // title of the data set, Shift-JIS, without its line end
    int g_basicSettingsDirty = 0;

    // Derived week shape
    int g_slotsPerCycle = 0;
    int g_week1Days = 5;
    int g_cycleDaysCopy = 5;
};

// One data file at a time: the path buffers of the current load or save.
struct FileBufferState {
    fs::path g_dataFilePath;
    fs::path g_backupFilePath;
    fs::path g_tempFilePath;
    // A load brings a missing file back from its .BAK (the program's start-up); a check that must
    // write nothing turns this off and reports such a file instead.
    bool g_restoreFromBackup = true;
};

// How far the tables have changed since the derived tables and the timetable store were last
// brought up to date; read by the creation and display screens when they open.
struct ChangeFlagState {
    int g_tableStructureChanged = 0;  // rows inserted, deleted or reordered: relink before saving
    int g_dataChangeLevel = 0;        // 1 timetable read into the class cells, 2 order changed, 3 records added or deleted
    int g_eventsNeedReload = 0;       // grade and class positions changed: event screens reload the event file
    int g_linkState = 0;              // 0 full relink, 2 rebuild the piece order, 1 up to date
    int g_timetableUnsaved = 0;
    int g_workTimetableValid = 0;
    // The period (0 the whole year) whose working timetable was last opened, written or loaded
    // again: the one being worked on; -1 while this run has none. Every period keeps its own
    // (data/periods/work_timetable.h).
    int g_workTimetablePeriod = -1;
    int g_curScreen = -1;             // screen being opened or activated
};

extern SettingsState g_settings;
extern FileBufferState g_fileBuffers;
extern ChangeFlagState g_flags;

// True when writing is switched off ([UPDATE] -99): no file is written at all.
inline bool WritingSwitchedOff() { return g_settings.g_updateSetting == kUpdateOff; }

// Puts every state object back to its state at program start.
void ResetAllState();

// A state object defined elsewhere registers how it is put back, with a static object in its own
// source file: static StateResetter resetter([] { g_periods = PeriodState{}; });
struct StateResetter {
    explicit StateResetter(void (*reset)());
};
