/*
 * Carries the school's basic settings between g_settings and the SchoolInfoValues that a screen
 * edits. LoadSchoolInfoValues fills the values, ApplyDaysRule and StepSchoolInfoItem keep days,
 * periods and morning periods consistent while they are edited, and StoreSchoolInfo checks them
 * and writes them back. ReadSchoolInfoShape takes only the timetable mode and the Saturday rule
 * from a folder's data file. That rule, g_alternateSaturday, decides the day limits and the modes
 * on offer, so it must be set before the other functions are used.
 */
#include "models/basic/school_info.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "data/files/file_util.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {
constexpr unsigned kRefusal = MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL;
constexpr int kModeLine = 20;
constexpr int kSaturdayLine = 27;
constexpr int kMaxGradesSenior = 12;
constexpr int kMaxGradesJunior = 6;
constexpr int kMaxClasses = 100;
constexpr char kWaveDash[] = "\x81\x60";  // ～

// Lines of a file without their line ends.
std::vector<std::string> FileLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string line;
    // The file is opened in binary, so a CR before the LF survives getline and has to be removed
    // here for FourthDigit to see clean lines.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The digit at index 3 of a line (its fourth character), -1 when there is none.
int FourthDigit(const std::string& line) {
    // The size test comes first so that a short line is never indexed past its end. A line "0012"
    // gives 2, while "12" or "001x" gives -1.
    if (line.size() < 4 || line[3] < '0' || line[3] > '9') return -1;
    return line[3] - '0';
}

std::string Hint(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    std::string hint = text;
    // The format keeps a plain '~' and the double-byte mark is put in after formatting, so 7 in
    // "(1~%4d)" gives "(1", the wave mark, three blanks and "7)". A hint without '~' is left as it
    // is.
    const std::size_t tilde = hint.find('~');
    if (tilde != std::string::npos) hint.replace(tilde, 1, kWaveDash);
    return hint;
}

void Refuse(const char* text) { ShowMessage(text, kSchoolInfoCaption, kRefusal); }

// The first value that the checks refuse, with its message (nullptr: refused without one).
bool Check(const SchoolInfoValues& v, const char*& message) {
    const auto& it = v.items;
    const int maxGrades = g_settings.g_edition == EDITION_JUNIOR_HIGH ? kMaxGradesJunior : kMaxGradesSenior;
    // The chain stops at the first value refused, so only one message is shown at a time. Periods
    // are tested before the morning periods, which are measured against them. The limit on
    // consecutive periods is the one check that refuses silently: it returns false while message
    // is still null.
    message = nullptr;
    if (it[SI_GRADES] > maxGrades) message = "学年数の入力にエラーがありました。";
    else if (it[SI_CLASSES] > kMaxClasses) message = "全クラス数の入力にエラーがありました。";
    // A week of no day or no period would give every grid of the system no slot.
    else if ((v.mode == TT_MODE_WEEKLY && it[SI_DAYS] > g_maxDaysPerCycle) || it[SI_DAYS] < 1)
        message = "１日サイクル日数の入力にエラーがありました。";
    else if (it[SI_PERIODS] > g_maxPeriodsPerDay || it[SI_PERIODS] < 1) message = "１日時限数の入力にエラーがありました。";
    else if (it[SI_MORNING] > it[SI_PERIODS] || it[SI_MORNING] < 1) message = "午前中(迄)の入力にエラーがありました。";
    else if (it[SI_TEACHER_PER_DAY] > g_maxPeriodsPerDay) message = "先生１日時限数の入力にエラーがありました。";
    else if (it[SI_TEACHER_CONSECUTIVE] > g_maxPeriodsPerDay) return false;
    else if (it[SI_TEACHER_PER_WEEK] > kMaxSlotsPerWeek) message = "先生持ち時限数の入力にエラーがありました。";
    else if (it[SI_YEAR] < kFirstSchoolYear) message = "年度の入力にエラーがありました。";
    return message == nullptr;
}
}  // namespace

