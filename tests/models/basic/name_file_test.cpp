// Name files: reading refuses a file with an over-long line as a whole; import makes a record per
// line until a line fails or a table is full; export writes through a temporary file and leaves the
// old file when it fails.
#include <gtest/gtest.h>

#include "data/files/file_util.h"
#include "data/master/propagation.h"
#include "models/basic/name_file.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

TEST(NameFileLines, AnOverLongLineRefusesTheWholeFile) {
    TempDir dir;
    // 31 bytes and its line end fit; 32 bytes and a line end do not.
    const std::string fits(31, 'a');
    WriteBytes(dir / "ok.csv", CrLf({fits, "b"}));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadNameFileLines(dir / "ok.csv", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{fits, "b"}));
    WriteBytes(dir / "long.csv", CrLf({"a", std::string(32, 'x'), "c"}));
    NameFileFault fault;
    EXPECT_FALSE(ReadNameFileLines(dir / "long.csv", lines, &fault));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(fault.line, 2);
    EXPECT_TRUE(fault.tooLong);
    // A last line without its line end may hold 32 bytes.
    WriteBytes(dir / "last.csv", "a\n" + std::string(32, 'y'));
    ASSERT_TRUE(ReadNameFileLines(dir / "last.csv", lines));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(ReadNameFileLines(dir / "missing.csv", lines));
}

// A line comes into a record as a paste does: a tab inside becomes one blank, one at an end is
// dropped; a lone CR ends a line, as in the data files; any other control character refuses the
// whole file, naming the line and the character. No line read holds a byte below 0x20.
TEST(NameFileLines, TabsBecomeBlanksLoneCarriageReturnsEndLinesAndOtherControlCharactersRefuseTheFile) {
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // empty: refused
        int line, code;
    } cases[] = {
        {"tab-separated", CrLf({S("山田\t花子"), S("佐藤\t\t一郎\t")}), {S("山田 花子"), S("佐藤 一郎")}, 0, -1},
        {"a lone CR ends a line", S("小野一") + "\r" + S("小野二") + "\r" + "ab\r\ncd", {S("小野一"), S("小野二"), "ab", "cd"}, 0, -1},
        {"LF lines with tabs", "\tx\ny\t,z\n", {"x", "y ,z"}, 0, -1},
        {"a bell", CrLf({"a", "b\ac", "d"}), {}, 2, 0x07},
        {"an escape", CrLf({"\x1b[2J"}), {}, 1, 0x1B},
        {"DEL", CrLf({"a", "b", "c\x7f"}), {}, 3, 0x7F},
        {"a NUL", std::string("a\0b\r\n", 5), {}, 1, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "names.csv", c.bytes);
        std::vector<std::string> lines{"old"};
        NameFileFault fault;
        EXPECT_EQ(ReadNameFileLines(dir / "names.csv", lines, &fault), !c.lines.empty());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.code, c.code);
        for (const std::string& line : lines)
            for (const char byte : line) EXPECT_GE(static_cast<unsigned char>(byte), 0x20);
    }
    EXPECT_EQ(NameFileFaultText({2, 0x07, {}}),
              "不正なファイルが選択されました。\n2行目：制御文字はこのシステムでは使えない文字です。\n（文字コード U+0007）");
    EXPECT_EQ(NameFileFaultText({}), "不正なファイルが選択されました。");
}

// A file as a Linux desktop saves it: UTF-8 (with or without a byte-order mark, which is no part of
// the first name) is read into Shift-JIS, a line's length counted in Shift-JIS; a file in
// Shift-JIS is kept byte for byte. A character that Shift-JIS cannot hold, a byte that it cannot
// read, or UTF-8 cut short after a mark refuses the whole file, the line and the character named.
TEST(NameFileLines, Utf8IsReadAsShiftJisAndWhatShiftJisCannotHoldOrReadRefusesTheFile) {
    TempDir dir;
    const std::string mark = "\xEF\xBB\xBF";
    const std::string fifteen = "一二三四五六七八九十壱弐参四五";  // 45 bytes of UTF-8, 30 of Shift-JIS
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // empty: refused
        int line;
        std::string says;
    } cases[] = {
        {"UTF-8", "山田花子\r\nｶﾀｶﾅ\n" + fifteen + "\n", {S("山田花子"), S("ｶﾀｶﾅ"), S(fifteen)}, 0, ""},
        {"UTF-8 with a mark", mark + "小野一\r小野二\r", {S("小野一"), S("小野二")}, 0, ""},
        {"ASCII with a mark", mark + "abc\r\n", {"abc"}, 0, ""},
        {"Shift-JIS", CrLf({S("山田"), S("ｶﾝ")}), {S("山田"), S("ｶﾝ")}, 0, ""},
        {"a character Shift-JIS lacks", "山田\n𠮷野\n", {}, 2, "「𠮷」(U+20BB7)はShift-JISにない文字です。"},
        {"a Korean character after a mark", mark + "a\nb\n한\n", {}, 3, "「한」(U+D55C)はShift-JISにない文字です。"},
        {"a stray 0x80", CrLf({S("山田"), "a\x80" + S("川")}), {}, 2, "Shift-JISとして読めないバイト（0x80）があります。"},
        {"a lead byte alone", CrLf({"ab\x82"}), {}, 1, "Shift-JISとして読めないバイト（0x82）があります。"},
        {"UTF-8 cut short after a mark", mark + "a\n\xE5\xB1\n", {}, 2, "UTF-8として読めないバイト（0xE5）があります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "names.csv", c.bytes);
        std::vector<std::string> lines{"old"};
        NameFileFault fault;
        EXPECT_EQ(ReadNameFileLines(dir / "names.csv", lines, &fault), !c.lines.empty());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(fault.line, c.line);
        if (c.line > 0) {
            EXPECT_EQ(NameFileFaultText(fault), std::string(kBadNameFileText) + "\n" + std::to_string(c.line) + "行目：" + c.says);
        }
    }
}

