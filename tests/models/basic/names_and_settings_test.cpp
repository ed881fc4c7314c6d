// The other names, the code-name entry, the subject-name list and the environment settings.
#include <array>

#include <gtest/gtest.h>

#include "data/master/code_dict.h"
#include "data/store/data_store.h"
#include "models/basic/code_name_entry.h"
#include "models/basic/env_settings.h"
#include "models/basic/other_names.h"
#include "models/basic/subject_name_list.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

// SyncOtherNames has to run first so that the entries exist. OtherNameEntry counts from 1, hence
// the subtraction when indexing the dictionary.
TEST_F(BasicSchool, RenamingADayNameReachesTheFixedDayNamesAtOnce) {
    SyncOtherNames();
    ASSERT_GE(CountOtherNames(), 7 + 6 + 7);
    const int entry = OtherNameEntry(1);
    ASSERT_GT(entry, 0);
    EXPECT_EQ(Code(g_store.g_codeDict[std::size_t(entry - 1)].code), "ZC00100000");
    EXPECT_EQ(RenameOtherName(1, S("げつ"), S("ABCDEFGH")), 1);
    // The fixed day name takes the first character of the new name, not the abbreviation, and
    // needs no second sync.
    EXPECT_EQ(Utf8(g_texts.g_weekdayNames[1]), "げ");
    EXPECT_EQ(DictAbbrev("ZC00100000"), "ABCDE") << "eight bytes typed, five kept";
    EXPECT_EQ(RenameOtherName(2, "   ", ""), 1) << "a name of blanks is taken";
    EXPECT_EQ(RenameOtherName(999, "x", "y"), 0);
    EXPECT_EQ(EditedTables(), std::vector<int>{2});
}

// LookupCodeName counts entries from 1 and RegisterCodeName from 0, so the entry is lowered by
// one.
TEST_F(BasicSchool, CodeNameEntryRenamesOrRefusesABlankName) {
    messages_.AllowUnexpected();
    std::array<char, 20> code;
    const int entry = LookupCodeName("E000000001", code) - 1;
    EXPECT_EQ(RegisterCodeName(605, entry, S("青山"), S("あお")), CODE_NAME_STORED);
    EXPECT_EQ(DictName("E000000001"), "青山");
    // The cell takes 3 bytes. The second character would need bytes 3 and 4, so it is dropped
    // whole and not split.
    EXPECT_EQ(DictAbbrev("E000000001"), "あ");
    // Full-width blanks count as blank too. The stored name stays as it was, unlike the other
    // names, where a blank name is accepted.
    EXPECT_EQ(RegisterCodeName(605, entry, S("　　"), ""), CODE_NAME_RETRY);
    EXPECT_EQ(messages_.boxes().back().text, "名称の作成に失敗しました。");
    EXPECT_EQ(DictName("E000000001"), "青山");
    g_settings.g_studentCapacity = g_store.g_studentCount;
    // The name is blank here as well, but the full student table is reported first and the result
    // is close, not retry.
    EXPECT_EQ(RegisterCodeName(605, entry, "", ""), CODE_NAME_CLOSE);
    EXPECT_EQ(messages_.boxes().back().text, "これ以上は設定できません｡");
    EXPECT_STREQ(CodeNameCaption(203), "校務情報設定");
    EXPECT_STREQ(CodeNameLabel(207), "教室名");
    EXPECT_EQ(SortKeyTableKind(208), 5);
    EXPECT_EQ(SortKeyTableKind(204), 0);
}

