// Comparing the current timetable with a saved one: the compare grids receive the saved
// timetable, the comparison sheet shows exactly the cells that differ, and the current timetable,
// its name, its unsaved marks and the piece order come through unchanged; nothing is opened when
// the current timetable cannot be kept aside first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/files/timetable_file.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/week_shape.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/display/all_sheet.h"
#include "models/display/comparison.h"
#include "models/display/display_views.h"
#include "tests/models/display/display_fixture.h"
#include "tests/support/test_support.h"

using namespace display_test;

namespace {

// SetUp leaves a saved timetable OTHER that differs from the current one by a single moved piece,
// and gives the current one marks that a careless load would overwrite. The order matters: move,
// save, move back, rebuild, then set the marks.
class ComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        BuildDisplaySchool();
        // Both folders point at the temporary directory, so the saved timetables and the file
        // ST_TEMP.$$$ used while comparing stay inside it.
        g_settings.g_dataFolder = g_settings.g_timetableFolder = dir_.path();
        RebuildTimetable(nullptr);
        // The saved timetable OTHER has 国語 of １－１ on Monday 2 instead of Monday 1.
        ASSERT_EQ(RemovePiece(nullptr, 1, 1, 1, 0), 0);
        ASSERT_EQ(PlacePiece(nullptr, 1, 1, 2, 0, 0), 0);
        ASSERT_EQ(SaveTimetableFiles(dir_.path(), "OTHER"), 0);
        // Moves the piece back after saving, so memory has it on Monday 1 while the file has it on
        // Monday 2.
        ASSERT_EQ(RemovePiece(nullptr, 1, 1, 2, 0), 0);
        ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
        RebuildTimetable(nullptr);
        // The current timetable's own marks, and an order of the user's.
        g_texts.g_timetableName = "CURRENT";
        // These marks come last, so that the placing, saving and rebuilding above cannot change
        // them.
        g_flags.g_timetableUnsaved = 1;
        g_flags.g_linkState = 1;
        g_placement.g_timetableModified = 1;
        const int n = g_pieceState.g_orderedPieceCount;
        // Turns round the ordered pieces and leaves the entries after them alone. A load that
        // built the order anew would lose this arrangement and fail the comparison of the stores.
        std::reverse(g_grid.g_pieceOrder.begin(), g_grid.g_pieceOrder.begin() + n);
    }
    void TearDown() override { ResetAllState(); }

    struct Store {
        ZeroedVector<int> classes, states, teachers, rooms, order;
        bool operator==(const Store&) const = default;
    };
    // Returns copies of the grids, so the result is a snapshot that later changes to the globals
    // do not touch.
    static Store Current() {
        return {g_grid.g_classGrid, g_grid.g_classCellState, g_grid.g_teacherGrid, g_grid.g_roomGrid, g_grid.g_pieceOrder};
    }
    // The expected values are those planted by SetUp and must be changed together with it. The
    // grids are compared with the snapshot the test took before loading.
    void ExpectCurrentUnchanged(const Store& before) {
        EXPECT_TRUE(Current() == before) << "the current timetable and its order";
        EXPECT_EQ(g_texts.g_timetableName, "CURRENT");
        EXPECT_EQ(g_flags.g_timetableUnsaved, 1);
        EXPECT_EQ(g_flags.g_linkState, 1) << "the piece order is not built again";
        EXPECT_EQ(g_placement.g_timetableModified, 1);
    }

    TempDir dir_;
    ScriptedMessages messages_;
};

