#pragma once
// The master-data list screen: one list for each of the subject areas (202), meetings (204),
// grades (205), classes (206), rooms (207), teachers (208), lessons (209), courses (604) and
// students (605); the school duties (203) open it with no columns. This is what the list shows
// and what its commands do to the tables: the columns, the rows, the sort by a column, moving a
// record up or down and deleting one with its cascade. Cell edits are models/basic/cell_edit.h.
//
// A row of the list stands for a record of the screen's table, given as its 0-based table row
// (for courses and students the row of the head). Cell texts are Shift-JIS; headings and
// captions are UTF-8.
#include <string>
#include <vector>

#include "data/master/propagation.h"  // the screen codes of the lists

inline constexpr int kSchoolDutiesScreen = 203;
inline constexpr int kStudentListScreen = 605;

// At most this many rows are listed (202 to 208; students 2001; lessons and courses all).
inline constexpr int kMasterListMaxRows = 1000;
inline constexpr int kStudentListMaxRows = 2001;

struct MasterListColumn {
    const char* heading;  // UTF-8
    int width;            // pixels
};

struct MasterListRow {
    int record = -1;  // 0-based row of the screen's table
    std::vector<std::string> cells;
};

// True for the codes of the master list: 202 to 209, 604 and 605.
bool IsMasterListScreen(int screen);
// The screen's title, the caption of its messages (UTF-8): "先生情報設定" ...
const char* MasterListTitle(int screen);
// The kind letter of the screen's records (S, M, G, C, R, T, L, Q, E; 0 for another screen).
char MasterKindLetter(int screen);
// The saver's number of the screen's table (data/data_store.h).
int MasterSaveNumber(int screen);

// The columns of the screen; the lesson list has 選択 at the senior-high level and 増減数 in the
// variable timetable mode. None for the school duties.
std::vector<MasterListColumn> MasterListColumns(int screen);
// The column of 増減数 in the lesson list (9 at the junior-high level, 10 at the senior-high
// level); -1 outside the variable timetable mode.
int LessonWeek2Column();

// The attribute text of a lesson or special subject (Shift-JIS): "なし", or "(考)" or "(絶)" followed
// by the preference name.
std::string PreferenceText(int value);

// The rows in table order. The teacher list first gives every teacher without a display order one
// (AssignTeacherDisplayOrders).
std::vector<MasterListRow> FillMasterList(int screen);
// Gives every listed teacher whose display order is 0 the highest order seen so far (in table
// order) rounded down to ten, plus ten (10 for the first), or 65535 once the highest has reached
// 65530. The teacher table is not marked modified by it. The number of teachers given one.
int AssignTeacherDisplayOrders();

// The code of record `record` (0-based) of the screen's table, nullptr outside the table.
const char* MasterRecordCode(int screen, int record);
// Rows of the screen's table (lesson rows and their continuation rows, course and student rows
// with their member rows).
int MasterTableRows(int screen);

// Sorts the screen's table by a column (0-based) in an order (0 ascending, 1 descending) and
// marks what a sort changes. 0, or -1 (nothing changed) for a column that is not a sort key.
int SortMasterList(int screen, int column, int order);
// Moves the record one place up (up true) or down. The new table row of the moved record, or -1
// when nothing moved (the first or the last record, a lesson's continuation row, the teacher
// before the none teacher).
[[nodiscard]] int MoveMasterRecord(int screen, int record, bool up);
// The selection dialog's move of a class, teacher, room or student (the screen of its table: the
// class, teacher or room list, kStudentListScreen) from position `from` to before position `to`
// (1-based, as the dialog counts them), with the marks of a reorder that the list screen's move
// sets (the table is saved with its .BAK, the pieces and events are linked again). The dialog
// lists a table for the user to look at and order, not to edit: a table whose file was not read
// whole stays unwritten, as after a sort of the display. The result of the table's move (0 moved),
// -1 for another screen; a move to the same place marks nothing.
[[nodiscard]] int MoveListedRecord(int screen, int from, int to);
// The selection dialog's sort of the rooms by their codes: the room table and its structure are
// marked changed.
void SortListedRoomsByCode();
// Deletes the record after the period test, the none-code and continuation-row refusals and the
// question, with its cascade, its dictionary entry and the record of the removed code for the
// periods. 1 deleted, 0 refused or not confirmed.
[[nodiscard]] int DeleteMasterRecord(int screen, int record);

// The refusals of the period test (UTF-8).
inline constexpr char kPeriodNoAddText[] = "期間内では追加できません。通年で追加してください。";
inline constexpr char kPeriodNoChangeText[] = "期間内では変更できません。通年で変更してください。";
inline constexpr char kPeriodNoDeleteText[] = "期間内では削除できません。通年で削除してください。";
// 1 when the screen may change its table in the current period (IsScreenEditable).
bool ScreenEditableNow(int screen);
// 1 when the current period is the whole year.
bool WholeYearNow();
