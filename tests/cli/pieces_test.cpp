// kelmor-cli pieces on the junior-high demo folder: the pieces of a teacher and of a class with
// their units and totals, checked against what the demo's data files hold, read here on their own.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

// Cuts text at each separator and keeps empty fields: "a,,b" gives three parts. Empty text gives
// no parts at all, so a caller that reads the first part must rule that out beforehand.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last field is added by hand:
    // "a,b," becomes "a", "b" and "". Without it, a row ending in an empty column would come out
    // one field short.
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// Strips spaces only, not tabs or line ends. For "  ab " the first kept index is 2 and the last is
// 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The record lines of a data file (header line dropped), each cut into its comma-separated fields.
std::vector<std::vector<std::string>> Records(const fs::path& file) {
    std::vector<std::vector<std::string>> records;
    std::istringstream in(ReadBytes(file));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Splitting at the line feed leaves the carriage return of a CR LF line in the last field,
        // where Trim would not remove it and lookups by code would miss.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> fields = Split(line, ',');
        for (auto& f : fields) f = Trim(f);
        records.push_back(fields);
    }
    return records;
}

// What the demo files say about lessons, special subjects, pieces and names.
struct Demo {
    struct Lesson {
        int hours = 0;
        // Parallel lists: entry i of both comes from the same row, with the lesson's head row at 0
        // and its LCONT rows after it.
        std::vector<std::string> teachers, rooms;
    };
    struct Special {
        std::string name;  // UTF-8
        int hours = 0;
        // Lesson codes, each of which must be a key of Demo::lessons.
        std::vector<std::string> members;
    };
    struct Piece {
        // The lesson field holds a key of specials when it starts with 'J', otherwise a key of
        // lessons.
        std::string code, lesson;
        int kind = 0;
        std::vector<std::string> classes;
    };
    std::map<std::string, Lesson> lessons;
    std::map<std::string, Special> specials;
    std::vector<Piece> pieces;
    std::map<std::string, std::string> names;  // dictionary name (UTF-8) by code

    // Continuation rows do not repeat the code they belong to, so head carries it over from the
    // last head row. Row order therefore matters, and each file must begin with a head row.
    explicit Demo(const fs::path& folder) {
        std::string head;
        for (const auto& r : Records(folder / "KLMLESB0.DAT")) {
            if (r[0] != "LCONT") {
                head = r[0];
                lessons[head].hours = std::stoi(r[8]);
            }
            // Runs for head and LCONT rows alike, while the hours are taken from the head row
            // alone.
            lessons[head].teachers.push_back(r[4]);
            lessons[head].rooms.push_back(r[5]);
        }
        for (const auto& r : Records(folder / "KLMSPEB0.DAT")) {
            if (r[0] != "JCONT") {
                head = r[0];
                specials[head].hours = std::stoi(r[6]);
                specials[head].name = Utf8(r[1]);
            } else {
                // A special subject's head row adds no member; its lessons come from the JCONT
                // rows.
                specials[head].members.push_back(r[4]);
            }
        }
        for (const auto& r : Records(folder / "KLMPIEB0.DAT")) {
            // In this file the continuation mark stands in the second field, not the first. Either
            // kind of row then adds its class to the latest piece.
            if (r[1] != "CONT") pieces.push_back({r[1], r[5], std::stoi(r[2]), {}});
            pieces.back().classes.push_back(r[7]);
        }
        for (const auto& r : Records(folder / "KLMCODB0.DAT")) names[r[0]] = Utf8(r[1]);
    }

    // An unknown code makes at() throw, which fails the test instead of counting as zero hours.
    int Hours(const Piece& p) const {
        return p.lesson[0] == 'J' ? specials.at(p.lesson).hours : lessons.at(p.lesson).hours;
    }
    // The lessons whose rows a piece's teachers and rooms come from.
    std::vector<const Lesson*> LessonsOf(const Piece& p) const {
        // The pointers lead into the lessons map and stay valid as long as this Demo does.
        std::vector<const Lesson*> list;
        if (p.lesson[0] == 'J') {
            for (const auto& m : specials.at(p.lesson).members) list.push_back(&lessons.at(m));
        } else {
            list.push_back(&lessons.at(p.lesson));
        }
        return list;
    }
    // Looks through head and continuation rows of every lesson behind the piece, so a teacher who
    // heads none of them is still found.
    bool NamesTeacher(const Piece& p, const std::string& teacher) const {
        for (const Lesson* l : LessonsOf(p))
            for (const auto& t : l->teachers)
                if (t == teacher) return true;
        return false;
    }
};

fs::path DemoJhs() { return fs::path(KELMOR_DEMO_DIR) / "demo-jhs"; }

// The listed pieces by code, and the totals line, of a run's output.
struct Listing {
    std::vector<std::string> heading;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> totals;
};
// The first non-empty line becomes the heading, a line whose first field is "total" the totals,
// and all others rows in printed order.
Listing Parse(const std::string& output) {
    Listing listing;
    for (const auto& line : Split(output, '\n')) {
        if (line.empty()) continue;
        auto fields = Split(line, '\t');
        if (listing.heading.empty()) listing.heading = fields;
        else if (fields[0] == "total") listing.totals = fields;
        else listing.rows.push_back(fields);
    }
    return listing;
}

// pieces is a count, but normal and other are sums of hours: a kind 1 piece of 4 hours adds 1 to
// pieces and 4 to normal.
struct Totals {
    int pieces = 0, normal = 0, other = 0;
};
std::vector<std::string> TotalsLine(const Totals& t) {
    return {"total", "pieces " + std::to_string(t.pieces), "normal " + std::to_string(t.normal),
            "other " + std::to_string(t.other)};
}