// What a refused name file says, from the file to the box: the line of a long line, the line of an
// empty or blank line before others (nothing imported then, whatever line it is), a file in UTF-16
// as no encoding the program reads, an empty file as holding no names. Nothing changes in any table.
TEST_F(BasicSchool, ARefusedNameFileSaysWhyAndWhichLineAndImportsNothing) {
    TempDir dir;
    const std::string utf16le("\xFF\xFE" "A\0B\0\r\0\n\0", 10), utf16be("\xFE\xFF\0A\0B\0\r\0\n", 10);
    const std::string noMarkLe("A\0B\0\r\0\n\0", 8), noMarkBe("\0A\0B\0\r\0\n", 8);
    const std::string bad = std::string(kBadNameFileText) + "\n";
    const std::string utf16Text =
        bad + "このファイルの文字コード（UTF-16）は読み込めません。\nShift-JISかUTF-8で保存したファイルを選択してください。";
    const struct {
        const char* what;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"a line of 32 bytes", CrLf({S("視聴覚室"), S("音楽室"), std::string(32, 'x'), "y"}),
         bad + "3行目：長すぎます（1行は半角31文字まで）。"},
        {"a line of 16 double-byte characters", CrLf({S("あいうえおかきくけこさしすせそた")}),
         bad + "1行目：長すぎます（1行は半角31文字まで）。"},
        {"an empty line mid-file", CrLf({S("視聴覚室"), S("音楽室"), "", S("美術室")}),
         "名称データの読込に失敗しました。\n3行目：名称がありません。\n名称は1件も読み込んでいません。"},
        {"a line of commas mid-file", CrLf({S("視聴覚室"), ",,", S("美術室")}),
         "名称データの読込に失敗しました。\n2行目：名称がありません。\n名称は1件も読み込んでいません。"},
        {"a blank line mid-file", CrLf({S("視聴覚室"), S("　 "), S("美術室")}),
         "名称データの登録に失敗しました。\n2行目：名称が空白だけです。\n名称は1件も登録していません。"},
        {"UTF-16 LE with its mark", utf16le, utf16Text},
        {"UTF-16 BE with its mark", utf16be, utf16Text},
        {"UTF-16 LE without a mark", noMarkLe, utf16Text},
        {"UTF-16 BE without a mark", noMarkBe, utf16Text},
        {"an empty file", "", "選択されたファイルには名称がありません。"},
        {"empty and blank lines only", CrLf({"", "  ", ",,"}), "選択されたファイルには名称がありません。"},
    };
    const int rooms = g_store.g_roomCount, entries = g_store.g_codeDictCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir / "rooms.csv", c.bytes);
        std::vector<std::string> lines;
        NameFileFault fault;
        const std::size_t boxes = messages_.boxes().size();
        if (ReadNameFileLines(dir / "rooms.csv", lines, &fault)) {
            messages_.Answer(IDOK);
            EXPECT_EQ(ImportNames(SCREEN_ROOMS, lines, {}), 0);
            ASSERT_EQ(messages_.boxes().size(), boxes + 1);
            EXPECT_EQ(messages_.boxes().back().text, c.says);
            EXPECT_EQ(messages_.boxes().back().caption, "名称読込");
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(NameFileFaultText(fault), c.says);
            EXPECT_EQ(messages_.boxes().size(), boxes);
        }
        EXPECT_EQ(g_store.g_roomCount, rooms);
        EXPECT_EQ(g_store.g_codeDictCount, entries);
        EXPECT_TRUE(EditedTables().empty());
        EXPECT_TRUE(g_propagation.g_addedCodes.empty());
    }
    // Empty lines at the end of a file (an editor's last line) are no names and no fault.
    WriteBytes(dir / "rooms.csv", CrLf({S("視聴覚室"), "", "  "}));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadNameFileLines(dir / "rooms.csv", lines));
    EXPECT_EQ(ImportNames(SCREEN_ROOMS, lines, {}), 1);
    EXPECT_EQ(g_store.g_roomCount, rooms + 1);
}

