// kelmor-cli free-teachers on the demo junior high: for every school day of a week and every
// period, the list equals the teachers whose row of the all-teachers view (exported as CSV) is
// blank in that period, in the order of each of the four sort keys; in a school of three periods,
// two of them two-week periods, a date is listed from its own period's timetable, on the day of
// week A or B that the calendar gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "engine/creation_run.h"
#include "models/exam/free_teachers.h"
#include "models/periods/period_edits.h"
#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

struct Listed {
    std::string code, name, area, homeroom;
    int count = 0;
};

std::vector<Listed> ParseList(const std::string& output) {
    std::vector<Listed> rows;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Listed r;
        std::string count;
        std::getline(fields, r.code, '\t');
        std::getline(fields, r.name, '\t');
        std::getline(fields, r.area, '\t');
        std::getline(fields, r.homeroom, '\t');
        std::getline(fields, count, '\t');
        r.count = std::stoi(count);
        rows.push_back(r);
    }
    return rows;
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string WithoutMarks(std::string text) {
    for (const std::string& mark : {Sjis("×"), Sjis("△")})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), "  ");
    return text;
}

// The all-teachers view as CSV (Shift-JIS): the second line numbers the periods of each day, each
// teacher has a line with its name cut to 8 bytes, then one field per day and period (the subject
// or the meeting held there), and a second line under it.
struct TeacherView {
    std::vector<std::pair<int, int>> columns;              // (day, period) of each field
    std::map<std::string, std::vector<std::string>> rows;  // by cut name (Shift-JIS, trimmed)
    std::map<std::string, std::vector<std::string>> firstLines;
    std::map<std::string, std::string> homerooms;  // the homeroom's name as the cells show it
};

TeacherView ReadView(const std::string& csv) {
    TeacherView view;
    const std::vector<std::string> lines = Split(csv, '\n');
    std::istringstream numerals(Utf8(lines.at(1)));
    std::string numeral;
    int day = 0, last = 99;
    while (numerals >> numeral) {
        const int period = int(numeral.back() - '\x90') ;  // "１".."９" end in 0x91..0x99
        if (period <= last) ++day;
        last = period;
        view.columns.emplace_back(day, period);
    }
    std::string current;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = Split(line, ',');
        if (fields.size() < 2 || Trim(fields[0]).empty()) continue;
        // A teacher's second line (its area, homeroom and hours, then the class or "+++++++" where
        // a block goes on) starts "(": a cell is blank when both lines are, but for the slot
        // marks × and △, which hold no piece.
        if (Trim(fields[0])[0] == '(') {
            // "(area/g-c/hours)": the homeroom g-c is shown "g年c組" in the cells.
            const std::string head = Utf8(Trim(fields[0]));
            const auto slash = head.find('/');
            if (slash != std::string::npos && head.size() > slash + 3 && head[slash + 2] == '-')
                view.homerooms[current] = Sjis(head.substr(slash + 1, 1) + "年" + head.substr(slash + 3, 1) + "組");
            auto& cells = view.rows[current];
            for (std::size_t c = 1; c < fields.size() && c - 1 < cells.size(); ++c) cells[c - 1] += WithoutMarks(fields[c]);
            continue;
        }
        current = Trim(fields[0]);
        view.rows[current] = std::vector<std::string>(fields.begin() + 1, fields.end());
        view.firstLines[current] = view.rows[current];
    }
    return view;
}

// The first 8 bytes of a Shift-JIS name, never cutting a character.
std::string Cut8(const std::string& sjis) {
    std::size_t i = 0;
    while (i < sjis.size()) {
        const unsigned char c = static_cast<unsigned char>(sjis[i]);
        const std::size_t w = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (i + w > 8) break;
        i += w;
    }
    return Trim(sjis.substr(0, i));
}

