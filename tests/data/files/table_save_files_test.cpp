// A save of the tables cut short is found by the names of its own files, whatever else the folder
// holds, in any case of their letters, and however they came there: before the command listed the
// folder, or put there by another program after it, written or renamed in, with the folder's times
// set back and without notices of its changes.
#include <gtest/gtest.h>

#include <string>

#include "data/files/file_util.h"
#include "data/files/timetable_pair.h"
#include "tests/support/folder_listings.h"
#include "tests/support/test_support.h"

namespace {

TEST(TableSaveFiles, AFileOfASaveCutShortIsFoundHoweverItCame) {
    struct Case {
        const char* file;
        bool ofTheTables;
    };
    const Case cases[] = {
        {"KLMTEAB0.$$$", true},
        {"klmpieb0.dat.new.$$$", true},
        {"KLMATRB2.DAT.bak.$$$.cp~", true},
        {"KLMRULB0.DAT.pin.$$$", true},
        // The work files of other saves end as the tables' do, and are none of theirs.
        {"T100.KLM.$$$", false},
        {"KLMTEAB0.DAT.$$$", false},
    };
    enum class Came { kBeforeTheListing, kWrittenAfter, kRenamedInAfter };
    const struct ResetFaults {
        ~ResetFaults() { TestFileFaults().Reset(); }
    } resetFaults;
    for (const FolderSeen& seen : kFolderSeen)
        for (const Case& c : cases)
            for (const Came came : {Came::kBeforeTheListing, Came::kWrittenAfter, Came::kRenamedInAfter}) {
                static constexpr const char* kCame[] = {"before the listing", "written after it", "renamed in after it"};
                SCOPED_TRACE(std::string(c.file) + ", seen " + seen.name + ", came " + kCame[int(came)]);
                TestFileFaults().Reset();
                SeeFolderChanges(seen);
                TempDir dir;
                WriteBytes(dir / "KLMTEAB0.DAT", "table");
                for (int i = 0; i < 200; ++i) WriteBytes(dir / ("T" + std::to_string(200 + i) + ".KLM"), "saved");
                if (came == Came::kBeforeTheListing) WriteBytes(dir / c.file, "cut short");
                if (came == Came::kRenamedInAfter) WriteBytes(dir / "written.tmp", "cut short");
                const FolderListingScope command;
                EXPECT_EQ(TableSetSaveStanding(dir.path()), came == Came::kBeforeTheListing && c.ofTheTables);
                ActInFolder(seen, dir.path(), [&] {
                    if (came == Came::kWrittenAfter) WriteBytes(dir / c.file, "cut short");
                    if (came == Came::kRenamedInAfter) fs::rename(dir / "written.tmp", dir / c.file);
                });
                EXPECT_EQ(TableSetSaveStanding(dir.path()), c.ofTheTables);
            }
}

}  // namespace
