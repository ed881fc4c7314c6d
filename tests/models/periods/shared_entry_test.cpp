// Shared entry: the exchange files of a category, the merge of parts exported by several people,
// the backup and its restore after a failure, and the refusals that change nothing.
#include "models/periods/shared_entry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/files/settings_file.h"
#include "data/host/app_message.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "tests/support/fault_steps.h"
#include "tests/support/names_from_outside.h"
#include "tests/support/test_support.h"

namespace {

const fs::path kDemo = fs::path(KELMOR_DEMO_DIR) / "demo-jhs";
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

// A slot part cut after its first block: the header, the shape line, one entity line and its day
// lines.
std::string FirstSlotBlock(const std::string& part) {
    std::size_t at = 0;
    for (int line = 0; line < 3; ++line) at = part.find('\n', at) + 1;
    while (at < part.size() && part[at] == ' ') at = part.find('\n', at) + 1;
    return part.substr(0, at);
}

// The tables of a data folder as the program's start-up loads them.
void LoadSchool(const fs::path& folder) {
    ResetAllState();
    ASSERT_EQ(LoadDataFolder(folder, ReadIniEdition(EDITION_SENIOR_HIGH, folder), [](const DataFileReport&) {}), 0);
}

// The counts of the tables an import replaces or deletes, to see that a refused or failed import
// leaves the tables as they were.
std::vector<int> TableCounts() {
    const auto& t = g_store;
    return {t.g_roomCount, t.g_classCount, t.g_gradeCount, t.g_meetingCount, t.g_subjectNameCount,
            t.g_teacherCount, t.g_lessonCount, t.g_pieceCount, t.g_codeDictCount};
}

bool InImportFolder(const std::string& name) { return name == kImportFolderName || name.rfind("import/", 0) == 0; }

// The files of the kinds that an import deletes beside the data files: timetables, layout sets and
// exam timetables with the backups of every kind, temporary files (a timetable save's among them),
// the mark that keeps a working timetable's backup and the Saturday preferences kept for the lessons
// and special subjects.
const char* const kDeletedKinds[] = {"KLMTIME1.klm",  "JIKAN.KLM",     "JIKAN.KL2",     "JIKAN.BAK",         "JIKAN.BK2",
                                     "TEMP9999.KLM",  "TEMP9999.KL2",  "TEMP9999.BAK",  "TEMP9999.BK2",      "PRINT.PLD",
                                     "PRINT.PL1",     "PRINT.PLC",     "PRINT.BPD",     "PRINT.BP1",         "PRINT.BPC",
                                     "TEST.SKN",      "TEST.SKD",      "TEST.BKN",      "TEST.BKD",          "KLMPIEB0.BAK",
                                     "KLMTEAB0.$$$",  "JIKAN.KL2.$$$", "JIKAN.KLM.bak.$$$", "TEMP9999.KPT",      "KLMLESB0.SAT",
                                     "KLMSPEB0.SAT"};

// The data folder of the import tests: the demo with the backup of an earlier import (none before
// a school's first import) and the files of every kind the import deletes; without the meetings'
// file when the import is to make it.
void PutImportFixture(const fs::path& c, bool withoutMeetings, bool firstImport = false) {
    fs::remove_all(c);
    CopyFolder(kDemo, c);
    if (!firstImport) {
        CopyFolder(kDemo, c / kImportBackupFolderName);
        WriteBytes(c / kImportBackupFolderName / "KLMROMB0.DAT", "the rooms before the last import");
    }
    for (const char* name : kDeletedKinds) WriteBytes(c / name, std::string("a file of the school: ") + name);
    if (withoutMeetings) fs::remove(c / "KLMMEEB0.DAT");
}

SharedSelection ImportedCategories() {
    SharedSelection chosen{};
    chosen[kSharedRooms] = chosen[kSharedGradesClasses] = chosen[kSharedSubjectNames] = chosen[kSharedMeetings] = true;
    return chosen;
}

class SharedEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        for (const char* who : {"a", "b", "c"}) CopyFolder(kDemo, dir_ / who);
        fs::create_directories(dir_ / "out_a");
        fs::create_directories(dir_ / "out_b");
    }
    void TearDown() override { TestFileFaults().Reset(); }
    // The parts of b's ImportedCategories in out_b, and c the import fixture without the meetings'
    // file, its tables loaded.
    fs::path PrepareImportWithoutMeetings() {
        EXPECT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", ImportedCategories(), kShape));
        const fs::path c = dir_ / "c";
        PutImportFixture(c, true);
        LoadSchool(c);
        return c;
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
    LoadSchool(c);
    const auto before = Files(c);
    EXPECT_EQ(MissingImportFiles(dir_ / "out_a", Only(kSharedGradesClasses)), "");
    EXPECT_EQ(ImportMismatch(c, dir_ / "out_a", Only(kSharedGradesClasses), kShape), "");
    EXPECT_EQ(ImportPartsRefusal(c, dir_ / "out_a", Only(kSharedGradesClasses), kShape), "");
    ASSERT_EQ(RunSharedImport(c, dir_ / "out_a", Only(kSharedGradesClasses), kShape).result, ImportResult::kDone);
    EXPECT_EQ(Files(c / kImportBackupFolderName), before);
    EXPECT_EQ(g_store.g_teacherCount, 0) << "the tables were read again from the merged files";
    const auto afterA = Files(c);
    // An import that fails keeps the backup of the last completed one.
    CopyFolder(dir_ / "out_b", dir_ / "out_cut");
    WriteBytes(dir_ / "out_cut" / "KLMROMB0.DAT", ReadBytes(dir_ / "out_b" / "KLMROMB0.DAT").substr(0, 100));
    EXPECT_EQ(RunSharedImport(c, dir_ / "out_cut", Only(kSharedRooms), kShape).result, ImportResult::kReloadFailed);
    EXPECT_EQ(Files(c / kImportBackupFolderName), before);
    EXPECT_EQ(Files(c), afterA);
    ASSERT_EQ(RunSharedImport(c, dir_ / "out_b", Only(kSharedRooms), kShape).result, ImportResult::kDone);
    EXPECT_EQ(Files(c / kImportBackupFolderName), afterA);
    EXPECT_FALSE(fs::exists(c / "import_backup.new"));
    EXPECT_FALSE(fs::exists(c / "import_backup.old"));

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

// Damaged parts of each kind are refused, naming the category, before anything changes: the data
// folder byte for byte and the tables as they were.
TEST_F(SharedEntry, DamagedPartsAreRefusedWithTheirCategoryAndNothingChanges) {
    SharedSelection all{};
    all.fill(true);
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", all, kShape));
    const std::string rooms = ReadBytes(dir_ / "out_b" / "KLMROMB0.DAT");
    std::string random;
    for (int i = 0; i < 400; ++i) random += char((i * 7919 + 13) % 256);
    struct Case {
        const char* name;
        int category;
        const char* part;
        std::string bytes;
    };
    const Case cases[] = {
        {"rooms cut in a line", kSharedRooms, "KLMROMB0.DAT", rooms.substr(0, 100)},
        {"rooms of random bytes", kSharedRooms, "KLMROMB0.DAT", random},
        {"a teachers file for the rooms", kSharedRooms, "KLMROMB0.DAT", ReadBytes(kDemo / "KLMTEAB0.DAT")},
        {"empty rooms", kSharedRooms, "KLMROMB0.DAT", ""},
        {"room codes holding class codes", kSharedRooms, "KLMCODB0_R.KLMI", ReadBytes(dir_ / "out_b" / "KLMCODB0_C.KLMI")},
        {"room codes cut in a line", kSharedRooms, "KLMCODB0_R.KLMI",
         ReadBytes(dir_ / "out_b" / "KLMCODB0_R.KLMI").substr(0, 40)},
        {"room slots of the classes", kSharedRooms, "KLMATRB0_R.KLMI", ReadBytes(dir_ / "out_b" / "KLMATRB0_C.KLMI")},
        {"room slots of a single class", kSharedRooms, "KLMATRB0_R.KLMI",
         FirstSlotBlock(ReadBytes(dir_ / "out_b" / "KLMATRB0_C.KLMI"))},
        {"subject names of random bytes", kSharedSubjectNames, "KLMLCOB0.DAT", random},
        {"empty subject areas", kSharedSubjectAreas, "KLMSBJB0.DAT", ""},
        {"meetings holding the rooms", kSharedMeetings, "KLMMEEB0.DAT", rooms},
        {"classes cut in a line", kSharedGradesClasses, "KLMCLAB0.DAT",
         ReadBytes(dir_ / "out_b" / "KLMCLAB0.DAT").substr(0, 60)},
        {"grades of a blank line", kSharedGradesClasses, "KLMGRAB0.DAT", "\r\n"},
    };
    const fs::path c = dir_ / "c";
    LoadSchool(c);
    const auto before = Files(c);
    const std::vector<int> counts = TableCounts();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir parts;
        CopyFolder(dir_ / "out_b", parts.path());
        WriteBytes(parts / k.part, k.bytes);
        const std::string refusal = ImportPartsRefusal(c, parts.path(), Only(k.category), kShape);
        EXPECT_EQ(refusal.rfind(std::string(SharedCategoryText(k.category)) + "が不正のため、読込みを中止します。\r\n\r\n", 0),
                  0u)
            << refusal;
        EXPECT_NE(refusal.find(k.part), std::string::npos) << refusal;
        EXPECT_EQ(Files(c), before);
        EXPECT_EQ(TableCounts(), counts);
    }
    EXPECT_FALSE(fs::exists(c / kImportFolderName));
    EXPECT_EQ(ImportPartsRefusal(c, dir_ / "out_b", all, kShape), "") << "the undamaged parts are read whole";
}