void ReadSchoolInfoShape(const fs::path& folder) {
    auto& s = g_settings;
    const fs::path path = ResolveExistingPath(folder, "KLMBAS00.DAT");
    if (!FileExists(path)) {
        // Without the file the mode follows from the setting already held: 2 is turned into 1 with
        // the weekly mode, and any other value gives the cycle mode and stays unchanged.
        if (s.g_alternateSaturday == 2) {
            s.g_alternateSaturday = 1;
            s.g_timetableMode = TT_MODE_WEEKLY;
        } else {
            s.g_timetableMode = TT_MODE_CYCLE;
        }
        return;
    }
    const std::vector<std::string> lines = FileLines(path);
    // The line count is tested first because a shorter file has no such line. A missing digit (-1)
    // or one outside the known modes leaves the current mode in force.
    if (int(lines.size()) >= kModeLine) {
        const int mode = FourthDigit(lines[kModeLine - 1]);
        if (mode >= TT_MODE_WEEKLY && mode <= TT_MODE_VARIABLE) s.g_timetableMode = mode;
    }
    if (int(lines.size()) >= kSaturdayLine) {
        const int rule = FourthDigit(lines[kSaturdayLine - 1]);
        // Only an explicit 0 switches the rule off; a line without a digit gives -1 and so counts
        // as 1, the same as a file too short to have the line.
        s.g_alternateSaturday = rule == 0 ? 0 : 1;
    } else {
        s.g_alternateSaturday = 1;
    }
}

SchoolInfoValues LoadSchoolInfoValues() {
    auto& s = g_settings;
    // Loading also changes the settings: the group capacity is brought into line with the class
    // capacity, as StoreSchoolInfo sets both from one item.
    s.g_electiveGroupCapacity = s.g_electiveClassCapacity;
    SchoolInfoValues v;
    // The values are placed by position, so their order must match the SI_ indexes with which
    // StoreSchoolInfo reads them back. Student capacity is edited in tens: 500 is held as 50 and
    // multiplied by 10 again when stored.
    v.items = {s.g_teacherCapacity,
               s.g_gradeCapacity,
               s.g_classCapacity,
               s.g_roomCapacity,
               s.g_lessonCapacity,
               s.g_dutyCapacity,
               s.g_meetingCapacity,
               s.g_specialSubjectCapacity,
               s.g_eventCapacity,
               s.g_codeDictCapacity,
               s.g_subjectNameCapacity,
               s.g_interSubjectRuleCapacity,
               s.g_courseCapacity,
               s.g_studentCapacity / 10,
               s.g_electiveClassCapacity,
               s.g_schoolYear,
               s.g_cycleDays,
               s.g_periodsPerDay,
               s.g_morningPeriods,
               s.g_teacherPeriodsPerDay,
               s.g_teacherConsecutiveLimit,
               s.g_teacherPeriodsPerWeek};
    // A mode outside the known range is pulled to the nearest valid one, since the mode also
    // serves as a basis for the day rules.
    v.mode = std::clamp(s.g_timetableMode, int(TT_MODE_WEEKLY), int(TT_MODE_VARIABLE));
    return v;
}

int MaxWeeklyDays() { return g_settings.g_alternateSaturday != 0 ? 7 : 5; }
int CycleDays() { return g_settings.g_alternateSaturday != 0 ? 11 : 10; }

// In the weekly mode the days are only capped, so 6 becomes 5 when the Saturday rule is off and
// stays 6 when it is on. In the other modes the entered number is replaced by the fixed cycle of
// 10 or 11.
void ApplyDaysRule(SchoolInfoValues& values, bool clampMorning) {
    auto& it = values.items;
    if (values.mode == TT_MODE_WEEKLY)
        it[SI_DAYS] = std::min(it[SI_DAYS], MaxWeeklyDays());
    else
        it[SI_DAYS] = CycleDays();
    // Periods must be capped before the morning periods, whose limit they are: with a maximum of
    // 8, periods 10 and morning 9 both end at 8.
    it[SI_PERIODS] = std::min(it[SI_PERIODS], g_maxPeriodsPerDay);
    if (clampMorning) it[SI_MORNING] = std::min(it[SI_MORNING], it[SI_PERIODS]);
}

std::string SchoolInfoRangeHint(const SchoolInfoValues& values, int item) {
    switch (item) {
    case SI_DAYS:
        return values.mode == TT_MODE_WEEKLY ? Hint("(1~%4d)", MaxWeeklyDays()) : Hint("(%7d)", CycleDays());
    case SI_PERIODS: return Hint("(1~%4d)", g_maxPeriodsPerDay);
    case SI_MORNING: return Hint("(1~%4d)", values.items[SI_PERIODS]);
    default: return {};
    }
}

