#pragma once
// A small school for the piece set-up models: five classes, six teachers (the last three free), two rooms, lessons of
// teacher 1 (one of them taught with teacher 2), a special subject, and a few pieces; the piece
// and special-subject tables start as "not read whole", so that a test sees which tables an
// operation marked as edited by the user.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace pieces_test {

using namespace engine_test;

inline constexpr int kPieceTable = 9;
inline constexpr int kSpecialSubjectTable = 8;

class PiecesSchool : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SchoolSpec spec;
        spec.classes = 5;
        spec.teachers = 6;
        spec.rooms = 2;
        // Lesson 1: teacher 1, 3 hours; lesson 2: teachers 1 and 2, 2 hours; lesson 3: teacher 2;
        // lesson 4: teacher 3 in blocks of 2, 4 hours.
        spec.lessons = {{{1}, {1}, 1, 3}, {{1, 2}, {1, 2}, 1, 2}, {{2}, {}, 1, 1}, {{3}, {2}, 2, 4}};
        spec.specials = {{{1, 3}, 1, 2}};
        spec.pieces = {{1, 0, {1}}, {3, 0, {2}}, {0, 1, {3}}};
        school_ = BuildSchool(spec);
        g_tableLoads.g_notReadWhole[kPieceTable] = 1;
        g_tableLoads.g_notReadWhole[kSpecialSubjectTable] = 1;
        g_store.g_piecesDirty = 0;
        g_store.g_specialSubjectsDirty = 0;
    }
    void TearDown() override { ResetAllState(); }

    static std::string CodeOf(int row) { return FieldText(PieceAt(row).code); }
    static std::string ClassOf(int row) { return FieldText(PieceAt(row).classCode); }
    static std::vector<PieceRec> Pieces() {
        return std::vector<PieceRec>(g_store.g_pieces.begin(), g_store.g_pieces.begin() + g_store.g_pieceCount);
    }

    ScriptedMessages messages_;
    School school_;
};

// Two piece tables hold the same rows, byte for byte.
inline bool SameRows(const std::vector<PieceRec>& a, const std::vector<PieceRec>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PieceRec)) == 0);
}

}  // namespace pieces_test
