#include "models/basic/slot_attributes.h"

#include <algorithm>
#include <initializer_list>

#include "data/master/classes.h"
#include "data/master/record_table.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"

namespace {
bool In(int value, std::initializer_list<int> values) { return std::find(values.begin(), values.end(), value) != values.end(); }

// The next value of a stepping cycle: the first marker after 0 or a value outside the cycle, the
// marker after a marker; after the last marker 0, or the first marker again when the cycle wraps.
int NextInCycle(int value, std::initializer_list<int> markers, bool wraps) {
    const auto it = std::find(markers.begin(), markers.end(), value);
    if (value == 0 || it == markers.end()) return *markers.begin();
    if (it + 1 != markers.end()) return *(it + 1);
    return wraps ? *markers.begin() : 0;
}

// In the fixed two-week mode a week-2 cell may be the copy of a week-1 placement; the piece is
// taken out where it was placed, which empties the copy with it.
void FindPlacedCell(int classRow, int piece, int& day, int& period) {
    if (g_settings.g_timetableMode != TT_MODE_FIXED || day <= g_settings.g_week1Days) return;
    for (int d = 1; d <= g_settings.g_week1Days; ++d) {
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            int d2 = 0, p2 = 0;
            if (GetLinkedCell(d, p, d2, p2) == 0 && d2 == day && p2 == period &&
                GetClassCellPiece(classRow, d, p) == piece) {
                day = d;
                period = p;
                return;
            }
        }
    }
}

// Takes the piece of a class cell out of the timetable with every cell of its block; 0 when the
// cell holds no piece afterwards.
int TakeOutClassCellPiece(int classRow, int day, int period) {
    const int piece = GetClassCellPiece(classRow, day, period);
    if (piece == 0) return 0;
    int d = day, p = period;
    FindPlacedCell(classRow, piece, d, p);
    RemovePiece(nullptr, piece, d, FindBlockStart(classRow, d, p), 0);
    return GetClassCellPiece(classRow, day, period) == 0 ? 0 : -1;
}

// Takes every piece of a teacher cell out through the class cells that hold it; 0 when the
// teacher cell holds no piece afterwards.
int TakeOutTeacherCellPieces(int teacher, int day, int period) {
    // Each round takes one piece out; a teacher cell counts at most one piece per class.
    for (int round = 0; round <= g_store.g_classCount; ++round) {
        const int piece = GetTeacherCellPiece(teacher, day, period);
        if (piece == 0) return 0;
        int holder = 0;
        int c = 0;
        for (int n = 1; GetPieceClass(n, piece, c) >= 0 && holder == 0; ++n)
            if (c > 0 && GetClassCellPiece(c, day, period) == piece) holder = c;
        if (holder == 0 || TakeOutClassCellPiece(holder, day, period) != 0) return -1;
    }
    return GetTeacherCellPiece(teacher, day, period) == 0 ? 0 : -1;
}

// The markers, two Shift-JIS bytes each.
constexpr char kMarkCross[] = "\x81\x7e";        // ×
constexpr char kMarkHomeroom[] = "\x8a\x77";     // 学
constexpr char kMarkMoral[] = "\x93\xb9";        // 道
constexpr char kMarkAssembly[] = "\x8f\x57";     // 集
constexpr char kMarkIntegrated[] = "\x91\x8d";   // 総
constexpr char kMarkElective[] = "\x91\x49";     // 選
constexpr char kMarkDiscretion[] = "\x8d\xd9";   // 裁
constexpr char kMarkUnusable[] = "\x81\xa6";     // ※
constexpr char kMarkUndesirable[] = "\x81\xa2";  // △
constexpr char kMarkHeld[] = "\x81\x9b";         // ○
constexpr char kMarkMeeting[] = "\x89\xef";      // 会
constexpr char kMarkTaught[] = "\x8e\xf6";       // 授

