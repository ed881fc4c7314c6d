#pragma once
// The school information dialog (学校情報): the school year, the timetable mode, the days per cycle,
// the periods per day and the last morning period, carried with the capacity of every master table
// and the school's three default teacher limits, which it does not show. Its values live in
// SchoolInfoValues while the dialog is open; 実行 checks every value first and then stores all of
// them into the settings, or none.
#include <array>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The items of the dialog, in the order of its cells.
enum SchoolInfoItem : int {
    SI_TEACHERS = 0,
    SI_GRADES = 1,
    SI_CLASSES = 2,
    SI_ROOMS = 3,
    SI_LESSONS = 4,
    SI_DUTIES = 5,
    SI_MEETINGS = 6,
    SI_SPECIAL_SUBJECTS = 7,
    SI_EVENTS = 8,
    SI_CODE_DICT = 9,
    SI_SUBJECT_NAMES = 10,
    SI_RULES = 11,
    SI_COURSES = 12,
    SI_STUDENTS = 13,  // the student capacity divided by 10
    SI_ELECTIVES = 14,
    SI_YEAR = 15,
    SI_DAYS = 16,
    SI_PERIODS = 17,
    SI_MORNING = 18,
    SI_TEACHER_PER_DAY = 19,
    SI_TEACHER_CONSECUTIVE = 20,
    SI_TEACHER_PER_WEEK = 21,
    SI_ITEM_COUNT = 22,
};

inline constexpr char kSchoolInfoCaption[] = "学校情報";
inline constexpr int kFirstSchoolYear = 1990;
inline constexpr int kLastSchoolYear = 2036;

struct SchoolInfoValues {
    std::array<int, SI_ITEM_COUNT> items{};
    int mode = 0;  // the checked timetable mode, 0 to 3
};

// As the dialog opens: the timetable mode (line 20) and the Saturday rule (line 27, 1 when the file
// has no such line) from KLMBAS00.DAT of the folder. Without the file (a new data set) a Saturday
// rule of 2 (a weekly timetable) becomes 1 with the weekly mode, any other rule gives the cycle
// mode. Sets g_timetableMode and g_alternateSaturday.
void ReadSchoolInfoShape(const fs::path& folder);
// The values of the settings (the students as the capacity divided by 10; the elective classes'
// capacity also becomes that of the elective groups).
SchoolInfoValues LoadSchoolInfoValues();

// The days of a weekly timetable go up to 7 with Saturdays, else 5; a cycle has 11 or 10 days.
int MaxWeeklyDays();
int CycleDays();
// With the mode checked: the days clamped (weekly) or set (cycle), the periods clamped to 9 and,
// unless only the mode changed, the morning periods to the periods.
void ApplyDaysRule(SchoolInfoValues& values, bool clampMorning);
// The range hint of the year, days, periods and morning periods ("(1～   7)", "(     11)", ...),
// Shift-JIS; empty for the year and any other item.
std::string SchoolInfoRangeHint(const SchoolInfoValues& values, int item);
// One step of a spin button (up or down) within the item's range; a change of the periods takes
// the morning periods down with it. True when the value changed.
bool StepSchoolInfoItem(SchoolInfoValues& values, int item, bool up);

// Which mode buttons the Saturday rule allows (なし, cycle, 固定, 変動), and whether the cycle
// button reads "10ｻｲｸﾙ" rather than "11ｻｲｸﾙ".
struct SchoolInfoModeButtons {
    std::array<bool, 4> enabled{};
    bool tenDayCycle = false;
};
SchoolInfoModeButtons SchoolInfoModes(int mode);

// Checks every value (the message of the first that fails, caption "学校情報", is shown) and
// stores all of them into the settings, or none: the mode, the capacities, the week shape, the
// teacher limits and the year, with the days of a cycle mode and the days of week 1. 1 stored, 0
// refused.
int StoreSchoolInfo(const SchoolInfoValues& values);