// The reload after the merge is checked too: a part that is not read whole puts the folder back
// from the backup and leaves the tables as they were.
TEST_F(SharedEntry, AMergedFileNotReadWholeAfterTheImportPutsTheFolderBack) {
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    const std::string rooms = ReadBytes(dir_ / "out_b" / "KLMROMB0.DAT");
    WriteBytes(dir_ / "out_b" / "KLMROMB0.DAT", rooms.substr(0, 100));
    const fs::path c = dir_ / "c";
    LoadSchool(c);
    const auto before = Files(c);
    const std::vector<int> counts = TableCounts();
    const ImportOutcome outcome = RunSharedImport(c, dir_ / "out_b", Only(kSharedRooms), kShape);
    EXPECT_EQ(outcome.result, ImportResult::kReloadFailed);
    EXPECT_EQ(outcome.problems.rfind("KLMROMB0.DAT", 0), 0u) << outcome.problems;
    EXPECT_EQ(Files(c), before);
    EXPECT_EQ(ReadBytes(c / "KLMROMB0.DAT"), ReadBytes(kDemo / "KLMROMB0.DAT"));
    EXPECT_EQ(TableCounts(), counts);
    EXPECT_FALSE(fs::exists(c / kImportBackupFolderName)) << "no import completed, so there is no backup of one";
    EXPECT_FALSE(fs::exists(c / "import_backup.new"));
}

