#pragma once
// The two larger painters on the list table (ui/list_table.h).
//
// CMasterListTable shows one of the master-data lists (school duties, meetings, grades, classes,
// rooms, teachers, lessons, teacher conditions, courses, students) with its columns chosen from one
// table of thirty column kinds, and marks the entities whose day-and-period attributes are set. It
// computes only the rows on the visible lines, because each mark scans the entity's whole week.
//
// CElectiveListTable shows four fixed columns (subject, teacher, units, students) followed by a
// band of numbered columns that scrolls sideways under a horizontal scroll bar.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/host/draw_context.h"
#include "ui/list_table.h"

class TableScrollBar;

// Column kinds of the master list.
enum MasterColumnKind : int {
    MASTER_COL_NUMBER = 0,
    MASTER_COL_ABBREVIATION = 1,
    MASTER_COL_ATTRIBUTE_MARK = 2,
    MASTER_COL_TEACHER = 3,
    MASTER_COL_CLASS = 4,
    MASTER_COL_ROOM = 5,
    MASTER_COL_SUBJECT = 6,
    MASTER_COL_GRADE = 7,
    MASTER_COL_MEETING = 8,
    MASTER_COL_SUBJECT_AREA = 9,
    MASTER_COL_DUTY = 10,
    MASTER_COL_SIMULTANEOUS = 11,
    MASTER_COL_SIMULTANEOUS_GRADES = 12,
    MASTER_COL_CONSECUTIVE = 13,
    MASTER_COL_PER_DAY = 14,
    MASTER_COL_PER_WEEK = 15,
    MASTER_COL_CLASS_COUNT = 16,
    MASTER_COL_BLOCK_LENGTH = 17,
    MASTER_COL_UNITS = 18,
    MASTER_COL_SLOT_PREFERENCE = 19,
    MASTER_COL_WEEK2_CHANGE = 20,
    MASTER_COL_PART_TIME = 21,
    MASTER_COL_HAS_LESSONS = 22,
    MASTER_COL_SELF_STUDY = 23,
    MASTER_COL_ELECTIVE = 24,
    MASTER_COL_COURSE = 25,
    MASTER_COL_LESSON_COUNT = 26,
    MASTER_COL_STUDENT = 27,
    MASTER_COL_SEX = 28,
    MASTER_COL_UNIT_TOTAL = 29,
    MASTER_COL_KIND_COUNT = 30,
};

// List kinds of the master list; SetKind(10) is the student list of failed elective checks.
enum MasterListKind : int {
    MASTER_LIST_DUTIES = 0,
    MASTER_LIST_MEETINGS = 1,
    MASTER_LIST_GRADES = 2,
    MASTER_LIST_CLASSES = 3,
    MASTER_LIST_ROOMS = 4,
    MASTER_LIST_TEACHERS = 5,
    MASTER_LIST_LESSONS = 6,
    MASTER_LIST_TEACHER_CONDITIONS = 7,
    MASTER_LIST_COURSES = 8,
    MASTER_LIST_STUDENTS = 9,
    MASTER_LIST_STUDENTS_FAILING_ELECTIVES = 10,
};
inline constexpr int kMasterListKinds = 10;
inline constexpr int kMasterListMaxColumns = 15;

// The title (Shift-JIS) and width in characters of a column kind in a list kind; an empty title and
// 0 for a kind outside 0 to 29.
std::string_view MasterColumnTitle(int columnKind);
int MasterColumnWidth(int columnKind, int listKind);

// The first 8 bytes of a code's dictionary name and the first 3 of its abbreviation, as the coded
// lists show them; blanks when the dictionary has no entry for the code.
void CodedNameAndAbbreviation(const char* code, std::string& name, std::string& abbreviation);

class CMasterListTable : public CListTable {
public:
    CMasterListTable();

    // 0 to 9; 10 is kind 9 with the elective filter on. Any other value clears the filter and keeps
    // the kind. The lesson list's columns follow the school level and the timetable mode: its last
    // column (the week-2 change) exists only in the variable mode, its elective column only at the
    // senior-high level.
    void SetKind(int kind);
    int GetKind() const { return listKind; }
    // Columns, header, widths and row count of the kind, then the layout.
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // The rows of the kind on the visible lines, then the empty lines.
    void DrawRows(IDrawContext& dc);
    // The rows the kind lists (property 5 after Setup).
    int CountRows() const;

    std::array<std::array<int, kMasterListMaxColumns>, kMasterListKinds> columnKinds{};
    int listKind = 0;
    std::array<int, kMasterListKinds> columnCounts{};

private:
    void SetLessonColumns();
    void DrawCodedRow(IDrawContext& dc, int row, const char* code);
    void DrawDuty(IDrawContext& dc, int row, int i);
    void DrawMeeting(IDrawContext& dc, int row, int i);
    void DrawGrade(IDrawContext& dc, int row, int i);
    void DrawClass(IDrawContext& dc, int row, int i);
    void DrawRoom(IDrawContext& dc, int row, int i);
    void DrawTeacher(IDrawContext& dc, int row, int i);
    void DrawLesson(IDrawContext& dc, int row, int i);
    void DrawTeacherConditions(IDrawContext& dc, int row, int i);
    void DrawCourse(IDrawContext& dc, int row, int i);
    void DrawStudent(IDrawContext& dc, int row, int i);
};

// Alert types of the elective list's cells.
inline constexpr int ELECTIVE_CELL_PLAIN = 0;
inline constexpr int ELECTIVE_CELL_GREEN = 1;  // green text, cyan when selected
inline constexpr int ELECTIVE_CELL_RED = 2;    // red text, magenta when selected

inline constexpr int kElectiveFixedColumns = 4;

class CElectiveListTable : public CListTable {
public:
    CElectiveListTable() = default;

    // 124 the number of numbered columns in all; every other number is the base's.
    int SetProp(int number, int value, int index = 0);
    // 124 the numbered columns in all, 125 the first one shown (0-based); others the base's.
    int GetProp(int number, int index = 0) const;
    // The column count that fits the rectangle's width: the four fixed columns and as many numbered
    // columns (as wide as column 4) as fit, at most 40 columns in all. Takes the character width and
    // line height from the selected font.
    int CountVisibleColumns(const DrawRect& rect, IDrawContext& dc);
    // The base layout, then the horizontal bar under the numbered columns when not all of them are
    // shown (hidden otherwise), and the first shown column brought into its range. A null bar is
    // left out.
    int Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* vbar, TableScrollBar* hbar);
    // Moves the band of numbered columns; 1 when the code was one it handles (the host then
    // repaints frame and rows), 0 otherwise.
    int OnHScroll(int code, int thumbPosition, TableScrollBar* hbar);
    // "科目名@先生名@単位@生徒数@" and the numbers of the numbered columns shown. Should the numbers
    // be too long for the header text, the columns whose titles do not fit are given up.
    void RebuildHeader();
    using CListTable::DrawCell;
    // Type 0 and the fixed columns as CListTable::DrawCell; types 1 and 2 in the alert colours.
    void DrawCell(IDrawContext& dc, int column, int row, std::string_view text, int type);
    // A click within half a character of a boundary between numbered columns in the header gives
    // minus the column left of it (kept as the last header hit); anything else is the base's hit.
    int HitTest(int x, int y);
    // The lines between the numbered columns, dotted where the mask's bit for the column is set.
    void DrawColumnSeparators(IDrawContext& dc, std::uint32_t mask);

    int numberedColumns = 0;
    int firstNumbered = 0;
    int shownNumbered = 0;
};