// Ｈ．Ｒ. in two bytes: "HR" at the senior-high level, "学" at the junior-high level.
std::string HomeroomMark() { return g_settings.g_edition == EDITION_JUNIOR_HIGH ? std::string(kMarkHomeroom) : "HR"; }

bool Between(int value, int low, int high) { return low <= value && value <= high; }

// The marker of a school or grade slot code, by the family its value belongs to (the three levels
// of a family share one marker).
std::string FamilyMark(int state) {
    if (Between(state, -11, -9)) return std::string(kMarkCross);
    if (Between(state, -22, -20)) return HomeroomMark();
    if (Between(state, -32, -30)) return std::string(kMarkMoral);
    if (Between(state, -42, -40)) return "CB";
    if (Between(state, -52, -50)) return std::string(kMarkAssembly);
    if (Between(state, -62, -60)) return std::string(kMarkIntegrated);
    if (Between(state, -72, -70)) return std::string(kMarkElective);
    if (Between(state, -77, -75)) return std::string(kMarkDiscretion);
    if (state == CELL_UNUSABLE) return std::string(kMarkUnusable);
    return {};
}

// The school's markers that every narrower entity shows in red.
std::string SchoolMarkForAll(int school) {
    if (Between(school, -11, -9) || Between(school, -42, -40) || Between(school, -52, -50) ||
        Between(school, -62, -60) || Between(school, -72, -70) || Between(school, -77, -75))
        return FamilyMark(school);
    return {};
}

// The entity's own marker.
std::string OwnMark(int mode, int index, int day, int period) {
    switch (mode) {
        case SLOT_MODE_SCHOOL: {
            const int s = GetSchoolSlotState(day, period);
            return In(s, {-11, -22, -32, -42, -52, -62, -72, -77, CELL_UNUSABLE}) ? FamilyMark(s) : std::string();
        }
        case SLOT_MODE_GRADE:
        case SLOT_MODE_DUTY: {
            const int s = mode == SLOT_MODE_GRADE ? GetGradeSlotState(index, day, period) : GetDutySlotState(index, day, period);
            return In(s, {-10, -21, -31, -41, -51, -61, -71, -76}) ? FamilyMark(s) : std::string();
        }
        case SLOT_MODE_ROOM:
        case SLOT_MODE_CLASS:
        case SLOT_MODE_TEACHER:
        case SLOT_MODE_TEACHER_VIEW: {
            const GridFamily family = mode == SLOT_MODE_ROOM ? GRID_ROOM : mode == SLOT_MODE_CLASS ? GRID_CLASS : GRID_TEACHER;
            const int s = GetFamilySlotState(family, index, day, period);
            if (s == CELL_FORBIDDEN) return std::string(kMarkCross);
            if (s == SLOT_HR) return HomeroomMark();
            if (s == CELL_UNDESIRABLE && (mode == SLOT_MODE_TEACHER || mode == SLOT_MODE_TEACHER_VIEW)) return std::string(kMarkUndesirable);
            return {};
        }
        case SLOT_MODE_MEETING:
            return GetMeetingSlotState(index, day, period) == MEETING_HELD ? std::string(kMarkHeld) : std::string();
        default: return {};
    }
}

// The marker of what a teacher's duties, homeroom class and meetings fix in the slot.
std::string TeacherGroupMark(int teacher, int day, int period) {
    for (int duty : {GetTeacherDuty1(teacher), GetTeacherDuty2(teacher)})
        if (duty > 0 && Between(GetDutySlotState(duty, day, period), -11, -9)) return std::string(kMarkCross);
    const int homeroom = GetTeacherHomeroomClass(teacher);
    if (homeroom > 0) {
        const int state = GetFamilySlotState(GRID_CLASS, homeroom, day, period);
        const int grade = GetClassGrade(homeroom);
        const int gradeState = grade > 0 ? GetGradeSlotState(grade, day, period) : 0;
        if (Between(state, -22, -20) || gradeState == -21) return HomeroomMark();
        if (Between(state, -32, -30) || gradeState == -31) return std::string(kMarkMoral);
    }
    for (int k = 1; k <= 5; ++k) {
        const int meeting = GetTeacherMeeting(teacher, k);
        if (meeting > 0 && GetMeetingSlotState(meeting, day, period) == MEETING_HELD) return std::string(kMarkMeeting);
    }
    return {};
}

}  // namespace

