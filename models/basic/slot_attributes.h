#pragma once
// The slot attributes of the school, a grade, a school duty, a room, a class, a teacher or a
// meeting as the slot-attribute dialog (時間割属性) changes them: a step to the next marker or a
// clear, refused where a wider entity fixes the slot; every change marks the slot attributes
// modified. The dialog draws the markers and turns clicks into these calls.
#include <string>

#include "data/host/draw_context.h"

enum SlotAttributeMode : int {
    SLOT_MODE_SCHOOL = 0,
    SLOT_MODE_GRADE = 1,
    SLOT_MODE_DUTY = 2,
    SLOT_MODE_ROOM = 3,
    SLOT_MODE_CLASS = 4,
    SLOT_MODE_TEACHER = 5,
    SLOT_MODE_MEETING = 6,
    SLOT_MODE_TEACHER_VIEW = 7,   // shows the teacher's slots, changes nothing
    SLOT_MODE_TEACHER_PICK = 8,   // picks a slot where the teacher teaches
};

enum SlotAttributeAction : int {
    SLOT_ACTION_STEP = 1,    // left click: the next marker
    SLOT_ACTION_CLEAR = 2,   // right click: no marker
};

// The entity of the mode exists (index 1 to its count; the school always); the slot lies in the
// week (day 1 to the cycle's days, period 1 to the periods of a day).
bool IsSlotEntity(int mode, int index);
bool IsSlotOfWeek(int day, int period);
// The modes of a teacher's own slots (changed, or only shown).
bool IsTeacherSlotMode(int mode);

// 1 when a change of the entity's slot is refused because a wider entity fixes it (the school for
// every entity; for a grade or a class also the school's Ｈ．Ｒ. and 道徳; for a class its grade; for
// a teacher its duties, meetings, homeroom class and the school's Ｈ．Ｒ.), else 0. The school is
// never refused.
int IsSlotFixedByWiderEntity(int mode, int index, int day, int period);

// Action 1 steps the slot to its next marker, action 2 clears it. Modes 7 and 8 and refused slots
// change nothing. A class or teacher cell that holds a piece changes only once the piece is out of
// the timetable as a whole (every class, teacher and room cell of its block); when the piece cannot
// be taken out the slot stays as it was. A change marks the slot attributes modified and raises
// g_dataChangeLevel to at least 1. 0.
int SetSlotAttribute(int mode, int index, int day, int period, int action);

// Colours of the markers: the entity's own (black), the school's (red), the grade's, duties',
// homeroom class's and meetings' (blue).
inline constexpr COLORREF kSlotOwnColor = RGB(0, 0, 0);
inline constexpr COLORREF kSlotSchoolColor = RGB(255, 0, 0);
inline constexpr COLORREF kSlotGroupColor = RGB(0, 0, 255);

// What a slot shows: two Shift-JIS bytes ("" for nothing) in a colour.
struct SlotMarker {
    std::string text;
    COLORREF color = kSlotOwnColor;
    bool operator==(const SlotMarker&) const = default;
};

// The marker of a slot of the entity in the mode; a wider entity's marker comes before the
// entity's own.
SlotMarker GetSlotMarker(int mode, int index, int day, int period);
