#pragma once
// Painters of the smaller lists: each is a list table (ui/list_table.h) that knows its columns and
// reads its rows straight from the in-memory tables at every paint, keeping no copies. A host sets
// the painter's kind and keys, calls its set-up when it initialises or resizes (columns, widths,
// header, row count, then the layout) and its row drawing after CListTable::DrawFrame on every
// paint and after every scroll or click that asked for a redraw.
//
// Every cell text is built blank-padded, so that a cell shows its text followed by blanks; codes
// are shown by their dictionary names; numbers are decimal.
#include <array>

#include "data/host/draw_context.h"
#include "models/plan/hour_counts.h"
#include "ui/list_table.h"

class TableScrollBar;

// 1 when teacher t (1-based) teaches class c (1-based) a piece of the subject name s (10 bytes):
// a lesson piece whose lesson has the subject, or a special subject one of whose member lessons,
// taught by the teacher, has it. Subject codes are compared whole. 0 otherwise.
int ClassTeacherHasSubject(int c, int t, const char* s);

// ---- Teaching units of one teacher and subject ----

class CUnitListTable : public CListTable {
public:
    // Six columns: number, unit name, abbreviation, hours, running total, colour swatch.
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // The units of the teacher and subject, one row each; the row count follows the units drawn.
    void DrawRows(IDrawContext& dc);

    char teacherCode[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char subjectCode[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

// ---- Planned against actual hours of one teacher and subject, per class ----

inline constexpr int kClassHoursMaxClasses = 100;

class CClassHoursTable : public CListTable {
public:
    // Six columns: class, planned hours of the range, actual hours of the week, planned total,
    // actual total, difference.
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // One row per class (in class order) in which the teacher teaches the subject; the row count
    // follows. The selected row's class name goes into the two selected-class fields. The actual
    // hours are those of every record of the teacher, subject and class, wherever the list keeps
    // it; the days of the range are the school year's day numbers (February 29 counted).
    void DrawRows(IDrawContext& dc);
    int HasSubject(int classNumber, int teacherNumber, const char* subject) const {
        return ClassTeacherHasSubject(classNumber, teacherNumber, subject);
    }

    char teacherCode[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char subjectCode[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char selectedClass8[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char selectedClass10[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int weekIndex = 0;
    // Start and end, each YYMMDD (the lesson-records screen writes "89" and "90" for the years).
    char dateRange[12] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int teacherNumber = 0;
    // The host's class names (10 bytes each, terminated), whose positions are the rows of the
    // planned-hour counts.
    std::array<std::array<char, 12>, kClassHoursMaxClasses> classNames{};
    int classNameCount = 0;
    // -1 when no planned hours are available.
    int planFlag = -1;
    // The planned-hour counts of the host's classes (entry k for its class name k) per day of the
    // school year, owned by the host. Without them the planned columns show 0.
    const HourCounts* dayHourCounts = nullptr;
};

// ---- Subject names, subject areas and fixed names ----

enum NameListKind : int {
    NAME_LIST_SUBJECT_NAMES = 3,
    NAME_LIST_SUBJECT_AREAS = 9,
    NAME_LIST_FIXED_NAMES = 10,
};

class CNameListTable : public CListTable {
public:
    void SetListKind(int kind) { listKind = kind; }
    // Columns and row count of the kind, then the layout; another kind leaves the table as it is.
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    void DrawRows(IDrawContext& dc);
    // The rows the kind shows (at most 999).
    int CountRows() const;

    int listKind = 0;
};

// ---- Lessons and special subjects for the add-lesson dialogs ----

class CLessonListTable : public CListTable {
public:
    // Kind 0 all lessons, 1 the lessons of the entity's teacher (all when the entity is 0), 4 and 5
    // the "JS" special subjects, 3 the grouped special subjects of the entity's teacher, 2 and any
    // other kind all grouped special subjects.
    void SetListKind(int kind) { listKind = kind; }
    void SetEntity(int entity) { entityIndex = entity; }
    // Six columns (subject 20 wide), the rows of the kind, laid out in the rectangle less three
    // lines at its bottom. With the elective-only flag only elective lessons are counted.
    void SetupForEntity(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar, int electiveOnly);
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // The same with the subject column 8 wide.
    void SetupNarrow(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    int CountRows(int electiveOnly) const;
    // The rows of the kind; the empty lines are the host's.
    void DrawRows(IDrawContext& dc, int electiveOnly);

    int listKind = 0;
    int entityIndex = 0;

private:
    void SetupWith(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar, int electiveOnly, int subjectWidth);
    // Calls row(tableRow) for every row of the table that the kind shows, in table order.
    template <class RowFn>
    void ForEachRow(int electiveOnly, RowFn row) const;
};

// ---- Sort keys ----

class CSortKeyListTable : public CListTable {
public:
    void SetListKind(int kind) { listKind = kind; }
    // One column "ｿｰﾄ項目" 11 wide, the kind's keys, in fixed 6 x 13 cells.
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    void DrawRows(IDrawContext& dc);

    int listKind = 0;
};

// ---- Choices: subject attributes, grades, subject areas, classes ----

class CChoiceListTable : public CListTable {
public:
    void SetListKind(int kind) { listKind = kind; }
    void Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    void DrawRows(IDrawContext& dc);
    int CountRows() const;

    int listKind = 0;
};

// ---- Class names (the host sets the column up) ----

class CClassNameListTable : public CListTable {
public:
    void DrawRows(IDrawContext& dc);
};
