// kelmor-cli hours against counts made independently of the hour-count engine: the demo school's
// timetable read line by line and laid over the real calendar, less its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/master/classes.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

using namespace std::chrono;

fs::path CopyDemo(const TempDir& dir) {
    const fs::path copy = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", copy, fs::copy_options::recursive);
    return copy;
}

unsigned weekday_of(sys_days d) { return weekday{d}.c_encoding(); }

// "class\tsubject" -> hours of the range, from the command's table lines.
std::map<std::string, int> TableOf(const std::string& output) {
    std::map<std::string, int> table;
    std::istringstream in(output);
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string cls, subject, hours;
        std::getline(fields, cls, '\t');
        std::getline(fields, subject, '\t');
        std::getline(fields, hours, '\t');
        table[cls + "\t" + subject] = std::stoi(hours);
    }
    return table;
}

// The subject a piece teaches: its lesson's subject-name code, or the special subject's code.
std::string SubjectOfPiece(const char* pieceCode) {
    const int piece = FindPieceByCode(pieceCode);
    if (piece < 1) return {};
    const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
    if (p.lessonCode[0] == 'J') return FieldText(p.lessonCode);
    for (int i = 0; i < g_store.g_lessonCount; ++i)
        if (std::memcmp(g_store.g_lessons[std::size_t(i)].code, p.lessonCode, CODE_LEN) == 0)
            return FieldText(g_store.g_lessons[std::size_t(i)].subjectCode);
    return {};
}

// Weekly timetable: per line, every date of the range on the line's weekday counts once, unless an
// event that concerns the class takes that period of that date.
// The range runs from April 1 to July 31 of the folder's school year.
std::map<std::string, int> HandCountAprilToJuly(const fs::path& folder, const std::string& timetable) {
    ResetAllState();
    EXPECT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}), 0);
    const year schoolYear{g_settings.g_schoolYear};
    const sys_days april1 = sys_days(schoolYear / April / 1), from = april1, to = sys_days(schoolYear / July / 31);
    std::map<std::string, int> counts;
    std::istringstream in(ReadBytes(folder / timetable));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.size() < 40) continue;
        const std::string subject = SubjectOfPiece(line.substr(5, 10).c_str());
        const int day = std::stoi(line.substr(16, 3)), period = std::stoi(line.substr(20, 3));
        const std::string cls = line.substr(30, 10);
        const int classNumber = FindClass(cls.c_str());
        const int grade = GetClassGrade(classNumber);
        for (sys_days d = from; d <= to; d += days{1}) {
            const unsigned weekday = weekday_of(d);
            if ((weekday == 0 ? 7u : weekday) != unsigned(day)) continue;
            const int dayNumber = int((d - april1).count()) + 1;
            bool blocked = false;
            for (int e = 0; e < g_store.g_eventCount; ++e) {
                const EventRec& ev = g_store.g_events[std::size_t(e)];
                const bool concerns = (ev.targets & 1) || (ev.targets & (1 << grade)) ||
                                      EventHasClass(ev, classNumber);
                if (concerns && dayNumber >= ev.firstDay && dayNumber <= ev.lastDay && (ev.periodMask & (1 << (period - 1))))
                    blocked = true;
            }
            if (!blocked) ++counts[cls + "\t" + subject];
        }
    }
    return counts;
}

TEST(HoursCommand, DemoGradeOneTableEqualsTheHandCount) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none").status, 0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,TEMP9999\r\n");
    const ProgramRun run = RunCli("hours " + Quoted(folder) + " --grade 1 --from 0401 --to 0731");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "grade\t1\t1年\t0401\t0731");
    const auto table = TableOf(run.output);
    const auto handInYear = HandCountAprilToJuly(folder, "TEMP9999.KLM");
    int compared = 0;
    for (const auto& [key, hours] : handInYear) {
        // Classes of the other grades are not in the table.
        if (table.find(key) == table.end()) continue;
        EXPECT_EQ(table.at(key), hours) << key;
        ++compared;
    }
    // Every class of grade 1 and every row it has.
    EXPECT_GT(compared, 20);
    for (const auto& [key, hours] : table) {
        EXPECT_TRUE(hours == 0 || handInYear.count(key) == 1) << key;
    }
    ResetAllState();
}

