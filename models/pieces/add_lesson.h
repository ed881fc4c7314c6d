#pragma once
// The add-lesson dialog (追加（普通科目）, 追加（特別科目）): the lesson or special subject of a row of
// its list, whether the class list is offered, and the registration that turns the choice and the
// marked classes into pieces (a head row, one CONT row per further class) with the load counters
// the detail screen shows.
#include <vector>

#include "data/records.h"

enum AddLessonMode : int {
    ADD_TEACHER_LESSON = 0,   // teacher detail, 追加：普通科目
    ADD_TEACHER_SPECIAL = 1,  // teacher detail, 追加：特別科目
    ADD_CLASS_LESSON = 2,     // class detail, 追加：普通科目
    ADD_CLASS_SPECIAL = 3,    // class detail, 追加：特別科目
};

// The dialog's mode for a detail screen (308 or 309) and its command (special: 追加：特別科目).
[[nodiscard]] int AddLessonModeOf(int screen, bool special);
// The caption of the mode (UTF-8).
const char* AddLessonCaption(int mode);
// The kind of lesson list the mode shows (the lesson list painter's kinds: 1 the teacher's
// lessons, 3 the teacher's special subjects, 0 all lessons, 2 all ordinary special subjects).
[[nodiscard]] int AddLessonListKind(int mode);
// The rows the mode lists for the entity (the teacher in modes 0 and 1).
int CountAddLessonRows(int mode, int entity);

// What a row of the list stands for.
struct AddLessonChoice {
    int row = 0;          // 1-based lesson head or special-subject row; 0 when the row names none
    char code[10] = {};   // its L or J code
    int classCount = 0;   // c
    int units1 = 0;       // week-1 periods
    int units2 = 0;       // week-2 periods (never below 0)
};
// The lesson (modes 0, 2) or special subject (modes 1, 3) of list row `row` (0-based); the
// teacher's lists count each lesson once however many of its rows name the teacher.
AddLessonChoice AddLessonChoiceOf(int mode, int row, int entity);
// True when choosing the row shows the class list: always in the teacher modes, in the class
// modes only for a class count above 1.
[[nodiscard]] bool AddLessonShowsClasses(int mode, const AddLessonChoice& choice);

// The free piece code for the next piece: "P" and the four digits of the row count + 1, or when
// that code is in use the lowest free one from P0001 up to the capacity. False when none is free.
bool NextPieceCode(char (&code)[10]);

// The messages of a refused registration (UTF-8).
inline constexpr char kClassesTooManyText[] = "すでに合同クラス数分設定してあります。";
inline constexpr char kClassesTooFewText[] = "合同クラス数がたりません。";
inline constexpr char kPieceTableFullText[] = "これ以上は設定できません。";

// 登録: makes the pieces of the chosen row for the screen's entity (`entity`: the teacher in
// modes 0 and 1, the class in modes 2 and 3) and the marked classes (1-based, any order; empty
// when the class list is not shown), adds their periods to the counters and marks the piece
// table as edited. A wrong number of classes, or a piece table without room for every row (or
// without a free code), is refused with its message (caption: the owner screen's title) and
// nothing is made. The number of pieces made.
int RegisterAddLesson(int mode, int row, int entity, const std::vector<int>& markedClasses, bool classListShown,
                      const char* caption);