TEST(FreeTeachersCliTest, ListsEqualTheBlankCellsOfTheTeacherViewInEveryKeyOrder) {
    TempDir dir;
    const fs::path folder = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --save WEEK1").status, 0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,WEEK1\r\n");
    const ProgramRun exported = RunCli("export " + Quoted(folder) + " --screen 503 --timetable WEEK1 --format csv --out " +
                                       Quoted(dir / "teachers.csv"));
    ASSERT_EQ(exported.status, 0);
    const TeacherView view = ReadView(ReadBytes(dir / "teachers.csv"));
    ASSERT_FALSE(view.columns.empty());

    // The demo's school year is 2026: 8 June is a Monday, 13 June a Saturday.
    const char* const dates[] = {"0608", "0609", "0610", "0611", "0612"};
    int listsChecked = 0, busySeen = 0;
    for (std::size_t c = 0; c < view.columns.size(); ++c) {
        const auto [day, period] = view.columns[c];
        const std::string common =
            "free-teachers " + Quoted(folder) + " --date " + dates[day - 1] + " --period " + std::to_string(period);
        const ProgramRun run = RunCli(common);
        ASSERT_EQ(run.status, 0) << common;
        const std::vector<Listed> byTeacher = ParseList(run.output);
        std::vector<std::string> listed, expected;
        for (const Listed& r : byTeacher) listed.push_back(Cut8(Sjis(r.name)));
        for (const auto& [name, cells] : view.rows)
            if (c >= cells.size() || Trim(cells[c]).empty()) expected.push_back(name);  // a last field may be cut
        busySeen += int(view.rows.size() - expected.size());
        std::vector<std::string> sortedListed = listed;
        std::sort(sortedListed.begin(), sortedListed.end());
        // A homeroom teacher in its class's Ｈ．Ｒ. holds no piece there: listed, though its cell
        // shows the class. Every other listed teacher has a blank cell, and every blank one is listed.
        std::vector<std::string> extra;
        std::set_difference(sortedListed.begin(), sortedListed.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra));
        for (const std::string& name : extra) {
            const auto home = view.homerooms.find(name);
            const auto& first = view.firstLines.at(name);
            const auto& both = view.rows.at(name);
            EXPECT_TRUE(home != view.homerooms.end() && c < both.size() && Trim(first[c]) == home->second &&
                        Trim(both[c]) == home->second)
                << Utf8(name) << " " << common;
        }
        for (const std::string& name : expected)
            EXPECT_TRUE(std::binary_search(sortedListed.begin(), sortedListed.end(), name)) << Utf8(name) << " " << common;
        ASSERT_TRUE(std::is_sorted(byTeacher.begin(), byTeacher.end(),
                                   [](const Listed& a, const Listed& b) { return a.code < b.code; }));

        ++listsChecked;
        // The other keys on a few periods: the same teachers, sorted by their key, ties in teacher order.
        if (c % 7 != 0) continue;
        const std::vector<std::pair<std::string, std::string Listed::*>> keys = {
            {"area", &Listed::area}, {"class", &Listed::homeroom}};
        for (const auto& [key, member] : keys) {
            std::vector<Listed> want = byTeacher;
            std::stable_sort(want.begin(), want.end(), [m = member](const Listed& a, const Listed& b) { return a.*m < b.*m; });
            const std::vector<Listed> got = ParseList(RunCli(common + " --sort " + key).output);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].code, want[i].code) << key << " " << common;
        }
        const std::vector<Listed> byCount = ParseList(RunCli(common + " --sort count").output);
        ASSERT_EQ(byCount.size(), byTeacher.size());
        for (std::size_t i = 1; i < byCount.size(); ++i) EXPECT_LE(byCount[i - 1].count, byCount[i].count);
    }
    EXPECT_EQ(listsChecked, int(view.columns.size()));
    EXPECT_GT(busySeen, 0);

    // Saturday is no school day; a date that is none is refused.
    EXPECT_EQ(RunCli("free-teachers " + Quoted(folder) + " --date 0613 --period 1").status, 1);
    EXPECT_EQ(RunCli("free-teachers " + Quoted(folder) + " --date 0231 --period 1").status, 2);
    EXPECT_EQ(RunCli("free-teachers " + Quoted(folder) + " --date 0608 --period 1 --sort name").status, 2);
}

// The whole year weekly (YEAR in the data folder), June and July a 5 + 5 two-week period (TERM2),
// October and November a 6 + 5 two-week period (TERM3), each period's folder made by the period
// list's edit. The two-week timetables hold the year's lessons in week A and none in week B, so
// that a day of week B lists every teacher who has no meeting.
void MakeThreePeriodSchool(const fs::path& folder) {
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --save YEAR").status, 0);
    ResetAllState();
    ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}), 0);
    g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, g_settings.g_cycleDays)};
    std::memcpy(g_periods.g_periodList[0].timetableFile, "YEAR", 4);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    int position = 0;
    ASSERT_EQ(AddPeriod("0601", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position), PeriodEditResult::kDone);
    std::memcpy(g_periods.g_periodList[std::size_t(position)].timetableFile, "TERM2", 5);
    ASSERT_EQ(AddPeriod("1001", "1130", PeriodWeekShape{TT_MODE_CYCLE, 1, 5}, position), PeriodEditResult::kDone);
    std::memcpy(g_periods.g_periodList[std::size_t(position)].timetableFile, "TERM3", 5);
    ASSERT_TRUE(WritePeriodListFile(folder / kPeriodListFileName));
    ResetAllState();
    const std::string year = ReadBytes(folder / "YEAR.KLM");
    const std::string header = year.substr(0, year.find('\n') + 1);
    for (const auto& [period, name] : {std::pair{"06010731", "TERM2"}, std::pair{"10011130", "TERM3"}}) {
        WriteBytes(folder / period / (std::string(name) + ".KLM"), year);
        WriteBytes(folder / period / (std::string(name) + ".KL2"), header);
    }
}

