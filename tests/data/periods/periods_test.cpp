/*
 * Tests how the list of periods is read, checked and written, and how a period yields a folder, a
 * week shape, a title and a day count. Lists come from klmkik00.dat in a temporary folder, through
 * ReadPeriodListFile or the start-up call LoadPeriodAndPlanData, or from SetList straight into the
 * global list. WritePeriodListFile writes that global list, but first weighs the file on disk
 * against what this program last read or wrote, so the tests must set up that knowledge or remove
 * the file. ScriptedMessages answers the message boxes, and TestFileFaults makes chosen file steps
 * fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "data/files/basic_settings.h"
#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

// Taking the field as an array reference gives its full length N, so fields without a terminating
// NUL can be read and embedded NULs are kept.
template <std::size_t N>
std::string Bytes(const char (&field)[N]) { return std::string(field, N); }

std::string Dates(const PeriodRec& node) { return Bytes(node.start) + "-" + Bytes(node.end); }
// The bound of 256 is the size of the field, so a name that fills it is read without running past
// its end.
std::string Name(const PeriodRec& node) { return std::string(node.timetableFile, strnlen(node.timetableFile, 256)); }

// A basic settings file with the given texts on line 8 (days), 20 (mode) and 27 (alternate
// Saturday), cut after `lines` lines.
std::string BasicFile(const std::string& days, const std::string& mode, const std::string& saturday, int lines = 27) {
    std::vector<std::string> all{"* KELMOR/2-DATA-FILE-TYPE=G"};
    for (int n = 2; n <= lines; ++n)
        all.push_back(n == 8 ? days : n == 20 ? mode : n == 27 ? saturday : n == 23 ? "title" : " 999");
    return CrLf(all);
}

// The window's hooks are process-wide; every test that installs one removes it.
struct HookGuard {
    // A destructor does this because a failed ASSERT returns from the test early, and a hook left
    // behind would refer to local variables that are gone.
    ~HookGuard() {
        SetMainTitleHook(nullptr);
        SetPeriodBarRedrawHook(nullptr);
    }
};

class PeriodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_schoolYear = 2024;
    }
    fs::path ListFile() const { return dir_ / "klmkik00.dat"; }
    // Fills list_ and problems_, not the global list that WritePeriodListFile and GetPeriodFolder
    // work on.
    int Read(const std::vector<std::string>& lines) {
        WriteBytes(ListFile(), CrLf(lines));
        return ReadPeriodListFile(ListFile(), list_, problems_);
    }
    std::vector<std::string> ListDates() const {
        std::vector<std::string> out;
        for (const auto& node : list_) out.push_back(Bytes(node.number) + " " + Dates(node) + " " + Name(node));
        return out;
    }
    // The list size before the append is the new node's number, so the first pair becomes node 0,
    // the whole year. The nodes get mode 0, the alternate Saturday and five days.
    void SetList(const std::vector<std::pair<const char*, const char*>>& dates) {
        g_periods.g_periodList.clear();
        for (const auto& [start, end] : dates)
            g_periods.g_periodList.push_back(
                MakePeriodNode(int(g_periods.g_periodList.size()), start, end, 0, 1, 5));
    }

    TempDir dir_;
    std::vector<PeriodRec> list_;
    std::vector<PeriodListProblem> problems_;
};

using Fault = PeriodLineFault;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The period list file

TEST_F(PeriodsTest, ListFileIsReadByColumnWithWholeYearFirst) {
    // The last line ends right after its end date and still gives a period, with an empty
    // timetable name.
    ASSERT_EQ(Read({"01,0401,0331,KLMTIME1", "02,0401,0731,", "03,0901,0331,T2", "04,1201,1231"}), 0);
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"01 0401-0331 KLMTIME1", "02 0401-0731 ", "03 0901-0331 T2",
                                                      "04 1201-1231 "}));
    EXPECT_TRUE(problems_.empty());
    // Nodes read from the file keep zero reserved bytes.
    EXPECT_EQ(Bytes(list_[1].reserved1), std::string(3, '\0'));
}

TEST_F(PeriodsTest, FirstLineWithoutTrailingCommaGivesWholeYearWithoutFile) {
    // These lines end in a bare line feed, unlike those made by CrLf, and are read the same way.
    WriteBytes(ListFile(), "01,0401,0331\n02,0401,0731,A\n");
    ASSERT_EQ(ReadPeriodListFile(ListFile(), list_, problems_), 0);
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"01 0401-0331 ", "02 0401-0731 A"}));
}

// A damaged line can name neither the data folder, its parent nor any folder outside it: only
// lines with two real MMDD dates become periods.
TEST_F(PeriodsTest, MalformedLinesAreSkippedAndReported) {
    // Dates are ordered within a school year that runs from April to March. So 0901-0331 is a
    // sound period, while 0901-0731 and 0101-1231 end before they start.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> nodes;
        // Problem lines are counted from 1 in the file, including the lines that gave no period.
        std::vector<PeriodListProblem> problems;
    };
    const std::vector<Case> cases = {
        {"impossible and partial dates",
         {"01,0401,0331,", "02,0431,0731,", "03,1301,0101,", "04,0a01,0731,", "05,0401", "06,0001,0331,",
          "07,0230,0301,", "08,0501,0531,ok"},
         {"01 0401-0331 ", "02 0501-0531 ok"},
         {{2, Fault::kBadDates}, {3, Fault::kBadDates}, {4, Fault::kBadDates}, {5, Fault::kBadDates},
          {6, Fault::kBadDates}, {7, Fault::kBadDates}}},
        {"folder names in place of dates",
         {"01,0401,0331,", "02,..,..,x", "03,    ,    ,", "04,../.,/etc,", "05,0401,..\\..,"},
         {"01 0401-0331 "},
         {{2, Fault::kBadDates}, {3, Fault::kBadDates}, {4, Fault::kBadDates}, {5, Fault::kBadDates}}},
        {"end before start", {"01,0401,0331,", "02,0901,0731,", "03,0101,1231,"}, {"01 0401-0331 "},
         {{2, Fault::kEndBeforeStart}, {3, Fault::kEndBeforeStart}}},
        {"duplicates after the first",
         {"01,0401,0331,", "02,0401,0731,A", "03,0401,0731,B", "04,0401,0331,", "05,0901,0331,"},
         {"01 0401-0331 ", "02 0401-0731 A", "03 0901-0331 "},
         {{3, Fault::kDuplicate}, {4, Fault::kDuplicate}}},
        {"first line a period", {"01,0401,0731,A", "02,0901,0331,"},
         {"01 0401-0331 ", "02 0401-0731 A", "03 0901-0331 "}, {{1, Fault::kNoWholeYear}}},
        {"first line damaged", {"01,04O1,0331,A", "02,0901,0331,"}, {"01 0401-0331 ", "02 0901-0331 "},
         {{1, Fault::kBadDates}}},
        {"blank lines pass silently", {"", "01,0401,0331,", "   ", "02,0901,0331,"},
         {"01 0401-0331 ", "02 0901-0331 "}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Read(c.lines), 0);
        EXPECT_EQ(ListDates(), c.nodes);
        // The sizes are asserted first because the loop below indexes problems_ by the expected
        // count.
        ASSERT_EQ(problems_.size(), c.problems.size());
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_EQ(problems_[i].line, c.problems[i].line) << i;
            EXPECT_EQ(problems_[i].fault, c.problems[i].fault) << i;
        }
    }
}

// A damaged list may hold millions of bad lines: the message names the first 20 and counts the rest.
TEST_F(PeriodsTest, ProblemTextNamesTheFirstTwentyAndCountsTheRest) {
    std::vector<std::string> lines{"01,0401,0331,"};
    for (int i = 0; i < 5000; ++i) lines.push_back("xx,0431,0731,");
    ASSERT_EQ(Read(lines), 0);
    ASSERT_EQ(problems_.size(), 5000u);
    const std::string text = PeriodListProblemText(problems_);
    EXPECT_NE(text.find("\n2行目："), std::string::npos);
    EXPECT_NE(text.find("\n21行目："), std::string::npos);
    EXPECT_EQ(text.find("\n22行目："), std::string::npos);
    EXPECT_NE(text.find("ほか 4980行（全 5000行）"), std::string::npos) << text;
    EXPECT_LT(text.size(), 2000u);
    // Exactly twenty problems fit in the message, so no count of further lines may appear.
    const std::vector<PeriodListProblem> few(problems_.begin(), problems_.begin() + 20);
    EXPECT_EQ(PeriodListProblemText(few).find("ほか"), std::string::npos);
}

TEST_F(PeriodsTest, TimetableNamesThatWouldLeaveTheirFolderAreDropped) {
    const std::string sjisName = Sjis("表示");  // 0x95 0x5C: a second byte that looks like a backslash
    // Names with a slash or a colon and the name ".." are dropped. The longest name kept has 243
    // bytes, so the one with 244 goes too, while a blank inside a name is allowed.
    ASSERT_EQ(Read({"01,0401,0331,../KLM", "02,0401,0531," + sjisName, "03,0601,0731,a/b", "04,0801,0831,..",
                    "05,0901,0930,C:x", "06,1001,1031," + std::string(244, 'N'), "07,1101,1130," + std::string(243, 'N'),
                    "08,1201,1231,KLM 2"}),
              0);
    ASSERT_EQ(list_.size(), 8u) << "the periods stay; only their timetable files are dropped";
    EXPECT_EQ(Name(list_[0]), "");
    EXPECT_EQ(Name(list_[1]), sjisName);
    EXPECT_EQ(Name(list_[2]), "");
    EXPECT_EQ(Name(list_[3]), "");
    EXPECT_EQ(Name(list_[4]), "");
    EXPECT_EQ(Name(list_[5]), "");
    EXPECT_EQ(Name(list_[6]), std::string(243, 'N'));
    EXPECT_EQ(Name(list_[7]), "KLM 2");
    std::vector<int> lines;
    for (const auto& p : problems_) {
        EXPECT_EQ(p.fault, Fault::kBadFileName);
        lines.push_back(p.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 5, 6}));
}

TEST_F(PeriodsTest, ListStopsAtThirtySixNodes) {
    std::vector<std::string> lines{"01,0401,0331,"};
    // The text "xx" in the number column does no harm, since the number is not taken from the
    // line. The start dates differ throughout, so no line falls out as a duplicate.
    for (int d = 1; d <= 30; ++d) lines.push_back("xx,04" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",0430,");
    for (int d = 1; d <= 10; ++d) lines.push_back("xx,05" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",0531,");
    ASSERT_EQ(Read(lines), 0);
    ASSERT_EQ(list_.size(), std::size_t(kMaxPeriodNodes));
    EXPECT_EQ(Bytes(list_.back().number), "36");
    EXPECT_EQ(Dates(list_.back()), "0505-0531");
    ASSERT_EQ(problems_.size(), 5u);
    EXPECT_EQ(problems_.front().line, 37);
    EXPECT_EQ(problems_.front().fault, Fault::kTooMany);
}

TEST_F(PeriodsTest, MissingOrLinelessListFileReadsNothing) {
    EXPECT_EQ(ReadPeriodListFile(ListFile(), list_, problems_), 1);
    // A file with nothing but blank lines gives the same result, 1, as a missing one.
    WriteBytes(ListFile(), "\r\n \r\n");
    EXPECT_EQ(ReadPeriodListFile(ListFile(), list_, problems_), 1);
    EXPECT_TRUE(list_.empty());
}

TEST_F(PeriodsTest, WriterCutsNamesAtTheirFirstBlankAndRoundTrips) {
    const std::string bytes = CrLf({"01,0401,0331,KLMTIME1", "02,0401,0731,", "03,0901,0331," + Sjis("後期")});
    WriteBytes(ListFile(), bytes);
    // This reads into the global list because that is the list the writer takes.
    ASSERT_EQ(ReadPeriodListFile(ListFile(), g_periods.g_periodList, problems_), 0);
    // An unchanged list is not written while its file still holds it. With the file gone, the
    // bytes compared below must come from the writer.
    std::remove(ListFile().c_str());
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_EQ(ReadBytes(ListFile()), bytes);

    // The field was empty, so these eight bytes are the whole name. The writer cuts it at the
    // blank to NEW, in the file and in memory as well.
    std::memcpy(g_periods.g_periodList[1].timetableFile, "NEW FILE", 8);
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_EQ(ReadBytes(ListFile()), CrLf({"01,0401,0331,KLMTIME1", "02,0401,0731,NEW", "03,0901,0331," + Sjis("後期")}));
    const PeriodRec& node = g_periods.g_periodList[1];
    EXPECT_EQ(Name(node), "NEW");
    EXPECT_EQ(std::string(node.timetableFile + 3, 253), std::string(253, '\0')) << "nothing of the name is left after it";
    EXPECT_FALSE(FileExists(dir_ / "klmkik00.$$$"));
}

TEST_F(PeriodsTest, NameWithAByteThatCannotEndADoubleByteCharacterIsDropped) {
    // A NUL or a blank after a first byte ended the written name inside the character, so that the
    // written list no longer read as it was; a slash there would split the path.
    const std::string nul = std::string("L\x88\x88\x88") + '\0' + "\x88\x88";
    // The literal is split because a hex escape takes in the hex digits that follow it, and B is
    // one.
    const std::string space = "A\x81\x40" "B";  // the ideographic space is a whole character
    // In the first name two bytes 0x88 form a character, and the third is left with the NUL as its
    // second byte. In the next two names 0x81 is followed by a blank and by a slash.
    ASSERT_EQ(Read({"01,0401,0331," + nul, "02,0401,0731,AB\x81 C", "03,0801,0831,A\x81/B", "04,0901,0930," + space}), 0);
    ASSERT_EQ(list_.size(), 4u);
    EXPECT_EQ(Name(list_[0]), "");
    EXPECT_EQ(Name(list_[1]), "");
    EXPECT_EQ(Name(list_[2]), "");
    EXPECT_EQ(Name(list_[3]), space);
    ASSERT_EQ(problems_.size(), 3u);

    // Written where no list stands: a list on disk that reads as this one is not written again.
    fs::remove(ListFile());
    g_periods.g_periodList = list_;
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    // Reading the written file back without problems shows that the dropped names left nothing in
    // it that the reader rejects.
    ASSERT_EQ(ReadPeriodListFile(ListFile(), list_, problems_), 0);
    EXPECT_TRUE(problems_.empty());
    EXPECT_EQ(Name(list_[3]), space);
}

TEST_F(PeriodsTest, WriterFailureKeepsTheOldFileAndSaysSo) {
    const std::string old = CrLf({"01,0401,0331,", "02,0401,0731,"});
    // The second period differs from the one in the old file, so there is a change to write.
    SetList({{"0401", "0331"}, {"0901", "0331"}});
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "create" : "rename");
        WriteBytes(ListFile(), old);
        // The list on disk is the one this program read: its write goes ahead until the step fails.
        ASSERT_EQ(ReadPeriodListFile(ListFile(), list_, problems_), 0);
        // Marks the list on disk as known to this program. Otherwise the write would be refused as
        // a change made elsewhere, with a different message, before it reached the failing step.
        NotePeriodListWritten(ListFile(), list_);
        // A value of 0 makes the write fail at its first create, and in the second round at its
        // first rename.
        if (step == 0) TestFileFaults().failCreate = 0;
        if (step == 1) TestFileFaults().failRename = 0;
        ScriptedMessages messages;
        messages.Answer(IDOK);
        EXPECT_FALSE(WritePeriodListFile(ListFile()));
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes()[0].text, "実施期間情報ファイルは 作成できませんでした。");
        EXPECT_FALSE(messages.boxes()[0].underLock) << "the box waited with the folder held";
        EXPECT_EQ(ReadBytes(ListFile()), old);
        // The temporary file must be gone after both failures, though only the second one comes
        // after it was created.
        EXPECT_FALSE(FileExists(dir_ / "klmkik00.$$$"));
        EXPECT_EQ(g_periods.g_periodList.size(), 2u);
    }
}

// An unchanged list is not written again while its file holds it; a file removed since the list
// was read (or written) is made again, or the next start would find the whole year alone.
TEST_F(PeriodsTest, AnUnchangedListIsWrittenAgainOnlyWhenItsFileIsGone) {
    const std::string bytes = CrLf({"01,0401,0331,KLMTIME0", "02,0401,0731,", "03,0801,0331,"});
    WriteBytes(ListFile(), bytes);
    HookGuard hooks;
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    ASSERT_EQ(g_periods.g_periodList.size(), 3u);
    // Counting file steps tells a skipped write from one that puts the same bytes back, which
    // comparing contents could not.
    const long stepsBefore = TestFileFaults().steps;
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_EQ(TestFileFaults().steps, stepsBefore) << "the file holds the list: nothing is written";
    // The first round removes the file that was read at the start, the second the one the first
    // round wrote.
    for (const char* round : {"after the read", "after a write"}) {
        SCOPED_TRACE(round);
        fs::remove(ListFile());
        ASSERT_TRUE(WritePeriodListFile(ListFile()));
        EXPECT_EQ(ReadBytes(ListFile()), bytes);
    }
}

// Every rewrite of the list keeps the list before as klmkik00.BAK, as every rewritten file keeps
// its backup; a write of the lines the file holds writes nothing, and the backup stays.
TEST_F(PeriodsTest, ARewrittenListKeepsTheListBeforeAsItsBackup) {
    const std::string first = CrLf({"01,0401,0331,YEAR", "02,0401,0731,"});
    WriteBytes(ListFile(), first);
    HookGuard hooks;
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    // Only the name's own bytes are copied. The field was empty, so the bytes after them are NUL
    // and end the name.
    std::memcpy(g_periods.g_periodList[1].timetableFile, Sjis("本番").c_str(), Sjis("本番").size());
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    const std::string second = CrLf({"01,0401,0331,YEAR", "02,0401,0731," + Sjis("本番")});
    EXPECT_EQ(ReadBytes(ListFile()), second);
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.BAK"), first);
    // If this call wrote, the backup would now hold the second list and the first would be lost.
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.BAK"), first) << "an unchanged list writes nothing";
    SetList({{"0401", "0331"}, {"0901", "0331"}});
    ASSERT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.BAK"), second);
    // The two files are the list and its backup.
    EXPECT_EQ(FolderContents(dir_.path()).size(), 2u) << "no temporary file is left";
}

// A rewrite cut between its two renames leaves the list as its backup alone: the next start brings
// it back (or, where nothing may be written, reads it from the backup) rather than starting with
// the whole year alone and writing that over the periods.
TEST_F(PeriodsTest, AListThatOnlyItsBackupHoldsIsReadFromItAtTheStart) {
    const std::string list = CrLf({"01,0401,0331,YEAR", "02,0401,0731,", "03,0801,0331,"});
    for (const bool writing : {true, false}) {  // in this order: writing is switched off for the second
        SCOPED_TRACE(writing ? "writing on" : "writing off");
        if (!writing) g_settings.g_updateSetting = kUpdateOff;
        // In the second round this removes the list that the first round brought back, so that
        // again only the backup holds it.
        fs::remove(ListFile());
        WriteBytes(dir_ / "klmkik00.BAK", list);
        // The cut temporary file holds one line. Taking it for the list would give one period
        // instead of three.
        WriteBytes(dir_ / "klmkik00.$$$", "01,0401,0331,the rewrite cut short\r\n");
        HookGuard hooks;
        ASSERT_EQ(LoadPeriodAndPlanData(), 1);
        ASSERT_EQ(g_periods.g_periodList.size(), 3u);
        EXPECT_EQ(Name(g_periods.g_periodList[0]), "YEAR");
        // A missing file counts as empty text here. With writing on, the backup becomes the list
        // and is gone as a backup; with writing off it stays and no list appears.
        EXPECT_EQ(fs::exists(ListFile()) ? ReadBytes(ListFile()) : "", writing ? list : "");
        EXPECT_EQ(fs::exists(dir_ / "klmkik00.BAK"), !writing);
    }
}

// A program that could not read or make the list when it started has a list of its own from
// nothing; a list another program wrote meanwhile is kept whole, taken in and shown, and the user
// is told that this program's change was not written.
TEST_F(PeriodsTest, AListNeverReadIsNotWrittenOverFromNothing) {
    // SetList fills the list in memory without any file being read, so the program knows nothing
    // of the one on disk.
    SetList({{"0401", "0331"}});
    const std::string theirs = CrLf({"01,0401,0331,", "02,0401,0731,"});
    WriteBytes(ListFile(), theirs);
    EXPECT_TRUE(PeriodListChangedElsewhere(dir_.path()));
    // This change is lost when the list on disk is taken in, which is why it is made again further
    // down.
    std::memcpy(g_periods.g_periodList[0].timetableFile, "NEWTT", 5);
    ScriptedMessages messages;
    messages.Answer(IDOK);
    EXPECT_FALSE(WritePeriodListFile(ListFile()));
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text,
              "実施期間情報は別のプログラムで変更されました（期間の一覧）。\nこの変更は書き込めませんでした。");
    EXPECT_FALSE(messages.boxes()[0].underLock) << "the box waited with the folder held";
    EXPECT_EQ(ReadBytes(ListFile()), theirs);
    ASSERT_EQ(g_periods.g_periodList.size(), 2u) << "the list on disk is shown";
    // Taken in, the list is this program's: its next change is written over the other's lines.
    EXPECT_FALSE(PeriodListChangedElsewhere(dir_.path()));
    // The name goes into the list taken in from disk, so the second period written by the other
    // program survives the write.
    std::memcpy(g_periods.g_periodList[0].timetableFile, "NEWTT", 5);
    EXPECT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_EQ(ReadBytes(ListFile()), CrLf({"01,0401,0331,NEWTT", "02,0401,0731,"}));
}

TEST_F(PeriodsTest, WriterWritesNothingWhenWritingIsOff) {
    SetList({{"0401", "0331"}, {"0901", "0331"}});
    g_settings.g_updateSetting = kUpdateOff;
    // With writing off the call still returns true: having nothing written is not a failure here.
    EXPECT_TRUE(WritePeriodListFile(ListFile()));
    EXPECT_FALSE(FileExists(ListFile()));
}

// ---------------------------------------------------------------------------------------------
// Folders

TEST_F(PeriodsTest, FolderOfWholeYearIsDataFolderAndOfPeriodItsDates) {
    SetList({{"0401", "0331"}, {"0401", "0731"}});
    EXPECT_EQ(GetPeriodFolder(0), dir_.path());
    // The folder name is the start date followed by the end date: 0401 and 0731 give 04010731.
    EXPECT_EQ(GetPeriodFolder(1), dir_ / "04010731");
    // Numbers outside the list give an empty path rather than the data folder, so they cannot be
    // mistaken for the whole year.
    EXPECT_EQ(GetPeriodFolder(2), fs::path());
    EXPECT_EQ(GetPeriodFolder(-1), fs::path());
    g_periods.g_curPeriod = 1;
    EXPECT_EQ(CurrentPeriodFolder(), dir_ / "04010731");
}

TEST_F(PeriodsTest, DamagedNodeNamesNoFolder) {
    // The three damaged nodes have a piece of a path as start date, NUL bytes as end date, and an
    // end date that is not in the calendar.
    SetList({{"0401", "0331"}, {"..\\.", "0731"}, {"0401", "\0\0\0\0"}, {"0401", "0732"}});
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(GetPeriodFolder(n), fs::path()) << n;
}

TEST_F(PeriodsTest, OnlyAPeriodsOwnFolderCountsAsOne) {
    const fs::path data = dir_.path();
    struct Case {
        fs::path folder;
        bool own;
    };
    // No folder is created and no list is set, so the answer rests on the path itself: a direct
    // child of the data folder named by two real dates. A trailing separator is accepted. The last
    // path leads through a period folder but ends at the parent of the data folder.
    const std::vector<Case> cases = {
        {data / "04010731", true},
        {data / "04010731" / "", true},
        {data, false},
        {data / "", false},
        {data / "..", false},
        {data / "sub" / "04010731", false},
        {data.parent_path() / "04010731", false},
        {data / "04010732", false},
        {data / "0401073", false},
        {data / "04010731" / ".." / "04010731" / ".." / "..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPeriodOwnFolder(c.folder), c.own) << c.folder;
    // Without a data folder even a well-formed name counts for nothing, as there is no folder it
    // could lie in.
    g_settings.g_dataFolder.clear();
    EXPECT_FALSE(IsPeriodOwnFolder("04010731"));
}

// ---------------------------------------------------------------------------------------------
// Week shape of a period

TEST_F(PeriodsTest, PeriodWeekShapeIsReadOrFallsBackToDefaults) {
    struct Case {
        const char* what;
        bool write;
        std::string bytes;
        int result, mode, saturday, days;
    };
    // The results are 0 for a file that was used, 1 for a missing file and 2 for one with an
    // unusable value. For 1 and 2 the node gets the defaults as a set: mode 0, alternate Saturday
    // 1, five days. One bad value thus discards the sound ones as well.
    const std::vector<Case> cases = {
        {"missing", false, "", 1, 0, 1, 5},
        {"sound", true, BasicFile("   6", "   2  32  33", "   1"), 0, 2, 1, 6},
        {"weekly of six days", true, BasicFile("   6", "   0", "   0"), 0, 0, 0, 6},
        // In the two-week modes the alternate Saturday says the first week's days, whatever line 8 says.
        {"10-day cycle with line 8 at 6", true, BasicFile("   6", "   1", "   0"), 0, 1, 0, 5},
        {"mode out of range", true, BasicFile("   6", "   4", "   0"), 2, 0, 1, 5},
        {"days out of range", true, BasicFile("   8", "   0", "   0"), 2, 0, 1, 5},
        {"days zero", true, BasicFile("   0", "   0", "   0"), 2, 0, 1, 5},
        {"two-digit days", true, BasicFile("  15", "   0", "   0"), 2, 0, 1, 5},
        {"flag out of range", true, BasicFile("   6", "   0", "   2"), 2, 0, 1, 5},
        {"letters", true, BasicFile("   6", "   x", "   0"), 2, 0, 1, 5},
        {"blank field", true, BasicFile("   6", "", "   0"), 2, 0, 1, 5},
        {"short file", true, BasicFile("   6", "   1", "   0", 26), 2, 0, 1, 5},
    };
    const fs::path folder = dir_ / "04010731";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the case before, or a case without a file would find it.
        fs::remove_all(folder);
        if (c.write) WriteBytes(folder / "klmbas00.dat", c.bytes);
        // The node starts with mode 3, flag 0 and 7 days, none of them a default, so a field left
        // untouched in the fallback cases would show.
        PeriodRec node = MakePeriodNode(1, "0401", "0731", 3, 0, 7);
        EXPECT_EQ(ReadPeriodWeekShape(folder, node), c.result);
        EXPECT_EQ(node.timetableMode, c.mode);
        EXPECT_EQ(node.alternateSaturday, c.saturday);
        EXPECT_EQ(node.daysPerWeek, c.days);
    }
}

TEST_F(PeriodsTest, PeriodWeekShapeReadsWhatTheBasicSettingsWriterWrites) {
    const fs::path folder = dir_ / "09010331";
    fs::create_directories(folder);
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    g_settings.g_alternateSaturday = 1;
    // In a two-week mode the node holds the days of the first week, not the cycle: five plus the
    // alternate Saturday give the 6 expected below, although 11 is set here.
    g_settings.g_cycleDays = 11;
    ASSERT_EQ(WriteBasicSettingsFile(folder, kBasicSettingsBaseName), 0);
    PeriodRec node = MakePeriodNode(1, "0901", "0331", 0, 0, 0);
    EXPECT_EQ(ReadPeriodWeekShape(folder, node), 0);
    EXPECT_EQ(node.timetableMode, TT_MODE_CYCLE);
    EXPECT_EQ(node.alternateSaturday, 1);
    EXPECT_EQ(node.daysPerWeek, 6);
}

TEST_F(PeriodsTest, WeekShapeOfANodeSetsTheCycle) {
    struct Case {
        int mode, saturday, days;
        int cycleDays, cycleDaysCopy, week1Days;
    };
    // Weekly mode takes the cycle from the node's days and leaves the first week's days at the
    // preset 5. The two-week modes ignore the node's days: the flag alone gives 10 and 5, or 11
    // and 6.
    const std::vector<Case> cases = {
        {TT_MODE_WEEKLY, 1, 6, 6, 6, 5},
        {TT_MODE_WEEKLY, 0, 3, 3, 3, 5},
        {TT_MODE_CYCLE, 1, 5, 11, 11, 6},
        {TT_MODE_FIXED, 0, 6, 10, 10, 5},
        {TT_MODE_VARIABLE, 1, 5, 11, 11, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.saturday * 10 + c.days);
        g_settings.g_periodsPerDay = 6;
        // Set again for each case, because a two-week case changes it and a weekly one must be
        // seen to leave it alone.
        g_settings.g_week1Days = 5;
        ApplyPeriodWeekShape(MakePeriodNode(1, "0401", "0731", c.mode, c.saturday, c.days));
        EXPECT_EQ(g_settings.g_timetableMode, c.mode);
        EXPECT_EQ(g_settings.g_alternateSaturday, c.saturday);
        EXPECT_EQ(g_settings.g_cycleDays, c.cycleDays);
        EXPECT_EQ(g_settings.g_cycleDaysCopy, c.cycleDaysCopy);
        EXPECT_EQ(g_settings.g_week1Days, c.week1Days);
        EXPECT_EQ(g_settings.g_slotsPerCycle, 6 * c.cycleDays);
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(PeriodsTest, StartWithoutListFileMakesWholeYearAndWritesIt) {
    // With no list file the whole-year node takes its week shape from these settings, so they are
    // set before the start.
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    g_settings.g_alternateSaturday = 0;
    g_settings.g_cycleDays = 6;
    HookGuard hooks;
    int redraws = 0;
    SetPeriodBarRedrawHook([&] { ++redraws; });
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    const auto& list = g_periods.g_periodList;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Bytes(list[0].number), "01");
    EXPECT_EQ(Dates(list[0]), "0401-0331");
    // A node made by the program has the characters 000 here, while one read from a file has zero
    // bytes.
    EXPECT_EQ(Bytes(list[0].reserved1), "000");
    EXPECT_EQ(list[0].timetableMode, 0);
    EXPECT_EQ(list[0].alternateSaturday, 0);
    EXPECT_EQ(list[0].daysPerWeek, 6);
    EXPECT_EQ(Name(list[0]), "");
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ReadBytes(ListFile()), "01,0401,0331,\r\n");
    // The plan-and-actual lists hold their placeholders, the term block its defaults.
    EXPECT_EQ(g_periods.g_teachingUnits.size(), 1u);
    EXPECT_EQ(g_periods.g_actualHoursList.size(), 1u);
    EXPECT_EQ(std::string(g_store.g_termDates.data() + kTermDatesOffset, 24), kDefaultTermDates);
}

TEST_F(PeriodsTest, StartWithLinelessListFileRewritesItUnderItsOwnName) {
    // The name on disk is in upper case, unlike the name the program uses. The list has to be
    // rewritten under the spelling found, or two list files would stand side by side.
    WriteBytes(dir_ / "KLMKIK00.DAT", "\r\n");
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    EXPECT_EQ(g_periods.g_periodList.size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / "KLMKIK00.DAT"), "01,0401,0331,\r\n");
    EXPECT_EQ(ReadBytes(dir_ / "KLMKIK00.BAK"), "\r\n") << "the file rewritten keeps its backup";
    EXPECT_EQ(FolderContents(dir_.path()).size(), 2u) << "no second list file under the spelled name";
}

TEST_F(PeriodsTest, StartWritesNoListFileWhenWritingIsOff) {
    g_settings.g_updateSetting = kUpdateOff;
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    EXPECT_EQ(g_periods.g_periodList.size(), 1u);
    // The missing list is made in memory alone; with writing off not even the one-line file
    // appears.
    EXPECT_EQ(FolderContents(dir_.path()).size(), 0u);
}

TEST_F(PeriodsTest, StartReadsPeriodsWithTheirWeekShapesAndPlanFiles) {
    g_settings.g_timetableMode = TT_MODE_FIXED;
    g_settings.g_alternateSaturday = 1;
    g_settings.g_cycleDays = 11;
    WriteBytes(ListFile(), CrLf({"01,0401,0331,KLMTIME0", "02,0401,0731,KLMTIME1", "03,0901,0331,"}));
    // The settings of the first period give a plain week of four days. The upper-case name is
    // found just as the lower-case one is in the week shape tests.
    WriteBytes(dir_ / "04010731" / "KLMBAS00.DAT", BasicFile("   4", "   0", "   0"));
    // 09010331 has no folder at all.
    WriteBytes(dir_ / "gakibo.dat", "040107200901122001080325");
    // The old plan files name the subject by its text, not its code. The subject must be in the
    // table before the start, or the name could not be turned into J000000004.
    SpecialSubjectRec special{};
    SetField(special.code, "J000000004");
    SetField(special.name, Sjis("選択"));
    g_store.g_specialSubjects[0] = special;
    g_store.g_specialSubjectCount = 1;
    // Two double-byte characters take four bytes, and six blanks fill the ten-byte column.
    const std::string oldCode = Sjis("選択") + std::string(6, ' ');
    WriteBytes(dir_ / "tangen.dat", CrLf({"T000000001," + oldCode + ",1   ," + std::string(30, 'u') + ",ab,  2,  0,  0,  0,"}));
    WriteBytes(dir_ / "jiseki.dat", CrLf({"T000000001," + oldCode + ",C1        ,1   ,  3,  1,"}));
    const auto before = FolderContents(dir_.path());

    HookGuard hooks;
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    const auto& list = g_periods.g_periodList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Name(list[0]), "KLMTIME0");
    EXPECT_EQ(list[0].timetableMode, TT_MODE_FIXED);
    EXPECT_EQ(list[0].alternateSaturday, 1);
    // For the whole year the node takes the cycle days as they stand, 11 here, while a period's
    // node holds the days of one week.
    EXPECT_EQ(list[0].daysPerWeek, 11);
    EXPECT_EQ(list[1].timetableMode, 0);
    EXPECT_EQ(list[1].alternateSaturday, 0);
    EXPECT_EQ(list[1].daysPerWeek, 4);
    EXPECT_EQ(list[2].timetableMode, 0) << "a period without its folder gets the defaults";
    EXPECT_EQ(list[2].alternateSaturday, 1);
    EXPECT_EQ(list[2].daysPerWeek, 5);
    EXPECT_EQ(std::string(g_store.g_termDates.data() + kTermDatesOffset, 24), "040107200901122001080325");
    ASSERT_EQ(g_periods.g_teachingUnits.size(), 1u);
    EXPECT_EQ(Bytes(g_periods.g_teachingUnits[0].subjectCode), "J000000004");
    // The file lacks the sentinel: the list gets it first.
    ASSERT_EQ(g_periods.g_actualHoursList.size(), 2u);
    EXPECT_EQ(Bytes(g_periods.g_actualHoursList[0].teacherCode), "$$$$%%%%__");
    EXPECT_EQ(Bytes(g_periods.g_actualHoursList[1].subjectCode), "J000000004");
    EXPECT_EQ(g_periods.g_actualHoursList[1].weekNumber, 3);
    EXPECT_TRUE(g_periods.g_periodListProblems.empty());
    EXPECT_EQ(FolderContents(dir_.path()), before) << "reading writes nothing and creates no period folder";
}

TEST_F(PeriodsTest, StartWithDamagedListFileSkipsLinesTellsOnceAndKeepsTheFile) {
    const std::string bytes = CrLf({"01,0401,0331,", "02,0401,0731,", "03,0401,0731,", "04,09xx,0331,"});
    WriteBytes(ListFile(), bytes);
    ScriptedMessages messages;
    messages.Answer(IDOK);
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    EXPECT_EQ(g_periods.g_periodList.size(), 2u);
    ASSERT_EQ(g_periods.g_periodListProblems.size(), 2u);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].caption, "実施期間情報");
    EXPECT_EQ(messages.boxes()[0].text, PeriodListProblemText(g_periods.g_periodListProblems));
    EXPECT_NE(messages.boxes()[0].text.find("3行目"), std::string::npos);
    EXPECT_NE(messages.boxes()[0].text.find("4行目"), std::string::npos);
    // The shorter list in memory is not written back, so the skipped lines remain in the file.
    EXPECT_EQ(ReadBytes(ListFile()), bytes);
}

// ---------------------------------------------------------------------------------------------
// Title

TEST_F(PeriodsTest, TitleNamesTheSchoolLevelAndTheCurrentPeriod) {
    SetList({{"0401", "0331"}, {"0901", "1231"}});
    HookGuard hooks;
    std::vector<std::string> titles;
    // The hook collects the titles in order, so a single comparison covers the three updates.
    SetMainTitleHook([&](const std::string& title) { titles.push_back(title); });

    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    UpdateMainTitle();
    g_settings.g_edition = EDITION_SENIOR_HIGH;
    UpdateMainTitle();
    g_periods.g_curPeriod = 1;
    UpdateMainTitle();
    EXPECT_EQ(titles, (std::vector<std::string>{"翠環中学校 Ver.1 通年", "翠環高等学校 Ver.1 通年",
                                                "翠環高等学校 Ver.1 (09/01-12/31)"}));
    // Without a hook an update must pass quietly; the count staying at 3 shows that the old hook
    // is no longer called.
    SetMainTitleHook(nullptr);
    UpdateMainTitle();
    EXPECT_EQ(titles.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Dates

TEST_F(PeriodsTest, DayCountsFollowTheCalendar) {
    struct Case {
        const char* start;
        const char* end;
        int schoolYear;
        int days;
    };
    // Both end days count, so 0401 to 0401 is 1. January to March belong to the year after the
    // school year: February of school year 2023 lies in 2024 and has 29 days, which with March 1
    // makes 30. Dates that do not exist and ends before starts give 0.
    const std::vector<Case> cases = {
        {"0401", "0331", 2024, 365},  // 2025 has no February 29
        {"0401", "0331", 2023, 366},
        {"0331", "0401", 2024, 0},
        {"0401", "0401", 2024, 1},
        {"0201", "0301", 2023, 30},
        {"0201", "0301", 2024, 29},
        {"1201", "0131", 2024, 62},
        {"0229", "0331", 2023, 32},
        {"0229", "0331", 2024, 0},  // no such day in 2025
        {"0431", "0501", 2024, 0},
        {"04xx", "0501", 2024, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodDayCountOfDates(c.start, c.end, c.schoolYear), c.days) << c.start << "-" << c.end << " " << c.schoolYear;
    SetList({{"0401", "0331"}, {"0901", "1231"}});
    EXPECT_EQ(PeriodDayCount(0, 2024), 365);
    // September to December: 30 + 31 + 30 + 31 = 122.
    EXPECT_EQ(PeriodDayCount(1, 2024), 122);
    EXPECT_EQ(PeriodDayCount(2, 2024), 0);
}

// A count from local times is an hour short across the spring change of daylight-saving time.
TEST_F(PeriodsTest, DayCountIgnoresDaylightSavingShift) {
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    // March 2025 contains the spring change, so its first and last midnight are 719 hours apart.
    // Cut to whole days that is 29, and with the end day added 30, one short of the right count.
    EXPECT_EQ(PeriodDayCountOfDates("0301", "0331", 2024), 31);
    EXPECT_EQ(PeriodDayCountOfDates("1001", "1130", 2024), 61);
    // The time zone belongs to the whole process, so it is put back for later tests, and removed
    // again if it was not set before.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(PeriodsTest, DatesSplitIntoTheirCalendarYear) {
    struct Case {
        const char* mmdd;
        bool ok;
        int year, month, day;
    };
    // The year follows from the school year 2024 set in SetUp: April to December fall in 2024,
    // January to March in 2025. February 29 is refused because 2025 has none, and " 401" because a
    // blank is not a digit.
    const std::vector<Case> cases = {
        {"0401", true, 2024, 4, 1},  {"1231", true, 2024, 12, 31}, {"0115", true, 2025, 1, 15},
        {"0331", true, 2025, 3, 31}, {"0229", false, 0, 0, 0},     {"1301", false, 0, 0, 0},
        {"0400", false, 0, 0, 0},    {" 401", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that a refused date sets the three values to 0 rather than
        // leaving them alone.
        int year = -1, month = -1, day = -1;
        EXPECT_EQ(SplitPeriodDate(c.mmdd, year, month, day), c.ok) << c.mmdd;
        EXPECT_EQ(year, c.year) << c.mmdd;
        EXPECT_EQ(month, c.month) << c.mmdd;
        EXPECT_EQ(day, c.day) << c.mmdd;
    }
    std::chrono::sys_days date;
    // Here the school year is passed in. With 2023, February falls in the leap year 2024, so the
    // date refused above is accepted.
    ASSERT_TRUE(MmddToTime("0229", 2023, date));
    EXPECT_EQ(std::chrono::year_month_day(date), std::chrono::year(2024) / 2 / 29);
}