// The cells show 8 bytes of the name and 3 of the abbreviation: 登録 of what they showed keeps
// the longer fields whole and marks nothing; a cell the user changed is stored.
TEST_F(BasicSchool, CodeNameEntryLeftAsShownKeepsTheWholeFields) {
    std::array<char, 20> code;
    const int entry = LookupCodeName("E000000001", code) - 1;
    ASSERT_EQ(SetCodeDictEntry(entry + 1, "ABCDEFGHIJ", "VWXYZ"), 0);
    // Preparing the entry may itself mark the dictionary, so the mark is cleared to let the check
    // below show what the registration did.
    g_store.g_codeDictDirty = 0;
    EXPECT_EQ(RegisterCodeName(605, entry, "ABCDEFGH", "VWX"), CODE_NAME_STORED);
    EXPECT_EQ(DictName("E000000001"), "ABCDEFGHIJ");
    EXPECT_EQ(DictAbbrev("E000000001"), "VWXYZ");
    EXPECT_EQ(g_store.g_codeDictDirty, 0);
    // Each field is compared with its own shown part. ABCDEFGH matches, so IJ survives; QR differs
    // from VWX and replaces all of VWXYZ, with no YZ left behind.
    EXPECT_EQ(RegisterCodeName(605, entry, "ABCDEFGH", "QR"), CODE_NAME_STORED);
    EXPECT_EQ(DictName("E000000001"), "ABCDEFGHIJ") << "the name left as shown";
    EXPECT_EQ(DictAbbrev("E000000001"), "QR");
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
}

// The table holds four records, but the placeholder is not listed. Sorting leaves it at index 3,
// behind the three real names.
TEST_F(BasicSchool, SubjectNameListSortsAndDeletesWithTheLessons) {
    auto rows = FillSubjectNameList();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Utf8(rows[1].cells[0]), "理科実験");
    EXPECT_EQ(rows[1].cells[2], "   2");
    ASSERT_EQ(SortSubjectNameList(2, 1), 0);
    EXPECT_EQ(Code(g_store.g_subjectNames[0].code), "L000000002");
    EXPECT_EQ(Code(g_store.g_subjectNames[3].code), "L999999999");
    EXPECT_EQ(EditedTables(), std::vector<int>{3}) << "the order is saved";

    messages_.Answer(IDYES);
    // After the sort index 0 is 理科実験, so its lessons go too: three lesson rows become one.
    EXPECT_EQ(DeleteSubjectNameRecord(0), 1);
    EXPECT_EQ(messages_.boxes()[0].caption, "科目名称");
    EXPECT_EQ(g_store.g_subjectNameCount, 3);
    EXPECT_EQ(g_store.g_lessonCount, 1) << "L0002 and its LCONT row went with 理科実験";
    EXPECT_EQ(g_propagation.g_removedCodes, std::vector<std::string>{"L000000002"});
    messages_.AllowUnexpected();
    // With one name deleted the placeholder has moved from index 3 to 2, and it cannot be deleted.
    EXPECT_EQ(DeleteSubjectNameRecord(2), 0);
    EXPECT_EQ(messages_.boxes().back().text, "このコードは削除できません｡");
}

// Stepping the length stops at 8 and 20. Storing 21 returns 0 and leaves the stored length at 8.
TEST(EnvSettings, StoresTheFiveValuesWithinTheirRanges) {
    ResetAllState();
    EnvSettingsValues v = LoadEnvSettings();
    EXPECT_EQ(v.subjectNameLen, 8);
    EXPECT_EQ(v.sizeIndex, 3);
    EXPECT_EQ(StepSubjectNameLength(20, true), 20);
    EXPECT_EQ(StepSubjectNameLength(8, false), 8);
    EXPECT_EQ(StepSubjectNameLength(8, true), 9);
    v.subjectNameLen = 21;
    EXPECT_EQ(StoreEnvSettings(v), 0);
    EXPECT_EQ(g_settings.g_subjectNameLen, 8);
    v = {1, 1, 6, 1, 20};
    EXPECT_EQ(StoreEnvSettings(v), 1);
    const auto& s = g_settings;
    EXPECT_EQ(s.g_defaultSex, 1);
    EXPECT_EQ(s.g_printFont, 1);
    EXPECT_EQ(s.g_printSizeIndex, 6);
    EXPECT_EQ(s.g_printColor, 1);
    EXPECT_EQ(s.g_subjectNameLen, 20);
    // The stored size is an index into this list, not the size itself: index 6 stands for 16.
    EXPECT_EQ(PrintSizeEntries()[6], "16");
}

}  // namespace