bool IsSlotOfWeek(int day, int period) {
    return day >= 1 && day <= g_settings.g_cycleDays && period >= 1 && period <= g_settings.g_periodsPerDay;
}

bool IsSlotEntity(int mode, int index) {
    const auto& d = g_store;
    switch (mode) {
        case SLOT_MODE_SCHOOL: return true;
        case SLOT_MODE_GRADE: return index >= 1 && index <= d.g_gradeCount;
        case SLOT_MODE_DUTY: return index >= 1 && index <= d.g_dutyCount;
        case SLOT_MODE_ROOM: return index >= 1 && index <= d.g_roomCount;
        case SLOT_MODE_CLASS: return index >= 1 && index <= d.g_classCount;
        case SLOT_MODE_TEACHER:
        case SLOT_MODE_TEACHER_VIEW:
        case SLOT_MODE_TEACHER_PICK: return index >= 1 && index <= d.g_teacherCount;
        case SLOT_MODE_MEETING: return index >= 1 && index <= d.g_meetingCount;
        default: return false;
    }
}

bool IsTeacherSlotMode(int mode) { return mode == SLOT_MODE_TEACHER || mode == SLOT_MODE_TEACHER_VIEW; }

int IsSlotFixedByWiderEntity(int mode, int index, int day, int period) {
    if (mode == SLOT_MODE_SCHOOL) return 0;
    const int school = GetSchoolSlotState(day, period);
    if (In(school, {-72, -62, -52, -42, -11})) return 1;
    if ((mode == SLOT_MODE_GRADE || mode == SLOT_MODE_CLASS) && In(school, {-22, -32})) return 1;
    if (mode == SLOT_MODE_CLASS) {
        const int grade = GetClassGrade(index);
        if (grade > 0 && In(GetGradeSlotState(grade, day, period), {-71, -61, -51, -41, -31, -21, -10})) return 1;
    }
    if (IsTeacherSlotMode(mode)) {
        if (school == -22) return 1;
        for (int duty : {GetTeacherDuty1(index), GetTeacherDuty2(index)})
            if (duty > 0 && GetDutySlotState(duty, day, period) == -10) return 1;
        for (int k = 1; k <= 5; ++k) {
            const int meeting = GetTeacherMeeting(index, k);
            if (meeting > 0 && GetMeetingSlotState(meeting, day, period) == MEETING_HELD) return 1;
        }
        const int homeroom = GetTeacherHomeroomClass(index);
        if (homeroom > 0) {
            if (GetFamilySlotState(GRID_CLASS, homeroom, day, period) == SLOT_HR) return 1;
            const int grade = GetClassGrade(homeroom);
            if (grade > 0 && GetGradeSlotState(grade, day, period) == -21) return 1;
        }
    }
    return 0;
}

