// Shared entry: the exchange files of a category, the merge of parts exported by several people,
// the backup and its restore after a failure, and the refusals that change nothing.
#include "models/periods/shared_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "data/files/file_util.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

const fs::path kDemo = fs::path(KELMOR_SOURCE_DIR) / "samples" / "demo-jhs";
const SharedShape kShape{0, 1, 5, 6};

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
}

// The regular files of a folder and their bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

SharedSelection Only(int category) {
    SharedSelection selection{};
    selection[std::size_t(category)] = true;
    return selection;
}

// Replaces the first occurrence of from in a file.
void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string bytes = ReadBytes(path);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    WriteBytes(path, bytes);
}

std::string Lines(const std::string& bytes, char first) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t feed = bytes.find('\n', at);
        if (feed == std::string::npos) feed = bytes.size() - 1;
        if (bytes[at] == first) out += bytes.substr(at, feed + 1 - at);
        at = feed + 1;
    }
    return out;
}

class SharedEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        for (const char* who : {"a", "b", "c"}) CopyFolder(kDemo, dir_ / who);
        fs::create_directories(dir_ / "out_a");
        fs::create_directories(dir_ / "out_b");
    }
    TempDir dir_;
};

TEST_F(SharedEntry, ClassesOfOnePersonAndRoomsOfAnotherMergeIntoAThird) {
    // A renames a class, B adds a room; each exports his part.
    Edit(dir_ / "a" / "KLMCODB0.DAT", "C000000001," + Sjis("1年1組"), "C000000001," + Sjis("1年A組"));
    WriteBytes(dir_ / "b" / "KLMROMB0.DAT", ReadBytes(dir_ / "b" / "KLMROMB0.DAT") + "R000000010,  2,  1\r\n");
    Edit(dir_ / "b" / "KLMCODB0.DAT", "R999999999", "R000000010," + Sjis("第二音楽室") + ",2ON  \r\nR999999999");
    ASSERT_TRUE(ExportSharedData(dir_ / "a", dir_ / "out_a", Only(kSharedGradesClasses), kShape));
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    EXPECT_FALSE(fs::exists(dir_ / "out_a" / "KLMATRB2_C.KLMI")) << "no week-2 part in the weekly mode";
    EXPECT_EQ(ExistingExportCategories(dir_ / "out_a", Only(kSharedGradesClasses), false), std::string("学年・クラス情報\r\n"));

    const fs::path c = dir_ / "c";
    const auto before = Files(c);
    EXPECT_EQ(MissingImportFiles(dir_ / "out_a", Only(kSharedGradesClasses)), "");
    EXPECT_EQ(ImportMismatch(c, dir_ / "out_a", Only(kSharedGradesClasses), kShape), "");
    ASSERT_TRUE(BackUpForImport(c));
    EXPECT_EQ(Files(c / kImportBackupFolderName), before);
    ASSERT_EQ(ImportSharedData(c, dir_ / "out_a", Only(kSharedGradesClasses), kShape), ImportResult::kDone);
    const auto afterA = Files(c);
    ASSERT_TRUE(BackUpForImport(c));
    EXPECT_EQ(Files(c / kImportBackupFolderName), afterA);
    ASSERT_EQ(ImportSharedData(c, dir_ / "out_b", Only(kSharedRooms), kShape), ImportResult::kDone);

    const std::string a = ReadBytes(dir_ / "a" / "KLMCODB0.DAT"), b = ReadBytes(dir_ / "b" / "KLMCODB0.DAT");
    const std::string merged = ReadBytes(c / "KLMCODB0.DAT");
    EXPECT_EQ(Lines(merged, 'C'), Lines(a, 'C'));
    EXPECT_EQ(Lines(merged, 'R'), Lines(b, 'R'));
    EXPECT_EQ(Lines(merged, 'G'), Lines(a, 'G'));
    EXPECT_EQ(Lines(merged, 'Z'), Lines(before.at("KLMCODB0.DAT"), 'Z'));
    EXPECT_EQ(Lines(merged, 'S'), Lines(before.at("KLMCODB0.DAT"), 'S')) << "a category not chosen keeps its data";
    EXPECT_EQ(ReadBytes(c / "KLMROMB0.DAT"), ReadBytes(dir_ / "b" / "KLMROMB0.DAT"));
    EXPECT_EQ(ReadBytes(c / "KLMCLAB0.DAT"), ReadBytes(dir_ / "a" / "KLMCLAB0.DAT"));
    EXPECT_EQ(ReadBytes(c / "KLMLCOB0.DAT"), before.at("KLMLCOB0.DAT"));
    EXPECT_EQ(ReadBytes(c / "KLMBAS00.DAT"), before.at("KLMBAS00.DAT"));
    for (const char* gone : {"KLMLESB0.DAT", "KLMPIEB0.DAT", "KLMTEAB0.DAT", "KLMSPEB0.DAT", "KLMAFFB0.DAT"})
        EXPECT_FALSE(fs::exists(c / gone)) << gone;
    EXPECT_EQ(Lines(ReadBytes(c / "KLMEVTB0.DAT"), 'G') + Lines(ReadBytes(c / "KLMEVTB0.DAT"), 'C'), "");
    // The school's slot attributes went out and came back with the sections of grades and classes.
    EXPECT_NE(ReadBytes(c / "KLMATRB0.DAT").find("B0000     "), std::string::npos);
}

TEST_F(SharedEntry, AFailedImportPutsTheFolderBack) {
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    const fs::path c = dir_ / "c";
    const auto before = Files(c);
    ASSERT_TRUE(BackUpForImport(c));
    TestFileFaults().failRename = 20;  // a rename in the middle of the rebuild
    EXPECT_NE(ImportSharedData(c, dir_ / "out_b", Only(kSharedRooms), kShape), ImportResult::kDone);
    TestFileFaults().Reset();
    EXPECT_EQ(Files(c), before);
}