namespace {
// The backup of a running import, taken away by another program at the first step that finds it.
fs::path g_backupTakenAway;
void TakeTheBackupAway(long) {
    if (!g_backupTakenAway.empty() && fs::exists(g_backupTakenAway)) {
        fs::remove_all(g_backupTakenAway);
        g_backupTakenAway.clear();
    }
}
}  // namespace

// An import whose backup another program took away while it ran, and whose merged file is then not
// read whole: its roll-back has nothing to put back from, and removes nothing. Every data file still
// stands, and the outcome says the folder was not put back.
TEST_F(SharedEntry, ARollBackWithoutItsBackupRemovesNoFile) {
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    // The data files a whole import of the parts leaves.
    const fs::path a = dir_ / "a";
    LoadSchool(a);
    ASSERT_EQ(RunSharedImport(a, dir_ / "out_b", Only(kSharedRooms), kShape).result, ImportResult::kDone);
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : Files(a))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".DAT") kept.push_back(name);
    ASSERT_GT(kept.size(), 5u);

    WriteBytes(dir_ / "out_b" / "KLMROMB0.DAT", ReadBytes(dir_ / "out_b" / "KLMROMB0.DAT").substr(0, 100));
    const fs::path c = dir_ / "c";
    LoadSchool(c);
    g_backupTakenAway = c / "import_backup.new";
    TestFileFaults().beforeStep = TakeTheBackupAway;
    const ImportOutcome outcome = RunSharedImport(c, dir_ / "out_b", Only(kSharedRooms), kShape);
    TestFileFaults().beforeStep = nullptr;
    ASSERT_TRUE(g_backupTakenAway.empty()) << "the backup was never there";
    EXPECT_EQ(outcome.result, ImportResult::kReloadFailed);
    EXPECT_FALSE(outcome.restored);
    std::string lost;
    for (const std::string& name : kept)
        if (!fs::exists(c / name)) lost += " " + name;
    EXPECT_EQ(lost, "");
}

// The fixtures of the import's step tests, each a case of its own.
struct ImportStepCase {
    const char* name;
    bool withoutMeetings, firstImport;
};

std::string StepCaseName(const ::testing::TestParamInfo<ImportStepCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c; ++c) {
        if (std::isalpha(static_cast<unsigned char>(*c)))
            name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = *c == ' ';
    }
    return name;
}

class ImportFailingSteps : public SharedEntry, public ::testing::WithParamInterface<ImportStepCase> {};
class ImportKilledSteps : public SharedEntry, public ::testing::WithParamInterface<ImportStepCase> {};

