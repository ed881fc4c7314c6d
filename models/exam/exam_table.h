#pragma once
// The exam timetable (試験時間割): for every class and exam slot the subject the class sits and the
// teacher who supervises it, the slot names as dictionary entries of kind D, and the operations of
// the exam screen on them. Every operation that changes the table sets g_examDirty; a teacher
// supervises at most one class in a slot after every operation.
//
// Rows are addressed as the screen shows them: in class rows row r is class r (0-based), in
// teacher rows row r is teacher r (0-based), and the cell of a teacher row is the cell of the class
// whose supervisor the teacher is in that slot (none when the teacher supervises no class there).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/tables.h"

struct ExamState {
    int g_examSlotCount = 0;  // slots in use, 0 to EXAM_MAX_SLOTS
    int g_examDirty = 0;      // changed since the last load, save or emptying
};
extern ExamState g_exam;

enum ExamRowKind : int {
    EXAM_TEACHER_ROWS = 0,
    EXAM_CLASS_ROWS = 1,
};

// What SetExamCell sets.
enum ExamCellWhat : int {
    EXAM_SET_SUBJECT = 1,     // the cell's subject (subject-name index, -1 none)
    EXAM_SET_SUPERVISOR = 2,  // class rows: the class's supervisor (teacher index, -1 none)
    EXAM_SET_CLASS = 3,       // teacher rows: the class the teacher supervises (class index)
};
inline constexpr int kExamCellNoClass = -2;  // teacher rows: the teacher supervises no class there
inline constexpr int kExamCellRefused = -3;  // the teacher or the class is taken in that slot

inline constexpr char kExamCaption[] = "試験時間割";
// The refusal when no slot can be added: the table holds EXAM_MAX_SLOTS.
inline constexpr char kExamSlotsFullText[] = "試験日時は50までしか設定できません。";

// Cell values (1-based, 0 none) of class c (0-based) in a slot; 0 outside the table.
int ExamSubjectAt(int classIndex, int slot);
int ExamSupervisorAt(int classIndex, int slot);
// 0-based class whose supervisor is teacher t (0-based) in the slot, or -1.
int SupervisedClass(int teacher, int slot);
// The class of a cell as the screen addresses it (see above), or -1.
int ExamCellClass(int rowKind, int slot, int row);

// Zeroes both tables, removes every slot name (D entry) from the dictionary, no slot, not dirty.
void EmptyExamTimetable();
// The close of the exam timetable screen: the exam as EmptyExamTimetable leaves it, and the code
// dictionary's change flag back to what it was when the screen opened (codeDictDirtyAtOpen): the
// slots' names were the exam's, never the dictionary's own, and a close without 時間割保存 writes
// no dictionary file.
void DropExamTimetable(int codeDictDirtyAtOpen);

// The 10-byte name of slot s (blanks when there is none).
std::string ExamSlotName(int slot);
// The dictionary code of slot s: "D" and the slot number in four digits, then five blanks.
std::string ExamSlotCode(int slot);
// Appends a slot named by up to 8 bytes of name. 0 done; -1 (after a message) at EXAM_MAX_SLOTS or
// with the dictionary full; nothing changes then.
int AppendExamSlot(std::string_view name);
// Inserts a slot before slot s (0 <= s < count): the later slots and their cells move one column
// right and renumber. 0 done, -1 as for AppendExamSlot or for a slot out of range.
[[nodiscard]] int InsertExamSlot(int slot, std::string_view name);
// Deletes slot s: the later slots and their cells move one column left and renumber. 0, or -1 for a
// slot out of range.
[[nodiscard]] int DeleteExamSlot(int slot);
// Renames slot s (up to 8 bytes, blank-padded). 0, or -1 for a slot out of range.
[[nodiscard]] int RenameExamSlot(int slot, std::string_view name);

// Sets a cell (see ExamCellWhat). kExamCellNoClass or kExamCellRefused when refused (nothing
// changed); otherwise the cell's previous value - 1 (subject or supervisor index, -1 when empty).
// In teacher rows EXAM_SET_CLASS returns the previous supervisor of the chosen class.
int SetExamCell(int rowKind, int what, int slot, int row, int value);
// Empties subject and supervisor of the cell's class; nothing without a class.
void ClearExamCell(int rowKind, int slot, int row);

