// kelmor-cli reads a school as the program started in its folder reads it: the program's folder is
// followed to the data folder its klmdefs8.env names, the school level is the Kelmor.ini beside the
// settings that name the data folder, print and export start from the timetable the period list
// names, and no output lands on the settings files of the installation.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

// An installation as a new school leaves it: the program's folder holding klmdefs8.env (its [PATH]
// naming the data folder data1 below it) and Kelmor.ini (a junior high school), the data folder
// holding the demo's data files alone.
fs::path MakeInstallation(const TempDir& dir, const std::string& pathValue = "./data1") {
    const fs::path install = dir / "school";
    const fs::path data = install / "data1";
    fs::create_directories(install);
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", data, fs::copy_options::recursive);
    std::string settings = ReadBytes(data / "klmdefs8.env");
    const std::size_t end = settings.find("\r\n");
    settings.replace(0, end, "[PATH]=" + pathValue);
    WriteBytes(install / "klmdefs8.env", settings);
    fs::rename(data / "Kelmor.ini", install / "Kelmor.ini");
    fs::remove(data / "klmdefs8.env");
    return install;
}

std::string LineOf(const std::string& output, const std::string& start) {
    const std::size_t at = output.find("\n" + start);
    if (at == std::string::npos) return output.rfind(start, 0) == 0 ? output.substr(0, output.find('\n')) : "";
    return output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

// The program's folder, with [PATH] relative or whole, is read as the data folder it names; the
// data folder takes its school level from the Kelmor.ini beside the settings that name it.
TEST(CliSchoolFolder, CheckFollowsThePathOfTheProgramsFolderAndReadsItsSchoolLevel) {
    TempDir dir;
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "a whole [PATH]" : "a relative [PATH]");
        fs::remove_all(dir / "school");
        const fs::path install = MakeInstallation(dir, whole ? (dir / "school" / "data1").string() : "./data1");
        const fs::path data = install / "data1";
        for (const fs::path& given : {install, data}) {
            SCOPED_TRACE(given.string());
            const ProgramRun run = RunCliWithErrors("check " + Quoted(given));
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
            EXPECT_NE(LineOf(run.output, "folder:").find("data1"), std::string::npos) << run.output;
            EXPECT_EQ(LineOf(run.output, "edition:"), "edition: 3 (junior high)") << run.output;
        }
        // --edition still decides.
        EXPECT_EQ(LineOf(RunCli("check --edition 2 " + Quoted(install)).output, "edition:"), "edition: 2 (senior high)");
    }
    // The other commands take the program's folder too: create writes its timetable into the data
    // folder, never beside the settings.
    const fs::path install = dir / "school";
    const ProgramRun create = RunCliWithErrors("create " + Quoted(install) + " --optimise none");
    ASSERT_EQ(create.status, 0) << create.output;
    EXPECT_TRUE(fs::exists(install / "data1" / "TEMP9999.KLM"));
    EXPECT_FALSE(fs::exists(install / "TEMP9999.KLM"));
    const ProgramRun pieces = RunCliWithErrors("pieces " + Quoted(install) + " --class C000000001");
    EXPECT_EQ(pieces.status, 0) << pieces.output;
}

// The installation's files saved by an editor in UTF-8 with a byte-order mark before their first
// line: the program's folder is still followed to the data folder its [PATH] names, and the school
// level is still its Kelmor.ini's. The mark hid the first line: the program's folder was read as the
// data folder, and the school read as a senior high one.
TEST(CliSchoolFolder, InstallationFilesSavedWithAByteOrderMarkNameTheDataFolderAndTheLevel) {
    const std::string mark = "\xEF\xBB\xBF";
    TempDir dir;
    const fs::path install = MakeInstallation(dir);
    WriteBytes(install / "klmdefs8.env", mark + ReadBytes(install / "klmdefs8.env"));
    WriteBytes(install / "Kelmor.ini", mark + "[Kelmor]\r\nMode=1\r\nEdition=3\r\n");
    const ProgramRun check = RunCliWithErrors("check " + Quoted(install));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(LineOf(check.output, "folder:").find("data1"), std::string::npos) << check.output;
    EXPECT_EQ(LineOf(check.output, "edition:"), "edition: 3 (junior high)") << check.output;
}

// A folder whose settings name no other folder is the data folder itself, and one whose settings
// name a folder that is not there is read as it is, with a word on why.
TEST(CliSchoolFolder, AFolderWhoseSettingsNameNoOtherFolderIsReadAsItIs) {
    TempDir dir;
    const fs::path demo = dir / "demo";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", demo, fs::copy_options::recursive);
    const ProgramRun run = RunCliWithErrors("check " + Quoted(demo));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(LineOf(run.output, "edition:"), "edition: 3 (junior high)");

    std::string settings = ReadBytes(demo / "klmdefs8.env");
    settings.replace(0, settings.find("\r\n"), "[PATH]=./gone");
    WriteBytes(demo / "klmdefs8.env", settings);
    const ProgramRun stale = RunCliWithErrors("check " + Quoted(demo));
    EXPECT_EQ(stale.status, 0) << stale.output;
    EXPECT_NE(stale.output.find("gone"), std::string::npos) << "the folder named and missing is told";
}

