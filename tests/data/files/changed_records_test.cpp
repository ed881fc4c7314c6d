// The words that name what a save over another program's change undoes: each record that differs
// between the file as the other program left it and what this window would write, found by its key
// whatever its place, each differing field with its two values (the other's first), and where the
// other's version is kept and until when.
#include "data/files/changed_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

const std::string kHeader = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";

// A teacher line of the current layout with its weekly periods (field 11) and the day's (field 10).
std::string TeacherLine(const char* code, int perDay, int perWeek) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%s,S999999999,M000000001,M999999999,M999999999,M999999999,M999999999,C999999999,  4,%3d,%3d,"
                  "\x8f\xed,  0,  0,  0,    1\r\n",
                  code, perDay, perWeek);
    return line;
}

TEST(ChangedRecords, EachRecordThatDiffersIsNamedByItsKeyWithTheOthersValueFirst) {
    ResetAllState();
    struct Case {
        const char* name;
        std::string file, theirs, ours;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a field of a teacher, the records in another order", "KLMTEAB0.DAT",
         kHeader + TeacherLine("T000000002", 5, 20) + TeacherLine("T000000001", 5, 12),
         kHeader + TeacherLine("T000000001", 5, 11) + TeacherLine("T000000002", 5, 20),
         {"先生 T000000001：持ち 12 → 11"}},
        {"two fields of one teacher", "KLMTEAB0.DAT", kHeader + TeacherLine("T000000001", 5, 12),
         kHeader + TeacherLine("T000000001", 4, 11), {"先生 T000000001：1日の持ち 5 → 4、持ち 12 → 11"}},
        {"a record only one side holds", "KLMTEAB0.DAT", kHeader + TeacherLine("T000000003", 5, 12),
         kHeader + TeacherLine("T000000004", 5, 12),
         {"先生 T000000004：このウィンドウにだけある記録（保存すると加わります）",
          "先生 T000000003：別のプログラムのファイルにだけある記録（保存すると消えます）"}},
        {"a table without named fields", "KLMROMB0.DAT", kHeader + "R000000001,  1,  1\r\n",
         kHeader + "R000000001,  2,  1\r\n", {"教室 R000000001：項目2 1 → 2"}},
        {"a piece, keyed by its second field", "KLMPIEB0.DAT", kHeader + "         0,P0001     , 1,  2\r\n",
         kHeader + "         0,P0001     , 1,  3\r\n", {"コマ P0001：項目4 2 → 3"}},
        {"a unit's hours", "tangen.dat",
         "T000000001,L000001001,1   ," + std::string("unit one") + std::string(22, ' ') + ",U , 12,255,255,255,\r\n",
         "T000000001,L000001001,1   ," + std::string("unit one") + std::string(22, ' ') + ",U ,  9,255,255,255,\r\n",
         {"単元 T000000001 L000001001 単元1：時数 12 → 9"}},
        {"a week's lesson record", "jiseki.dat", "T000000001,L000001001,C000000001,1   ,  3,  2,\r\n",
         "T000000001,L000001001,C000000001,1   ,  3,  1,\r\n",
         {"実績 T000000001 L000001001 C000000001 単元1 第3週：時数 2 → 1"}},
        {"the term dates", "gakibo.dat", "040607200901122401080324", "040607250901122401080324",
         {"学期：1学期の終わり 7/20 → 7/25"}},
        {"the same bytes", "KLMTEAB0.DAT", kHeader + TeacherLine("T000000001", 5, 12),
         kHeader + TeacherLine("T000000001", 5, 12), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangedRecordLines(c.file, c.theirs, c.ours), c.lines);
    }
}

// The box names the files whose bytes the save would change, at most so many records in all, and
// the backup that keeps the other's version until that file's next save; a file the save leaves as
// it stands is not named, and nothing is named where no file would change.
TEST(ChangedRecords, TheBoxNamesTheFilesItWritesTheirRecordsAndWhereTheOthersVersionStays) {
    ResetAllState();
    TempDir dir;
    std::string theirs = kHeader, ours = kHeader;
    for (int t = 1; t <= int(kChangedRecordsNamed) + 2; ++t) {
        char code[16];
        std::snprintf(code, sizeof code, "T%09d", t);
        theirs += TeacherLine(code, 5, 12);
        ours += TeacherLine(code, 5, 11);
    }
    WriteBytes(dir / "KLMTEAB0.DAT", theirs);
    WriteBytes(dir / "KLMROMB0.DAT", kHeader + "R000000001,  1,  1\r\n");
    const std::string text =
        ChangedRecordsText({{dir / "KLMTEAB0.DAT", ours}, {dir / "KLMROMB0.DAT", kHeader + "R000000001,  1,  1\r\n"}});
    EXPECT_EQ(text.rfind("KLMTEAB0.DAT\n　先生 T000000001：持ち 12 → 11\n", 0), 0u) << text;
    EXPECT_EQ(text.find("KLMROMB0"), std::string::npos) << text;
    EXPECT_NE(text.find("　先生 T000000008：持ち 12 → 11\n　ほか 2件\n"), std::string::npos) << text;
    EXPECT_NE(text.find("別のプログラムが保存した内容は\nKLMTEAB0.BAK に残りますが、\nそのファイルを次に保存するときに\n置き換えられます。"),
              std::string::npos)
        << text;
    EXPECT_EQ(ChangedRecordsText({{dir / "KLMROMB0.DAT", kHeader + "R000000001,  1,  1\r\n"}}), "");
}

}  // namespace