TEST_F(SharedEntry, AShapeOrLayoutMismatchStopsWithTheReasonsAndChangesNothing) {
    ASSERT_TRUE(ExportSharedData(dir_ / "a", dir_ / "out_a", Only(kSharedRooms), SharedShape{1, 0, 10, 7}));
    EXPECT_EQ(ImportMismatch(dir_ / "c", dir_ / "out_a", Only(kSharedRooms), kShape),
              "教室情報が不正のため、読込みを中止します。\r\n\r\n時間割作成モードが異なります。\r\n"
              "サイクルが異なります。\r\n時限数が異なります。\r\n");
    ASSERT_TRUE(ExportSharedData(dir_ / "a", dir_ / "out_b", Only(kSharedRooms), kShape));
    Edit(dir_ / "out_b" / "KLMCODB0_R.KLMI", "TYPE=G", "TYPE=D");
    EXPECT_EQ(ImportMismatch(dir_ / "c", dir_ / "out_b", Only(kSharedRooms), kShape),
              "教室情報が不正のため、読込みを中止します。\r\n\r\nデータファイルの形式が異なります。\r\n");
    EXPECT_EQ(Files(dir_ / "c"), Files(kDemo));
}

TEST_F(SharedEntry, MissingFilesAndRefusedFolders) {
    SharedSelection all{};
    all.fill(true);
    fs::create_directories(dir_ / "empty");
    EXPECT_EQ(MissingImportFiles(dir_ / "empty", all),
              "科目名称 ： KLMLCOB0.DAT\r\n学校情報 ： KLMATRB0_B.KLMI\r\n"
              "教科情報 ： KLMSBJB0.DAT ,KLMCODB0_S.KLMI\r\n会議情報 ： KLMMEEB0.DAT ,KLMCODB0_M.KLMI\r\n"
              "学年・クラス情報 ： KLMGRAB0.DAT ,KLMCODB0_G.KLMI または KLMCLAB0.DAT ,KLMCODB0_C.KLMI\r\n"
              "教室情報 ： KLMROMB0.DAT ,KLMCODB0_R.KLMI\r\n");
    // The class files alone are enough for 学年・クラス情報.
    WriteBytes(dir_ / "empty" / "KLMCLAB0.DAT", "x");
    WriteBytes(dir_ / "empty" / "KLMCODB0_C.KLMI", "x");
    EXPECT_EQ(MissingImportFiles(dir_ / "empty", Only(kSharedGradesClasses)), "");
    const fs::path c = dir_ / "c";
    EXPECT_NE(SharedFolderRefusal(c, c), "");
    EXPECT_NE(SharedFolderRefusal(c, c / kImportFolderName), "");
    EXPECT_NE(SharedFolderRefusal(c, c / kImportBackupFolderName), "");
    EXPECT_EQ(SharedFolderRefusal(c, dir_ / "out_a"), "");
}

// Each selected category without data is named (only the selected ones: an unticked category is
// not written), and a school with data in every category names none.
TEST_F(SharedEntry, EmptyCategoriesOfTheSelectionAreNamed) {
    auto& d = g_store;
    SharedSelection all{};
    all.fill(true);
    d.g_subjectNameCount = 1;  // the none row alone
    d.g_subjectAreaCount = d.g_meetingCount = d.g_gradeCount = d.g_classCount = d.g_roomCount = 0;
    EXPECT_EQ(EmptyExportCategories(all), "科目名称情報\r\n教科情報\r\n会議情報\r\n学年・クラス情報\r\n教室情報\r\n");
    EXPECT_EQ(EmptyExportCategories(Only(kSharedSchool)), "") << "the school's slots always have data";
    EXPECT_EQ(EmptyExportCategories(Only(kSharedRooms)), "教室情報\r\n");
    d.g_classCount = 1;
    EXPECT_EQ(EmptyExportCategories(Only(kSharedGradesClasses)), "") << "classes without grades are data";
    d.g_subjectNameCount = 2;
    d.g_subjectAreaCount = d.g_meetingCount = d.g_roomCount = 1;
    EXPECT_EQ(EmptyExportCategories(all), "");
}

TEST_F(SharedEntry, LongLinesAreCopiedWhole) {
    const std::string longLine = "R000000011," + std::string(300, 'x');
    WriteBytes(dir_ / "a" / "KLMROMB0.DAT", ReadBytes(dir_ / "a" / "KLMROMB0.DAT") + longLine + "\r\n");
    ASSERT_TRUE(ExportSharedData(dir_ / "a", dir_ / "out_a", Only(kSharedRooms), kShape));
    EXPECT_EQ(ReadBytes(dir_ / "out_a" / "KLMROMB0.DAT"), ReadBytes(dir_ / "a" / "KLMROMB0.DAT"));
}

// The exchange files of each category of the demo, against tests/golden/shared_entry/<category>/.
TEST(SharedEntryGolden, ExchangeFilesOfTheDemo) {
    const fs::path golden = fs::path(KELMOR_SOURCE_DIR) / "tests" / "golden" / "shared_entry";
    const bool updating = std::getenv("KELMOR_UPDATE_GOLDEN") != nullptr;
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        TempDir out;
        ASSERT_TRUE(ExportSharedData(kDemo, out.path(), Only(c), kShape));
        const fs::path expected = golden / ("category" + std::to_string(c)) / "expected";
        if (updating) {
            fs::remove_all(expected);
            CopyFolder(out.path(), expected);
            continue;
        }
        EXPECT_EQ(Files(out.path()), Files(expected)) << "category " << c;
    }
}

}  // namespace
