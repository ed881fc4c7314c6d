// A new data set: the folder it is made in, the standard classes named and coded byte for byte, and
// the standard data written from the shipped templates, all or nothing.
#include "models/periods/new_data_set.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <random>

#include "data/files/file_util.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

fs::path ShippedStandardData() { return fs::path(KELMOR_SOURCE_DIR) / kStandardDataFolderName; }

std::string Field(const char* bytes, std::size_t size) { return std::string(bytes, size); }

TEST(NewDataSet, ClassCountsAreRefusedWithTheirLimit) {
    struct Case {
        ClassCounts counts;
        int naming;
        const char* refusal;
    };
    const Case cases[] = {
        {{34, 33, 33}, kNamingDigits, ""},
        {{34, 34, 33}, kNamingDigits, "全クラス数は、100クラス以内を設定してください。"},
        {{26, 26, 26}, kNamingLetters, ""},
        {{27, 1, 1}, kNamingLetters, "各学年のクラス数は、26クラス以内を設定してください。"},
        {{100, 0, 0}, kNamingDigits, "各学年のクラス数は、99クラス以内を設定してください。"},
        {{60, 60, -30}, kNamingDigits, "クラス数には、0以上の数を入力してください。"},
        {{0, 0, 0}, kNamingDigits, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandardClassRefusal(c.counts, c.naming), c.refusal)
            << c.counts[0] << "+" << c.counts[1] << "+" << c.counts[2];
}

TEST(NewDataSet, ClassesAreNamedAndCodedByteForByte) {
    const auto digits = StandardClasses({4, 12, 4}, kNamingDigits);
    ASSERT_EQ(digits.size(), 20u);
    EXPECT_EQ(Field(digits[0].entry.code, 10), "C000000001");
    EXPECT_EQ(Field(digits[0].entry.name, 10), "\x82\x50\x81\x7c\x82\x50    ");  // １－１
    EXPECT_EQ(Field(digits[0].entry.abbreviation, 5), "1-1  ");
    EXPECT_EQ(Field(digits[0].gradeCode, 10), "G000000001");
    const StandardClass& twelve = digits[4 + 11];  // grade 2, class 12
    EXPECT_EQ(Field(twelve.entry.code, 10), "C000000016");
    EXPECT_EQ(Field(twelve.entry.name, 10), "\x82\x51\x81\x7c" "12    ");  // ２－12
    EXPECT_EQ(Field(twelve.entry.abbreviation, 5), "212  ");
    EXPECT_EQ(Field(twelve.gradeCode, 10), "G000000002");

    const auto letters = StandardClasses({1, 1, 2}, kNamingLetters);
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_EQ(Field(letters[3].entry.name, 10), "\x82\x52\x81\x7c\x82\x61    ");  // ３－Ｂ
    EXPECT_EQ(Field(letters[3].entry.abbreviation, 5), "3-B  ");
    EXPECT_EQ(Field(letters[3].entry.code, 10), "C000000004");
}

TEST(NewDataSet, FolderRefusals) {
    TempDir dir;
    fs::create_directories(dir / "used");
    WriteBytes(dir / "used" / "KLMBAS00.DAT", "x");
    fs::create_directories(dir / "half");
    WriteBytes(dir / "half" / "klmcodb0.dat", "x");
    fs::create_directories(dir / "other");
    WriteBytes(dir / "other" / "notes.txt", "x");
    WriteBytes(dir / "plain", "x");
    struct Case {
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        {"new", ""},
        {"other", ""},
        {"used", "翠環のデータが存在します。"},
        {"half", "翠環のデータが存在します。"},
        {"plain", "ﾃﾞｨﾚｸﾄﾘの作成はできません。"},
        {"a/b", "フォルダ名には、フォルダの名前をひとつだけ入力してください。"},
        {"..", "フォルダ名には、フォルダの名前をひとつだけ入力してください。"},
        {"/tmp", "フォルダ名には、フォルダの名前をひとつだけ入力してください。"},
    };
    for (const Case& c : cases) {
        fs::path folder;
        EXPECT_EQ(NewDataFolderRefusal(dir.path(), c.name, folder), c.refusal) << c.name;
        if (*c.refusal == '\0') {
            EXPECT_EQ(folder, dir.path() / c.name);
        }
    }
    fs::path folder;
    EXPECT_EQ(NewDataFolderRefusal(dir / "used", "", folder), "翠環のデータが存在します。");
    ASSERT_EQ(NewDataFolderRefusal(dir.path(), "new", folder), "");
    EXPECT_TRUE(BeginNewDataSet(folder));
    EXPECT_TRUE(fs::is_directory(folder));
}

// A new data set begun and never made whole (its standard data written, no basic settings): the
// next 新規 into its folder takes the folder again, as it was before the first began, and an undo
// leaves it as it was (gone where the data set made it), whichever of its steps failed first; a
// data set made whole is refused as any other.
TEST(NewDataSet, AnUnfinishedDataSetIsTakenAgainAndUndoneToTheFolderAsItWas) {
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "a folder of the user's" : "a folder it made");
        ResetAllState();
        TempDir dir;
        const fs::path folder = dir / "本番";
        if (existed) {
            fs::create_directories(folder / "古い");
            WriteBytes(folder / "メモ.txt", "notes");
            // A file of a name the data set writes that was the user's before: never removed.
            WriteBytes(folder / "KLMROMB0.BAK", "the user's rooms");
        }
        const std::map<std::string, std::string> before = existed ? FolderEntries(folder) : std::map<std::string, std::string>{};
        const auto begin = [&] {
            fs::path taken;
            ASSERT_EQ(NewDataFolderRefusal(dir.path(), "本番", taken), "");
            ASSERT_TRUE(BeginNewDataSet(taken));
            std::string failure;
            ASSERT_TRUE(WriteStandardData(ShippedStandardData(), taken, {1, 1, 1}, kNamingDigits, failure)) << failure;
            // The events, a default template and the basic settings' save cut short.
            WriteBytes(taken / "KLMEVTB0.DAT", "events");
            WriteBytes(taken / "KLMPRN3-000.DAT", "template");
            WriteBytes(taken / "KLMBAS00.$$$", "half");
            EXPECT_TRUE(IsUnfinishedDataSet(taken));
        };
        begin();
        // 新規 again into the folder it left: taken, not refused as a data set's.
        begin();

        for (int step = 0;; ++step) {
            SCOPED_TRACE(step);
            TestFileFaults().failStep = step;
            const bool undone = UndoNewDataSet(folder);
            TestFileFaults().Reset();
            if (!undone) {
                bool dataLeft = false;
                for (const auto& entry : fs::recursive_directory_iterator(folder))
                    dataLeft = dataLeft || entry.path().extension() == ".DAT";
                EXPECT_TRUE(!dataLeft || IsUnfinishedDataSet(folder)) << "the mark stays while data files of it do";
                ASSERT_TRUE(UndoNewDataSet(folder));
            }
            if (existed) EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
            // Only the removal of the emptied folder itself may have failed.
            else if (undone) EXPECT_FALSE(fs::exists(folder));
            else EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
            if (undone) break;
            std::error_code error;
            fs::remove(folder, error);
            begin();
        }
    }
    // Whole once its basic settings are written: refused, never undone, its mark gone at the finish.
    TempDir dir;
    const fs::path folder = dir / "2027";
    ASSERT_TRUE(BeginNewDataSet(folder));
    WriteBytes(folder / "KLMBAS00.DAT", "x");
    EXPECT_FALSE(IsUnfinishedDataSet(folder));
    fs::path taken;
    EXPECT_EQ(NewDataFolderRefusal(dir.path(), "2027", taken), "翠環のデータが存在します。");
    EXPECT_TRUE(FinishNewDataSet(folder));
    EXPECT_FALSE(fs::exists(folder / kUnfinishedDataSetMark));
}

