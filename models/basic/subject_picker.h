#pragma once
// The subject picker (追加（科目）), which adds lessons one at a time to a special subject, a course
// or an elective group, and the subject attribute dialog (科目属性), which picks a lesson's or a
// special subject's slot preference and whether it is absolute or only considered.

// The owners of the picker.
inline constexpr int kPickerSpecialSubject = 306;
inline constexpr int kPickerCourse = 806;
inline constexpr int kPickerElectiveGroup = 808;

// The picker's caption (UTF-8): "選択群情報設定" for an elective group, else "特別科目設定".
const char* SubjectPickerCaption(int owner);
// The lessons the picker lists: every lesson head; for an elective group only the elective ones.
int CountPickerLessons(int owner);
// The lesson row (1-based) of the picker's row (0-based); 0 when there is none.
int PickerLessonRow(int owner, int row);

// Adds the lesson of the picker's row to the target: a special subject or a course by its head row
// (1-based), an elective group by its ordinal (0-based). Refused with a message when the target's
// table is full, when the lesson is a member of the target already (of any elective group, for a
// group), or when a group's lesson has more units than the group. 1 added, 0 refused.
[[nodiscard]] int AddPickedLesson(int owner, int row, int target);

// The subject attribute dialog. Its rows are " なし" and the preferences offered: 1 to 8, and 9 and
// 10 (土曜に１コマ, 土曜はだめ) only when the week has a Saturday.
int SubjectAttributeRowCount();
// Levels of the dialog's radio buttons.
inline constexpr int kAttributeConsidered = 1;  // 考慮
inline constexpr int kAttributeAbsolute = 2;    // 絶対
// The row selected when the dialog opens with a value: the preference (value mod 20), or " なし"
// (0) when the list does not offer it.
int SubjectAttributeRowOf(int value);
// The level of a value: absolute for 0 and 20 upwards, else considered.
int SubjectAttributeLevelOf(int value);
// The value 登録 returns: the row, plus 20 for the absolute level (" なし" is 0 either way).
int SubjectAttributeValue(int row, int level);