// Each disk step of the import fails in turn, the backup of an earlier import in place: the data
// folder, that backup and the tables stay as they were. The parts in import are the work of the
// last run and are not compared. A folder without a file that the import makes (the meetings') has
// it removed again.
TEST_P(ImportFailingSteps, AnImportFailingAtAnyStepLeavesTheFolderAsItWas) {
    const SharedSelection chosen = ImportedCategories();
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", chosen, kShape));
    const fs::path c = dir_ / "c";
    const auto [what, withoutMeetings, firstImport] = GetParam();
    std::vector<int> counts;
    StepFaultCase fault;
    fault.folder = c;
    fault.setUp = [&] {
        PutImportFixture(c, withoutMeetings, firstImport);
        LoadSchool(c);
        counts = TableCounts();
    };
    fault.operation = [&] { return RunSharedImport(c, dir_ / "out_b", chosen, kShape).result == ImportResult::kDone; };
    fault.ignored = InImportFolder;
    // The last backup moved aside and not yet removed, which the next start removes.
    fault.leftover = [](const std::string& name) {
        return name.rfind("import_backup.old", 0) == 0 || name.rfind("import_backup.del", 0) == 0;
    };
    fault.check = [&](int step, bool succeeded) {
        if (!succeeded) {
            EXPECT_EQ(TableCounts(), counts) << "step " << step;
        } else {
            EXPECT_EQ(g_store.g_teacherCount, 0) << "step " << step;
        }
    };
    const StepFaultRun run = FailEachStep(fault);
    // Only the removal of the replaced backup may fail without failing the import.
    std::printf("import (%s): %d steps, %d reported failures\n", what, run.steps, run.failures);
    EXPECT_GT(run.failures, 0);
    EXPECT_TRUE(fs::exists(c / "KLMMEEB0.DAT")) << "the import makes the meetings' file";
}

// The import deletes every timetable, layout set and exam timetable with the backups of each kind,
// and the temporary files: none is left to name pieces the import deleted. Its backup holds them.
TEST_F(SharedEntry, AnImportLeavesNoTimetableLayoutOrExamFileNorAnyOfTheirBackups) {
    const fs::path c = PrepareImportWithoutMeetings();
    const auto before = Files(c);
    ASSERT_EQ(RunSharedImport(c, dir_ / "out_b", ImportedCategories(), kShape).result, ImportResult::kDone);
    std::string left;
    for (const char* name : kDeletedKinds)
        if (fs::exists(c / name)) left += std::string(" ") + name;
    EXPECT_EQ(left, "");
    EXPECT_EQ(Files(c / kImportBackupFolderName), before);
}

// A file beside the one named as its temporary file (本番.KLM and 本番.KLM.$$$, a save's leftover),
// whichever of the two the folder lists first: the import's backup keeps both, and a failed import
// puts both back. Copying the first writes through the second's name.
TEST_F(SharedEntry, AFileBesideOneNamedAsItsTemporaryIsKeptByTheBackupAndPutBack) {
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    CopyFolder(dir_ / "out_b", dir_ / "out_cut");
    WriteBytes(dir_ / "out_cut" / "KLMROMB0.DAT", ReadBytes(dir_ / "out_b" / "KLMROMB0.DAT").substr(0, 100));
    const fs::path c = dir_ / "c";
    // Made in both orders, so that some pair is listed with its temporary first on any file system.
    for (const std::string name : {"本番", "期末", "案1", "案2", "R6.1学期", "KLMCODB0.DAT"}) {
        const std::string file = name == "KLMCODB0.DAT" ? name : name + ".KLM", temporary = file + ".$$$";
        const bool temporaryFirst = name.size() % 2 == 0;
        for (const std::string& made : {temporaryFirst ? temporary : file, temporaryFirst ? file : temporary})
            if (!fs::exists(c / made)) WriteBytes(c / made, "the school's " + made);
    }
    LoadSchool(c);
    const auto before = Files(c);
    EXPECT_EQ(RunSharedImport(c, dir_ / "out_cut", Only(kSharedRooms), kShape).result, ImportResult::kReloadFailed);
    EXPECT_EQ(EntryDifferences(before, Files(c)), "") << "a failed import puts every file back";
    ASSERT_EQ(RunSharedImport(c, dir_ / "out_b", Only(kSharedRooms), kShape).result, ImportResult::kDone);
    EXPECT_EQ(EntryDifferences(before, Files(c / kImportBackupFolderName)), "") << "the import's backup holds every file";
}