// The days of one subject add up to the hours of the range.
TEST(HoursCommand, DaysOfASubjectAddUpToItsHours) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none").status, 0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,TEMP9999\r\n");
    const ProgramRun run =
        RunCli("hours " + Quoted(folder) + " --grade G000000001 --subject L000001001 --from 0406 --to 0417 --days");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream in(run.output);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.substr(0, 17), "grade\tG000000001\t");
    std::map<std::string, int> hours, days;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        ASSERT_EQ(f[1], "L000001001");
        if (f.size() == 6) hours[f[0]] = std::stoi(f[2]);
        else if (f.size() == 4) {
            EXPECT_GE(f[2], "0406");
            EXPECT_LE(f[2], "0417");
            days[f[0]] += std::stoi(f[3]);
        }
    }
    EXPECT_EQ(hours.size(), 4u);
    EXPECT_EQ(days, hours);
    for (const auto& [cls, n] : hours) EXPECT_GT(n, 0) << cls;
}

TEST(HoursCommand, UnreadPeriodIsNamedAndFailsAndUsageIsChecked) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,NOSUCH\r\n");
    const ProgramRun run = RunCli("hours " + Quoted(folder) + " --teacher T000000001");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("teacher\tT000000001"), std::string::npos);
    EXPECT_EQ(RunCli("hours " + Quoted(folder)).status, 2);
    EXPECT_EQ(RunCli("hours " + Quoted(folder) + " --grade 1 --from 0230").status, 2);
    EXPECT_EQ(RunCli("hours " + Quoted(folder) + " --grade 99").status, 1);
}

// kelmor-cli with its standard error kept after its output.
ProgramRun RunCliWithMessages(const std::string& arguments) {
    return RunProgram(Quoted(KELMOR_CLI_PATH) + " " + arguments + " 2>&1");
}

// A school year of three periods whose saved timetables name a piece the user deleted afterwards (it
// is gone from the piece files of the whole year and of a period): its lines are passed over, and
// every count is that of the same timetables without them.
TEST(HoursCommand, ATimetableNamingAPieceDeletedSinceCountsTheRestAndSucceeds) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save YEAR").status, 0);
    std::string list = "01,0401,0331,YEAR\r\n";
    const char* periods[] = {"04010731", "08011231"};
    for (const char* period : periods) {
        fs::create_directory(folder / period);
        for (const char* file : {"KLMLESB0.DAT", "KLMSPEB0.DAT", "KLMPIEB0.DAT", "YEAR.KLM"})
            fs::copy_file(folder / file, folder / period / file);
        list += std::string(period == periods[0] ? "02," : "03,") + std::string(period, 4) + "," + (period + 4) + ",YEAR\r\n";
    }
    WriteBytes(folder / "klmkik00.dat", list);
    const auto hoursOf = [](const fs::path& f, int grade) {
        return RunCliWithMessages("hours " + Quoted(f) + " --grade " + std::to_string(grade));
    };
    const std::string before = hoursOf(folder, 1).output;

    // The piece of the first line of the timetable, deleted from the whole year's pieces and from
    // those of the second period; the third period still has it.
    const std::string timetable = ReadBytes(folder / "YEAR.KLM");
    const std::size_t first = timetable.find('\n') + 1;
    const std::string piece = timetable.substr(first + 5, 10);
    for (const fs::path& f : {folder, folder / periods[0]})
        WriteBytes(f / "KLMPIEB0.DAT", WithoutLinesHolding(ReadBytes(f / "KLMPIEB0.DAT"), "," + piece + ","));
    // What the counts must be: the same folder with those lines taken out of the timetables too.
    const fs::path expected = dir / "expected";
    fs::copy(folder, expected, fs::copy_options::recursive);
    for (const fs::path& f : {expected, expected / periods[0]})
        WriteBytes(f / "YEAR.KLM", WithoutLinesHolding(ReadBytes(f / "YEAR.KLM"), "," + piece + ","));

    for (int grade : {1, 2, 3}) {
        SCOPED_TRACE(grade);
        const ProgramRun run = hoursOf(folder, grade);
        EXPECT_EQ(run.status, 0) << run.output;
        const ProgramRun want = hoursOf(expected, grade);
        ASSERT_EQ(want.status, 0) << want.output;
        EXPECT_EQ(TableOf(run.output.substr(run.output.find("grade\t"))), TableOf(want.output)) << run.output;
        EXPECT_EQ(run.output.find("読めない行"), std::string::npos) << run.output;
    }
    const std::string after = hoursOf(folder, 1).output;
    const std::string rest = WithoutLinesHolding(timetable, piece);
    const std::string named =
        std::to_string(std::count(timetable.begin(), timetable.end(), '\n') - std::count(rest.begin(), rest.end(), '\n'));
    EXPECT_NE(after.find("period 1 (04010331): " + named + " lines name pieces or classes deleted since; passed over"),
              std::string::npos) << after;
    EXPECT_NE(after.find("period 2 (04010731): " + named + " lines"), std::string::npos) << after;
    EXPECT_EQ(after.find("period 3"), std::string::npos) << after;
    EXPECT_NE(TableOf(after.substr(after.find("grade\t"))), TableOf(before)) << "the piece's hours are gone";
}

