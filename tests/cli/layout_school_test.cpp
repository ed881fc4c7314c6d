// A school written by hand from the record layouts, in every layout the loaders read (and in the
// two-week modes, and at the senior-high level): every file loads whole, resave writes it in the
// writer's layout and it loads whole again, and creation, printing and export work on it.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_run.h"
#include "tests/support/layout_school.h"
#include "tests/support/test_support.h"

namespace {

void ExpectLoadsWhole(const fs::path& folder) {
    const ProgramRun check = RunCli("check " + Quoted(folder));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("FAILED"), std::string::npos) << check.output;
}

TEST(LayoutSchool, EveryLayoutLoadsWholeAndResavesWhole) {
    for (int edition : {3, 2})
        for (char type : {'1', '5', '8', 'C', 'E', 'F', 'G', 'H'}) {
            SCOPED_TRACE(std::string(1, type) + " edition " + std::to_string(edition));
            TempDir dir;
            const fs::path folder = dir / "school";
            WriteLayoutSchool(folder, {type, 0, edition});
            ExpectLoadsWhole(folder);
            const ProgramRun resave = RunCli("resave " + Quoted(folder));
            EXPECT_EQ(resave.status, 0) << resave.output;
            ExpectLoadsWhole(folder);
        }
}

TEST(LayoutSchool, CreatePrintAndExportWorkInTheNewestTypeOneTwoWeekAndSeniorSchools) {
    struct Case {
        char type;
        int mode;
        bool alternateSaturday;
        int edition = 3;
    } cases[] = {{'G', 0, false}, {'1', 0, false}, {'G', 1, false}, {'G', 2, true},
                 {'1', 3, false}, {'1', 1, true},  {'G', 0, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " mode " + std::to_string(c.mode) + (c.alternateSaturday ? " 6+5" : "") +
                     " edition " + std::to_string(c.edition));
        TempDir dir;
        const fs::path folder = dir / "school";
        WriteLayoutSchool(folder, {c.type, c.mode, c.edition, c.alternateSaturday});
        ExpectLoadsWhole(folder);
        const ProgramRun create = RunCli("create " + Quoted(folder) + " --seed 5 --save made");
        ASSERT_EQ(create.status, 0) << create.output;
        ExpectLoadsWhole(folder);
        const ProgramRun print =
            RunCli("print " + Quoted(folder) + " --screen 501 --timetable made --pdf " + Quoted(dir / "classes.pdf"));
        EXPECT_EQ(print.status, 0) << print.output;
        EXPECT_TRUE(fs::exists(dir / "classes.pdf"));
        const ProgramRun exported = RunCli("export " + Quoted(folder) + " --screen 503 --timetable made --format csv --out " +
                                           Quoted(dir / "teachers.csv"));
        EXPECT_EQ(exported.status, 0) << exported.output;
        // Every teacher of the school has a row, with the classes of the pieces placed for him.
        const std::string csv = ReadBytes(dir / "teachers.csv");
        for (const char* name : {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "1年1組", "2年2組"})
            EXPECT_NE(csv.find(Sjis(name)), std::string::npos) << name;
    }
}

}  // namespace