// The import killed before each of its disk steps (a child process ends there, as kill -9 ends the
// program), then the next start: the data folder and the backup of the last import are byte for
// byte as before the import or as the whole import left them, the file the import made included.
// A school's first import has no backup of a last one to move aside.
TEST_P(ImportKilledSteps, AnImportKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
    const SharedSelection chosen = ImportedCategories();
    const auto [what, withoutMeetings, firstImport] = GetParam();
    // The tables as the program holds them when the import starts; each run's child process starts
    // from them, and the next start works on the disk alone.
    const fs::path c = PrepareImportWithoutMeetings();
    StepCrashCase crash;
    crash.folder = c;
    crash.setUp = [&] { PutImportFixture(c, withoutMeetings, firstImport); };
    crash.operation = [&] { return RunSharedImport(c, dir_ / "out_b", chosen, kShape).result == ImportResult::kDone; };
    crash.nextStart = [&] {
        // A new program, which has read none of the files yet.
        ForgetReadFiles();
        EXPECT_NE(RecoverCutShortImport(c), ImportRecovery::kFailed);
        EXPECT_FALSE(ImportCutShort(c)) << "the folder is read as a school again";
    };
    crash.ignored = InImportFolder;
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("import (%s) killed at %d steps: %d left as before, %d as done\n", what, run.steps, run.asBefore,
                run.asDone);
    EXPECT_GT(run.asBefore, 0);
    // The rename that makes a first import's backup the backup is its last step: killed before it,
    // the import is undone.
    EXPECT_EQ(run.asDone > 0, !firstImport);
}

// Each fixture is a test of its own, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(SharedEntry, ImportFailingSteps,
                         ::testing::Values(ImportStepCase{"every file there", false, false},
                                           ImportStepCase{"without the meetings' file", true, false},
                                           ImportStepCase{"the first import, no last backup", false, true}),
                         StepCaseName);
INSTANTIATE_TEST_SUITE_P(SharedEntry, ImportKilledSteps,
                         ::testing::Values(ImportStepCase{"a later import", true, false},
                                           ImportStepCase{"the school's first import", true, true}),
                         StepCaseName);