// print and export without --timetable start from the timetable the period list names for the
// whole year, as create does (the list read from its backup when it is missing beside it); with
// none named, from an empty timetable, said on standard error.
TEST(CliSchoolFolder, PrintAndExportWithoutATimetableUseThePeriodListsTimetable) {
    TempDir dir;
    const fs::path install = MakeInstallation(dir);
    const fs::path data = install / "data1";
    ASSERT_EQ(RunCli("create " + Quoted(data) + " --seed 2 --save BASE").status, 0);
    WriteBytes(data / "klmkik00.dat", "01,0401,0331,BASE\r\n");
    const std::string d = Quoted(data);

    const auto exportCsv = [&](const std::string& options, const std::string& name) {
        const fs::path out = dir / name;
        const ProgramRun run = RunCliWithErrors("export " + d + " --screen 501 --format csv --out " + Quoted(out) + options);
        EXPECT_EQ(run.status, 0) << run.output;
        return std::make_pair(ReadBytes(out), run.output);
    };
    const auto [named, namedRun] = exportCsv(" --timetable BASE", "named.csv");
    const auto [listed, listedRun] = exportCsv("", "listed.csv");
    EXPECT_TRUE(listed == named) << "the period list's timetable exported";
    EXPECT_NE(listedRun.find("BASE"), std::string::npos) << "the period list's timetable is named: " << listedRun;

    WriteBytes(data / "klmkik00.dat", "01,0401,0331,\r\n");
    const auto [empty, emptyRun] = exportCsv("", "empty.csv");
    EXPECT_TRUE(empty != named);
    EXPECT_NE(emptyRun.find("empty timetable"), std::string::npos) << emptyRun;
    WriteBytes(data / "klmkik00.dat", "01,0401,0331,BASE\r\n");

    // A rewrite of the list cut between its two renames leaves its backup alone: the list is read
    // from there, as the program's next start brings it back, said on standard error; nothing is
    // written.
    fs::rename(data / "klmkik00.dat", data / "klmkik00.BAK");
    const auto folderBefore = FolderContents(data);
    const auto [fromBackup, backupRun] = exportCsv("", "backup.csv");
    EXPECT_TRUE(fromBackup == named) << "the timetable the list's backup names exported";
    EXPECT_NE(backupRun.find("read from its backup klmkik00.BAK"), std::string::npos) << backupRun;
    EXPECT_EQ(FolderContents(data), folderBefore);
    fs::rename(data / "klmkik00.BAK", data / "klmkik00.dat");

    KELMOR_NEED_TEST_TOOLS("pdftotext");
    const auto printed = [&](const std::string& options, const std::string& name) {
        const fs::path pdf = dir / name;
        const ProgramRun run = RunCliWithErrors("print " + d + " --screen 501 --pdf " + Quoted(pdf) + options);
        EXPECT_EQ(run.status, 0) << run.output;
        return RunProgram("pdftotext -layout " + Quoted(pdf) + " -").output;
    };
    const std::string namedPages = printed(" --timetable BASE", "named.pdf");
    EXPECT_TRUE(printed("", "listed.pdf") == namedPages) << "the period list's timetable printed";
    // The program's folder prints the same.
    EXPECT_EQ(RunCli("print " + Quoted(install) + " --screen 501 --pdf " + Quoted(dir / "install.pdf")).status, 0);
    EXPECT_TRUE(RunProgram("pdftotext -layout " + Quoted(dir / "install.pdf") + " -").output == namedPages);
}

// The settings files the program reads for the data folder (beside the settings that name it) are
// no output of print or export, whichever folder is given; the folders stay byte for byte.
TEST(CliSchoolFolder, OutputsOntoTheSettingsOfTheInstallationAreRefused) {
    TempDir dir;
    const fs::path install = MakeInstallation(dir);
    const fs::path data = install / "data1";
    const auto before = FolderEntries(install);
    const std::string cases[] = {
        "print " + Quoted(data) + " --screen 501 --pdf " + Quoted(install / "klmdefs8.env"),
        "print " + Quoted(install) + " --screen 501 --pdf " + Quoted(install / "Kelmor.ini"),
        "print " + Quoted(data) + " --screen 210 --calendar year --pdf " + Quoted(install / "KELMOR.INI"),
        "export " + Quoted(data) + " --screen 503 --format csv --out " + Quoted(install / "klmdefs8.BAK"),
        "export " + Quoted(install) + " --screen 503 --format text --out " + Quoted(data / "report.txt"),
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunCliWithErrors(arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
        EXPECT_EQ(EntryDifferences(before, FolderEntries(install)), "");
    }
    // Beside the settings another name is written.
    EXPECT_EQ(RunCli("export " + Quoted(data) + " --screen 503 --format csv --out " + Quoted(install / "rooms.csv")).status, 0);
}

}  // namespace