// The day of the timetable a date of the school year 2026 is, counted on the calendar: weeks A and
// B alternate from the week of 1 April, and the week that holds the first of a month on its Sunday
// to Friday is week A again. weekADays 0 for the weekly timetable of five days.
int HandTimetableDay(unsigned month, unsigned day, int weekADays) {
    using namespace std::chrono;
    const sys_days april1 = sys_days(year{2026} / April / 1);
    const sys_days date = sys_days(year{month >= 4 ? 2026 : 2027} / month / day);
    int week = 0;
    for (sys_days d = april1; d < date; d += days{1}) {
        if (weekday{d} != Saturday) continue;
        week = 1 - week;
        for (int ahead = 1; ahead <= 6; ++ahead)
            if (year_month_day{d + days{ahead}}.day() == std::chrono::day{1}) week = 0;
    }
    const int wd = int(weekday{date}.c_encoding());  // 0 Sunday
    if (weekADays == 0) return wd >= 1 && wd <= 5 ? wd : 0;
    if (week == 0) return wd >= 1 && wd <= weekADays ? wd : 0;
    return wd >= 1 && wd <= 5 ? weekADays + wd : 0;
}

// The free teachers of a day and period of a timetable, from the model: the year loaded, the
// period at position switched to (its folder's files), its timetable opened from its folder.
std::vector<std::string> ModelFreeTeachers(const fs::path& folder, int position, const std::string& timetable, int day,
                                           int period) {
    ResetAllState();
    EXPECT_EQ(LoadCreationFolder(folder, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    std::vector<PeriodListProblem> problems;
    EXPECT_EQ(ReadPeriodListFile(folder / kPeriodListFileName, g_periods.g_periodList, problems), 0);
    g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
    fs::path own = folder;
    if (position > 0) {
        own = GetPeriodFolder(position);
        EXPECT_EQ(ReadPeriodWeekShape(own, g_periods.g_periodList[std::size_t(position)]), 0);
        EXPECT_EQ(SwitchPeriod(position, 0), 1);
    }
    PrepareCreationStore();
    EXPECT_EQ(OpenStartTimetable(own, timetable), CREATION_RUN_DONE);
    std::vector<std::string> codes;
    for (int t : BuildFreeTeacherList(day, period, FREE_SORT_TEACHER))
        codes.push_back(Trim(std::string(g_store.g_teachers[std::size_t(t)].code, 10)));
    ResetAllState();
    return codes;
}

TEST(FreeTeachersCliTest, EveryPeriodOfAThreePeriodSchoolListsADateFromItsOwnTimetable) {
    TempDir dir;
    const fs::path folder = dir / "school";
    MakeThreePeriodSchool(folder);
    if (HasFatalFailure()) return;
    struct Case {
        const char* mmdd;
        int position;  // in the period list
        const char* timetable;
        int weekADays;
    } cases[] = {
        {"0415", 0, "YEAR", 0},  {"0529", 0, "YEAR", 0},  {"0916", 0, "YEAR", 0},  {"0601", 1, "TERM2", 5},
        {"0608", 1, "TERM2", 5}, {"0612", 1, "TERM2", 5}, {"0613", 1, "TERM2", 5}, {"0629", 1, "TERM2", 5},
        {"0706", 1, "TERM2", 5}, {"0731", 1, "TERM2", 5}, {"0801", 0, "YEAR", 0},  {"1001", 2, "TERM3", 6},
        {"1003", 2, "TERM3", 6}, {"1005", 2, "TERM3", 6}, {"1010", 2, "TERM3", 6}, {"1012", 2, "TERM3", 6},
        {"1102", 2, "TERM3", 6}, {"1107", 2, "TERM3", 6}, {"1130", 2, "TERM3", 6}, {"1201", 0, "YEAR", 0},
    };
    int listed = 0, refused = 0, weekB = 0;
    for (const Case& c : cases) {
        const unsigned month = unsigned(std::stoi(std::string(c.mmdd, 2))), day = unsigned(std::stoi(c.mmdd + 2));
        const int timetableDay = HandTimetableDay(month, day, c.weekADays);
        for (int period : {1, 4}) {
            SCOPED_TRACE(std::string(c.mmdd) + " period " + std::to_string(period));
            const ProgramRun run =
                RunCli("free-teachers " + Quoted(folder) + " --date " + c.mmdd + " --period " + std::to_string(period));
            if (timetableDay == 0) {
                EXPECT_EQ(run.status, 1) << run.output;
                ++refused;
                continue;
            }
            ASSERT_EQ(run.status, 0) << run.output;
            std::vector<std::string> codes;
            for (const Listed& r : ParseList(run.output)) codes.push_back(r.code);
            EXPECT_EQ(codes, ModelFreeTeachers(folder, c.position, c.timetable, timetableDay, period));
            ++listed;
            if (c.weekADays > 0 && timetableDay > c.weekADays) ++weekB;
        }
    }
    EXPECT_GT(listed, 20);
    EXPECT_GT(refused, 0) << "Saturdays without school";
    EXPECT_GT(weekB, 0) << "days of week B";
}

}  // namespace