TEST_F(ComparisonTest, TheComparedTimetableDiffersInExactlyItsTwoCellsAndTheCurrentOneStays) {
    const Store before = Current();
    // The name is padded with blanks, which must be cut off before the file is looked for.
    ASSERT_EQ(LoadComparisonTimetable(dir_.path(), "OTHER     ", nullptr), COMPARE_LOADED);
    ExpectCurrentUnchanged(before);
    EXPECT_EQ(g_periods.g_compareLoaded, 1);
    int differing = 0;
    for (int c = 1; c <= 2; ++c)
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 4; ++p) {
                const std::size_t i = std::size_t(SlotIndex(c, d, p));
                if (g_grid.g_classGridCompare[i] != g_grid.g_classGrid[i]) ++differing;
            }
    // One moved piece makes two differing slots: Monday 1, filled just in the current timetable,
    // and Monday 2, filled just in the saved one.
    EXPECT_EQ(differing, 2);
    EXPECT_EQ(g_grid.g_classGridCompare[std::size_t(SlotIndex(1, 1, 2))], 1);
    // The teacher grid is compared too, because the saved timetable must arrive in the compare
    // grids of teachers as well as classes.
    EXPECT_EQ(g_grid.g_teacherGridCompare[std::size_t(SlotIndex(1, 1, 2))], 1);

    InitSelectionArray(AllEntityWorkArea(SHEET_CLASSES), 0);
    RecordingDrawContext dc;
    DisplayEnv env = Env(&dc);
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(551, layout, format);
    layout.xx = 20;
    layout.yy = 2;
    DrawAllCompareTable(env, layout, 16, 16, SHEET_CLASSES, 0);
    std::vector<std::string> cells;
    for (const auto& call : dc.calls)
        if (call.op == "text" && call.rect.left >= 112 && call.rect.top >= 50) cells.push_back(Utf8(call.text));
    // Monday 1 shows the current subject and an arrow with nothing after it; Monday 2 shows an
    // arrow and then the saved subject. An empty side gives no text, so there are four texts and
    // not six.
    EXPECT_EQ(cells, (std::vector<std::string>{"国語", "   ↓", "   ↓", "国語"}));
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(ComparisonTest, AFailedWriteOfTheCurrentTimetableOpensNothing) {
    // Clears the compare grid first, so that the zeros found at the end prove the saved timetable
    // was never read into it.
    g_grid.g_classGridCompare.assign(g_grid.g_classGridCompare.size(), 0);
    TestFileFaults().failCreate = 0;
    const Store before = Current();
    // The answer has to be queued before the call, which shows its message box while it runs.
    messages_.Answer(IDOK);
    EXPECT_EQ(LoadComparisonTimetable(dir_.path(), "OTHER", nullptr), COMPARE_SAVE_FAILED);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, kCompareSaveFailedText);
    ExpectCurrentUnchanged(before);
    EXPECT_EQ(g_periods.g_compareLoaded, 0);
    EXPECT_TRUE(std::all_of(g_grid.g_classGridCompare.begin(), g_grid.g_classGridCompare.end(), [](int v) { return v == 0; }));
}

// Writing switched off ([UPDATE]=-99): the comparison is refused as when the file cannot be written,
// and the period timetable file that stands there is neither removed nor written.
TEST_F(ComparisonTest, WithWritingSwitchedOffTheKeptFileIsNeitherRemovedNorWritten) {
    // Known contents in the file let the test tell an untouched file from one that was removed and
    // written again.
    WriteBytes(dir_ / "ST_TEMP.$$$", "an earlier period timetable");
    g_settings.g_updateSetting = kUpdateOff;
    messages_.Answer(IDOK);
    EXPECT_EQ(LoadComparisonTimetable(dir_.path(), "OTHER", nullptr), COMPARE_SAVE_FAILED);
    EXPECT_EQ(ReadBytes(dir_ / "ST_TEMP.$$$"), "an earlier period timetable");
    EXPECT_EQ(g_periods.g_compareLoaded, 0);
}

TEST_F(ComparisonTest, AMissingComparedTimetableIsReportedAndChangesNothing) {
    const Store before = Current();
    messages_.Answer(IDOK);
    EXPECT_EQ(LoadComparisonTimetable(dir_.path(), "NOSUCH", nullptr), COMPARE_OPEN_FAILED);
    EXPECT_EQ(messages_.boxes().size(), 1u);
    // The missing timetable is noticed before the current one is kept aside, so no temporary file
    // is left behind.
    EXPECT_FALSE(fs::exists(dir_ / "ST_TEMP.$$$")) << "refused before anything is written";
    ExpectCurrentUnchanged(before);
    EXPECT_EQ(g_periods.g_compareLoaded, 0);
}

TEST_F(ComparisonTest, ABlankNameDoesNothingAndANameIsCutAtItsFirstBlank) {
    // The first character is a blank, so cutting there leaves an empty name and the x after it is
    // ignored.
    EXPECT_EQ(LoadComparisonTimetable(dir_.path(), "        x", nullptr), COMPARE_NOT_CHOSEN);
    // Has to be checked before the next call, which does load a timetable.
    EXPECT_FALSE(fs::exists(dir_ / "ST_TEMP.$$$"));
    // The cut at the blank leaves OTHER.klm, which still finds OTHER, so the extension given does
    // not matter.
    EXPECT_EQ(LoadComparisonTimetable(dir_.path(), "OTHER.klm rest", nullptr), COMPARE_LOADED);
    g_periods.g_compareFileName = BlankCompareFileName();
    // Copies the 15 characters without a terminator over a blank field; the name read back must be
    // all 15, not shortened to ten.
    std::copy_n("LONGER_THAN_TEN", 15, g_periods.g_compareFileName.begin());
    EXPECT_EQ(ComparedTimetableName(), "LONGER_THAN_TEN");
}

TEST_F(ComparisonTest, ComparingTheCurrentTimetableWithItselfLeavesEveryCellEmpty) {
    ASSERT_EQ(SaveTimetableFiles(dir_.path(), "SAME"), 0);
    ASSERT_EQ(LoadComparisonTimetable(dir_.path(), "SAME", nullptr), COMPARE_LOADED);
    // Equal grids mean no differing cell, and the comparison sheet draws just cells that differ.
    EXPECT_EQ(g_grid.g_classGridCompare, g_grid.g_classGrid);
    EXPECT_EQ(g_grid.g_teacherGridCompare, g_grid.g_teacherGrid);
}

}  // namespace
