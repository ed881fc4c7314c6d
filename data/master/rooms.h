#pragma once
// Operations on the room table g_rooms and the inter-subject rules g_interSubjectRules (the
// creation conditions that forbid placing one subject after another).
//
// Records are 1-based unless an operation says 0-based. Room i owns row i of g_roomGrid,
// g_roomCellCount and g_roomCellState: the rows are cleared when the room is added and go with the
// room through swaps, sorts, moves and deletes. Room names live in the code dictionary.
#include "data/records.h"

// Rooms.
// Copies the code and the four integers of room i; -1 out of range.
int GetRoom(int i, RoomRec& rec);
// Stores them into room i and marks the table modified; -1 out of range.
int SetRoom(int i, const RoomRec& rec);
// Copies the code and the four integers.
void CopyRoomRec(RoomRec& target, const RoomRec& source);
// Appends a room and clears its three grid rows; 0, or -1 when the table is full.
[[nodiscard]] int AddRoom(const RoomRec& rec);
// Fills rec with the code, one simultaneous lesson, one simultaneous grade and counters 0 and
// appends it; 0, or -1 when the table is full.
int NewRoom(const char* code, RoomRec& rec);
// Removes room i; the later rooms and their grid rows move up by one. Marks the table and the slot
// attributes modified and sets g_dataChangeLevel to 3; -1 out of range.
[[nodiscard]] int DeleteRoom(int i);
// ROOM_INDEX_NO_ROOM (-2) for a code that means "no room" ("R9999"); else the 1-based number of
// the room with that code, or -1.
int FindRoom(const char* code);
// -1 when a room has the code, 0 when none has.
int RoomExists(const char* code);
// Exchanges rooms a and b (0-based) with their grid rows; -1 out of range.
int SwapRooms(int a, int b);
// The column sort of the room list: key 0 the name (8 bytes), 1 the abbreviation (3 bytes), 2
// simultaneous lessons, 3 simultaneous grades, 4 whether the room has its own blocked slots
// (ascending: rooms without them first). Order 0 ascending, 1 descending, other orders change
// nothing. -1 for another key. The caller marks the table modified.
int SortRooms(int key, int order);
// Ascending by room code, with the grid rows; marks the table modified when rooms moved and raises
// g_dataChangeLevel to 2. 0, or -1 (nothing changed) when its work copy cannot be had.
int SortRoomsByCode();
// Takes room a out and puts it in front of the room that stood at position b (b up to the count +
// 1), with its grid rows; b = a or a + 1 changes nothing. 0, -1 out of range.
[[nodiscard]] int MoveRoom(int a, int b);
// Every lesson row whose room equals the code gets "R999999999"; marks the lessons modified when
// one changed (their room indexes follow at the next relink). 0.
int ClearRoomFromLessons(const char* code);
// Recomputes both counters of every room: the usable slots from the slot grids and the hours of
// the pieces held in it (week 1 + 256 x week 2). 0.
int CountRoomUsage();
// When a row of the lesson (its head and LCONT rows) has room index r, adds week-1 hours + 256 x
// week-2 hours to r's hours counter and returns 1 (the first such row only); 0 when no row has r;
// -1 when the lesson index names no lesson or r no room.
[[nodiscard]] int AddRoomHoursOfLesson(int lesson, int week1Hours, int week2Hours, int r);

// Inter-subject rules.
// Copies rule i; -1 out of range.
int GetInterSubjectRule(int i, InterSubjectRuleRec& rec);
// Overwrites rule i and marks the rules modified; -1 out of range.
int PutInterSubjectRule(int i, const InterSubjectRuleRec& rec);
// Appends a rule and marks the rules modified; 0, or -1 when the table is full.
int AppendInterSubjectRule(const InterSubjectRuleRec& rec);
// Removes rule i, the later rules move up; marks the rules modified; -1 out of range.
[[nodiscard]] int DeleteInterSubjectRule(int i);
// Copies both codes and the level.
void CopyInterSubjectRule(InterSubjectRuleRec& target, const InterSubjectRuleRec& source);