bool StepSchoolInfoItem(SchoolInfoValues& values, int item, bool up) {
    auto& it = values.items;
    int low = 1, high = 1;
    switch (item) {
    case SI_YEAR: low = kFirstSchoolYear; high = kLastSchoolYear; break;
    case SI_DAYS:
        // Outside the weekly mode the cycle length is fixed, so the direction is ignored; a step
        // only restores the right number and reports whether it differed.
        if (values.mode != TT_MODE_WEEKLY) {
            const bool changed = it[SI_DAYS] != CycleDays();
            it[SI_DAYS] = CycleDays();
            return changed;
        }
        high = MaxWeeklyDays();
        break;
    case SI_PERIODS: high = g_maxPeriodsPerDay; break;
    case SI_MORNING: high = it[SI_PERIODS]; break;
    default: return false;
    }
    const int before = it[std::size_t(item)];
    // std::clamp requires a low bound no greater than the high one. With 0 periods the high bound
    // for the morning would be 0 against a low of 1, so it is raised to 1.
    it[std::size_t(item)] = std::clamp(before + (up ? 1 : -1), low, std::max(low, high));
    // Stepping the periods down can leave the morning longer than the day: going from 6 to 5 takes
    // a morning of 6 down to 5 as well.
    if (item == SI_PERIODS) it[SI_MORNING] = std::min(it[SI_MORNING], it[SI_PERIODS]);
    return it[std::size_t(item)] != before;
}

SchoolInfoModeButtons SchoolInfoModes(int mode) {
    SchoolInfoModeButtons b;
    b.enabled = {true, true, true, true};
    // With the Saturday rule off, two modes are closed whatever the current one is. With it on,
    // the weekly mode and the others exclude each other: a weekly timetable offers only itself,
    // and any other mode offers all but weekly.
    if (g_settings.g_alternateSaturday == 0) {
        b.enabled[TT_MODE_WEEKLY] = false;
        b.enabled[TT_MODE_FIXED] = false;
        b.tenDayCycle = true;
    } else if (mode == TT_MODE_WEEKLY) {
        b.enabled = {true, false, false, false};
    } else {
        b.enabled[TT_MODE_WEEKLY] = false;
    }
    return b;
}

int StoreSchoolInfo(const SchoolInfoValues& values) {
    const char* message = nullptr;
    // All checks come before the first assignment, so refused values leave the settings exactly as
    // they were.
    if (!Check(values, message)) {
        if (message) Refuse(message);
        return 0;
    }
    auto& s = g_settings;
    const auto& it = values.items;
    // Keeps each table capacity at 1 or more, since the checks above set no lower limit for them.
    // An entry of 0 students is stored as 1 * 10 = 10.
    auto atLeast1 = [](int v) { return std::max(v, 1); };
    s.g_timetableMode = values.mode;
    s.g_teacherCapacity = atLeast1(it[SI_TEACHERS]);
    s.g_gradeCapacity = atLeast1(it[SI_GRADES]);
    s.g_classCapacity = atLeast1(it[SI_CLASSES]);
    s.g_lessonCapacity = atLeast1(it[SI_LESSONS]);
    s.g_roomCapacity = atLeast1(it[SI_ROOMS]);
    s.g_cycleDays = it[SI_DAYS];
    s.g_periodsPerDay = it[SI_PERIODS];
    s.g_morningPeriods = it[SI_MORNING];
    s.g_teacherPeriodsPerDay = it[SI_TEACHER_PER_DAY];
    s.g_teacherConsecutiveLimit = it[SI_TEACHER_CONSECUTIVE];
    s.g_teacherPeriodsPerWeek = it[SI_TEACHER_PER_WEEK];
    s.g_codeDictCapacity = atLeast1(it[SI_CODE_DICT]);
    s.g_subjectNameCapacity = atLeast1(it[SI_SUBJECT_NAMES]);
    s.g_dutyCapacity = atLeast1(it[SI_DUTIES]);
    s.g_meetingCapacity = atLeast1(it[SI_MEETINGS]);
    s.g_specialSubjectCapacity = atLeast1(it[SI_SPECIAL_SUBJECTS]);
    s.g_eventCapacity = atLeast1(it[SI_EVENTS]);
    s.g_interSubjectRuleCapacity = atLeast1(it[SI_RULES]);
    s.g_courseCapacity = atLeast1(it[SI_COURSES]);
    s.g_studentCapacity = atLeast1(it[SI_STUDENTS]) * 10;
    s.g_electiveClassCapacity = s.g_electiveGroupCapacity = atLeast1(it[SI_ELECTIVES]);
    s.g_schoolYear = it[SI_YEAR];
    s.g_basicSettingsDirty = 1;
    // For the cycle modes this overrides the days stored above with 10 or 11. It relies on
    // g_alternateSaturday, which this function reads but does not change.
    if (s.g_timetableMode >= TT_MODE_CYCLE) s.g_cycleDays = s.g_cycleDaysCopy = CycleDays();
    s.g_week1Days = s.g_alternateSaturday != 0 ? 6 : 5;
    return 1;
}
