/*
 * Drives SaveAllModifiedData over a small school held in the global tables, to show when the
 * subjects and pieces of an elective group are generated again and how the results reach the disk.
 * The fixture fills the tables and points the folders at a temporary directory; a test then sets
 * dirty flags, saves, and compares table rows, flags and folder contents. Generation runs inside
 * the save and marks further tables as modified, so one changed elective table can lead to four
 * files being written. Those files succeed or fail as one set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/host/message_service.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/save_modified.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

// A senior-high school of two classes with three lessons, an ordinary special subject with its
// piece, and one elective group open to both classes whose subjects were generated before.
class SaveAllElectiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables(EDITION_SENIOR_HIGH);
        // All three folders point at the temporary one, so counting its files shows what a save
        // wrote.
        g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = dir_.path();
        auto& d = g_store;
        for (int i = 1; i <= 2; ++i) SetField(d.g_classes[std::size_t(d.g_classCount++)].code, "C00000000" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) {
            LessonRec& l = d.g_lessons[std::size_t(d.g_lessonCount++)];
            SetField(l.code, "L00000000" + std::to_string(i));
            SetField(l.teacherCode, "T999999999");
            SetField(l.roomCode, "R999999999");
            l.rowCount = l.classCount = l.blockLength = l.hours = 1;
        }
        AddSpecial("J000000001", "L000000001");
        // Lesson 3 appears in no row of the group below, so finding it after a save proves the old
        // subject was kept, and finding lesson 1 in its place proves it was made anew.
        AddSpecial("JX00000100", "L000000003");  // generated from an earlier layout of the group
        AddPieceRows("P0001", "J000000001", {"C000000001"});
        AddPieceRows("PX00000100", "JX00000100", {"C000000001", "C000000002"});

        ElectiveGroupRec head{};
        SetField(head.code, "XX00000100");
        SetField(head.name, "A");
        head.totalUnits = 2;
        // Counts the two continuation rows that must follow directly after this head row.
        head.rowCount = 2;
        // Marks the group as generated already; the relinking test sets this to 0 to have it
        // built.
        head.generationMark = 1;
        d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = head;
        for (int i = 1; i <= 2; ++i) {
            ElectiveGroupRec row{};
            SetField(row.code, CONT_MARK_ELECTIVE_GROUP);
            SetField(row.lessonCode, "L00000000" + std::to_string(i));
            row.periodBits = i;  // lesson 1 in slot 0, lesson 2 in slot 1
            d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = row;
        }
        for (int i = 1; i <= 2; ++i) {
            ElectiveClassRec& c = d.g_electiveClasses[std::size_t(d.g_electiveClassCount++)];
            c.classCount = 2;
            SetField(c.groupCode, "XX00000100");
            SetField(c.classCode, "C00000000" + std::to_string(i));
        }
    }

    // Adds a subject as two rows, a head with the code and a continuation row with the lesson, so
    // the table count rises by 2 per call. Tests that index or truncate the table rely on this.
    static void AddSpecial(const char* code, const char* lesson) {
        auto& d = g_store;
        // Blank text fields, as every door fills them: a NUL would be written as a byte the loader
        // leaves out, and the save would be refused.
        SpecialSubjectRec h{};
        SetField(h.code, code);
        SetField(h.name, "");
        SetField(h.abbreviation, "");
        SetField(h.lessonCode, "");
        h.rowCount = h.classCount = h.blockLength = h.hours = 1;
        d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = h;
        SpecialSubjectRec r{};
        SetField(r.code, CONT_MARK_SPECIAL_SUBJECT);
        SetField(r.name, "");
        SetField(r.abbreviation, "");
        SetField(r.lessonCode, lesson);
        d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = r;
    }
    // Adds one row per class: the first carries the piece code, the others the continuation mark,
    // and each holds the number of classes sharing the piece. A failed ASSERT leaves this helper
    // only, not the test that is running.
    static void AddPieceRows(const char* code, const char* subject, std::vector<const char*> classes) {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec p{};
            SetField(p.code, i == 0 ? std::string(code) : std::string(CONT_MARK_PIECE));
            SetField(p.lessonCode, subject);
            SetField(p.classCode, classes[i]);
            p.shareCount = int(classes.size());
            ASSERT_EQ(AddPiece(p), 0);
        }
        // The rows are starting data, so the table must count as unmodified, or an unrelated save
        // would write it too.
        g_store.g_piecesDirty = 0;
    }
    // Lists the codes of the first count rows in table order, continuation rows included, so a
    // comparison also checks the row layout. The accessor yields a pointer without the array's
    // size, hence the explicit CODE_LEN.
    static std::vector<std::string> Codes(int count, auto code) {
        std::vector<std::string> codes;
        for (int i = 0; i < count; ++i) codes.push_back(FieldText(code(std::size_t(i)), CODE_LEN));
        return codes;
    }
    static std::vector<std::string> SpecialCodes() {
        return Codes(g_store.g_specialSubjectCount, [](std::size_t i) { return g_store.g_specialSubjects[i].code; });
    }
    static std::vector<std::string> PieceCodes() {
        return Codes(g_store.g_pieceCount, [](std::size_t i) { return g_store.g_pieces[i].code; });
    }

    TempDir dir_;
};

TEST_F(SaveAllElectiveTest, ChangedGroupsGenerateTheirSubjectsAnewAndWriteEveryFileConcerned) {
    // The files as they were before the user's change: each is written once, its backup that state.
    const char* files[] = {"KLMSPEB0", "KLMPIEB0", "KLMSLCB0", "KLMSLLB0"};
    // The old contents serve as a marker: if a file were written twice in one save, its backup
    // would hold the first write instead of this text.
    for (const char* file : files) WriteBytes(dir_ / (std::string(file) + ".DAT"), std::string("before ") + file);
    g_store.g_electiveGroupsDirty = 1;
    g_store.g_electiveClassesDirty = 1;
    g_flags.g_dataChangeLevel = 0;
    EXPECT_EQ(SaveAllModifiedData(), 0);

    // The group's two lessons sit in different slots, so two subjects result, ending in 100 and
    // 101. The ordinary J000000001 keeps its place ahead of them.
    EXPECT_EQ(SpecialCodes(), (std::vector<std::string>{"J000000001", "JCONT", "JX00000100", "JCONT", "JX00000101",
                                                         "JCONT"}));
    EXPECT_EQ(PieceCodes(), (std::vector<std::string>{"P0001", "PX00000100", "CONT", "PX00000101", "CONT"}));
    // Row 3 is the continuation row of JX00000100, which held L000000003 before the save.
    EXPECT_EQ(FieldText(g_store.g_specialSubjects[3].lessonCode), "L000000001") << "made from the groups as they are";
    EXPECT_EQ(g_store.g_electiveGroups[0].generationMark, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
    for (int* flag : {&g_store.g_specialSubjectsDirty, &g_store.g_piecesDirty, &g_store.g_electiveGroupsDirty,
                      &g_store.g_electiveClassesDirty})
        EXPECT_EQ(*flag, 0);
    // Only the generated rows change: the special subjects and pieces written from memory.
    EXPECT_NE(ReadBytes(dir_ / "KLMSPEB0.DAT").find("JX00000101"), std::string::npos);
    EXPECT_NE(ReadBytes(dir_ / "KLMPIEB0.DAT").find("PX00000101"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir_ / "KLMSPEB0.DAT").find("L000000003"), std::string::npos) << "the old subject is gone";
    for (const char* file : files) {
        EXPECT_NE(ReadBytes(dir_ / (std::string(file) + ".DAT")), std::string("before ") + file);
        EXPECT_EQ(ReadBytes(dir_ / (std::string(file) + ".BAK")), std::string("before ") + file);
    }
    // Four files with a backup each make 8 entries, so no temporary file is left behind.
    EXPECT_EQ(FolderContents(dir_.path()).size(), 2 * std::size(files));
}

TEST_F(SaveAllElectiveTest, UnchangedGroupsKeepTheirGeneratedSubjects) {
    // The lessons are used by the group, yet changing them alone must not trigger generation. The
    // folder starts empty, so the single file expected below has no backup.
    g_store.g_lessonsDirty = 1;
    EXPECT_EQ(SaveAllModifiedData(), 0);
    EXPECT_EQ(SpecialCodes(), (std::vector<std::string>{"J000000001", "JCONT", "JX00000100", "JCONT"}));
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);
}

TEST_F(SaveAllElectiveTest, AChangedStructureIsRelinkedFirstAndWhatItGeneratesIsWrittenByTheSave) {
    // The group is not built yet: linking generates it, in memory while the save refuses to write.
    g_store.g_specialSubjectCount = 2;
    // Lowering the counts drops the generated rows from the end: the ordinary subject takes two
    // rows and its piece one.
    g_store.g_pieceCount = 1;
    g_store.g_electiveGroups[0].generationMark = 0;
    g_store.g_electiveClassesDirty = 1;
    g_flags.g_tableStructureChanged = 1;
    g_settings.g_updateSetting = 0;
    // Refused writing still returns 0, so the dirty flags checked below are what tells that the
    // changes are not on disk yet.
    EXPECT_EQ(SaveAllModifiedData(), 0);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 0);
    EXPECT_EQ(g_store.g_pieces[0].lessonIndex, 1) << "the pieces are linked";
    // The 2 rows kept plus two generated subjects of 2 rows each.
    EXPECT_EQ(g_store.g_specialSubjectCount, 6);
    EXPECT_TRUE(FolderContents(dir_.path()).empty()) << "writing refused writes nothing";
    // The test set only the class flag; the other three were raised by the generation.
    for (int* flag : {&g_store.g_specialSubjectsDirty, &g_store.g_piecesDirty, &g_store.g_electiveGroupsDirty,
                      &g_store.g_electiveClassesDirty})
        EXPECT_EQ(*flag, 1) << "still to be saved";
    // The save writes them, each once (a second write would leave a backup).
    g_settings.g_updateSetting = kUpdateOnClose;
    EXPECT_EQ(SaveAllModifiedData(), 0);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderContents(dir_.path())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"KLMPIEB0.DAT", "KLMSLCB0.DAT", "KLMSLLB0.DAT", "KLMSPEB0.DAT"}));
    // Saving again must not append a second set of generated rows.
    EXPECT_EQ(g_store.g_specialSubjectCount, 6);
}

TEST_F(SaveAllElectiveTest, AnElectiveFileThatCannotBeWrittenIsReportedAndStaysModified) {
    g_store.g_electiveClassesDirty = 1;
    // No temporary file can be made for the class links.
    fs::create_directory(dir_ / "KLMSLCB0.$$$");
    // The file inside keeps the directory from being removed by a plain delete, so the name stays
    // blocked.
    WriteBytes(dir_ / "KLMSLCB0.$$$" / "x", "x");
    ScriptedMessages boxes;
    boxes.Answer(IDOK);
    boxes.Answer(IDOK);
    // Taken after the obstacle is in place, so the comparison covers it as well.
    const FolderState before = ReadFolderState(dir_.path());
    EXPECT_EQ(SaveAllModifiedData(), 1);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "選択群情報データはファイルに書き込めませんでした。");
    EXPECT_EQ(boxes.boxes()[0].caption, "時間割作成システム") << "captioned with the folder's spelling";
    EXPECT_EQ(boxes.boxes()[0].flags, unsigned(MB_OK));
    // The tables of the save are one set: the others are not written either.
    EXPECT_EQ(boxes.boxes()[1].text, kTablesLeftAsBeforeText);
    for (const auto& box : boxes.boxes()) EXPECT_FALSE(box.underLock) << "the box waited with the folder held";
    EXPECT_TRUE(ReadFolderState(dir_.path()) == before) << "nothing written";
    // Every table the generation changed stays modified, to be saved again.
    EXPECT_EQ(g_store.g_electiveClassesDirty, 1);
    // This flag was 0 before the save, so a failed write must also keep the changes made during
    // the save itself.
    EXPECT_EQ(g_store.g_electiveGroupsDirty, 1) << "the groups the generation changed";
    EXPECT_EQ(g_settings.g_fileFolder, dir_.path());
}

}  // namespace