// An import killed once its backup was whole and most data files were gone: a folder holding it is
// not read as a school (nothing loaded), and the next import first puts it back, so that its own
// backup is the folder as it was, never the broken one.
TEST_F(SharedEntry, TheNextImportPutsBackAnImportKilledOnTheWay) {
    const SharedSelection chosen = ImportedCategories();
    const fs::path c = PrepareImportWithoutMeetings();
    const auto before = Files(c);
    // The import's backup as it stands once whole, and the data files the import deletes gone.
    CopyFolder(c, c / "import_backup.new");
    for (const char* gone : {"KLMTEAB0.DAT", "KLMLESB0.DAT", "KLMPIEB0.DAT", "KLMROMB0.DAT", "KLMCLAB0.DAT"})
        fs::remove(c / gone);
    WriteBytes(c / "KLMCODB0.DAT", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    EXPECT_TRUE(ImportCutShort(c));
    ResetAllState();
    EXPECT_EQ(LoadDataFolder(c, EDITION_JUNIOR_HIGH, {}), kLoadFolderImportCutShort);
    EXPECT_EQ(g_store.g_codeDictCount, 0) << "nothing read";

    LoadSchool(kDemo);
    ASSERT_EQ(RunSharedImport(c, dir_ / "out_b", chosen, kShape).result, ImportResult::kDone);
    EXPECT_EQ(Files(c / kImportBackupFolderName), before);
    EXPECT_FALSE(fs::exists(c / "import_backup.new"));
    EXPECT_EQ(ReadBytes(c / "KLMROMB0.DAT"), ReadBytes(dir_ / "b" / "KLMROMB0.DAT"));
}

// The same for the export into a folder that holds an earlier export: all the files or none.
TEST_F(SharedEntry, AnExportFailingAtAnyStepLeavesTheFolderAsItWas) {
    SharedSelection all{};
    all.fill(true);
    const fs::path out = dir_ / "out_a";
    StepFaultCase fault;
    fault.folder = out;
    fault.setUp = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
        WriteBytes(out / "KLMROMB0.DAT", "an earlier export");
        WriteBytes(out / "KLMROMB0.BAK", "a file of the user's");
        WriteBytes(out / "KLMCODB0_C.KLMI", "an earlier export");
    };
    fault.operation = [&] { return ExportSharedData(dir_ / "a", out, all, kShape); };
    const StepFaultRun run = FailEachStep(fault);
    std::printf("export: %d steps, %d reported failures\n", run.steps, run.failures);
    EXPECT_GT(run.failures, 0);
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
    EXPECT_NE(SharedFolderRefusal(c, c / "04060430"), "") << "a period folder, whose data files an export replaces";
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

// Exchange files that a spreadsheet or an editor touched. A bell or an escape in a line of a part of
// any kind (a whole file, a code part, a slot part) refuses the import before anything changes,
// naming the part, the line and the code. A tab inside a line becomes one blank in its own column,
// so a subject name 国語<TAB>総合 is imported as 国語 総合, every file is read whole and none holds a
// control byte but its line ends.
TEST_F(SharedEntry, ATabInAnExchangeFileIsABlankAndAnotherControlCharacterRefusesIt) {
    SharedSelection all{};
    all.fill(true);
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", all, kShape));
    const fs::path c = dir_ / "c";
    LoadSchool(c);
    const auto before = Files(c);
    const std::vector<int> counts = TableCounts();
    const struct {
        const char* part;
        int category;
    } parts[] = {{"KLMLCOB0.DAT", kSharedSubjectNames}, {"KLMCODB0_R.KLMI", kSharedRooms}, {"KLMATRB0_R.KLMI", kSharedRooms}};
    for (const auto& p : parts)
        for (const char control : {'\a', '\x1b'}) {
            SCOPED_TRACE(std::string(p.part) + " " + std::to_string(int(control)));
            TempDir out;
            CopyFolder(dir_ / "out_b", out.path());
            std::string bytes = ReadBytes(out / p.part);
            std::size_t at = 0;
            for (int line = 1; line < 3; ++line) at = bytes.find('\n', at) + 1;
            bytes[at + 1] = control;
            WriteBytes(out / p.part, bytes);
            const std::string refusal = ImportPartsRefusal(c, out.path(), Only(p.category), kShape);
            EXPECT_EQ(refusal, std::string(SharedCategoryText(p.category)) + "が不正のため、読込みを中止します。\r\n\r\n" + p.part +
                                   " の3行目：" + ControlCharacterText(control) + "\r\n");
            EXPECT_EQ(RunSharedImport(c, out.path(), Only(p.category), kShape).result, ImportResult::kExtractFailed);
            EXPECT_EQ(Files(c), before);
            EXPECT_EQ(TableCounts(), counts);
        }

    const std::string first = "L000001001," + Sjis("国語");
    std::string name = Sjis("国語") + "\t" + Sjis("総合");
    name.resize(20, ' ');
    Edit(dir_ / "out_b" / "KLMLCOB0.DAT", first + std::string(16, ' '), "L000001001," + name);
    EXPECT_EQ(ImportPartsRefusal(c, dir_ / "out_b", Only(kSharedSubjectNames), kShape), "");
    ASSERT_EQ(RunSharedImport(c, dir_ / "out_b", Only(kSharedSubjectNames), kShape).result, ImportResult::kDone);
    std::string stored;
    for (int i = 0; i < g_store.g_subjectNameCount; ++i) {
        const SubjectNameRec& s = g_store.g_subjectNames[std::size_t(i)];
        if (std::string(s.code, 10) == "L000001001") stored = std::string(s.name, 20);
    }
    EXPECT_EQ(Utf8(stored), "国語 総合           ");
    for (const auto& [file, held] : Files(c))
        for (std::size_t i = 0; i < held.size(); ++i) {
            const auto byte = static_cast<unsigned char>(held[i]);
            const bool lineEnd = (byte == '\r' && i + 1 < held.size() && held[i + 1] == '\n') ||
                                 (byte == '\n' && i > 0 && held[i - 1] == '\r');
            if (file.size() > 4 && file.substr(file.size() - 4) == ".DAT") {
                ASSERT_FALSE(byte < 0x20 && !lineEnd) << file << " byte " << i;
            }
        }
}

// Exchange files that an editor saved in UTF-8, with a byte-order mark or without: every part is
// read as the Shift-JIS it was (each field back in its columns), so the folder ends as the import of
// the Shift-JIS parts leaves it. A character that Shift-JIS cannot hold (𠮷) in a UTF-8 part, a
// stray 0x80 in a Shift-JIS part, and a code part whose loader leaves a line out refuse the import
// before anything changes, naming the part and the line.
TEST_F(SharedEntry, AnExchangeFileInUtf8IsReadAsShiftJisAndOneThatCannotBeIsRefusedWithItsLine) {
    SharedSelection all{};
    all.fill(true);
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", all, kShape));
    const SharedSelection chosen = ImportedCategories();
    const auto importInto = [&](const fs::path& parts) {
        const fs::path c = dir_ / "c";
        PutImportFixture(c, false);
        LoadSchool(c);
        EXPECT_EQ(ImportPartsRefusal(c, parts, chosen, kShape), "");
        EXPECT_EQ(RunSharedImport(c, parts, chosen, kShape).result, ImportResult::kDone);
        return Files(c);
    };
    const auto asSjis = importInto(dir_ / "out_b");
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.empty() ? "UTF-8" : "UTF-8 with a byte-order mark");
        TempDir out;
        CopyFolder(dir_ / "out_b", out.path());
        int converted = 0;
        for (const auto& [file, bytes] : Files(out.path())) {
            const std::string utf8 = Utf8(bytes);
            if (utf8 == bytes) continue;
            WriteBytes(out / file, mark + utf8);
            ++converted;
        }
        ASSERT_GT(converted, 2) << "the parts hold names beyond ASCII";
        EXPECT_EQ(importInto(out.path()), asSjis);
    }

    const fs::path c = dir_ / "c";
    PutImportFixture(c, false);
    LoadSchool(c);
    const auto before = Files(c);
    const std::string lco = ReadBytes(dir_ / "out_b" / "KLMLCOB0.DAT");
    // The first three lines with their ends; the fourth holds a subject's name at column 11.
    const std::string third = lco.substr(0, lco.find('\n', lco.find('\n', lco.find('\n') + 1) + 1) + 1);
    const std::string head = SharedCategoryText(kSharedSubjectNames) + std::string("が不正のため、読込みを中止します。\r\n\r\n");
    const struct {
        const char* name;
        std::string part;
        std::string says;
    } refused[] = {
        {"a character Shift-JIS lacks", Utf8(third) + Utf8(lco.substr(third.size())).replace(11, 3, "𠮷"),
         "KLMLCOB0.DAT の4行目：「𠮷」(U+20BB7)はShift-JISにない文字です。\r\n"},
        {"a stray 0x80", third + std::string(lco.substr(third.size())).replace(11, 1, "\x80"),
         "KLMLCOB0.DAT の4行目：Shift-JISとして読めないバイト（0x80）があります。\r\n"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        TempDir out;
        CopyFolder(dir_ / "out_b", out.path());
        WriteBytes(out / "KLMLCOB0.DAT", r.part);
        EXPECT_EQ(ImportPartsRefusal(c, out.path(), Only(kSharedSubjectNames), kShape), head + r.says);
        EXPECT_EQ(RunSharedImport(c, out.path(), Only(kSharedSubjectNames), kShape).result, ImportResult::kExtractFailed);
        EXPECT_EQ(Files(c), before);
    }
    TempDir out;
    CopyFolder(dir_ / "out_b", out.path());
    const std::string code = ReadBytes(out / "KLMCODB0_R.KLMI");
    const std::size_t second = code.find('\n') + 1;
    WriteBytes(out / "KLMCODB0_R.KLMI", code.substr(0, second) + "R0000000AB,x\r\n" + code.substr(second));
    EXPECT_EQ(ImportPartsRefusal(c, out.path(), Only(kSharedRooms), kShape),
              std::string(SharedCategoryText(kSharedRooms)) + "が不正のため、読込みを中止します。\r\n\r\n" +
                  "KLMCODB0_R.KLMI に読み込めない行があります（2行目）。\r\n");
    EXPECT_EQ(Files(c), before);
}

