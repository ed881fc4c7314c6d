#pragma once
// A copy of the junior-high demo data loaded as the program's start loads it, with its whole year
// as the one period, for the tests of timetable files without a window.
#include <gtest/gtest.h>

#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "tests/support/test_support.h"

// Copies the demo into folder and loads it; the timetables are read and written there.
inline void LoadTimetableSchool(const fs::path& folder) {
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, {}), 0);
    RefreshPieceKinds();
    SyncOtherNames();
    RelinkAndRebuild();
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
    g_periods.g_curPeriod = 0;
    g_settings.g_timetableFolder = folder;
}

// Places the first piece that fits anywhere: the store then holds work a save writes.
inline void PlaceFirstFittingPiece() {
    for (int piece = 1; piece <= g_store.g_pieceCount; ++piece)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
                const int score = EvaluatePlacement(piece, d, p);
                if (score >= 0 && PlacePiece(nullptr, piece, d, p, score, 0) == 0) return;
            }
    FAIL() << "no piece fits";
}
