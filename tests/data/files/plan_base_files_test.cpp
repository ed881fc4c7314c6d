/*
 * Checks the reading of three plan files, term dates, teaching units and lesson records, and the
 * later change of subject names into codes. Each reader takes a folder, fills global state and
 * returns a number: 0 for a file that was used, 1 when there is nothing to read. Whatever the file
 * is like, something usable remains: default dates, or a list that starts with a placeholder
 * record. The conversion works on the lists in memory and needs the special subject table filled
 * first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

// Counts bytes, not characters, and leaves a longer text whole, so callers must pass texts that
// fit their column.
std::string Pad(const std::string& text, std::size_t n) { return text + std::string(n - std::min(n, text.size()), ' '); }

// Record fields have no closing zero: "T000000001" fills all ten bytes of its field. Taking N from
// the array type keeps the read inside it and shows the trailing blanks too.
template <std::size_t N>
std::string Bytes(const char (&field)[N]) { return std::string(field, N); }

// The dates take up only part of the block, from kTermDatesOffset on; the bytes before them are
// checked separately.
std::string TermBlockDates() { return std::string(g_store.g_termDates.data() + kTermDatesOffset, kTermDatesBytes); }

std::string UnitLine(const std::string& teacher, const std::string& subject, const std::string& no,
                     const std::string& name, const std::string& abbrev, int hours, int r, int g, int b) {
    // Four numbers of three places with their commas make 16 characters, well within the buffer.
    // They go at the end, after the text columns.
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%3d,%3d,%3d,%3d,", hours, r, g, b);
    return Pad(teacher, 10) + "," + Pad(subject, 10) + "," + Pad(no, 4) + "," + Pad(name, 30) + "," +
           Pad(abbrev, 2) + "," + numbers;
}

std::string RecordLine(const std::string& teacher, const std::string& subject, const std::string& className,
                       const std::string& key, int week, int hours) {
    char numbers[16];
    // A week of -1 prints as " -1" and so keeps the column three wide.
    std::snprintf(numbers, sizeof numbers, "%3d,%3d,", week, hours);
    return Pad(teacher, 10) + "," + Pad(subject, 10) + "," + Pad(className, 10) + "," + Pad(key, 4) + "," + numbers;
}

class PlanBaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }
    TempDir dir_;
};

}  // namespace

TEST_F(PlanBaseFilesTest, TermDatesGoToSecondHalfOfBlockOrFallBackToDefaults) {
    // result is 0 for dates taken from the file, 1 for no file and 2 for a file that is there but
    // unusable; the last two give the defaults.
    struct Case {
        const char* what;
        bool write;
        std::string bytes;
        int result;
        std::string dates;
    };
    // Six dates of month and day, three spans in a row: 0401 to 0720, 0901 to 1220, 0108 to 0325.
    // The "not a date" case fails on its third date, 0931, as September has 30 days; "letters" has
    // the letter O in place of a zero.
    const std::string good = "040107200901122001080325";
    const std::vector<Case> cases = {
        {"missing", false, "", 1, kDefaultTermDates},
        {"exact", true, good, 0, good},
        {"with a line end", true, good + "\r\n", 0, good},
        {"short", true, good.substr(0, 20), 2, kDefaultTermDates},
        {"letters", true, "0401073109O1123101010331", 2, kDefaultTermDates},
        {"not a date", true, "040107310931123101010331", 2, kDefaultTermDates},
        {"month 13", true, "040107311301123101010331", 2, kDefaultTermDates},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Takes away the previous case's file, so that a case which writes none really finds none.
        fs::remove(dir_ / "gakibo.dat", ec);
        if (c.write) WriteBytes(dir_ / "gakibo.dat", c.bytes);
        // Zeros before each read show two things: the dates seen below come from this call, and
        // the first part of the block is not touched.
        g_store.g_termDates.fill('\0');
        EXPECT_EQ(ReadTermDatesFile(dir_.path()), c.result);
        EXPECT_EQ(TermBlockDates(), c.dates);
        EXPECT_EQ(std::string(g_store.g_termDates.data(), kTermDatesOffset), std::string(kTermDatesOffset, '\0'));
        if (c.write) {
            EXPECT_EQ(ReadBytes(dir_ / "gakibo.dat"), c.bytes) << "the file is never rewritten";
        }
    }
}

TEST_F(PlanBaseFilesTest, TeachingUnitsAreReadByColumnInFileOrder) {
    const std::string name = Sjis("一次関数の利用");
    WriteBytes(dir_ / "TANGEN.DAT",
               CrLf({UnitLine("$$$$%%%%__", "$$$$%%%%__", "1", "$$$$%%%%__temp", "$#", 1, 0, 0, 0),
                     "",
                     UnitLine("T000000001", "L000000003", "2", name, Sjis("一"), 12, 255, 128, 7)}) +
                   UnitLine("T000000002", "L000000004", "10", "x", "ab", 3, 1, 2, 3));
    // The file brings the placeholder as its own first line, so none is added: three filled lines
    // give three units.
    EXPECT_EQ(ReadTeachingUnitFile(dir_.path()), 0);
    const auto& units = g_periods.g_teachingUnits;
    ASSERT_EQ(units.size(), 3u) << "the empty line is passed over; the last line needs no line end";
    const TeachingUnitRec placeholder = PlaceholderTeachingUnit();
    // Compares the whole record at once, so the line read must match the built-in placeholder in
    // every byte.
    EXPECT_EQ(0, std::memcmp(&units[0], &placeholder, sizeof placeholder));
    const TeachingUnitRec& u = units[1];
    EXPECT_EQ(Bytes(u.teacherCode), "T000000001");
    EXPECT_EQ(Bytes(u.subjectCode), "L000000003");
    EXPECT_EQ(Bytes(u.unitNo), "2   ");
    EXPECT_EQ(Bytes(u.unitName), Pad(name, 30));
    // One full-width character is two bytes in Shift-JIS and fills this field without blanks.
    EXPECT_EQ(Bytes(u.unitAbbrev), Sjis("一"));
    EXPECT_EQ(u.plannedHours, 12);
    EXPECT_EQ(u.colorRed, 255);
    EXPECT_EQ(u.colorGreen, 128);
    EXPECT_EQ(u.colorBlue, 7);
    EXPECT_EQ(Bytes(units[2].unitNo), "10  ");
    EXPECT_EQ(units[2].colorBlue, 3);
}

TEST_F(PlanBaseFilesTest, LessonRecordsAreReadByColumnAndOverlongLinesCut) {
    // The second line has 400 bytes too many after its last column. They are ignored and its
    // values stay good, unlike in the piece file, where an overlong line is dropped.
    WriteBytes(dir_ / "jiseki.dat",
               CrLf({RecordLine("T000000001", "L000000003", Sjis("１年１組"), "2", 15, 3),
                     RecordLine("T000000001", "L000000003", Sjis("１年２組"), "12", -1, 1) + std::string(400, 'x'),
                     "T000000009"}));
    EXPECT_EQ(ReadActualHoursFile(dir_.path()), 0);
    // A file without the sentinel gets it first.
    ASSERT_EQ(g_periods.g_actualHoursList.size(), 4u);
    EXPECT_EQ(Bytes(g_periods.g_actualHoursList[0].teacherCode), "$$$$%%%%__");
    // Leaves out the added placeholder, so that records[0] is the first line of the file.
    const std::vector<ActualHoursRec> records(g_periods.g_actualHoursList.begin() + 1, g_periods.g_actualHoursList.end());
    EXPECT_EQ(Bytes(records[0].teacherCode), "T000000001");
    EXPECT_EQ(Bytes(records[0].subjectCode), "L000000003");
    EXPECT_EQ(Bytes(records[0].className), Pad(Sjis("１年１組"), 10));
    EXPECT_EQ(Bytes(records[0].unitNumber), "2   ");
    EXPECT_EQ(records[0].weekNumber, 15);
    EXPECT_EQ(records[0].hours, 3);
    EXPECT_EQ(Bytes(records[1].unitNumber), "12  ");
    EXPECT_EQ(records[1].weekNumber, -1);
    EXPECT_EQ(records[1].hours, 1);
    // A truncated line keeps what it has; the missing columns read as blanks and zeros.
    EXPECT_EQ(Bytes(records[2].teacherCode), "T000000009");
    EXPECT_EQ(Bytes(records[2].subjectCode), std::string(10, ' '));
    EXPECT_EQ(records[2].hours, 0);
}

TEST_F(PlanBaseFilesTest, MissingOrEmptyFilesGiveThePlaceholderAlone) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty files" : "missing files");
        if (empty) {
            WriteBytes(dir_ / "tangen.dat", "\r\n");
            WriteBytes(dir_ / "jiseki.dat", "");
        }
        // Two records are put in beforehand; the size of 1 below shows that the read replaces the
        // list and does not add to it.
        g_periods.g_teachingUnits.assign(2, TeachingUnitRec{});
        // A file with only a line end counts as empty and gives the same result as no file.
        EXPECT_EQ(ReadTeachingUnitFile(dir_.path()), 1);
        ASSERT_EQ(g_periods.g_teachingUnits.size(), 1u);
        const TeachingUnitRec& u = g_periods.g_teachingUnits[0];
        EXPECT_EQ(Bytes(u.teacherCode), "$$$$%%%%__");
        EXPECT_EQ(Bytes(u.subjectCode), "$$$$%%%%__");
        EXPECT_EQ(Bytes(u.unitNo), "1   ");
        // The name has 14 bytes, and 16 blanks fill the field of 30.
        EXPECT_EQ(Bytes(u.unitName), "$$$$%%%%__temp" + std::string(16, ' '));
        EXPECT_EQ(Bytes(u.unitAbbrev), "$#");
        EXPECT_EQ(u.plannedHours, 1);
        EXPECT_EQ(u.colorRed + u.colorGreen + u.colorBlue, 0);

        EXPECT_EQ(ReadActualHoursFile(dir_.path()), 1);
        ASSERT_EQ(g_periods.g_actualHoursList.size(), 1u);
        const ActualHoursRec& r = g_periods.g_actualHoursList[0];
        EXPECT_EQ(Bytes(r.teacherCode), "$$$$%%%%__");
        EXPECT_EQ(Bytes(r.subjectCode), "$$$$%%%%__");
        EXPECT_EQ(Bytes(r.className), "$$$$%%%%__");
        EXPECT_EQ(Bytes(r.unitNumber), "1   ");
        EXPECT_EQ(r.weekNumber, -1);
        EXPECT_EQ(r.hours, 1);
    }
}

// Older files hold a special subject's short name where its code belongs.
TEST_F(PlanBaseFilesTest, SubjectNamesOfSpecialSubjectsBecomeTheirCodes) {
    // Table order matters here: the two entries named second are told apart only by which comes
    // first.
    auto addSpecial = [](const char* code, const std::string& name) {
        SpecialSubjectRec s{};
        SetField(s.code, code);
        SetField(s.name, name);
        g_store.g_specialSubjects[std::size_t(g_store.g_specialSubjectCount++)] = s;
    };
    const std::string first = Sjis("選択Ａ"), second = Sjis("選択Ｂ");
    addSpecial("J000000001", first);
    addSpecial("JCONT", "");
    addSpecial("J000000002", second);
    addSpecial("J000000003", second);

    struct Case {
        std::string code;
        std::string expected;
    };
    // The name in first is six bytes, so bytes seven and eight are blanks and "zz" falls outside
    // the eight compared. The blank code must stay as it is although the JCONT row's empty name
    // would match it.
    const std::vector<Case> cases = {
        {Pad(second, 10), "J000000002"},           // first match in table order
        {Pad(first, 8) + "zz", "J000000001"},      // compared on the first 8 bytes only
        {"L000000001", "L000000001"},              // already a code
        {"J000000007", "J000000007"},              // a code, even of no special subject
        {Pad(Sjis("選択Ｃ"), 10), Pad(Sjis("選択Ｃ"), 10)},  // no match
        {std::string(10, ' '), std::string(10, ' ')},      // never taken for a member row's blank name
        {"LA        ", "LA        "},
    };
    for (const auto& c : cases) {
        // Exactly ten bytes with no closing zero, like the field in a record, so the conversion
        // must not look for an end.
        char code[10];
        std::memcpy(code, c.code.data(), 10);
        // The return value says whether the code was changed, so a value that stays must give
        // false.
        EXPECT_EQ(ConvertSpecialSubjectName(code), c.expected != c.code) << c.code;
        EXPECT_EQ(Bytes(code), c.expected);
    }

    TeachingUnitRec unit = PlaceholderTeachingUnit();
    // Overwrites all ten bytes, so nothing of the placeholder's code is left behind the name.
    std::memcpy(unit.subjectCode, Pad(first, 10).data(), 10);
    ActualHoursRec record = PlaceholderActualHours();
    std::memcpy(record.subjectCode, Pad(second, 10).data(), 10);
    g_periods.g_teachingUnits = {PlaceholderTeachingUnit(), unit};
    g_periods.g_actualHoursList = {record};
    ConvertPlanSubjectCodes();
    // The conversion goes through both lists, and the placeholder's code, which matches no special
    // subject, must come out unchanged.
    EXPECT_EQ(Bytes(g_periods.g_teachingUnits[0].subjectCode), "$$$$%%%%__");
    EXPECT_EQ(Bytes(g_periods.g_teachingUnits[1].subjectCode), "J000000001");
    EXPECT_EQ(Bytes(g_periods.g_actualHoursList[0].subjectCode), "J000000002");
}