class PiecesCommandTest : public ::testing::Test {
protected:
    // The command works on a copy, while the expectations are read from the original folder.
    void SetUp() override {
        fs::copy(DemoJhs(), dir / "demo", fs::copy_options::recursive);
        folder = dir / "demo";
    }
    // A wrong status is recorded without stopping, so the caller still gets the output to compare.
    std::string Run(const std::string& option) const {
        ProgramRun run = RunCli("pieces \"" + folder.string() + "\" " + option);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    TempDir dir;
    fs::path folder;
    Demo demo{DemoJhs()};
};

TEST_F(PiecesCommandTest, TeacherNamedOnlyOnContinuationRowsListsEveryPieceOfThoseLessons) {
    // T000000025 heads one lesson and stands on the LCONT rows of two others.
    const std::string teacher = "T000000025";
    Listing listing = Parse(Run("--teacher " + teacher));
    EXPECT_EQ(listing.heading, (std::vector<std::string>{"teacher", teacher, demo.names.at(teacher)}));
    Totals totals;
    // Advances only on a matching piece, so the listing must follow the order of the piece file.
    std::size_t row = 0;
    bool sawTeam = false;
    for (const auto& p : demo.pieces) {
        if (!demo.NamesTeacher(p, teacher)) continue;
        ASSERT_LT(row, listing.rows.size()) << p.code;
        const auto& r = listing.rows[row++];
        // Column index 7, the hours, is read below, so a short row has to end the test here.
        ASSERT_GE(r.size(), 8u);
        EXPECT_EQ(r[0], p.code);
        EXPECT_EQ(std::stoi(r[7]), demo.Hours(p)) << p.code;
        const auto lessons = demo.LessonsOf(p);
        if (lessons.size() == 1 && lessons[0]->teachers.size() == 1) {
            EXPECT_EQ(r[3], demo.names.at(teacher)) << p.code;
            const std::string& room = lessons[0]->rooms[0];
            // A room code beginning with R9999 is expected as an empty cell, not as a name.
            EXPECT_EQ(r[5], room.rfind("R9999", 0) == 0 ? "" : demo.names.at(room)) << p.code;
        } else {
            sawTeam = true;
            EXPECT_EQ(r[3], "******") << p.code;  // several teachers
        }
        // Only the first class is expected, even where a piece has several.
        EXPECT_EQ(r[4], demo.names.at(p.classes[0])) << p.code;
        ++totals.pieces;
        (p.kind == 1 ? totals.normal : totals.other) += demo.Hours(p);
    }
    // Makes sure the demo data really exercised the "******" branch.
    EXPECT_TRUE(sawTeam);
    EXPECT_EQ(listing.rows.size(), row);
    EXPECT_GT(totals.pieces, 4);
    EXPECT_EQ(listing.totals, TotalsLine(totals));
}

TEST_F(PiecesCommandTest, ClassTotalIsTheSumOfTheHoursOfItsPieces) {
    const std::string classCode = "C000000001";
    Listing listing = Parse(Run("--class " + classCode));
    EXPECT_EQ(listing.heading, (std::vector<std::string>{"class", classCode, demo.names.at(classCode)}));
    Totals totals;
    int hours = 0;
    std::size_t row = 0;
    for (const auto& p : demo.pieces) {
        // No break after a match: a class entered twice in one piece would be expected as two
        // rows, with its hours counted twice.
        for (const auto& c : p.classes) {
            if (c != classCode) continue;
            ASSERT_LT(row, listing.rows.size()) << p.code;
            const auto& r = listing.rows[row++];
            EXPECT_EQ(r[0], p.code);
            EXPECT_EQ(std::stoi(r[7]), demo.Hours(p)) << p.code;
            ++totals.pieces;
            hours += demo.Hours(p);
            (p.kind == 1 ? totals.normal : totals.other) += demo.Hours(p);
        }
    }
    EXPECT_EQ(listing.rows.size(), row);
    EXPECT_EQ(listing.totals, TotalsLine(totals));
    EXPECT_EQ(totals.normal + totals.other, hours);
    // The class shares the special subject J0001 with class 2: its name, its kind and the mark of
    // its several teachers and rooms.
    int special = 0;
    for (const auto& r : listing.rows) {
        if (r[2] != demo.specials.at("J0001").name) continue;
        ++special;
        EXPECT_EQ(r[1], "合共");
        EXPECT_EQ(r[3], "******");
        EXPECT_EQ(r[5], "******");
    }
    EXPECT_EQ(special, 1);
}

TEST_F(PiecesCommandTest, RefusesUnknownEntitiesAndWritesNothing) {
    ProgramRun run = RunCli("pieces \"" + folder.string() + "\" --room R000000077");
    EXPECT_EQ(run.status, 1);
    // Status 2 is expected for a wrong command line: no entity, two entities, or an entity option
    // given to check. The unknown room above is well formed and gives 1.
    EXPECT_EQ(RunCli("pieces \"" + folder.string() + "\"").status, 2);
    EXPECT_EQ(RunCli("pieces \"" + folder.string() + "\" --teacher T000000001 --class C000000001").status, 2);
    EXPECT_EQ(RunCli("check \"" + folder.string() + "\" --teacher T000000001").status, 2);
    // A successful listing is included too, so the comparison covers both refused and accepted
    // runs.
    Run("--room R000000006");
    EXPECT_EQ(FolderContents(folder), FolderContents(DemoJhs()));
}

}  // namespace
