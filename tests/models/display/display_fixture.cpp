/*
 * Builds the small school of the display tests in the global stores, and reads back what a drawing
 * left on a recording context. BuildDisplaySchool has the engine fixture make the school, then
 * names it and places its lessons; the test fixtures reset the state before they call it. Env
 * gives the fixed metrics that make positions predictable, and the readers search the recorded
 * calls for texts by position or in drawing order.
 */
#include "tests/models/display/display_fixture.h"

#include <gtest/gtest.h>

#include "data/files/condition_file.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace display_test {

using engine_test::Code;
using engine_test::Rename;

void BuildDisplaySchool(int days, int mode) {
    engine_test::SchoolSpec spec;
    spec.classes = 2;
    spec.teachers = 3;
    spec.rooms = 2;
    spec.days = days;
    spec.mode = mode;
    spec.periods = 4;
    spec.morning = 2;
    spec.lessons = {
        {.teachers = {1}, .rooms = {}, .hours = 2},        // 国語
        {.teachers = {2}, .rooms = {1}, .hours = 2},       // 数学
        {.teachers = {1}, .rooms = {1}, .hours = 2},       // 理科
        {.teachers = {2, 3}, .rooms = {0, 0}, .hours = 2},  // 体育
        {.teachers = {1}, .rooms = {2}, .hours = 2},       // 英語
        {.teachers = {1}, .rooms = {2}, .hours = 2},       // 音楽
    };
    spec.pieces = {{.lesson = 1, .classes = {1}}, {.lesson = 2, .classes = {2}}, {.lesson = 3, .classes = {2}},
                   {.lesson = 4, .classes = {1, 2}}, {.lesson = 5, .classes = {2}}, {.lesson = 6, .classes = {1}}};
    engine_test::BuildSchool(spec);
    Rename(Code('C', 1), "１－１", "1-1");
    Rename(Code('C', 2), "１－２", "1-2");
    Rename(Code('T', 1), "佐藤", "佐");
    Rename(Code('T', 2), "鈴木", "鈴");
    Rename(Code('T', 3), "高橋", "高");
    Rename(Code('R', 1), "理科室", "理");
    Rename(Code('R', 2), "音楽室", "音");
    const char* subjects[][2] = {{"国語", "国"}, {"数学", "数"}, {"理科", "理"},
                                 {"体育", "体"}, {"英語", "英"}, {"音楽", "音"}};
    for (int s = 0; s < 6; ++s) {
        // The subject records count from 0, so record 0 belongs to lesson 1; names are stored as
        // Shift_JIS.
        SubjectNameRec& rec = g_store.g_subjectNames[std::size_t(s)];
        SetField(rec.name, Sjis(subjects[s][0]));
        SetField(rec.abbreviation, Sjis(subjects[s][1]));
    }
    SetField(engine_test::TeacherAt(1).homeroomClass, Code('C', 1));
    // The scores placed below fall on both sides of these limits: 0 is under 2, 3 lies between
    // them and 6 is over 5.
    g_rules.g_consideredThreshold = 2;
    g_rules.g_absoluteThreshold = 5;

    // ASSERT_EQ leaves only this void function: the caller's SetUp runs on, but GoogleTest then
    // skips the test body.
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 2, 1, 1, 3, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 3, 2, 2, 6, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 4, 3, 3, -1, 0), 0);  // rows 4 and 5 are the two shares of 体育
    // Piece 4 takes two rows, so pieces 5 and 6 are placed as rows 6 and 7.
    ASSERT_EQ(PlacePiece(nullptr, 6, 4, 4, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 7, 4, 4, 0, 0), 0);
    SetClassCellState(1, 5, 1, SLOT_HR);
    SetTeacherCellState(1, 5, 1, SLOT_HR);
}

DisplayEnv Env(IDrawContext* dc) {
    DisplayEnv env;
    env.dc = dc;
    env.charW = 8;
    env.lineH = 16;
    return env;
}

std::string TextAt(const RecordingDrawContext& dc, int x, int y) {
    // The first text at exactly this corner wins; "" can also mean that an empty text was drawn
    // there.
    for (const auto& call : dc.calls)
        if (call.op == "text" && call.rect.left == x && call.rect.top == y) return Utf8(call.text);
    return "";
}

std::vector<std::string> Texts(const RecordingDrawContext& dc) {
    std::vector<std::string> texts;
    for (const auto& call : dc.calls)
        if (call.op == "text") texts.push_back(Utf8(call.text));
    return texts;
}

COLORREF ColourAt(const RecordingDrawContext& dc, int x, int y) {
    for (const auto& call : dc.calls)
        if (call.op == "text" && call.rect.left == x && call.rect.top == y) return call.color;
    return RGB(1, 2, 3);
}

}  // namespace display_test