// Class rows: the class's slots that have a supervisor; teacher rows: the cells of the whole
// table that the teacher supervises (the 計 column).
int CountSupervisions(int rowKind, int row);
// Adds to every teacher's examCount the cells it supervises (更新); marks the teacher table.
void AddSupervisionsToCounts();
// Stores a teacher's two counts (0-based teacher); marks the teacher table and the exam timetable
// changed. -1 out of range.
int SetSupervisionCounts(int teacher, int examCount, int annualExamCount);

// The four supervisor conditions and their settings.
struct ExamConditionSettings {
    std::array<int, 4> enabled{1, 1, 1, 1};  // 同クラス, Ｎ コマめ, 年間監督回数, 受持ち以外
    int n1 = 2;                              // same class N times
    int n2 = 3;                              // slot N asks for the homeroom teacher
};
using ExamConditionFlags = std::array<int, 4>;
// 1 when one of the class's pieces (class 1-based) has teacher t (1-based) among its teachers.
int TeacherHasClassPiece(int classNumber, int teacher);
// The violated conditions of the cell's supervisor, the switched-off ones cleared. 0 (no flag)
// when the cell has no class or no supervisor, else 1.
int CheckExamConditions(const ExamConditionSettings& settings, int rowKind, int slot, int row,
                        ExamConditionFlags& flags);
// The question naming the violated conditions, for an entity whose name (UTF-8) is given. 0 and
// nothing when no flag is set, else 1.
int BuildConditionMessage(const ExamConditionFlags& flags, const ExamConditionSettings& settings,
                          const std::string& entityName, std::string& text);

// The 10-byte dictionary name of a teacher's or a class's code (0-based row), Shift-JIS bytes.
std::string ExamTeacherName(int teacher);
std::string ExamClassName(int classIndex);
// Turns a Shift-JIS name into the text of a message; the window installs its converter (without
// one the bytes are taken as they are).
void SetExamNameDecoder(std::function<std::string(std::string_view)> decoder);
std::string DecodeExamName(std::string_view sjis);

// Sets a supervisor (class rows: teacher value for class row; teacher rows: class value for
// teacher row) as the screen's choice and paste do: a refusal shows "設定できません。"; a
// violated condition puts the previous supervisor back and asks; Yes sets it again. 1 set, 0 not.
int AssignExamSupervisor(const ExamConditionSettings& settings, int rowKind, int slot, int row, int value);

// The line of a cell that a copy takes or a paste fills.
enum ExamLineKind : int {
    EXAM_LINE_SUPERVISOR = 0,  // class rows, second line
    EXAM_LINE_CLASS = 1,       // teacher rows, second line
    EXAM_LINE_SUBJECT = 2,
    EXAM_LINE_NONE = -1,
};
// The click kinds of the screen (slot header, subject line, second line, row header, after last).
enum ExamClickKind : int {
    EXAM_CLICK_NONE = -1,
    EXAM_CLICK_SLOT = 1,
    EXAM_CLICK_SUBJECT = 2,
    EXAM_CLICK_SECOND = 3,
    EXAM_CLICK_ROW = 4,
    EXAM_CLICK_AFTER_LAST = 5,
};
ExamLineKind LineKindOfClick(int clickKind, int rowKind);

struct ExamCopySource {
    int set = 0;
    int kind = EXAM_LINE_NONE;
    int slot = -1;
    int row = -1;
};
// Takes the copy source from the last click; false (source forgotten) after another click. The
// prompt text's name (Shift-JIS, empty when the line is empty) goes to promptName.
bool CopyExamLine(ExamCopySource& source, int rowKind, int clickKind, int slot, int row, std::string& promptName);
// Pastes the source into the last clicked cell. 1 changed, 0 nothing.
int PasteExamLine(const ExamCopySource& source, const ExamConditionSettings& settings, int rowKind, int clickKind,
                  int slot, int row);
// Subject of a cell line (subject-name index, -1 none) after a choice in the pick list; in teacher
// rows without a class "クラスを設定して下さい。" and 0. 1 set.
int ChooseExamSubject(int rowKind, int slot, int row, int subject);
