// The one check of every output the user names: nothing of the school's data folder (its files,
// the names of their kinds, its period folders) nor of the installation (its settings, the
// program's own files) is ever a target, whichever way the path reaches it; the outputs' own
// kinds are written anywhere else, and beside the data in its folder.
#include <gtest/gtest.h>

#include "data/files/output_files.h"
#include "tests/support/test_support.h"

namespace {

TEST(OutputFiles, NoFileOfTheSchoolOrTheInstallationIsATarget) {
    TempDir dir;
    const fs::path install = dir / "school", data = install / "data1", program = dir / "bin", docs = dir / "docs";
    for (const fs::path& folder : {data / "04060430", program, docs}) fs::create_directories(folder);
    for (const char* file : {"KLMPIEB0.DAT", "TEMP9999.KLM", "old.csv"}) WriteBytes(data / file, "x");
    WriteBytes(program / "style.css", "shipped");
    fs::create_symlink(data / "KLMPIEB0.DAT", docs / "pieces.csv");
    fs::create_directory_symlink(data, docs / "school");
    // The installation's data folder as its settings name it: relative to the installation.
    const ProgramFolders folders{"./data1", install, program};

    const struct {
        fs::path path;
        bool refused;
    } cases[] = {
        {data / "KLMPIEB0.DAT", true},
        {data / "TEMP9999.KLM", true},
        {data / "klmpieb0.dat", true},           // another case of the name
        {data / "NEW.KLM", true},                // a timetable's name, not there yet
        {data / "KLMPRN1-001.DAT", true},        // a template's
        {data / "TEMP9999.PLD", true},           // a layout set's
        {data / "klmkik00.dat", true},           // the period list's
        {data / "04060430", true},               // a period folder
        {data / "04060430" / "classes.csv", true},
        {data / "04060430" / ".." / "KLMCODB0.DAT", true},
        {docs / "pieces.csv", true},             // a link onto a data file
        {docs / "school" / "TEMP9999.KLM", true},  // through a linked folder
        {install / "klmdefs8.env", true},
        {install / "KELMOR.INI", true},
        {install / "klmdefs8.BAK", true},
        {docs / "Kelmor.ini", true},             // another installation's settings
        {program / "style.css", true},           // the program's own file
        {data / "classes.csv", false},           // an output's kind beside the data
        {data / "old.csv", false},               // an earlier output replaced
        {data / "TEMP9999.pdf", false},
        {install / "classes.pdf", false},
        {docs / "TEMP9999.KLM", false},          // the name elsewhere is no file of the school
        {program / "classes.csv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string refusal = OutputFileRefusal(c.path, folders);
        EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
        if (c.refused) {
            EXPECT_NE(refusal.find("指定してください"), std::string::npos) << refusal;
        }
    }
}

}  // namespace
