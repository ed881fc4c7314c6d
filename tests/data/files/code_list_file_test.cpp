/*
 * Loads and saves the four code lists (grades, duties, meetings and subject areas), whose files
 * hold one code per line. A load keeps a code only if the code dictionary has an entry for it, so
 * the tests fill the dictionary first. A table of pointers into the global store lets the same
 * checks run on each list. Subject areas differ from the rest: without a file they are taken from
 * the dictionary and marked modified.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/code_dict_file.h"
#include "data/files/code_list_file.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {

// Ties a list's number, base name and code letter to its data. The pointers lead to the vector and
// counters in g_store, not to single elements, so they stay usable when the tables are allocated
// again during a loop.
struct ListKind {
    int kind;
    const char* base;
    char letter;
    ZeroedVector<CodeRec>* records;
    int* count;
    int* dirty;
};

// The order matters: tests pick the duties, meetings and subject areas as elements 1, 2 and 3.
std::vector<ListKind> Kinds() {
    auto& s = g_store;
    return {{CODE_LIST_GRADES, "KLMGRAB0", 'G', &s.g_grades, &s.g_gradeCount, &s.g_gradesDirty},
            {CODE_LIST_DUTIES, "KLMAFFB0", 'A', &s.g_duties, &s.g_dutyCount, &s.g_dutiesDirty},
            {CODE_LIST_MEETINGS, "KLMMEEB0", 'M', &s.g_meetings, &s.g_meetingCount, &s.g_meetingsDirty},
            {CODE_LIST_SUBJECT_AREAS, "KLMSBJB0", 'S', &s.g_subjectAreas, &s.g_subjectAreaCount,
             &s.g_subjectAreasDirty}};
}

// Reads just the first *k.count records, in table order, so a test can check both what was kept
// and its order.
std::vector<std::string> Codes(const ListKind& k) {
    std::vector<std::string> out;
    for (int i = 0; i < *k.count; ++i) out.push_back(std::string((*k.records)[std::size_t(i)].code, 10));
    return out;
}

// Dictionary entries for the codes, then the none entries; sorted.
void Dictionary(const std::vector<std::string>& codes) {
    // An ASSERT leaves only this function, and only a function returning void may use it. The
    // calling test would go on after a failure here.
    for (const auto& c : codes) ASSERT_GT(AddCodeDictEntry(c.c_str(), "name      ", "abbr "), 0) << c;
    EnsureNoneCodeEntries();
}

// Codes 1, 3 and 2 of a kind (digits 1-4 set, so that every code has a 5-byte form).
std::vector<std::string> SampleCodes(char letter) {
    // Deliberately out of order, so that any sorting during a load or save would show.
    return {std::string(1, letter) + "000100000", std::string(1, letter) + "000300000",
            std::string(1, letter) + "000200000"};
}

class CodeListFileTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }
    // Replaces the whole file of that list, header included, so several loads in one test can each
    // have their own input.
    void Write(const char* base, char type, const std::vector<std::string>& lines) {
        std::vector<std::string> all{Header(type)};
        all.insert(all.end(), lines.begin(), lines.end());
        WriteBytes(dir_ / (std::string(base) + ".DAT"), CrLf(all));
    }
    fs::path File(const char* base) const { return dir_ / (std::string(base) + ".DAT"); }

    TempDir dir_;
};

}  // namespace

// Every kind in every layout the writer can write (the subject areas included, whatever the type)
// is read back and written again byte for byte.
TEST_F(CodeListFileTest, RoundTripPerKindAndWrittenLayout) {
    const std::pair<int, char> layouts[] = {{4, '1'}, {5, '5'}, {8, '8'}, {12, 'C'}, {14, 'E'}, {15, 'F'}, {16, 'G'}};
    for (const auto& k : Kinds()) {
        for (auto [setting, header] : layouts) {
            ResetAllState();
            AllocateSmallTables();
            g_settings.g_fileFormatType = setting;
            // The reset above empties the dictionary, so it is filled again for each layout;
            // without entries every code would be dropped.
            Dictionary(SampleCodes(k.letter));
            std::vector<std::string> lines;
            // The type-1 file takes the first five bytes, so G000300000 is written as G0003.
            for (const auto& c : SampleCodes(k.letter)) lines.push_back(setting == 4 ? c.substr(0, 5) : c);
            Write(k.base, header, lines);
            const std::string before = ReadBytes(File(k.base));
            SCOPED_TRACE(std::string(k.base) + " type " + header);

            ASSERT_EQ(LoadCodeTable(dir_.path(), k.base, k.kind), 0);
            EXPECT_EQ(Codes(k), SampleCodes(k.letter)) << "widened and in file order";
            // Widened codes differ from what the file holds, so only the type-1 load leaves the
            // list modified.
            EXPECT_EQ(*k.dirty, setting == 4 ? 1 : 0);
            ASSERT_EQ(SaveCodeTable(dir_.path(), k.base, k.kind), 0);
            EXPECT_EQ(ReadBytes(File(k.base)), before);
            EXPECT_EQ(*k.dirty, 0);
        }
    }
}

TEST_F(CodeListFileTest, TypeOneGradeIsWidenedAndMarksTheGradesModified) {
    Dictionary({"G000300000"});
    // G9999 is the short form of the none code and gives no record, which leaves one grade out of
    // two lines.
    Write("KLMGRAB0", '1', {"G0003", "G9999"});
    ASSERT_EQ(LoadGrades(dir_.path(), "KLMGRAB0"), 0);
    ASSERT_EQ(g_store.g_gradeCount, 1);
    EXPECT_EQ(std::string(g_store.g_grades[0].code, 10), "G000300000");
    EXPECT_EQ(g_store.g_gradesDirty, 1);
}

// The none code holds no record; lines of other kinds are damaged and codes without a dictionary
// entry dropped, which makes the load a partial one.
TEST_F(CodeListFileTest, NoneCodesOtherKindsAndCodesWithoutEntryAreLeftOut) {
    Dictionary({"M000000001", "M000000002", "G000000001"});
    Write("KLMMEEB0", 'G', {"M999999999", "M000000001", "G000000001", " M000000002", "M000000077", "M000000002",
                            "m000000002", ""});
    const std::string before = ReadBytes(File("KLMMEEB0"));
    ASSERT_EQ(LoadMeetings(dir_.path(), "KLMMEEB0"), kLoadReadPartly);
    // The three are the G code, the line with a leading blank and the one with a small m. The none
    // code and the empty line count neither as damaged nor as dropped.
    EXPECT_EQ(LastLoadTally().damagedLines, 3);
    // M000000077 is well formed but has no dictionary entry, so it is counted apart from the
    // damaged lines.
    EXPECT_EQ(LastLoadTally().droppedRecords, 1);
    EXPECT_EQ(Codes(Kinds()[2]), (std::vector<std::string>{"M000000001", "M000000002"}));
    // Leaving lines out does not mark the list modified, so the file keeps them.
    EXPECT_EQ(g_store.g_meetingsDirty, 0);
    EXPECT_EQ(ReadBytes(File("KLMMEEB0")), before);
}

TEST_F(CodeListFileTest, WithoutSubjectAreaFileTheDictionarysSubjectAreasAreTaken) {
    // Given out of order and with a code of kind T, to show that the subject areas come out sorted
    // and without other kinds. The none entry S999999999 is not taken either.
    Dictionary({"S000000002", "S000000001", "T000000001"});
    ASSERT_EQ(LoadSubjectAreas(dir_.path(), "KLMSBJB0"), 0);
    EXPECT_EQ(Codes(Kinds()[3]), (std::vector<std::string>{"S000000001", "S000000002"}));
    // The list now holds codes that no file has, so it counts as modified, though the load itself
    // writes nothing.
    EXPECT_EQ(g_store.g_subjectAreasDirty, 1);
    EXPECT_TRUE(FolderContents(dir_.path()).empty());

    // The other lists stay empty without their files.
    g_store.g_gradesDirty = 1;
    EXPECT_EQ(LoadGrades(dir_.path(), "KLMGRAB0"), 1);
    EXPECT_EQ(g_store.g_gradeCount, 0);
}

TEST_F(CodeListFileTest, SubjectAreasFromTheDictionaryStopAtTheCapacity) {
    g_settings.g_subjectAreaCapacity = 2;
    ASSERT_EQ(InitDataTables(), 0);
    Dictionary({"S000000001", "S000000002", "S000000003"});
    // Three subject areas meet two places: the first two are kept and the overflow is reported,
    // just as when reading from a file.
    EXPECT_EQ(LoadSubjectAreas(dir_.path(), "KLMSBJB0"), -1);
    EXPECT_EQ(g_store.g_subjectAreaCount, 2);
}

TEST_F(CodeListFileTest, FullTableStopsWithMinusOneKeepingTheFirstCodes) {
    g_settings.g_dutyCapacity = 2;
    ASSERT_EQ(InitDataTables(), 0);
    Dictionary({"A000000001", "A000000002", "A000000003"});
    // A code without entry is dropped before it could fill the table.
    Write("KLMAFFB0", 'G', {"A000000001", "A000000099", "A000000002", "A000000003"});
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(LoadDuties(dir_.path(), "KLMAFFB0"), -1);
    // Had A000000099 taken a place, A000000002 would be missing here.
    EXPECT_EQ(Codes(Kinds()[1]), (std::vector<std::string>{"A000000001", "A000000002"}));
    EXPECT_EQ(FolderContents(dir_.path()), before);

    Write("KLMAFFB0", 'G', {"A000000001", "A000000003", "A000000002"});
    EXPECT_EQ(LoadDuties(dir_.path(), "KLMAFFB0"), -1);
    Write("KLMAFFB0", 'G', {"A000000001", "A000000002"});
    EXPECT_EQ(LoadDuties(dir_.path(), "KLMAFFB0"), 0) << "a full table is no overflow";
}

TEST_F(CodeListFileTest, BadFilesGiveTheirResults) {
    Dictionary({"G000000001"});
    Write("KLMGRAB0", 'X', {"G000000001"});
    EXPECT_EQ(LoadGrades(dir_.path(), "KLMGRAB0"), 2);
    EXPECT_EQ(g_store.g_gradeCount, 0);
    WriteBytes(File("KLMGRAB0"), "");
    // An empty file gives the same result as a missing one, not the 2 of an unknown header.
    EXPECT_EQ(LoadGrades(dir_.path(), "KLMGRAB0"), 1);
    EXPECT_EQ(LoadCodeTable(dir_.path(), "KLMGRAB0", 5), 1);
    // A save with kind 0 is refused with 1 and leaves the empty file as it is.
    EXPECT_EQ(SaveCodeTable(dir_.path(), "KLMGRAB0", 0), 1);
    EXPECT_EQ(ReadBytes(File("KLMGRAB0")), "");
}

TEST_F(CodeListFileTest, SavingTheDutiesCopiesTheFileIntoEachPeriod) {
    TempDir period1, period2;
    // The folder being saved to is in the list as well, between the two periods, and must not keep
    // the second one from getting its copy.
    SetPeriodFolderSource([&] { return std::vector<fs::path>{period1.path(), dir_.path(), period2.path()}; });
    Dictionary({"A000000001"});
    // The record is filled directly, so the count and the dirty flag have to be set along with it.
    std::memcpy(g_store.g_duties[0].code, "A000000001", 10);
    g_store.g_dutyCount = 1;
    g_store.g_dutiesDirty = 1;
    ASSERT_EQ(SaveDuties(dir_.path(), "KLMAFFB0"), 0);
    const std::string written = ReadBytes(File("KLMAFFB0"));
    EXPECT_EQ(written, CrLf({Header('G'), "A000000001"}));
    EXPECT_EQ(ReadBytes(period1 / "KLMAFFB0.DAT"), written);
    EXPECT_EQ(ReadBytes(period2 / "KLMAFFB0.DAT"), written);
    EXPECT_EQ(g_store.g_dutiesDirty, 0);

    g_settings.g_updateSetting = kUpdateOff;
    // The changed code would show in the files if the save or the copying went ahead despite the
    // update setting.
    std::memcpy(g_store.g_duties[0].code, "A000000002", 10);
    EXPECT_EQ(SaveDuties(dir_.path(), "KLMAFFB0"), 1);
    EXPECT_EQ(ReadBytes(File("KLMAFFB0")), written);
    EXPECT_EQ(ReadBytes(period1 / "KLMAFFB0.DAT"), written);
}

// Subject-area files of the types below 14 hold the same one-code lines as the other lists; reading
// them otherwise would load records without codes or lose the subject areas at the next save.
TEST_F(CodeListFileTest, SubjectAreaFilesBelowTypeFourteenAreRead) {
    Dictionary({"S000100000", "S000200000"});
    // The five-byte and ten-byte forms must give the same codes, and a result of 0 means that no
    // line was taken as damaged.
    for (auto [header, lines] : {std::pair<char, std::vector<std::string>>{'1', {"S0001", "S0002"}},
                                 {'5', {"S000100000", "S000200000"}},
                                 {'C', {"S000100000", "S000200000"}}}) {
        Write("KLMSBJB0", header, lines);
        ASSERT_EQ(LoadSubjectAreas(dir_.path(), "KLMSBJB0"), 0) << header;
        EXPECT_EQ(Codes(Kinds()[3]), (std::vector<std::string>{"S000100000", "S000200000"})) << header;
    }
}