// Exchange files written with a lone CR after each line (as a classic Mac editor writes them) read
// as those with CR LF: the shape line is the second line, not four false reasons. A part in UTF-16
// is said to be in UTF-16, whatever kind of part it is; a shape line that cannot be read is named.
TEST_F(SharedEntry, ALoneCrEndsAnExchangeFilesLineAndUtf16IsSaidAsUtf16) {
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    const fs::path c = dir_ / "c";
    const auto importInto = [&](const fs::path& parts) {
        PutImportFixture(c, false);
        LoadSchool(c);
        EXPECT_EQ(ImportMismatch(c, parts, Only(kSharedRooms), kShape), "");
        EXPECT_EQ(ImportPartsRefusal(c, parts, Only(kSharedRooms), kShape), "");
        EXPECT_EQ(RunSharedImport(c, parts, Only(kSharedRooms), kShape).result, ImportResult::kDone);
        return Files(c);
    };
    const auto withCrLf = importInto(dir_ / "out_b");
    TempDir cr;
    for (const auto& [file, bytes] : Files(dir_ / "out_b")) {
        std::string lines = bytes;
        for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at + 1)) lines.erase(at + 1, 1);
        ASSERT_EQ(lines.find('\n'), std::string::npos);
        WriteBytes(cr / file, lines);
    }
    EXPECT_EQ(importInto(cr.path()), withCrLf);

    PutImportFixture(c, false);
    LoadSchool(c);
    const auto before = Files(c);
    const std::string head = std::string(SharedCategoryText(kSharedRooms)) + "が不正のため、読込みを中止します。\r\n\r\n";
    const std::string utf16 = "の文字コード（UTF-16）は読み込めません。\r\nShift-JISかUTF-8で保存したファイルを選択してください。\r\n";
    for (const char* part : {"KLMROMB0.DAT", "KLMCODB0_R.KLMI", "KLMATRB0_R.KLMI"}) {
        SCOPED_TRACE(part);
        TempDir out;
        CopyFolder(dir_ / "out_b", out.path());
        std::string wide = "\xFF\xFE";
        for (const char byte : ReadBytes(out / part)) wide += std::string{byte, '\0'};
        WriteBytes(out / part, wide);
        std::string refusal = ImportMismatch(c, out.path(), Only(kSharedRooms), kShape);
        if (refusal.empty()) refusal = ImportPartsRefusal(c, out.path(), Only(kSharedRooms), kShape);
        EXPECT_EQ(refusal, head + part + " " + utf16);
        EXPECT_EQ(Files(c), before);
    }
    TempDir out;
    CopyFolder(dir_ / "out_b", out.path());
    Edit(out / "KLMATRB0_R.KLMI", "0,1,5,6", "0,one,5,6");
    EXPECT_EQ(ImportMismatch(c, out.path(), Only(kSharedRooms), kShape),
              head + "KLMATRB0_R.KLMI に読み込めない行があります（2行目）。\r\n");
}

