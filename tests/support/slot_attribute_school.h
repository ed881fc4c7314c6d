#pragma once
// The demo junior-high school loaded for the tests of the slot attributes, its slots free at every
// level, with the steps those tests share: placing a piece and finding its class and teacher.
#include <gtest/gtest.h>

#include <string>

#include "data/master/classes.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "models/basic/slot_attributes.h"
#include "tests/support/demo_school.h"
#include "tests/support/test_support.h"

namespace slot_test {

class SlotAttributeSchool : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDemoSchool("demo-jhs");
        ASSERT_EQ(g_settings.g_edition, EDITION_JUNIOR_HIGH);
        g_store.g_slotAttributesDirty = 0;
        g_flags.g_dataChangeLevel = 0;
        // The slots the tests use start free at every level.
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) ClearSlot(d, p);
    }

    static void ClearSlot(int d, int p) {
        SetSchoolSlotState(d, p, 0);
        for (int g = 1; g <= g_store.g_gradeCount; ++g) SetGradeSlotState(g, d, p, 0);
        for (int m = 1; m <= g_store.g_meetingCount; ++m) SetMeetingSlotState(m, d, p, 0);
        for (int c = 1; c <= g_store.g_classCount; ++c) {
            SetFamilySlotState(GRID_CLASS, c, d, p, 0);
            SetClassCellState(c, d, p, 0);
        }
        for (int t = 1; t <= g_store.g_teacherCount; ++t) {
            SetFamilySlotState(GRID_TEACHER, t, d, p, 0);
            SetTeacherCellState(t, d, p, 0);
        }
        for (int r = 1; r <= g_store.g_roomCount; ++r) {
            SetFamilySlotState(GRID_ROOM, r, d, p, 0);
            SetRoomCellState(r, d, p, 0);
        }
    }

    // The first teacher with a homeroom class and a meeting.
    static int TeacherWithHomeroomAndMeeting() {
        for (int t = 1; t <= g_store.g_teacherCount; ++t)
            if (GetTeacherHomeroomClass(t) > 0 && GetTeacherMeeting(t, 1) > 0) return t;
        return 0;
    }

    // Places the first ordinary piece that fits at (day, period); its number, 0 when none fits.
    static int PlaceSomePiece(int day, int period) {
        for (int piece = 1; piece <= g_store.g_pieceCount; ++piece) {
            if (IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)])) continue;
            int block = 0, units1 = 0, units2 = 0;
            GetPieceUnits(piece, block, units1, units2);
            if (block != 1) continue;
            const int score = EvaluatePlacement(piece, day, period);
            if (score >= 0 && PlacePiece(nullptr, piece, day, period, score, 0) == 0) return piece;
        }
        return 0;
    }

    static int ClassOf(int piece) {
        int c = 0;
        GetPieceClass(1, piece, c);
        return c;
    }
    static int TeacherOf(int piece) {
        int t = 0;
        GetPieceTeacher(1, piece, t);
        return t;
    }
};

// The marker of a slot as UTF-8.
inline std::string Mark(int mode, int index, int day, int period) {
    return Utf8(GetSlotMarker(mode, index, day, period).text);
}

}  // namespace slot_test