// The first cell line of a timetable file (the line after the header) with its day field replaced.
std::string WithFirstDay(const std::string& file, const std::string& day) {
    std::string bytes = file;
    const std::size_t line = bytes.find('\n') + 1;
    bytes.replace(line + 16, 3, day);
    return bytes;
}

void FolderInPlaceOf(const fs::path& file) {
    fs::remove(file);
    fs::create_directory(file);
}

// A timetable, period list or term dates that are not read whole count nothing and say what is
// wrong; command lines that make no sense are refused with their reason.
TEST(HoursCommand, DamagedInputCountsNothingAndSaysWhatIsWrong) {
    TempDir dir;
    const fs::path made = CopyDemo(dir);
    ASSERT_EQ(RunCli("create " + Quoted(made) + " --seed 1 --optimise none").status, 0);
    WriteBytes(made / "klmkik00.dat", "01,0401,0331,TEMP9999\r\n");
    const std::string timetable = ReadBytes(made / "TEMP9999.KLM");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* options;
        int status;
        const char* says;
        bool countsPrinted;  // the table is printed, every count 0
    } cases[] = {
        {"a day out of range", [&](const fs::path& f) { WriteBytes(f / "TEMP9999.KLM", WithFirstDay(timetable, "999")); },
         "--grade 1", 1, "TEMP9999.KLM の 2行目", true},
        {"a period out of range",
         [&](const fs::path& f) {
             std::string bytes = timetable;
             bytes.replace(bytes.find('\n') + 1 + 20, 3, " 42");
             WriteBytes(f / "TEMP9999.KLM", bytes);
         },
         "--grade 1", 1, "TEMP9999.KLM の 2行目", true},
        {"bytes that are not Shift-JIS",
         [&](const fs::path& f) {
             std::string bytes = timetable;
             const std::size_t third = bytes.find('\n', bytes.find('\n') + 1) + 1;
             bytes.replace(third + 5, 2, "\xFF\xFF");
             WriteBytes(f / "TEMP9999.KLM", bytes);
         },
         "--grade 1", 1, "TEMP9999.KLM の 3行目", true},
        {"a cut period list", [](const fs::path& f) { WriteBytes(f / "klmkik00.dat", "01,0401,03"); }, "--grade 1", 1,
         "klmkik00.dat", false},
        {"a period list of bytes", [](const fs::path& f) { WriteBytes(f / "klmkik00.dat", std::string("\x01\xFF\x00x\n", 5)); },
         "--grade 1", 1, "klmkik00.dat", false},
        {"a folder for the term dates", [](const fs::path& f) { FolderInPlaceOf(f / "gakibo.dat"); }, "--grade 1", 1,
         "gakibo.dat", false},
        {"a folder for the events", [](const fs::path& f) { FolderInPlaceOf(f / "KLMEVTB0.DAT"); }, "--grade 1", 1,
         "KLMEVTB0.DAT did not load", false},
        {"grade and teacher", [](const fs::path&) {}, "--grade 1 --teacher T000000001", 2,
         "--grade or --teacher, not both", false},
        {"an unknown subject", [](const fs::path&) {}, "--grade 1 --subject L999999998", 1, "no subject L999999998", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / "case";
        fs::remove_all(folder);
        fs::copy(made, folder, fs::copy_options::recursive);
        c.damage(folder);
        const ProgramRun run = RunCliWithMessages("hours " + Quoted(folder) + " " + c.options);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        const bool printed = run.output.find("grade\t1\t") != std::string::npos;
        EXPECT_EQ(printed, c.countsPrinted) << run.output;
        if (!printed) continue;
        int rows = 0;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
            if (f.size() != 6 || f[0] == "grade") continue;
            ++rows;
            EXPECT_EQ(f[2] + f[3] + f[4] + f[5], "0000") << line;
        }
        EXPECT_GT(rows, 0);
    }
}

}  // namespace
