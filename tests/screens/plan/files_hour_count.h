#pragma once
// Hours by class and subject over the school year, counted from a data folder's files alone: its
// period list, each period's basic settings (the week shape), lessons, pieces and the timetable
// pair the list names, laid over the calendar as the file layouts say. No reader of the program
// takes part (neither the timetable loader nor the hour-count engine), so that the count can
// disagree with theirs. The school has no events (the count takes none off).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/state.h"
#include "platform/sjis_codec.h"
#include "tests/screens/plan/command_line_hours.h"
#include "tests/support/test_support.h"

namespace files_count {

using namespace std::chrono;

inline unsigned weekday_of(sys_days date) { return weekday{date}.c_encoding(); }

inline std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

inline std::vector<std::string> LinesOf(const fs::path& path) {
    std::vector<std::string> lines;
    if (!fs::exists(path)) return lines;
    std::istringstream in(ReadBytes(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The first of the spellings that exists in the folder ("" for none).
inline fs::path Existing(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (fs::exists(folder / name)) return folder / name;
    return {};
}

struct Shape {
    int mode = 0, alternateSaturday = 1, weeklyDays = 5;
    std::array<int, 10> saturdayLinks{};  // fixed mode: per Saturday period, week 2's day x 10 + period
    int Week1Days() const { return alternateSaturday == 1 ? 6 : 5; }
};

// Lines 8 (days), 20 (mode, then the fixed mode's links) and 27 (alternate Saturdays) of the
// period's basic settings: the digit in column 3.
inline Shape ShapeOf(const fs::path& folder) {
    Shape shape;
    const auto lines = LinesOf(Existing(folder, {"KLMBAS00.DAT", "klmbas00.dat"}));
    const auto digit = [&lines](std::size_t n) { return lines.size() >= n && lines[n - 1].size() > 3 ? lines[n - 1][3] - '0' : -1; };
    if (digit(8) >= 0) shape.weeklyDays = digit(8);
    if (digit(20) >= 0) shape.mode = digit(20);
    if (digit(27) >= 0) shape.alternateSaturday = digit(27);
    if (shape.mode == TT_MODE_FIXED && lines.size() >= 20)
        for (std::size_t p = 1; p < shape.saturdayLinks.size() && 4 * p + 4 <= lines[19].size(); ++p)
            shape.saturdayLinks[p] = std::atoi(lines[19].substr(4 * p, 4).c_str());
    return shape;
}

// Piece code -> the subject it teaches: its lesson's subject name, or the special subject's code.
inline std::map<std::string, std::string> SubjectsOfPieces(const fs::path& folder) {
    std::map<std::string, std::string> subjectOfLesson, subjects;
    for (const std::string& line : LinesOf(folder / "KLMLESB0.DAT"))
        if (line.size() >= 21 && line[0] == 'L' && line.compare(0, 5, "LCONT") != 0)
            subjectOfLesson[line.substr(0, 10)] = Trimmed(line.substr(11, 10));
    for (const std::string& line : LinesOf(folder / "KLMPIEB0.DAT")) {
        if (line.size() < 49 || line[11] != 'P' || line[48] != 'C') continue;
        const std::string lesson = line.substr(33, 10);
        subjects[line.substr(11, 10)] = lesson[0] == 'J' ? Trimmed(lesson) : subjectOfLesson[lesson];
    }
    return subjects;
}

// One lesson period of the two-week pattern: pattern day (week x 7 + weekday, Sunday 0), period,
// class and subject.
struct Lesson {
    int period;
    std::string classCode, subject;
};

struct Count {
    ClassSubjectHours hours;
    // (class, subject) -> date MMDD -> periods that day.
    std::map<std::pair<std::string, std::string>, std::map<std::string, int>> days;
    std::vector<std::string> problems;
    // Lines of days their file's week does not have: passed over.
    std::vector<std::string> outsideWeek;
};

struct PeriodRow {
    fs::path folder;
    int first = 0, last = 0;  // day numbers of the school year
    std::string name;         // the timetable counted, UTF-8; empty for none
    Shape shape;
    std::array<std::vector<Lesson>, 14> pattern;
};

// The cell lines of a timetable file, laid into the pattern: dayOf turns the file's day into a
// pattern day (-1: no day of the file's week).
template <typename DayOf>
void LayLines(const fs::path& path, const std::map<std::string, std::string>& subjects, DayOf dayOf, PeriodRow& row,
              Count& count, std::vector<std::pair<int, Lesson>>* saturdays = nullptr) {
    const auto lines = LinesOf(path);
    if (lines.empty()) {
        count.problems.push_back("no " + path.string());
        return;
    }
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (Trimmed(line).empty()) continue;
        if (line.size() < 31) {
            count.problems.push_back(path.filename().string() + " line " + std::to_string(n + 1) + " cut");
            continue;
        }
        const int day = std::atoi(line.substr(16, 3).c_str()), period = std::atoi(line.substr(20, 3).c_str());
        const auto subject = subjects.find(line.substr(5, 10));
        const int pattern = dayOf(day);
        // A day the file's week does not have (a Saturday kept in a pair saved before the week lost
        // it) counts nothing, as the week has no such day.
        if (pattern < 0 && day >= 1) {
            count.outsideWeek.push_back(path.filename().string() + " line " + std::to_string(n + 1));
            continue;
        }
        if (subject == subjects.end() || period < 1) {
            count.problems.push_back(path.filename().string() + " line " + std::to_string(n + 1) + ": " + line);
            continue;
        }
        const Lesson lesson{period, Trimmed(line.substr(30, 10)), subject->second};
        row.pattern[std::size_t(pattern)].push_back(lesson);
        if (saturdays && pattern == 6) saturdays->push_back({period, lesson});
    }
}

// The pair the period counts, by the days each of its files holds in the period's week shape.
inline void ReadPair(PeriodRow& row, Count& count) {
    const auto subjects = SubjectsOfPieces(row.folder);
    const Shape& s = row.shape;
    const fs::path klm = Existing(row.folder, {row.name + ".KLM", row.name + ".klm"});
    const int week1 = s.Week1Days();
    if (s.mode == TT_MODE_WEEKLY) {
        // Days 1 to 6 are Monday to Saturday, 7 Sunday, in either week of the calendar.
        LayLines(klm, subjects, [&](int d) { return d >= 1 && d <= s.weeklyDays && d <= 7 ? d % 7 : -1; }, row, count);
        for (int weekday = 0; weekday < 7; ++weekday) row.pattern[std::size_t(7 + weekday)] = row.pattern[std::size_t(weekday)];
        return;
    }
    std::vector<std::pair<int, Lesson>> saturdays;
    LayLines(klm, subjects, [&](int d) { return d >= 1 && d <= week1 ? d : -1; }, row, count, &saturdays);
    // A first week without its second-week file is read alone: the second week is empty (in the
    // cycle and variable modes; the fixed mode's second week is the first week's, file or not).
    const fs::path kl2 = Existing(row.folder, {row.name + ".KL2", row.name + ".kl2"});
    if (kl2.empty() && s.mode != TT_MODE_FIXED) return;
    if (s.mode == TT_MODE_CYCLE)
        LayLines(kl2, subjects, [](int d) { return d >= 1 && d <= 5 ? 7 + d : -1; }, row, count);
    else if (s.mode == TT_MODE_VARIABLE)
        LayLines(kl2, subjects, [&](int d) { return d > week1 && d <= week1 + 5 ? 7 + d - week1 : -1; }, row, count);
    else {
        // Fixed: the second week is the first week's weekdays again (its file's lines, when it
        // stands, go to cells the first week's have taken), and a first-week Saturday period is given
        // in the second week at the cell it is linked to.
        for (int weekday = 1; weekday <= 5; ++weekday) row.pattern[std::size_t(7 + weekday)] = row.pattern[std::size_t(weekday)];
        for (const auto& [period, lesson] : saturdays)
            if (const int link = s.saturdayLinks[std::size_t(period)]; link != 0) {
                Lesson linked = lesson;
                linked.period = link % 10;
                const int weekday = link / 10 - week1;
                if (weekday >= 1 && weekday <= 5) row.pattern[std::size_t(7 + weekday)].push_back(linked);
                else count.problems.push_back("Saturday link " + std::to_string(link));
            }
    }
}

// The count of the folder's school year (April of schoolYear to March). The period at list
// position current counts the pair named working (UTF-8) instead of what the list names, as the
// window counts the timetable in hand once its screens have closed; -1 for none.
inline Count CountHoursFromTheFiles(const fs::path& folder, int schoolYear, int current = -1,
                                    const std::string& working = {}) {
    Count count;
    const sys_days april1{year{schoolYear} / April / 1};
    const auto dayNumber = [&](const std::string& mmdd) {
        const unsigned m = unsigned(std::atoi(mmdd.substr(0, 2).c_str())), d = unsigned(std::atoi(mmdd.substr(2, 2).c_str()));
        const sys_days date{year{m >= 4 ? schoolYear : schoolYear + 1} / month{m} / day{d}};
        return int((date - april1).count()) + 1;
    };
    const sys_days end{year{schoolYear + 1} / March / 31};
    const int yearDays = int((end - april1).count()) + 1;
    std::vector<PeriodRow> rows;
    const auto list = LinesOf(folder / "klmkik00.dat");
    for (std::size_t n = 0; n < list.size(); ++n) {
        const std::string& line = list[n];
        if (line.size() < 12) continue;
        PeriodRow row;
        const std::string start = line.substr(3, 4), last = line.substr(8, 4);
        row.folder = n == 0 ? folder : folder / (start + last);
        row.first = n == 0 ? 1 : dayNumber(start);
        row.last = n == 0 ? yearDays : dayNumber(last);
        row.name = Trimmed(line.size() > 13 ? line.substr(13) : std::string());
        if (row.name.size() > 4) {
            std::string extension = row.name.substr(row.name.size() - 4);
            for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
            if (extension == ".KLM") row.name.resize(row.name.size() - 4);
        }
        row.name = SjisToUtf8(row.name);
        if (int(n) == current) row.name = working;
        row.shape = ShapeOf(row.folder);
        if (!row.name.empty()) ReadPair(row, count);
        rows.push_back(std::move(row));
    }
    // The week of April 1 is week A; the week turns over after each Saturday, and is week A again
    // when the first of a month falls on the Sunday to Friday of the coming week.
    int week = 0;
    for (int number = 1; number <= yearDays; ++number) {
        const sys_days date = april1 + days{number - 1};
        const int weekday = int(weekday_of(date));
        int owner = -1;
        for (std::size_t n = 0; n < rows.size(); ++n)
            if ((n == 0 || !rows[n].name.empty()) && rows[n].first <= number && number <= rows[n].last) owner = int(n);
        if (owner >= 0) {
            const year_month_day ymd{date};
            char mmdd[8];
            std::snprintf(mmdd, sizeof mmdd, "%02u%02u", unsigned(ymd.month()), unsigned(ymd.day()));
            const PeriodRow& row = rows[std::size_t(owner)];
            for (const Lesson& lesson : row.pattern[std::size_t(week * 7 + weekday)]) {
                ++count.hours[{lesson.classCode, lesson.subject}];
                ++count.days[{lesson.classCode, lesson.subject}][mmdd];
            }
        }
        if (weekday == 6) {
            week = 1 - week;
            for (int ahead = 1; ahead <= 6; ++ahead)
                if (year_month_day{date + days{ahead}}.day() == day{1}) week = 0;
        }
    }
    return count;
}

// The counts of kelmor-cli hours (or 時数計算) that are not 0, for comparison with a count above.
inline ClassSubjectHours NotZero(const ClassSubjectHours& hours) {
    ClassSubjectHours kept;
    for (const auto& [key, value] : hours)
        if (value != 0) kept[key] = value;
    return kept;
}

// The entries in which two counts differ, one a line, for a failure's message.
inline std::string Differences(const ClassSubjectHours& files, const ClassSubjectHours& program) {
    std::string text;
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> both;
    for (const auto& [key, value] : files) both[key].first = value;
    for (const auto& [key, value] : program) both[key].second = value;
    int differing = 0;
    for (const auto& [key, values] : both)
        if (values.first != values.second && ++differing <= 6)
            text += key.first + " " + key.second + ": files " + std::to_string(values.first) + ", program " +
                    std::to_string(values.second) + "\n";
    if (differing > 6) text += "... " + std::to_string(differing) + " counts differ\n";
    return text;
}

}  // namespace files_count