int SetSlotAttribute(int mode, int index, int day, int period, int action) {
    if (mode == SLOT_MODE_TEACHER_VIEW || mode == SLOT_MODE_TEACHER_PICK) return 0;
    if (action != SLOT_ACTION_STEP && action != SLOT_ACTION_CLEAR) return 0;
    if (!IsSlotEntity(mode, index) || !IsSlotOfWeek(day, period)) return 0;
    // Clearing a slot changes it as much as setting it, so a wider entity's slot refuses both.
    if (IsSlotFixedByWiderEntity(mode, index, day, period)) return 0;
    const bool clear = action == SLOT_ACTION_CLEAR;

    switch (mode) {
        case SLOT_MODE_SCHOOL:
            SetSchoolSlotState(day, period,
                               clear ? 0 : NextInCycle(GetSchoolSlotState(day, period), {-11, -22, -32, -42, -52, -62, -72}, true));
            break;
        case SLOT_MODE_GRADE:
            SetGradeSlotState(index, day, period, clear ? 0 : NextInCycle(GetGradeSlotState(index, day, period), {-10, -21, -31}, false));
            break;
        case SLOT_MODE_DUTY:
            SetDutySlotState(index, day, period, clear ? 0 : NextInCycle(GetDutySlotState(index, day, period), {-10}, false));
            break;
        // A room's, class's or teacher's own attribute is stored for the file and this screen, and
        // its cell takes it at once until the next rebuild merges the wider entities in again.
        case SLOT_MODE_ROOM: {
            const int state = clear ? 0 : NextInCycle(GetFamilySlotState(GRID_ROOM, index, day, period), {-9}, false);
            SetFamilySlotState(GRID_ROOM, index, day, period, state);
            SetRoomCellState(index, day, period, state);
            break;
        }
        case SLOT_MODE_CLASS: {
            const int state = clear ? 0 : NextInCycle(GetFamilySlotState(GRID_CLASS, index, day, period), {-9, -20}, false);
            // A slot of a placed piece is freed of the whole piece, never of this class's cell alone.
            if (TakeOutClassCellPiece(index, day, period) != 0) return 0;
            SetFamilySlotState(GRID_CLASS, index, day, period, state);
            SetClassCell(index, day, period, 0, state, 0);
            SetClassCellFlags(index, day, period, 0);
            break;
        }
        case SLOT_MODE_TEACHER: {
            const int state = clear ? 0 : NextInCycle(GetFamilySlotState(GRID_TEACHER, index, day, period), {-9, -5}, false);
            if (TakeOutTeacherCellPieces(index, day, period) != 0) return 0;
            SetFamilySlotState(GRID_TEACHER, index, day, period, state);
            SetTeacherCell(index, day, period, 0, 0);
            SetTeacherCellState(index, day, period, state);
            break;
        }
        case SLOT_MODE_MEETING:
            SetMeetingSlotState(index, day, period, clear ? 0 : NextInCycle(GetMeetingSlotState(index, day, period), {MEETING_HELD}, false));
            break;
        default: return 0;
    }
    g_store.g_slotAttributesDirty = 1;
    RaiseDataChangeLevel(1);
    return 0;
}

SlotMarker GetSlotMarker(int mode, int index, int day, int period) {
    if (!IsSlotEntity(mode, index) || !IsSlotOfWeek(day, period)) return {};
    if (mode == SLOT_MODE_TEACHER_PICK)
        return GetTeacherCellPiece(index, day, period) != 0 ? SlotMarker{std::string(kMarkTaught), kSlotOwnColor} : SlotMarker{};
    if (mode != SLOT_MODE_SCHOOL) {
        const int school = GetSchoolSlotState(day, period);
        std::string mark = SchoolMarkForAll(school);
        if (mark.empty() && (mode == SLOT_MODE_GRADE || mode == SLOT_MODE_CLASS) &&
            (Between(school, -22, -20) || Between(school, -32, -30) || school == CELL_UNUSABLE))
            mark = FamilyMark(school);
        if (!mark.empty()) return {mark, kSlotSchoolColor};
        if (mode == SLOT_MODE_CLASS) {
            const int grade = GetClassGrade(index);
            const int gradeState = grade > 0 ? GetGradeSlotState(grade, day, period) : 0;
            std::string gradeMark = Between(gradeState, -77, -75) ? std::string() : FamilyMark(gradeState);
            if (!gradeMark.empty()) return {gradeMark, kSlotGroupColor};
        }
        if (IsTeacherSlotMode(mode)) {
            std::string groupMark = TeacherGroupMark(index, day, period);
            if (!groupMark.empty()) return {groupMark, kSlotGroupColor};
        }
    }
    std::string own = OwnMark(mode, index, day, period);
    return own.empty() ? SlotMarker{} : SlotMarker{own, kSlotOwnColor};
}