TEST(NameFileLines, TheNameIsTheTextBeforeTheFirstCommaAfterSomethingElse) {
    EXPECT_EQ(NameOfLine("国語,x,y"), "国語");
    EXPECT_EQ(NameOfLine(",,abc,def"), ",,abc");
    EXPECT_EQ(NameOfLine("whole line"), "whole line");
    EXPECT_EQ(NameOfLine(",,,"), "");
    EXPECT_EQ(NameOfLine(""), "");
}

TEST_F(BasicSchool, ImportMakesOneTeacherPerLineCutToEightBytes) {
    const std::vector<std::string> lines = {S("佐藤健一郎,国語"), S("ABC")};
    std::vector<int> progress;
    EXPECT_EQ(ImportNames(208, lines, [&](int n) { progress.push_back(n); }), 2);
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));
    EXPECT_EQ(g_store.g_teacherCount, 4);
    EXPECT_EQ(DictName("T000000003"), "佐藤健一");
    EXPECT_EQ(DictAbbrev("T000000003"), "佐");
    EXPECT_EQ(DictName("T000000004"), "ABC");
    EXPECT_EQ(g_propagation.g_addedCodes, (std::vector<std::string>{"T000000003", "T000000004"}));
    EXPECT_EQ(EditedTables(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(BasicSchool, ImportStopsAtAFullTableKeepingWhatCameBefore) {
    messages_.AllowUnexpected();
    const int rooms = g_store.g_roomCount;
    g_settings.g_roomCapacity = rooms + 1;
    EXPECT_EQ(ImportNames(207, {"A", "B"}, {}), 1);
    EXPECT_EQ(messages_.boxes().back().text, "登録数の制限を越えました。これ以上の登録は出来ません。");
    EXPECT_EQ(g_store.g_roomCount, rooms + 1);
}

TEST_F(BasicSchool, SubjectNamesImportWholeUpTo20BytesWithFiveByteAbbreviations) {
    // Four double-byte characters and a comma: the abbreviation is two characters and a blank.
    EXPECT_EQ(ImportNames(101, {S("情報処理,2"), S("総合的な探究の時間です")}, {}), 2);
    const SubjectNameRec& a = g_store.g_subjectNames[3];
    EXPECT_EQ(Utf8(FieldText(a.name, 20)), "情報処理");
    EXPECT_EQ(std::string(a.abbreviation, 5), S("情報") + " ");
    EXPECT_EQ(Utf8(FieldText(g_store.g_subjectNames[4].name, 20)), "総合的な探究の時間で");
    EXPECT_EQ(Code(g_store.g_subjectNames[5].code), "L999999999");
}

TEST_F(BasicSchool, ExportWritesTheListedNamesThroughATemporaryFile) {
    TempDir dir;
    const std::vector<std::string> names = ExportedNames(206);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], S("1年1組") + "    ");
    const fs::path target = dir / "classes.csv";
    ASSERT_EQ(WriteNameFile(target, names), 0);
    EXPECT_EQ(ReadBytes(target), CrLf(names));
    EXPECT_FALSE(FileExists(dir / "classes.csv.$$$"));
    // What was exported reads back as the same names.
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadNameFileLines(target, lines));
    EXPECT_EQ(lines, names);

    // A write that fails leaves the old file as it was and no temporary file.
    TestFileFaults().failWriteLine = 1;
    EXPECT_NE(WriteNameFile(target, {"X", "Y"}), 0);
    TestFileFaults().Reset();
    EXPECT_EQ(ReadBytes(target), CrLf(names));
    EXPECT_FALSE(FileExists(dir / "classes.csv.$$$"));
    TestFileFaults().failRename = 0;
    EXPECT_NE(WriteNameFile(target, {"X"}), 0);
    TestFileFaults().Reset();
    EXPECT_EQ(ReadBytes(target), CrLf(names));
    EXPECT_FALSE(FileExists(dir / "classes.csv.$$$"));
    EXPECT_NE(WriteNameFile(dir / "no-folder" / "x.csv", names), 0);
}

TEST_F(BasicSchool, SubjectNamesExportWithoutThePlaceholder) {
    const std::vector<std::string> names = ExportedNames(101);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1].size(), 20u);
    EXPECT_EQ(Utf8(FieldText(names[1].data(), 20)), "理科実験");
}

}  // namespace
