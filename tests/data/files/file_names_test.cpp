// The names the user gives to files: UTF-8 on the file system, older Shift-JIS names still found,
// and the check of a typed name with the message that says what is wrong.
#include "data/files/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "tests/support/folder_listings.h"
#include "tests/support/test_support.h"

namespace {

// The names of a folder's entries as bytes.
std::vector<std::string> EntryNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderContents(folder)) names.push_back(name);
    return names;
}

TEST(UserFileNames, AreUtf8OnDiskAndShiftJisInside) {
    const std::string name = Sjis("二学期案.KLM");
    EXPECT_EQ(DiskFileName(name), "二学期案.KLM");
    EXPECT_EQ(NameOfDiskFile("二学期案.KLM"), name);
    EXPECT_EQ(DiskFileName("JIKAN.KLM"), "JIKAN.KLM");
    // A name on disk that is not UTF-8 is an older Shift-JIS name, taken as it is.
    EXPECT_EQ(NameOfDiskFile(name), name);
}

TEST(UserFileNames, FindTheUtf8FileFirstThenTheOlderShiftJisOne) {
    TempDir dir;
    const std::string name = Sjis("一学期案") + ".KLM";
    EXPECT_EQ(FindUserFile(dir.path(), name), dir / "一学期案.KLM") << "a new file takes the UTF-8 name";
    WriteBytes(dir / name, "old");
    EXPECT_EQ(FindUserFile(dir.path(), name), dir / name);
    EXPECT_EQ(FindUserFile(dir.path(), Sjis("一学期案") + ".klm"), dir / name) << "whatever the case";
    WriteBytes(dir / "一学期案.klm", "new");
    EXPECT_EQ(FindUserFile(dir.path(), name), dir / "一学期案.klm");
}

