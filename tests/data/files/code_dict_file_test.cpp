/*
 * Exercises loading, saving and copying of the code dictionary KLMCODB0.DAT, using files in a
 * temporary folder. The fixture tests write lines under a header character, load them into the
 * global store, then compare the table, the dirty flag, the result and the bytes on disk. A load
 * also supplies the none entries of eight kinds, so expected counts exceed the lines kept wherever
 * a file lacks them. The store and settings are shared globals, so the tables are allocated anew
 * for each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/code_dict_file.h"
#include "data/files/file_util.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
// Counts bytes, not characters, so a double-byte Shift-JIS character takes two of the n. The min
// keeps the unsigned subtraction from wrapping: text longer than n comes back unchanged, not cut.
std::string Pad(const std::string& text, std::size_t n) { return text + std::string(n - std::min(n, text.size()), ' '); }

// Positions are one-based, as in the dictionary's own calls, so Entry(1) is g_codeDict[0]. Passing
// 0 would wrap to a huge index.
const CodeDictRec& Entry(int i) { return g_store.g_codeDict[std::size_t(i - 1)]; }
// The explicit lengths here and below take the whole fixed-width field, trailing blanks included,
// without looking for a terminator. Expected values therefore have to be padded too.
std::string CodeOf(int i) { return std::string(Entry(i).code, 10); }
std::string NameOf(int i) { return std::string(Entry(i).name, 10); }
std::string AbbrevOf(int i) { return std::string(Entry(i).abbreviation, 5); }
std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (int i = 1; i <= g_store.g_codeDictCount; ++i) out.push_back(CodeOf(i));
    return out;
}

// Three blanks, one two-byte character and five blanks make exactly ten bytes, so Pad adds nothing
// to it.
const std::string kNoneName = std::string("   \x81\x96     ");

// A current-form line.
std::string Line(const std::string& code, const std::string& name, const std::string& abbreviation) {
    // The code is not padded, so callers pass it at full width. A ten-byte code gives a line of 10
    // + 1 + 10 + 1 + 5 = 27 bytes.
    return code + "," + Pad(name, 10) + "," + Pad(abbreviation, 5);
}

// The none entries of every kind, sorted, with a few entries of other kinds between them.
std::vector<std::string> SortedCurrentLines() {
    // Eleven entries in byte order of their codes: eight none entries and three others. Tests rely
    // on the positions: C000100000 is entry 2 and T000100000 is entry 9. As every none entry is
    // already there, a load adds nothing and a save can give the same bytes back.
    return {Line("A999999999", kNoneName, ""),
            Line("C000100000", Sjis("１年１組"), Sjis("1-1")),
            Line("C999999999", kNoneName, ""),
            Line("E999999999", kNoneName, ""),
            Line("G999999999", kNoneName, ""),
            Line("M999999999", kNoneName, ""),
            Line("R999999999", kNoneName, ""),
            Line("S999999999", kNoneName, ""),
            Line("T000100000", Sjis("山田太郎"), Sjis("山田")),
            Line("T999999999", kNoneName, ""),
            Line("ZC00100000", Sjis("月"), "")};
}

class CodeDictFileTest : public ::testing::Test {
protected:
    // Runs before each test body; tests that need another capacity set it afterwards and call
    // InitDataTables again.
    void SetUp() override { AllocateSmallTables(); }
    fs::path File() const { return dir_ / "KLMCODB0.DAT"; }
    // Puts the header line in front and replaces the whole file, so a test can call it again for
    // its next case.
    void Write(char type, const std::vector<std::string>& lines) {
        std::vector<std::string> all{Header(type)};
        all.insert(all.end(), lines.begin(), lines.end());
        WriteBytes(File(), CrLf(all));
    }
    // Folder and base name are passed separately; the .DAT extension is not part of the name.
    int Load() { return LoadCodeDict(dir_.path(), "KLMCODB0"); }
    int Save() { return SaveCodeDict(dir_.path(), "KLMCODB0"); }

    // GoogleTest builds a new fixture object for each test, so no test sees files left by another.
    TempDir dir_;
};

}  // namespace

// Every layout the writer can write is read back and written again byte for byte.
TEST_F(CodeDictFileTest, RoundTripPerWrittenLayout) {
    std::vector<std::string> oldLines;
    for (const auto& line : SortedCurrentLines()) {
        std::string code = line.substr(0, 10);
        // The type-1 layout has five-byte codes: C000100000 becomes C0001 and ZC00100000 becomes
        // ZC001. Name and abbreviation stay as they are, from byte 10 of the current line on.
        std::string narrow = code.substr(0, 5);
        if (code.substr(1) == "999999999") narrow = code.substr(0, 1) + "9999";
        oldLines.push_back(narrow + line.substr(10));
    }
    // Pairs the file type setting used by the save with the header character that type has on
    // disk. They must match, or the saved bytes would differ from those loaded.
    struct Case {
        int setting;
        char header;
        std::vector<std::string> lines;
        int dirtyAfterLoad;
    };
    // Only the five-byte layout leaves the dictionary modified after a load, because its codes
    // were widened and no longer match the file.
    std::vector<Case> cases{{4, '1', oldLines, 1}};
    for (auto [setting, header] : {std::pair{5, '5'}, {8, '8'}, {12, 'C'}, {14, 'E'}, {15, 'F'}, {16, 'G'}})
        cases.push_back({setting, header, SortedCurrentLines(), 0});
    for (const auto& c : cases) {
        ResetAllState();
        AllocateSmallTables();
        g_settings.g_fileFormatType = c.setting;
        Write(c.header, c.lines);
        // Taken before the load, so that the comparison after the save covers load and save
        // together.
        const std::string before = ReadBytes(File());
        ASSERT_EQ(Load(), 0) << c.setting;
        // For type 1 this also checks the widening of none codes: if A9999 did not become
        // A999999999, the loader would add its own none entries and the count would pass eleven.
        EXPECT_EQ(g_store.g_codeDictCount, int(c.lines.size())) << c.setting;
        EXPECT_EQ(g_store.g_codeDictDirty, c.dirtyAfterLoad) << c.setting;
        EXPECT_EQ(CodeOf(2), "C000100000") << c.setting;
        EXPECT_EQ(NameOf(9), Pad(Sjis("山田太郎"), 10)) << c.setting;
        EXPECT_EQ(AbbrevOf(9), Pad(Sjis("山田"), 5)) << c.setting;
        ASSERT_EQ(Save(), 0) << c.setting;
        EXPECT_EQ(ReadBytes(File()), before) << c.setting;
        EXPECT_EQ(g_store.g_codeDictDirty, 0) << c.setting;
    }
}

TEST_F(CodeDictFileTest, OldLineWithoutAbbreviationTakesTheNamesFirstThreeBytes) {
    // All three lines stand under the current header, so it is the missing field, not the file
    // type, that makes a line an old one.
    Write('G', {"T0001," + Pad("abcdef", 10),             // no abbreviation
                "T0002," + Pad(Sjis("山田太郎"), 10),      // the third byte starts a character
                Line("T000300000", "current", "cur")});
    ASSERT_EQ(Load(), 0);
    CodeDictRec out{};
    // The position counts within the kind, from 1, so the none entry of kind T that the load adds
    // sorts behind these three.
    ASSERT_GE(GetNthCodeOfKind('T', 1, &out), 0);
    EXPECT_EQ(std::string(out.code, 10), "T000100000");
    EXPECT_EQ(std::string(out.name, 10), Pad("abcdef", 10));
    EXPECT_EQ(std::string(out.abbreviation, 5), "abc  ");
    ASSERT_GE(GetNthCodeOfKind('T', 2, &out), 0);
    // The first three bytes are the two of the first character and the lead byte of the second.
    // That lead byte is dropped, leaving two bytes and three blanks.
    EXPECT_EQ(std::string(out.abbreviation, 5), Sjis("山") + "   ") << "no half character";
    EXPECT_EQ(g_store.g_codeDictDirty, 1) << "old lines mark the dictionary modified";

    // Saved in the current form, the abbreviation is written out.
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(Save(), 0);
    EXPECT_NE(ReadBytes(File()).find(Line("T000100000", "abcdef", "abc")), std::string::npos);
}

TEST_F(CodeDictFileTest, LoadAddsNoneEntriesSortsAndKeepsTheFirstOfACode) {
    Write('G', {Line("T000000002", "second", "s"),
                Line("T000000001", "first", "f"),
                Line("T000000001", "again", "a"),
                Line("K000000001", "kind K", "k"),   // kinds the system does not name are kept
                Line("1234567890", "digits", "d"),
                " T000000003,blank lead,b    ",       // a line beginning with a blank is damaged
                ""});
    const std::string before = ReadBytes(File());
    ASSERT_EQ(Load(), kLoadReadPartly);
    // Four codes from the file and eight none entries. Digits sort before letters, so 1234567890
    // comes first, and the code from the damaged line is absent.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1234567890", "A999999999", "C999999999", "E999999999",
                                                 "G999999999", "K000000001", "M999999999", "R999999999",
                                                 "S999999999", "T000000001", "T000000002", "T999999999"}));
    std::array<char, 21> name;
    // The code list cannot tell which of the two T000000001 lines was kept, so the name decides
    // it.
    ASSERT_GT(LookupCodeName("T000000001", name), 0);
    EXPECT_EQ(std::string(name.data(), 10), Pad("first", 10));
    // Added none entries, sorting and left-out lines do not count as a change, unlike the widening
    // of an old line.
    EXPECT_EQ(g_store.g_codeDictDirty, 0);
    EXPECT_EQ(ReadBytes(File()), before) << "loading changes nothing on disk";
    // One file in the folder means that the load left neither a backup nor a temporary file
    // behind.
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);
}

TEST_F(CodeDictFileTest, ExamSlotNamesAreReadButNeverWritten) {
    std::vector<std::string> withExam = SortedCurrentLines();
    // Index 3 lies between C999999999 and E999999999, so the lines stay sorted. The short code is
    // filled with blanks to ten bytes, since Line does not pad it.
    withExam.insert(withExam.begin() + 3, Line("D0001     ", "exam 1", ""));
    Write('G', withExam);
    ASSERT_EQ(Load(), 0);
    std::array<char, 21> name;
    EXPECT_GT(LookupCodeName("D0001     ", name), 0);
    ASSERT_EQ(Save(), 0);
    // The expected file is built from the same lines without the D entry, so nothing else may
    // change in the save.
    std::vector<std::string> all{Header('G')};
    for (const auto& l : SortedCurrentLines()) all.push_back(l);
    EXPECT_EQ(ReadBytes(File()), CrLf(all));
}

TEST_F(CodeDictFileTest, MissingFileLeavesTheDictionaryEmpty) {
    // A stale count shows that the load empties the table even when there is nothing to read.
    g_store.g_codeDictCount = 5;
    EXPECT_EQ(Load(), 1);
    // Unlike a file with an unknown header, a missing file does not even bring in the none
    // entries.
    EXPECT_EQ(g_store.g_codeDictCount, 0);
    EXPECT_TRUE(FolderContents(dir_.path()).empty());
}

TEST_F(CodeDictFileTest, MissingFileIsBroughtBackFromItsBackup) {
    Write('G', SortedCurrentLines());
    // Only the backup is left now, and the load has to return 0 as if the data file had been there
    // all along.
    fs::rename(File(), dir_ / "KLMCODB0.BAK");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(g_store.g_codeDictCount, 11);
}

TEST_F(CodeDictFileTest, UnknownHeaderGivesTwoWithNoneEntriesOnly) {
    // The lines themselves are good, so the header character alone causes the result 2.
    Write('X', SortedCurrentLines());
    const std::string before = ReadBytes(File());
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_store.g_codeDictCount, 8);
    EXPECT_EQ(g_store.g_codeDictDirty, 0) << "the unreadable file is not overwritten by the next save-all";
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(CodeDictFileTest, DamagedLinesAreLeftOut) {
    // One byte and five double-byte characters make 11 bytes, one more than the name field holds.
    const std::string longName = std::string("x").append(Sjis("あいうえお"));  // its last character is cut by the field's end
    const std::vector<std::string> damaged{
        "T000000001,AB",                                        // cut short
        "T000000002," + longName,                               // the name runs over its field
        "T000000003,name      ,abcde" + std::string(400, 'z'),  // over-long
        "T000000004,\xFF\xFE\x80name   ,abcd\x82",             // bytes that are no Shift-JIS
        "T0000\x82\x40" "003,name      ,abcde",                    // a character in the code
    };
    for (const auto& line : damaged) {
        SCOPED_TRACE(line);
        // The good line is needed: with one readable record the load is partial, while the same
        // damaged lines alone give kLoadNotDataFile below.
        Write('G', {Line("T000000009", "good", "g"), line});
        const std::string before = ReadBytes(File());
        ASSERT_EQ(Load(), kLoadReadPartly);
        EXPECT_EQ(g_store.g_codeDictCount, 9) << "the good entry and the none entries";
        EXPECT_EQ(ReadBytes(File()), before);
    }
    // A file whose every line is damaged is not a dictionary of this layout.
    Write('G', damaged);
    EXPECT_EQ(Load(), kLoadNotDataFile);
    EXPECT_EQ(g_store.g_codeDictCount, 8);
}

TEST_F(CodeDictFileTest, FullDictionaryStopsWithMinusOneKeepingTheFirstEntries) {
    // The capacity has to be set before InitDataTables, which builds the tables again with it.
    g_settings.g_codeDictCapacity = 10;
    ASSERT_EQ(InitDataTables(), 0);
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i) {
        // One letter, nine digits and the terminator.
        char code[11];
        std::snprintf(code, sizeof code, "C%09d", i);
        lines.push_back(Line(code, "c", ""));
    }
    Write('G', lines);
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(Load(), -1);
    // The table is filled by the file's lines alone: the last place holds C000000010, so no none
    // entry has pushed a loaded code out.
    EXPECT_EQ(g_store.g_codeDictCount, 10);
    EXPECT_EQ(CodeOf(1), "C000000001");
    EXPECT_EQ(CodeOf(10), "C000000010");
    EXPECT_EQ(FolderContents(dir_.path()), before);
}

TEST_F(CodeDictFileTest, SaveRefusedOrFailedLeavesTheFileAlone) {
    Write('G', SortedCurrentLines());
    ASSERT_EQ(Load(), 0);
    // Changes the entry and sets the dirty flag, which must survive both unsuccessful saves below
    // because the change is still not on disk.
    SetCodeDictEntry(1, "changed   ", "     ");
    const auto before = FolderContents(dir_.path());

    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_store.g_codeDictDirty, 1);

    g_settings.g_updateSetting = 1;
    // Makes the write fail partway. The folder must still look as before, so the old file may not
    // be touched until the new one is complete, and no partial file may remain.
    TestFileFaults().failWriteLine = 3;
    EXPECT_EQ(Save(), 2);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
}

TEST_F(CodeDictFileTest, SaveCopiesIntoEveryPeriodButTheFolderWritten) {
    TempDir period1, period2;
    const fs::path missing = dir_ / "04010731";  // a period whose folder is gone
    WriteBytes(period2 / "klmcodb0.dat", "old copy");
    // The list names the folder written too, as it does when a period is the current one.
    SetPeriodFolderSource([&] {
        // The folder written is spelled with a trailing separator, so it is recognised only if
        // folders are compared by more than their text. The missing folder stands before period2
        // to show that it does not stop the copying.
        return std::vector<fs::path>{period1.path(), dir_.path() / "", missing, period2.path()};
    });
    Write('G', SortedCurrentLines());
    ASSERT_EQ(Load(), 0);
    SetCodeDictEntry(2, Pad("changed", 10).c_str(), "     ");
    ASSERT_EQ(Save(), 0);

    const std::string written = ReadBytes(File());
    ASSERT_NE(written.find("changed"), std::string::npos);
    EXPECT_EQ(ReadBytes(period1 / "KLMCODB0.DAT"), written);
    EXPECT_EQ(ReadBytes(period2 / "klmcodb0.dat"), written) << "the copy there is replaced whatever its case";
    EXPECT_EQ(FolderContents(period1.path()).size(), 1u);
    // Replaced as a save replaces a data file: the old copy kept as its backup.
    EXPECT_EQ(ReadBytes(period2 / "KLMCODB0.BAK"), "old copy");
    EXPECT_EQ(FolderContents(period2.path()).size(), 2u);
    // Copied again unchanged, nothing is written and the backup stays.
    const auto copied = FolderContents(period2.path());
    // Setting the same text again leads to a second save with identical bytes. Were the copy made
    // regardless, the backup would lose "old copy" to the current contents.
    SetCodeDictEntry(2, Pad("changed", 10).c_str(), "     ");
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(FolderContents(period2.path()), copied);
    // A period folder that is gone is passed over, not created, and the save still counts as
    // successful.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(g_store.g_codeDictDirty, 0);
}

TEST_F(CodeDictFileTest, DeferredCopyReachesThePeriodsWhenTheGuardGoes) {
    TempDir period;
    WriteBytes(period / "KLMCODB0.DAT", "old copy");
    SetPeriodFolderSource([&] { return std::vector<fs::path>{period.path()}; });
    Write('G', SortedCurrentLines());
    ASSERT_EQ(Load(), 0);
    {
        // The inner block ends the guard's life before the next comparison, as the waiting copy is
        // made when it is destroyed.
        ScopedDeferredCodeDictCopy defer;
        SetCodeDictEntry(2, Pad("changed", 10).c_str(), "     ");
        // Only the copies to the periods wait; the dictionary's own file is written at once.
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(period / "KLMCODB0.DAT"), "old copy") << "the period keeps its dictionary meanwhile";
    }
    EXPECT_EQ(ReadBytes(period / "KLMCODB0.DAT"), ReadBytes(File()));
    // Without a save meanwhile the guard copies nothing.
    WriteBytes(period / "KLMCODB0.DAT", "old copy");
    { ScopedDeferredCodeDictCopy defer; }
    // Had the guard copied anyway, the file would hold the dictionary's bytes again.
    EXPECT_EQ(ReadBytes(period / "KLMCODB0.DAT"), "old copy");
}

TEST_F(CodeDictFileTest, CopyNeverCopiesAFileOntoItself) {
    Write('G', SortedCurrentLines());
    const std::string bytes = ReadBytes(File());
    TempDir period;
    // The result counts the copies made. Two of the three folders are dir_ under different
    // spellings, so only the last one counts.
    EXPECT_EQ(CopyCodeDictToPeriods(dir_.path(), "KLMCODB0", File(),
                                    {dir_.path(), dir_.path() / "." / "", period.path()}),
              1);
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_EQ(ReadBytes(period / "KLMCODB0.DAT"), bytes);
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);

    g_settings.g_updateSetting = kUpdateOff;
    // The copy is removed first, so the 0 below comes from the update setting and not from finding
    // an identical file already there.
    fs::remove(period / "KLMCODB0.DAT");
    EXPECT_EQ(CopyCodeDictToPeriods(dir_.path(), "KLMCODB0", File(), {period.path()}), 0);
    EXPECT_TRUE(FolderContents(period.path()).empty());
}

// A dictionary entry that the loader would leave out as damaged (a stray 0x80, a lead byte alone at
// a field's end, a control byte) refuses the save: nothing is written (no .$$$ either), the table
// stays modified, and the refusal names the file, the line and the entry's code.
TEST_F(CodeDictFileTest, ASaveOfAnEntryTheLoaderWouldLeaveOutIsRefusedAndWritesNothing) {
    // The string literals are split after the hex escape because a following "b" would otherwise
    // be read as another hex digit. "abcd\x82" fills the five-byte abbreviation exactly, leaving
    // its lead byte without a partner.
    const struct {
        const char* name;
        std::string field;
        bool abbreviation;
    } cases[] = {
        {"a stray 0x80", "a\x80" "b", false},
        {"a lead byte alone", "abcd\x82", true},
        {"a control byte", "a\x07" "b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllState();
        AllocateSmallTables();
        Write('G', SortedCurrentLines());
        ASSERT_EQ(Load(), 0);
        const std::string before = ReadBytes(File());
        // The bytes go straight into the record, so the dirty flag has to be set by hand
        // afterwards. Index 8 is entry 9.
        CodeDictRec& entry = g_store.g_codeDict[8];
        ASSERT_EQ(CodeOf(9), "T000100000");
        if (c.abbreviation) std::memcpy(entry.abbreviation, c.field.data(), 5);
        else std::memcpy(entry.name, Pad(c.field, 10).data(), 10);
        g_store.g_codeDictDirty = 1;
        EXPECT_EQ(Save(), kSaveRefusedRecord);
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_FALSE(FileExists(dir_ / "KLMCODB0.$$$"));
        EXPECT_FALSE(FileExists(dir_ / "KLMCODB0.BAK"));
        EXPECT_EQ(g_store.g_codeDictDirty, 1);
        const RefusedRecord& refused = LastRefusedRecord();
        EXPECT_EQ(refused.fileName, "KLMCODB0.DAT");
        EXPECT_EQ(refused.line, 10) << "the header, then the ninth entry";
        EXPECT_EQ(RefusedRecordText(refused),
                  "KLMCODB0.DAT の10行目（T000100000）の記録は次に読み込めない形のため、ファイルに書き込みませんでした。");
    }
    // The entry put right, the save goes on.
    std::memcpy(g_store.g_codeDict[8].name, Pad("ok", 10).data(), 10);
    EXPECT_EQ(Save(), 0);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(NameOf(9), Pad("ok", 10));
}

// The check of a save reads the lines as the loader does: the header first, blank lines passed
// over, every other line whole Shift-JIS without control bytes within the window, then the
// loader's own check of the line.
TEST(RefusedRecordLine, ReadsTheLinesAsTheLoaderDoes) {
    const std::string header = Header('G');
    // Stands in for a loader's check of one line, accepting just those that begin with T. It would
    // refuse the empty and blank lines below, so a result of 0 shows that they never reach it.
    const auto reads = [](const char* line, int, int) { return line[0] == 'T'; };
    EXPECT_EQ(RefusedRecordLine(CrLf({header, "T1", "", "   ", "T2"}), reads), 0);
    EXPECT_EQ(RefusedRecordLine(CrLf({header, "T1", "X2"}), reads), 3);
    EXPECT_EQ(RefusedRecordLine(CrLf({header, "T1", "T\x80"}), ReadsAnyRecordLine), 3);
    // The leading T makes the line one byte longer than kDataLineWidth.
    EXPECT_EQ(RefusedRecordLine(CrLf({header, "T" + std::string(kDataLineWidth, 'x')}), ReadsAnyRecordLine), 2);
    EXPECT_EQ(RefusedRecordLine(CrLf({"no header", "T1"}), ReadsAnyRecordLine), 1);
}
