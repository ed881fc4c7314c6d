#pragma once
// The three tables whose records hold nothing but a code, their names living in the code
// dictionary: meetings (会議), school duties (校務) and subject areas (教科).
//
// Records are 1-based unless an operation says 0-based. Meeting i owns row i of
// g_meetingSlotState (1 where the meeting is held): the row is cleared when the meeting is added
// and goes with the meeting through swaps, sorts and deletes. School duties are read-only here;
// subject areas own no grid rows.
#include "data/records.h"

// Meetings.
// Copies the code of meeting i; -1 out of range.
int GetMeetingCode(int i, char* code);
// Stores the code into meeting i and marks the table modified; -1 out of range.
int SetMeetingCode(int i, const char* code);
// Appends a meeting and clears its slot row; 0, or -1 when the table is full.
[[nodiscard]] int AddMeeting(const char* code);
// Copies the code into rec and appends the meeting; 0, or -1 when the table is full.
int NewMeeting(const char* code, CodeRec& rec);
// Removes meeting i; the later meetings and their slot rows move up. Marks the table and the slot
// attributes modified; -1 out of range.
[[nodiscard]] int DeleteMeeting(int i);
// 1-based number of the meeting with that code, or -1.
int FindMeeting(const char* code);
// -1 when a meeting has the code, 0 when none has.
int MeetingExists(const char* code);
// Exchanges meetings a and b (0-based) with their slot rows; -1 out of range.
int SwapMeetings(int a, int b);
// The column sort of the meeting list: key 0 the name (8 bytes), 1 the abbreviation (3 bytes),
// 2 whether the meeting is held in any slot (ascending: meetings without slots first). Order 0
// ascending, 1 descending, other orders change nothing. -1 for another key.
int SortMeetings(int key, int order);
// Every teacher's meetings 1 to 5 that equal the code become "M999999999"; marks the teachers
// modified when one changed. 0.
int ClearMeetingFromTeachers(const char* code);

// School duties.
// 1-based number of the duty with that code in g_duties (its row of g_dutySlotState), or -1.
int FindDuty(const char* code);
// -1 when a duty has the code, 0 when none has.
int DutyExists(const char* code);

// Subject areas.
// Stores the code into subject area i and marks the table modified; -1 out of range.
int SetSubjectArea(int i, const char* code);
// Appends a subject area and marks the table modified; 0, or -1 when the table is full.
[[nodiscard]] int AddSubjectArea(const char* code);
// Copies the code into rec and appends the subject area; 0, or -1 when the table is full.
int NewSubjectArea(const char* code, CodeRec& rec);
// Removes subject area i, the later ones move up; marks the table modified; -1 out of range.
[[nodiscard]] int DeleteSubjectArea(int i);
// -1 when a subject area has the code, 0 when none has.
int SubjectAreaExists(const char* code);
// Exchanges subject areas a and b (0-based); -1 out of range.
int SwapSubjectAreas(int a, int b);
// Key 0 the name (8 bytes), 1 the abbreviation (3 bytes); -1 for another key.
int SortSubjectAreas(int key, int order);
// Every lesson row and every teacher whose subject area equals the code gets "S999999999"; marks
// the lessons and the teachers modified when they changed. 0.
int ClearSubjectAreaReferences(const char* code);

// Copies a 10-byte code.
void CopyCode(char* target, const char* source);