// 〜 − ‖ ¬ as a Linux input method types them, in a file copied in by hand: the Shift-JIS
// characters the program writes as ～ － ∥ ￢. The file is listed and found under the program's
// own form of the name, and a save of that name writes over it rather than beside it.
TEST(UserFileNames, AFileNamedWithTheOtherUnicodeFormsIsListedAndFoundAsTheProgramsOwn) {
    const struct {
        std::string typed, own;
    } names[] = {{"期末〜案", "期末～案"}, {"A−B", "A－B"}, {"甲‖乙", "甲∥乙"}, {"¬案", "￢案"}, {"〜−〜", "～－～"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        TempDir dir;
        WriteBytes(dir / (n.typed + ".KLM"), "klm");
        const std::vector<FoundTimetablePair> pairs = TimetablePairsIn(dir.path());
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(pairs[0].name, Sjis(n.own));
        EXPECT_EQ(FindUserFile(dir.path(), Sjis(n.own) + ".KLM"), dir / (n.typed + ".KLM"));
        EXPECT_EQ(TimetablePairFileToRead(dir.path(), Sjis(n.own), 0), dir / (n.typed + ".KLM"));
        // A file of the program's own form is the one found when both stand.
        WriteBytes(dir / (n.own + ".KLM"), "own");
        EXPECT_EQ(FindUserFile(dir.path(), Sjis(n.own) + ".KLM"), dir / (n.own + ".KLM"));
        EXPECT_EQ(TimetablePairsIn(dir.path()).size(), 1u);
    }
}

// A name whose files stand only in a spelling with 〜, among many kana names (whose first byte is
// that of 〜): the group chosen in a command's listing is chosen again while the folder stays as it
// is, and a file of a spelling that comes first, which another program puts in meanwhile, is the
// group's for the groups made after, whether its times or its notices tell the change.
TEST(UserFileNames, AGroupChosenInAListingSeesAnotherProgramsFileOfTheName) {
    const struct ResetFaults {
        ~ResetFaults() { TestFileFaults().Reset(); }
    } resetFaults;
    const std::string name = Sjis("Q6～1");
    const std::vector<std::string>& endings = UserFileEndingsOf(".KLM");
    for (const FolderSeen& seen : {kFolderSeen[0], kFolderSeen[1]}) {
        SCOPED_TRACE(seen.name);
        TestFileFaults().Reset();
        SeeFolderChanges(seen);
        TempDir dir;
        for (int i = 0; i < 40; ++i) WriteBytes(dir / ("じかんわり" + std::to_string(i) + ".KLM"), "saved");
        WriteBytes(dir / "〜かな.KLM", "saved");
        WriteBytes(dir / "q6〜1.KLM", "lower");
        WriteBytes(dir / "q6〜1.BAK", "lower's backup");
        const FolderListingScope command;
        EXPECT_EQ(UserFileGroup(dir.path(), name, endings).Spelling(), "q6〜1");
        EXPECT_EQ(UserFileGroup(dir.path(), name, endings).File(".BAK"), dir / "q6〜1.BAK");
        EXPECT_EQ(TimetableTwins(dir.path(), name), std::vector<std::string>{});
        ActInFolder(seen, dir.path(), [&] { WriteBytes(dir / "Q6〜1.KLM", "upper"); });
        EXPECT_EQ(UserFileGroup(dir.path(), name, endings).Spelling(), "Q6〜1");
        EXPECT_EQ(UserFileGroup(dir.path(), name, endings).File(".KLM"), dir / "Q6〜1.KLM");
        EXPECT_EQ(TimetableTwins(dir.path(), name), (std::vector<std::string>{"q6〜1.BAK", "q6〜1.KLM"}));
    }
}

TEST(UserFileNames, WritingRenamesTheOlderShiftJisFilesOnly) {
    TempDir dir;
    const std::string base = Sjis("一学期案");
    WriteBytes(dir / (base + ".KLM"), "klm");
    WriteBytes(dir / (base + ".BAK"), "bak");
    WriteBytes(dir / (base + ".KL2"), "kl2");
    RenameLegacyUserFiles(dir.path(), base, TimetablePairEndings(), {".KLM", ".BAK"});
    EXPECT_EQ(ReadBytes(dir / "一学期案.KLM"), "klm");
    EXPECT_EQ(ReadBytes(dir / "一学期案.BAK"), "bak");
    EXPECT_EQ(ReadBytes(dir / (base + ".KL2")), "kl2") << "only the files being written";
    EXPECT_FALSE(fs::exists(dir / (base + ".KLM")));
    // Beside a file of the UTF-8 name the older one stays, so that nothing is written over.
    WriteBytes(dir / "一学期案.KL2", "new");
    RenameLegacyUserFiles(dir.path(), base, TimetablePairEndings(), {".KL2"});
    EXPECT_EQ(ReadBytes(dir / "一学期案.KL2"), "new");
    EXPECT_EQ(ReadBytes(dir / (base + ".KL2")), "kl2");
}

TEST(UserFileNames, ListingShowsShiftJisNamesOnceAndDeletingTakesBothForms) {
    TempDir dir;
    const std::string autumn = Sjis("二学期案"), spring = Sjis("一学期案");
    WriteBytes(dir / "二学期案.KLM", "utf8");
    WriteBytes(dir / (autumn + ".KLM"), "left under the old name");
    WriteBytes(dir / (spring + ".KLM"), "old");
    const std::vector<SavedFileEntry> files = ListSavedFiles(dir.path(), "klm");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, spring + ".KLM");
    EXPECT_EQ(files[0].diskName, spring + ".KLM");
    EXPECT_EQ(files[1].name, autumn + ".KLM");
    EXPECT_EQ(files[1].diskName, "二学期案.KLM") << "the UTF-8 file stands for the name";
    EXPECT_EQ(files[1].size, 4u);
    EXPECT_TRUE(DeleteTimetablePair(dir.path(), autumn));
    EXPECT_TRUE(DeleteTimetablePair(dir.path(), spring));
    EXPECT_TRUE(EntryNames(dir.path()).empty());
}

