#pragma once
// What a click on a cell of an editable list does, by the list's screen code and the clicked
// column: edit the cell in place, open a drop-down choice, open a dialog, toggle a value, open a
// detail screen, or nothing; and the toggles and the values the dialogs hand back, as operations
// on the tables. The record is the 0-based table row of the clicked row (models/basic/cell_edit.h).
//
// Every operation that changes a table marks it as edited by the user.

// What the click on an existing row asks for.
enum class CellClick {
    Nothing,      // the column does nothing (or the period refused it, with its message)
    GoOn,         // the cell's action follows (CellActionOf)
    Choice,       // a drop-down choice opens over the cell (models/basic/cell_edit.h)
    OpenDetail,   // a detail screen opens (DetailScreenOf)
};
// Decides a click on column `column` of an existing row. A name column that only the whole-year
// period may change shows "期間内では変更できません。通年で変更してください。" in any other period
// and gives Nothing. subjectKnown: the lesson row has a known subject name (the lesson list's
// columns 2 and 5 and above need one).
CellClick ClassifyCellClick(int screen, int column, bool subjectKnown);
// The screen (or internal command) a detail click opens: 306 for a special subject, 806 for a
// course, 807 for a student, 194 for an elective group; 0 for another cell.
int DetailScreenOf(int screen, int column);

// What follows a click that goes on.
enum class CellAction {
    Editor,                   // the in-place editor opens over the cell
    SlotAttributes,           // the slot-attribute dialog of the record (SlotAttributeKindOf)
    TogglePartTime,           // teacher list column 13
    LessonAttribute,          // lesson list column 8: the subject attribute dialog
    ToggleElective,           // lesson list column 9 at the senior-high level
    SpecialSubjectAttribute,  // special-subject list column 6
    ToggleSex,                // student list column 2
    Nothing,                  // lesson list column 0
};
CellAction CellActionOf(int screen, int column);
// The entity kind of the slot-attribute dialog for the list: 6 meeting, 1 grade, 4 class, 3 room,
// 5 teacher; 0 for another list.
int SlotAttributeKindOf(int screen);

// After the slot-attribute dialog of a record of the list: the slot attributes (and for a room the
// room table) are marked modified and edited.
void MarkSlotAttributesEdited(int screen);
// Toggles the part-time bit of a teacher (its other flag bits kept). 1, 0 out of range.
int TogglePartTime(int record);
// Toggles a lesson's elective flag. Clearing it is refused (with its message) while a course, a
// student or an elective group names the lesson. 1 changed, 0 refused or out of range.
int ToggleLessonElective(int record);
// Toggles a student's sex between 0 男 and 1 女. 1, 0 out of range.
int ToggleStudentSex(int record);
// Stores the attribute value the subject attribute dialog returned. 1, 0 out of range.
int StoreLessonPreference(int record, int value);
int StoreSpecialSubjectPreference(int record, int value);
