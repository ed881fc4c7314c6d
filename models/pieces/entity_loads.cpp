/*
 * Builds the load lists of teachers, classes and rooms: name, limit, count and a colour that
 * compares the two. RecountEntityLoads refreshes the counters in the tables; the row builder just
 * reads them, so a recount must come first where pieces have changed. Class and room values hold
 * both weeks in one number, and the variable timetable mode decides whether week 2 is shown and
 * compared.
 */
#include "models/pieces/entity_loads.h"

#include <array>
#include <cstdio>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/rooms.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"

PieceScreenState g_pieceScreens;

namespace {
[[maybe_unused]] StateResetter resetPieceScreens([] { g_pieceScreens = PieceScreenState{}; });

constexpr int kScreenTeachers = 302;
constexpr int kScreenClasses = 303;
constexpr int kScreenRooms = 304;
constexpr int kByteMask = 0xFF;

bool VariableMode() { return g_settings.g_timetableMode == TT_MODE_VARIABLE; }

std::string Format(const char* format, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The text is built by length, so it has 10 bytes, the width of the first column, even when the
// name is shorter.
std::string NameOf(const char* code) {
    std::array<char, 20> name{};
    LookupCodeName(code, name);
    std::string text(name.data(), 10);
    return text;
}

// Week 1 is the low byte and week 2 the next one: 773, which is 5 + 256 x 3, splits into 5 and 3.
int Week1(int value) { return value & kByteMask; }
int Week2(int value) { return (value >> 8) & kByteMask; }

// Column 1 of the class and room lists and column 2 of all three.
std::string SlotsText(int value) {
    return VariableMode() ? Format(" %2d(%2d) ", Week1(value), Week2(value)) : Format(" %6d ", Week1(value));
}
std::string CountText(int value) {
    return VariableMode() ? Format(" %4d(%4d) ", Week1(value), Week2(value)) : Format("   %8d ", Week1(value));
}
}  // namespace

void RecountEntityLoads() {
    ComputeTeacherLoads();
    CountClassSlotsAndHours();
    CountRoomUsage();
}

const char* EntityLoadTitle(int screen) {
    switch (screen) {
    case kScreenClasses: return "クラス別コマ設定";
    case kScreenRooms: return "教室別コマ設定";
    default: return "先生別コマ設定";
    }
}

std::string EntityLoadHeader(int screen) {
    switch (screen) {
    case kScreenClasses: return " クラス名 @ 基  準 @ コマ数 @";
    case kScreenRooms: return " 教 室 名 @ 可  能 @ コマ数 @";
    default: return " 先 生 名 @ 持ｺﾏ数 @ コマ数 @";
    }
}

// The formats above fill these widths: both SlotsText forms give 8 characters and both CountText
// forms 12, as long as the numbers fit their fields.
std::vector<int> EntityLoadWidths() { return {10, 8, 12}; }

int LoadColourOf(int limit, int count, bool compareWeek2) {
    auto rule = [](int l, int c) { return c < l ? LOAD_UNDER : c > l ? LOAD_OVER : LOAD_NORMAL; };
    int colour = rule(Week1(limit), Week1(count));
    // Week 2 overrules week 1 when its bytes differ: 20 against 20 in week 1 and 12 against a
    // limit of 10 in week 2 give LOAD_OVER. Equal week-2 bytes leave the week-1 colour.
    if (compareWeek2 && Week2(limit) != Week2(count)) colour = rule(Week2(limit), Week2(count));
    return colour;
}

int LoadListEntityCount(int screen) {
    const auto& d = g_store;
    switch (screen) {
    case kScreenTeachers: return d.g_teacherCount;
    case kScreenClasses: return d.g_classCount;
    case kScreenRooms: return d.g_roomCount;
    // Other screen numbers list nothing, so the last branch of EntityLoadRows is reached for rooms
    // alone.
    default: return 0;
    }
}

std::vector<EntityLoadRow> EntityLoadRows(int screen) {
    std::vector<EntityLoadRow> rows;
    const auto& d = g_store;
    const bool variable = VariableMode();
    for (int i = 0; i < LoadListEntityCount(screen); ++i) {
        EntityLoadRow row;
        if (screen == kScreenTeachers) {
            const TeacherRec& t = d.g_teachers[std::size_t(i)];
            row.name = NameOf(t.code);
            row.limit = Format(" %6d ", t.periodsPerWeek);
            row.count = variable ? CountText(t.assignedHours) : CountText(Week1(t.assignedHours));
            // Teachers are held to their allowance of week 1 in every mode.
            row.colour = LoadColourOf(t.periodsPerWeek, Week1(t.assignedHours), false);
        } else if (screen == kScreenClasses) {
            const ClassRec& c = d.g_classes[std::size_t(i)];
            row.name = NameOf(c.code);
            row.limit = SlotsText(c.usableSlots);
            row.count = CountText(c.lessonHours);
            row.colour = LoadColourOf(c.usableSlots, c.lessonHours, variable);
        } else {
            const RoomRec& r = d.g_rooms[std::size_t(i)];
            row.name = NameOf(r.code);
            row.limit = SlotsText(r.usableSlots);
            row.count = CountText(r.assignedHours);
            row.colour = LoadColourOf(r.usableSlots, r.assignedHours, variable);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