// Names of an exchange file as other programs write them (the cases the name files take too), in
// the rooms' code part: each line read as what it is, each name stored as the Shift-JIS of what the
// file shows and read so by the next start and kelmor-cli check; or the import refused before
// anything changes, naming the part, the line and a character that can be seen.
TEST_F(SharedEntry, NamesOfAnExchangeFileAreStoredAsTheFileShowsThemOrRefusedWithTheirLine) {
    ASSERT_TRUE(ExportSharedData(dir_ / "b", dir_ / "out_b", Only(kSharedRooms), kShape));
    const std::string exported = ReadBytes(dir_ / "out_b" / "KLMCODB0_R.KLMI");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < exported.size();) {
        const std::size_t end = exported.find("\r\n", at);
        lines.push_back(exported.substr(at, end - at));
        at = end + 2;
    }
    const fs::path c = dir_ / "c";
    const std::string head = std::string(SharedCategoryText(kSharedRooms)) + "が不正のため、読込みを中止します。\r\n\r\n";
    for (const auto& k : names_from_outside::Cases()) {
        SCOPED_TRACE(k.what);
        ASSERT_LT(k.names.size() + 1, lines.size());
        // The names replace those of the first rooms, each line in its name's encoding; the other
        // lines are UTF-8 when every name is.
        const bool allUtf8 = std::all_of(k.names.begin(), k.names.end(), [](const auto& n) { return n.utf8; });
        std::string part = lines[0] + "\r\n";
        std::vector<std::string> stored;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (i > k.names.size()) {
                part += (allUtf8 ? Utf8(line) : line) + "\r\n";
                continue;
            }
            // The abbreviation in ASCII, so that the name alone tells the line's encoding.
            const auto& n = k.names[i - 1];
            const std::string blanks(10 - std::min<std::size_t>(10, Sjis(n.shown).size()), ' ');
            std::string abbreviation = "A" + std::to_string(i);
            abbreviation.resize(5, ' ');
            part += line.substr(0, 11) + n.written + blanks + "," + abbreviation + "\r\n";
            stored.push_back(line.substr(0, 11) + Sjis(n.shown) + blanks + "," + abbreviation);
        }
        TempDir out;
        CopyFolder(dir_ / "out_b", out.path());
        WriteBytes(out / "KLMCODB0_R.KLMI", part);
        PutImportFixture(c, false);
        LoadSchool(c);
        const auto before = Files(c);
        const std::string refusal = ImportPartsRefusal(c, out.path(), Only(kSharedRooms), kShape);
        if (k.line > 0) {
            EXPECT_EQ(refusal, head + "KLMCODB0_R.KLMI の" + std::to_string(k.line + 1) + "行目：" + k.says + "\r\n");
            EXPECT_EQ(RunSharedImport(c, out.path(), Only(kSharedRooms), kShape).result, ImportResult::kExtractFailed);
            EXPECT_EQ(Files(c), before);
            continue;
        }
        EXPECT_EQ(refusal, "");
        ASSERT_EQ(RunSharedImport(c, out.path(), Only(kSharedRooms), kShape).result, ImportResult::kDone);
        LoadSchool(c);
        const std::string dictionary = ReadBytes(c / "KLMCODB0.DAT");
        for (const std::string& line : stored) EXPECT_NE(dictionary.find(line + "\r\n"), std::string::npos) << Utf8(line);
        const ProgramRun check = RunProgram(std::string(KELMOR_CLI_PATH) + " check '" + c.string() + "' 2>&1");
        EXPECT_EQ(check.status, 0) << check.output;
    }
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
