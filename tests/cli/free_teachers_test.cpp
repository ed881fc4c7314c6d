// kelmor-cli free-teachers on the demo junior high: for every school day of a week and every
// period, the list equals the teachers whose row of the all-teachers view (exported as CSV) is
// blank in that period, in the order of each of the four sort keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / "demo-jhs", folder, fs::copy_options::recursive);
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

}  // namespace