// The record of a new data set names its folder as the settings are to name it: relative to the
// installation where 新規 names it so, so that an installation moved whole before the next start
// finishes it in its new place (the settings then named as 新規 names them); an older record naming
// the folder whole is finished too. Whether the standard pieces are still to be built is kept.
TEST(NewDataSet, ARecordNamesTheFolderAsTheSettingsDoAndIsFinishedInAnInstallationMoved) {
    const struct {
        const char* name;
        bool whole;   // the record names the folder whole, as an older one does
        bool pieces;  // the standard pieces are still to be built
    } cases[] = {{"relative, pieces to build", false, true}, {"relative", false, false}, {"whole", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllState();
        TempDir dir;
        const fs::path install = dir / "設置", moved = dir / "移動後";
        fs::create_directory(install);
        ASSERT_TRUE(BeginNewDataSet(install / "新校"));
        WriteBytes(install / "新校" / "KLMBAS00.DAT", "x");
        const fs::path named = c.whole ? install / "新校" : fs::path("新校");
        ASSERT_TRUE(RecordNewDataSet(install, named, c.pieces));
        EXPECT_EQ(ReadBytes(install / kNewDataSetRecord),
                  "new data set in the making\r\n" + named.string() + "\r\n" + (c.whole ? "kept" : "made") + "\r\n" +
                      (c.pieces ? "pieces\r\n" : "") + "end\r\n");
        if (!c.whole) fs::rename(install, moved);
        const fs::path& where = c.whole ? install : moved;
        RecordedNewDataSet recorded;
        EXPECT_EQ(SettleRecordedNewDataSet(where, ".", recorded), NewDataSetSettling::kFinished);
        EXPECT_EQ(recorded.named, named);
        EXPECT_EQ(recorded.folder, where / "新校");
        EXPECT_EQ(recorded.standardPieces, c.pieces);
        EXPECT_FALSE(fs::exists(where / "新校" / kUnfinishedDataSetMark));
        // Named by the settings with nothing left to build: the record is let go with nothing to do.
        if (!c.pieces) {
            EXPECT_EQ(SettleRecordedNewDataSet(where, named, recorded), NewDataSetSettling::kNothing);
            EXPECT_FALSE(fs::exists(where / kNewDataSetRecord));
        }
    }
}

// 新規 into a folder that an earlier one left unfinished, where the user put files of their own
// after the crash: only the files the data set wrote go, the user's stay byte for byte (a file of a
// name like the data set's among them). A mark that is not whole (empty, cut short, random bytes, a
// mark of another form) is refused with words, and nothing at all is removed.
TEST(NewDataSet, NewDataAgainRemovesOnlyWhatTheDataSetWroteAndANotWholeMarkNothing) {
    const std::map<std::string, std::string> users = {
        {"notes.txt", "the user's notes\r\n"},
        {"scans/page1.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10)},
        {"KLMMEMO.DAT", "not of the data set"},
        {"klmcodb0.txt", "nor this"},
    };
    std::mt19937 draw(81);
    std::string random(200, '\0');
    for (char& c : random) c = char(draw() & 0xff);
    struct Case {
        const char* what;
        std::function<std::string(const std::string& whole)> mark;
    };
    const Case cases[] = {
        {"the mark as written", [](const std::string& whole) { return whole; }},
        {"an empty mark", [](const std::string&) { return std::string(); }},
        {"a mark cut short by a byte", [](const std::string& whole) { return whole.substr(0, whole.size() - 1); }},
        {"a mark cut short before its last line",
         [](const std::string& whole) { return whole.substr(0, whole.rfind("* END")); }},
        {"a mark cut in half", [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }},
        {"random bytes", [&](const std::string&) { return random; }},
        {"a mark of another form", [](const std::string&) { return std::string("made\r\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllState();
        TempDir dir;
        const fs::path folder = dir / "2027";
        ASSERT_TRUE(BeginNewDataSet(folder));
        std::string failure;
        ASSERT_TRUE(WriteStandardData(ShippedStandardData(), folder, {1, 1, 1}, kNamingDigits, failure)) << failure;
        WriteBytes(folder / "KLMEVTB0.DAT", "events");
        WriteBytes(folder / "KLMPRN1-000.DAT", "template");
        fs::create_directories(folder / "scans");
        for (const auto& [name, bytes] : users) WriteBytes(folder / name, bytes);
        const std::string whole = ReadBytes(folder / kUnfinishedDataSetMark);
        WriteBytes(folder / kUnfinishedDataSetMark, c.mark(whole));
        const bool isWhole = c.mark(whole) == whole;
        const auto before = FolderEntries(folder);

        fs::path taken;
        const std::string refusal = NewDataFolderRefusal(dir.path(), "2027", taken);
        if (!isWhole) {
            EXPECT_EQ(refusal, kUnfinishedMarkNotWholeText);
            EXPECT_FALSE(BeginNewDataSet(folder));
            EXPECT_FALSE(UndoNewDataSet(folder));
            EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
            continue;
        }
        ASSERT_EQ(refusal, "");
        ASSERT_TRUE(BeginNewDataSet(taken));
        // Begun again: the user's files as they were, the data set's gone, a fresh mark.
        std::map<std::string, std::string> expected = users;
        expected["scans"] = "<folder>";
        expected[kUnfinishedDataSetMark] = ReadBytes(folder / kUnfinishedDataSetMark);
        EXPECT_EQ(EntryDifferences(expected, FolderEntries(folder)), "");
        // Undone: the user's files alone, in the folder the data set made (not empty, so kept).
        ASSERT_TRUE(UndoNewDataSet(folder));
        expected.erase(kUnfinishedDataSetMark);
        EXPECT_EQ(EntryDifferences(expected, FolderEntries(folder)), "");
    }
}

// A KLMNEW00.TMP that is a link (to a mark elsewhere, whole or not, naming nothing kept, which would
// have the undo remove every file of the data set's names in the folder) is no mark of 新規: the
// folder is no unfinished data set, its undo removes nothing, and the link and what it names stay as
// they are.
TEST(NewDataSet, ALinkedMarkIsNoUnfinishedDataSetAndItsUndoRemovesNothing) {
    const std::string wholeMark = "* KELMOR/NEW-DATA-SET\r\nmade\r\n* END\r\n";
    for (const std::string& named : {std::string("made\r\n"), wholeMark}) {
        SCOPED_TRACE(named);
        TempDir dir, outside;
        const fs::path folder = dir / "school";
        fs::create_directories(folder);
        WriteBytes(folder / "KLMTEAB0.DAT", "* teachers\r\n");
        WriteBytes(folder / "KLMROMB0.DAT", "* rooms\r\n");
        WriteBytes(folder / "KLMCODB0.BAK", "* codes\r\n");
        WriteBytes(outside / "mark", named);
        fs::create_symlink(outside / "mark", folder / kUnfinishedDataSetMark);
        static_cast<void>(LinksLeftAsIs());
        const auto inside = FolderEntriesWithLinks(folder), beyond = FolderEntriesWithLinks(outside.path());
        EXPECT_FALSE(IsUnfinishedDataSet(folder));
        EXPECT_FALSE(UndoNewDataSet(folder));
        EXPECT_EQ(EntryDifferences(inside, FolderEntriesWithLinks(folder)), "");
        EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "");
        EXPECT_EQ(LinksLeftAsIs(), std::vector<fs::path>{folder / kUnfinishedDataSetMark});
    }
}

// A link or a folder that someone put under a name the data set writes, after it began, is none of
// its files: the undo leaves it (and what the link names) as it is, removes the data set's own files
// and its mark, and keeps the folder that still holds them.
TEST(NewDataSet, TheUndoLeavesALinkOrAFolderUnderADataSetNameAsItIs) {
    ResetAllState();
    TempDir dir, outside;
    const fs::path folder = dir / "2027";
    ASSERT_TRUE(BeginNewDataSet(folder));
    std::string failure;
    ASSERT_TRUE(WriteStandardData(ShippedStandardData(), folder, {1, 1, 1}, kNamingDigits, failure)) << failure;
    WriteBytes(outside / "events", "the user's events elsewhere");
    fs::create_symlink(outside / "events", folder / "KLMEVTB0.DAT");
    fs::create_directories(folder / "KLMPRN1-000.DAT");
    WriteBytes(folder / "KLMPRN1-000.DAT" / "memo.txt", "in a folder of a template's name");
    const auto beyond = FolderEntriesWithLinks(outside.path());
    static_cast<void>(LinksLeftAsIs());

    EXPECT_TRUE(UndoNewDataSet(folder));
    const std::map<std::string, std::string> left = {
        {"KLMEVTB0.DAT", "<link to " + (outside / "events").string() + ">"},
        {"KLMPRN1-000.DAT", "<folder>"},
        {"KLMPRN1-000.DAT/memo.txt", "in a folder of a template's name"},
    };
    EXPECT_EQ(EntryDifferences(left, FolderEntriesWithLinks(folder)), "");
    EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "");
    EXPECT_EQ(LinksLeftAsIs(), std::vector<fs::path>{folder / "KLMEVTB0.DAT"});
}

// A folder that held files of the user's under names a data set writes (an older data set's
// backups) before 新規 began: its mark names them. Cut short at the end of any line before its last,
// the mark is not whole, even where what is left reads as a mark: 新規 into the folder is refused
// and its undo removes nothing, the user's files least of all.
TEST(NewDataSet, AMarkCutAtTheEndOfALineBeforeItsLastKeepsTheUsersEarlierFiles) {
    ResetAllState();
    TempDir dir;
    const fs::path folder = dir / "2027";
    fs::create_directories(folder);
    const std::map<std::string, std::string> users = {{"KLMEVTB0.BAK", "the user's events"},
                                                      {"KLMROMB0.BAK", "the user's rooms"}};
    for (const auto& [name, bytes] : users) WriteBytes(folder / name, bytes);
    ASSERT_TRUE(BeginNewDataSet(folder));
    std::string failure;
    ASSERT_TRUE(WriteStandardData(ShippedStandardData(), folder, {1, 1, 1}, kNamingDigits, failure)) << failure;
    const std::string whole = ReadBytes(folder / kUnfinishedDataSetMark);
    for (const auto& [name, bytes] : users) ASSERT_NE(whole.find("\r\n" + name + "\r\n"), std::string::npos) << whole;
    const std::size_t lastLine = whole.rfind("\r\n", whole.size() - 3) + 2;
    int cuts = 0;
    for (std::size_t end = whole.find("\r\n"); end + 2 <= lastLine; end = whole.find("\r\n", end + 2)) {
        const std::string cut = whole.substr(0, end + 2);
        SCOPED_TRACE(cut);
        ++cuts;
        WriteBytes(folder / kUnfinishedDataSetMark, cut);
        const auto before = FolderEntries(folder);
        fs::path taken;
        EXPECT_EQ(NewDataFolderRefusal(dir.path(), "2027", taken), kUnfinishedMarkNotWholeText);
        EXPECT_FALSE(UndoNewDataSet(folder));
        EXPECT_FALSE(BeginNewDataSet(folder));
        EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
    }
    EXPECT_EQ(cuts, 4) << "the first line, the folder's, and one a name of the user's";
    // The mark whole again: the undo leaves the user's files alone, in their folder.
    WriteBytes(folder / kUnfinishedDataSetMark, whole);
    ASSERT_TRUE(UndoNewDataSet(folder));
    EXPECT_EQ(EntryDifferences(users, FolderEntries(folder)), "");
}

TEST(NewDataSet, StandardDataLoadAsADataSetWithTheClasses) {
    TempDir dir;
    ResetAllState();
    std::string failure;
    ASSERT_TRUE(WriteStandardData(ShippedStandardData(), dir.path(), {2, 1, 3}, kNamingLetters, failure)) << failure;
    for (const char* name : {"KLMLCOB0.DAT", "KLMATRB0.DAT", "KLMROMB0.DAT", "KLMGRAB0.DAT", "KLMSBJB0.DAT",
                             "KLMMEEB0.DAT", "klmylnb0.DAT", "KLMCLAB0.DAT", "KLMCODB0.DAT"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    // The template dictionary's own class line gives way to the classes, in code order.
    const std::string dictionary = ReadBytes(dir / "KLMCODB0.DAT");
    const std::size_t first = dictionary.find("C000000001,");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(dictionary.find("A999999999"), first);
    EXPECT_LT(first, dictionary.find("C000000006,"));
    EXPECT_LT(dictionary.find("C000000006,"), dictionary.find("C999999999,"));
    EXPECT_LT(dictionary.find("C999999999,"), dictionary.find("G000000001,"));
    EXPECT_EQ(dictionary.find("C999999999,", dictionary.find("C999999999,") + 1), std::string::npos);

    // With the school's basic settings (which the school information dialog writes) the folder
    // loads as a data set, every line of every file read.
    fs::copy_file(fs::path(KELMOR_DEMO_DIR) / "demo-jhs" / "KLMBAS00.DAT", dir / "KLMBAS00.DAT");
    std::vector<DataFileReport> reports;
    ASSERT_EQ(LoadDataFolder(dir.path(), 3, [&](const DataFileReport& r) { reports.push_back(r); }), 0);
    for (const DataFileReport& r : reports) EXPECT_EQ(r.damagedLines, 0) << "file " << r.number;
    EXPECT_EQ(g_store.g_classCount, 6);
}

TEST(NewDataSet, AFailureLeavesNothingWritten) {
    TempDir templates, data;
    for (const auto& entry : fs::directory_iterator(ShippedStandardData()))
        fs::copy_file(entry.path(), templates / entry.path().filename().string());
    ResetAllState();
    std::string failure;
    fs::remove(templates / "KLMMEES0.DAT");
    EXPECT_FALSE(WriteStandardData(templates.path(), data.path(), {4, 4, 4}, kNamingDigits, failure));
    EXPECT_EQ(failure, "会議情報ファイルが作成できませんでした。");
    EXPECT_TRUE(fs::is_empty(data.path()));

    WriteBytes(templates / "KLMMEES0.DAT", ReadBytes(ShippedStandardData() / "KLMMEES0.DAT"));
    TestFileFaults().failRename = 7;  // the class file, after the seven templates
    EXPECT_FALSE(WriteStandardData(templates.path(), data.path(), {4, 4, 4}, kNamingDigits, failure));
    TestFileFaults().Reset();
    EXPECT_EQ(failure, "クラス情報ファイルが作成できませんでした。");
    EXPECT_TRUE(fs::is_empty(data.path()));

    fs::create_directories(data / "locked");
    fs::permissions(data / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((data / "locked").c_str(), W_OK) != 0) {  // not when the tests run as root
        EXPECT_FALSE(WriteStandardData(templates.path(), data / "locked", {4, 4, 4}, kNamingDigits, failure));
        EXPECT_EQ(failure, "科目情報ファイルが作成できませんでした。");
    }
    fs::permissions(data / "locked", fs::perms::owner_all);
}

TEST(NewDataSet, ATemplateDictionaryWithoutClassLinesStillGetsTheClasses) {
    TempDir templates, data;
    for (const auto& entry : fs::directory_iterator(ShippedStandardData()))
        fs::copy_file(entry.path(), templates / entry.path().filename().string());
    WriteBytes(templates / "KLMCODS0.DAT", "* KELMOR/2-DATA-FILE-TYPE=G\r\nA999999999,          ,     \r\n");
    ResetAllState();
    std::string failure;
    ASSERT_TRUE(WriteStandardData(templates.path(), data.path(), {1, 0, 0}, kNamingDigits, failure));
    EXPECT_EQ(ReadBytes(data / "KLMCODB0.DAT"),
              "* KELMOR/2-DATA-FILE-TYPE=G\r\nA999999999,          ,     \r\n"
              "C000000001,\x82\x50\x81\x7c\x82\x50    ,1-1  \r\n"
              "C999999999,   \x81\x96     ,     \r\n");
}

// Each disk step of the standard data fails in turn, over a folder that already holds a file the set
// writes (its .BAK too): the folder stays as it was.
TEST(NewDataSet, WritingFailingAtAnyStepLeavesTheFolderAsItWas) {
    TempDir data;
    StepFaultCase fault;
    fault.folder = data.path();
    fault.setUp = [&] {
        ResetAllState();
        for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
        WriteBytes(data / "KLMROMB0.DAT", "rooms before");
        WriteBytes(data / "KLMROMB0.BAK", "a backup before");
        WriteBytes(data / "Kelmor.ini", "[KELMOR]\r\n");
    };
    fault.operation = [&] {
        std::string failure;
        return WriteStandardData(ShippedStandardData(), data.path(), {2, 1, 3}, kNamingDigits, failure);
    };
    const StepFaultRun run = FailEachStep(fault);
    std::printf("new data set: %d steps, %d reported failures\n", run.steps, run.failures);
    EXPECT_GT(run.failures, 0);
}

}  // namespace
