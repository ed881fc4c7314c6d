#pragma once
// The self-study supervisor search (自習監督検索): the teachers free in one period of the timetable,
// in the order of one of four sort keys, and the count of self-study periods each has supervised.
#include <string>
#include <vector>

// The sort keys, as the sort dialog offers them: 先生名, 教科名, クラス名, 実績.
enum FreeTeacherSortKey : int {
    FREE_SORT_TEACHER = 0,  // teacher code
    FREE_SORT_AREA = 1,     // subject-area code
    FREE_SORT_CLASS = 2,    // homeroom class code
    FREE_SORT_COUNT = 3,    // selfStudyCount, fewest first
};
inline constexpr char kSupervisorSearchCaption[] = "自習監督検索";

// True when teacher t (1-based) has neither a piece nor a meeting held in the slot.
bool IsTeacherFree(int teacher, int day, int period);
// The 0-based indexes of the free teachers at (day, period), ordered by the key; teachers with an
// equal key keep table order. Also kept in the work area of kind 0.
std::vector<int> BuildFreeTeacherList(int day, int period, int key);
// The compared value of a key as text for a teacher (0-based): the 10-byte code, or the count.
std::string FreeTeacherKeyText(int teacher, int key);
// 確定 on a row of the list: asks "確定してよろしいですか。" and on Yes counts one self-study period
// for the teacher and marks the teacher table. An empty list or a row outside it does nothing.
// 1 counted, 0 not.
int ConfirmFreeTeacher(const std::vector<int>& list, int row);
// Sets a teacher's count from the keypad (0 to 99); a value below 0 changes nothing. 1 set.
int SetSelfStudyCount(int teacher, int count);
// The dialog's title (Shift-JIS): the week for cycles of more than seven days, the day and period
// names and the first 8 bytes of the absent teacher's (1-based) name.
std::string FreeTeacherTitle(int day, int period, int absentTeacher);