TEST(UserFileNames, TypedNamesAreRefusedWithWhatIsWrong) {
    std::string kanji83;
    for (int i = 0; i < 83; ++i) kanji83 += Sjis("案");
    const std::string kanji84Long = kanji83 + Sjis("案");
    const std::string separator = "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    struct Case {
        std::string name;
        FileNameProblem problem;
        std::string text;
    } cases[] = {
        {"", FILE_NAME_EMPTY, "ファイル名を入れて下さい。"},
        {"../../escape", FILE_NAME_LEAVES_FOLDER, separator},
        {"sub/JIKAN", FILE_NAME_LEAVES_FOLDER, separator},
        {"sub\\JIKAN", FILE_NAME_LEAVES_FOLDER, separator},
        {"C:JIKAN", FILE_NAME_LEAVES_FOLDER, separator},
        {"..", FILE_NAME_LEAVES_FOLDER, separator},
        {".", FILE_NAME_LEAVES_FOLDER, separator},
        {std::string(252, 'A'), FILE_NAME_TOO_LONG, "ファイル名が長すぎます。"},
        // 168 bytes in Shift-JIS, 252 in UTF-8: too long for the file system.
        {kanji84Long, FILE_NAME_TOO_LONG, "ファイル名が長すぎます。"},
        {"A\tB", FILE_NAME_BAD_CHARACTER, "ファイル名に使えない文字が入っています。"},
        {std::string("\x95", 1), FILE_NAME_BAD_CHARACTER, "ファイル名に使えない文字が入っています。"},
        {kanji83, FILE_NAME_OK, ""},
        {std::string(251, 'A'), FILE_NAME_OK, ""},
        {Sjis("時間表"), FILE_NAME_OK, ""},  // 表 ends in a '\' byte
        {"a..b", FILE_NAME_OK, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckUserFileName(c.name), c.problem) << Utf8(c.name);
        EXPECT_EQ(FileNameProblemText(c.problem), c.text) << Utf8(c.name);
    }
}

// A data folder on a Windows file share cannot hold * ? " < > | in a name: a file is never written
// under one, while a file already so named (copied in on Linux) is still a name of its folder.
TEST(UserFileNames, NewNamesRefuseWhatAFileShareCannotHoldWhileOlderFilesStayReadable) {
    const std::string share = "ファイル名に次の文字は使えません。\n\\ / : * ? \" < > |";
    const std::string separator = "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    struct Case {
        std::string name;
        FileNameProblem problem;
        std::string text;
    } cases[] = {
        {"a*b", FILE_NAME_SHARE_CHARACTER, share},
        {"a?b", FILE_NAME_SHARE_CHARACTER, share},
        {"a\"b", FILE_NAME_SHARE_CHARACTER, share},
        {"a<b", FILE_NAME_SHARE_CHARACTER, share},
        {"a>b", FILE_NAME_SHARE_CHARACTER, share},
        {"|", FILE_NAME_SHARE_CHARACTER, share},
        {Sjis("期末*"), FILE_NAME_SHARE_CHARACTER, share},
        // A separator or a drive colon says that the name leaves its folder, as before.
        {"a\\b", FILE_NAME_LEAVES_FOLDER, separator},
        {"a:b", FILE_NAME_LEAVES_FOLDER, separator},
        {"a/*", FILE_NAME_LEAVES_FOLDER, separator},
        {"a*\t", FILE_NAME_BAD_CHARACTER, "ファイル名に使えない文字が入っています。"},
        // 倒 is 0x93 0x7C and 表 0x95 0x5C: their second bytes are no '|' nor '\\'.
        {Sjis("倒表"), FILE_NAME_OK, ""},
        {"a.b-c_d", FILE_NAME_OK, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        EXPECT_EQ(CheckNewFileName(c.name), c.problem);
        EXPECT_EQ(FileNameProblemText(CheckNewFileName(c.name)), c.text);
        // The name of a file already there: read and listed as any.
        if (c.problem == FILE_NAME_SHARE_CHARACTER) EXPECT_EQ(CheckUserFileName(c.name), FILE_NAME_OK);
        else EXPECT_EQ(CheckUserFileName(c.name), c.problem);
    }
    ScriptedMessages messages;
    messages.Answer(IDOK);
    EXPECT_FALSE(AcceptNewFileName("a|b"));
    EXPECT_TRUE(AcceptUserFileName("a|b"));
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, share);
}

TEST(UserFileNames, ARefusedNameIsShownWithTheProgramsCaption) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    EXPECT_FALSE(AcceptUserFileName("../../escape"));
    EXPECT_TRUE(AcceptUserFileName(Sjis("二学期案")));
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。");
    EXPECT_EQ(messages.boxes()[0].caption, "翠環高等学校");
}

}  // namespace
